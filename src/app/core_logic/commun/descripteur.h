// An open file descriptor with one owner, closed when the owner goes.
#pragma once

namespace chariot {

class Descripteur {
 public:
  explicit Descripteur(int fd = -1) : fd_(fd) {}
  ~Descripteur();
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  Descripteur(Descripteur&& autre) noexcept : fd_(autre.fd_) { autre.fd_ = -1; }
  Descripteur& operator=(Descripteur&& autre) noexcept;

  // The descriptor, or -1 when none is held.
  int get() const { return fd_; }
  bool valide() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace chariot

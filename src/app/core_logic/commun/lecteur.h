// Reading numbers and words from a byte stream, by the rules of C's formatted input.
//
// Used for the console and for the data files alike. Before a number or a word, blanks, tabs,
// line ends (and the other C white-space bytes) are skipped; reading stops at the first byte that
// cannot continue the number, and that byte stays for the next read. Bytes looked at while trying
// a number are used up, even when the attempt fails ("-x" leaves "x"), as C's reading does.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace chariot {

// What one read gave.
enum class Lu {
  Oui,  // a value was read
  Non,  // what stands there is not a value of that kind (or does not fit): nothing was stored
  Fin,  // the stream ended (or failed) before anything but white space
};

class Lecteur {
 public:
  // Something to do each time the reader is about to wait for bytes it does not hold yet: the
  // console makes every prompt visible then.
  class AvantAttente {
   public:
    virtual void avantAttente() = 0;

   protected:
    ~AvantAttente() = default;
  };

  // Where the bytes come from when not straight from a descriptor: a data file is read through
  // the disk seam. `lire` behaves as read(2).
  class Source {
   public:
    virtual ssize_t lire(void* tampon, std::size_t n) = 0;

   protected:
    ~Source() = default;
  };

  // Reads from the open descriptor `fd`, which it does not close. One left non-blocking is waited
  // on as a blocking one would be.
  explicit Lecteur(int fd, AvantAttente* avant = nullptr) : fd_(fd), avant_(avant) {}
  // Reads from `source`, which must outlive the reader.
  explicit Lecteur(Source& source) : source_(&source) {}
  Lecteur(const Lecteur&) = delete;
  Lecteur& operator=(const Lecteur&) = delete;

  // A decimal integer with an optional sign; Non when no digit comes or it does not fit in 32 bits.
  Lu lireEntier(std::int32_t& v);
  // A real in decimal notation ("." as the point; optional sign, fraction and exponent), rounded
  // once to single precision; Non when none comes or it is not a finite single-precision value
  // ("inf", "nan" and "1e39" are not numbers here). A real of any length is read in bounded memory
  // and rounds as the whole of its text would.
  Lu lireReel(float& v);
  // The same, read in double precision; Non also when it is not finite.
  Lu lireDouble(double& v);
  // A run of non-white-space bytes, read whole; only its first `garder` bytes are stored, so that
  // a word of any length takes no more memory than the check it is read for.
  Lu lireMot(std::string& mot, std::size_t garder = std::string::npos);
  // Drops bytes up to and including the next line end; Fin when the stream ends first.
  Lu ignorerLigne();
  // True when reading failed (a directory, an I/O error) rather than coming to a normal end;
  // erreurDeLecture() is then the failure's errno.
  bool enErreur() const { return erreur_; }
  int erreurDeLecture() const { return errno_; }
  // From here, each wait for bytes of the descriptor first looks at the note of an ending signal
  // (fin_exterieure.h): a signal noted before or during the wait ends the stream, interrompu()
  // telling so.
  void surveillerLesFins() { surveille_ = true; }
  bool interrompu() const { return interrompu_; }
  // True when bytes are already held, so that the next read will not wait.
  bool aDuTexte() const { return debut_ < fin_; }

 private:
  int voir();  // the next byte, or -1 at the end
  void avancer() { ++debut_; }
  bool remplir();
  bool sauterBlancs();  // false at the end
  struct TexteReel;
  Lu lireTexteReel(TexteReel& texte);
  // lireReel and lireDouble: the same text, rounded once to T.
  template <class T>
  Lu lireReelDe(T& v);

  int fd_ = -1;
  Source* source_ = nullptr;
  AvantAttente* avant_ = nullptr;
  bool termine_ = false;
  bool erreur_ = false;
  bool surveille_ = false;
  bool interrompu_ = false;
  int errno_ = 0;
  std::size_t debut_ = 0;
  std::size_t fin_ = 0;
  // Left uninitialised: only the bytes read are ever touched.
  std::array<char, 65536> tampon_;
};

// A word as a C string holds it: up to its first NUL byte.
inline void couperAuZero(std::string& mot) {
  if (auto zero = mot.find('\0'); zero != std::string::npos) mot.resize(zero);
}

}  // namespace chariot

#include "app/core_logic/commun/lecteur.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "app/core_logic/commun/conversion_reel.h"

namespace chariot {

namespace {
bool estBlanc(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool estChiffre(int c) { return c >= '0' && c <= '9'; }
}  // namespace

bool Lecteur::remplir() {
  if (termine_) return false;
  if (avant_ != nullptr) avant_->avantAttente();
  debut_ = 0;
  fin_ = 0;
  for (;;) {
    ssize_t n = ::read(fd_, tampon_.data(), tampon_.size());
    if (n > 0) {
      fin_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) erreur_ = true;
    termine_ = true;
    return false;
  }
}

int Lecteur::voir() {
  if (debut_ == fin_ && !remplir()) return -1;
  return static_cast<unsigned char>(tampon_[debut_]);
}

bool Lecteur::sauterBlancs() {
  for (;;) {
    int c = voir();
    if (c < 0) return false;
    if (!estBlanc(c)) return true;
    avancer();
  }
}

bool Lecteur::finApresBlancs() { return !sauterBlancs(); }

Lu Lecteur::lireEntier(std::int32_t& v) {
  if (!sauterBlancs()) return Lu::Fin;
  bool negatif = false;
  int c = voir();
  if (c == '+' || c == '-') {
    negatif = c == '-';
    avancer();
  }
  std::int64_t valeur = 0;
  bool chiffre = false;
  bool deborde = false;
  while (estChiffre(c = voir())) {
    avancer();
    chiffre = true;
    if (!deborde) {
      valeur = valeur * 10 + (c - '0');
      deborde = valeur > std::int64_t{2147483648};
    }
  }
  if (!chiffre) return Lu::Non;
  if (negatif) valeur = -valeur;
  if (deborde || valeur > 2147483647) return Lu::Non;
  v = static_cast<std::int32_t>(valeur);
  return Lu::Oui;
}

Lu Lecteur::lireTexteReel(std::string& texte) {
  if (!sauterBlancs()) return Lu::Fin;
  int c = voir();
  auto prendre = [&] {
    texte.push_back(static_cast<char>(c));
    avancer();
    c = voir();
  };
  if (c == '+' || c == '-') prendre();
  // "0x1.8p1" is read in hexadecimal, as C's reading does.
  bool hexa = false;
  bool chiffre = false;
  if (c == '0') {
    prendre();
    chiffre = true;
    if (c == 'x' || c == 'X') {
      prendre();
      hexa = true;
      chiffre = false;
    }
  }
  auto estChiffreDuNombre = [&](int x) { return hexa ? std::isxdigit(x) != 0 : estChiffre(x); };
  while (estChiffreDuNombre(c)) {
    prendre();
    chiffre = true;
  }
  if (c == '.') {
    prendre();
    while (estChiffreDuNombre(c)) {
      prendre();
      chiffre = true;
    }
  }
  if (!chiffre) return Lu::Non;
  if (hexa ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E')) {
    // As C's reading: "12e" gives 12, the "e" being used up.
    std::string exposant(1, static_cast<char>(c));
    avancer();
    c = voir();
    if (c == '+' || c == '-') {
      exposant.push_back(static_cast<char>(c));
      avancer();
    }
    bool chiffreExposant = false;
    while (estChiffre(c = voir())) {
      exposant.push_back(static_cast<char>(c));
      avancer();
      chiffreExposant = true;
    }
    if (chiffreExposant) texte += exposant;
  }
  return Lu::Oui;
}

Lu Lecteur::lireReel(float& v) {
  std::string texte;
  Lu r = lireTexteReel(texte);
  if (r != Lu::Oui) return r;
  float x = convertirReel(texte);
  if (!std::isfinite(x)) return Lu::Non;
  v = x;
  return Lu::Oui;
}

Lu Lecteur::lireDouble(double& v) {
  std::string texte;
  Lu r = lireTexteReel(texte);
  if (r != Lu::Oui) return r;
  double x = convertirDouble(texte);
  if (!std::isfinite(x)) return Lu::Non;
  v = x;
  return Lu::Oui;
}

Lu Lecteur::lireMot(std::string& mot) {
  mot.clear();
  if (!sauterBlancs()) return Lu::Fin;
  for (;;) {
    std::size_t i = debut_;
    while (i < fin_ && !estBlanc(static_cast<unsigned char>(tampon_[i]))) ++i;
    mot.append(tampon_.data() + debut_, i - debut_);
    debut_ = i;
    if (debut_ < fin_ || voir() < 0) return Lu::Oui;
  }
}

Lu Lecteur::ignorerLigne() {
  for (;;) {
    if (debut_ == fin_ && !remplir()) return Lu::Fin;
    for (std::size_t i = debut_; i < fin_; ++i) {
      if (tampon_[i] == '\n') {
        debut_ = i + 1;
        return Lu::Oui;
      }
    }
    debut_ = fin_;
  }
}

}  // namespace chariot

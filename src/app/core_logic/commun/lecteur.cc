#include "app/core_logic/commun/lecteur.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "app/core_logic/commun/conversion_reel.h"
#include "app/core_logic/commun/fin_exterieure.h"

namespace chariot {

namespace {
// Waits until `fd` has bytes to give (or has ended); false when it cannot even be waited on.
bool attendreLisible(int fd) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    if (::poll(&p, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

bool estBlanc(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool estChiffre(int c) { return c >= '0' && c <= '9'; }
}  // namespace

bool Lecteur::remplir() {
  if (termine_) return false;
  // A session ended from outside shows nothing more before it stops.
  if (surveille_ && source_ == nullptr && signalNote() != 0) {
    interrompu_ = true;
    termine_ = true;
    return false;
  }
  if (avant_ != nullptr) avant_->avantAttente();
  debut_ = 0;
  fin_ = 0;
  for (;;) {
    // A session ended from outside stops at its next wait: the read waits only once nothing
    // noted can slip in before it.
    if (surveille_ && source_ == nullptr && !attendrePret(fd_, POLLIN)) {
      interrompu_ = true;
      termine_ = true;
      return false;
    }
    ssize_t n = source_ != nullptr ? source_->lire(tampon_.data(), tampon_.size())
                                   : ::read(fd_, tampon_.data(), tampon_.size());
    if (n > 0) {
      fin_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // An input left non-blocking (by the shell, by another program on the same terminal) has
    // nothing yet: that is no end, the answer is still to come.
    if (n < 0 && source_ == nullptr && (errno == EAGAIN || errno == EWOULDBLOCK) &&
        (surveille_ || attendreLisible(fd_))) {
      continue;  // watched, the wait comes with the next turn
    }
    if (n < 0) {
      erreur_ = true;
      errno_ = errno;
    }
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

namespace {
// Significant digits kept of a real. Every rounding to float or double is decided by the first 767
// significant digits and whether any later digit is not 0: the halfway points between neighbouring
// doubles have no more digits than that.
constexpr std::size_t CHIFFRES_GARDES = 800;
// Bounds of the exponent handed on: with that many digits, any real beyond them is 0 or infinite.
constexpr std::int64_t EXPOSANT_MAX = 100000;
// Where an exponent as typed stops growing: far beyond EXPOSANT_MAX, and no overflow.
constexpr std::int64_t EXPOSANT_SATURE = std::int64_t{1} << 40;
}  // namespace

// The text of a real as strtod reads it, cut to what decides its value: the sign, the significant
// digits kept, a final 1 when a dropped digit was not 0, and the exponent that puts them in place.
struct Lecteur::TexteReel {
  // Sign, "0x", the digits with their final 1, "e-" or "p-", the exponent, the NUL; only the part
  // written is ever read.
  std::array<char, CHIFFRES_GARDES + 32> texte;
  std::size_t taille = 0;
  void ajouter(char c) { texte[taille++] = c; }
  const char* terminer() {
    texte[taille] = '\0';
    return texte.data();
  }
};

Lu Lecteur::lireTexteReel(TexteReel& t) {
  if (!sauterBlancs()) return Lu::Fin;
  int c = voir();
  auto suivant = [&] {
    avancer();
    c = voir();
  };
  bool negatif = false;
  if (c == '+' || c == '-') {
    negatif = c == '-';
    suivant();
  }
  // "0x1.8p1" is read in hexadecimal, as C's reading does.
  bool hexa = false;
  bool chiffre = false;
  if (c == '0') {
    suivant();
    chiffre = true;
    if (c == 'x' || c == 'X') {
      suivant();
      hexa = true;
      chiffre = false;
    }
  }
  auto estChiffreDuNombre = [&](int x) { return hexa ? std::isxdigit(x) != 0 : estChiffre(x); };
  if (negatif) t.ajouter('-');
  if (hexa) {
    t.ajouter('0');
    t.ajouter('x');
  }
  // The value is (the digits kept) * base^decalage, base 10, or 2 for the hexadecimal ones.
  const std::int64_t pas = hexa ? 4 : 1;
  std::size_t n = 0;
  std::int64_t decalage = 0;
  bool resteNonNul = false;
  auto prendreChiffre = [&](bool apresLePoint) {
    if (n == 0 && c == '0') {
      if (apresLePoint) decalage -= pas;
    } else if (n < CHIFFRES_GARDES) {
      t.ajouter(static_cast<char>(c));
      ++n;
      if (apresLePoint) decalage -= pas;
    } else {
      if (!apresLePoint) decalage += pas;
      resteNonNul |= c != '0';
    }
    chiffre = true;
    suivant();
  };
  while (estChiffreDuNombre(c)) prendreChiffre(false);
  if (c == '.') {
    suivant();
    while (estChiffreDuNombre(c)) prendreChiffre(true);
  }
  if (!chiffre) return Lu::Non;
  std::int64_t exposant = 0;
  if (hexa ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E')) {
    // As C's reading: "12e" gives 12, the "e" being used up.
    suivant();
    bool exposantNegatif = false;
    if (c == '+' || c == '-') {
      exposantNegatif = c == '-';
      suivant();
    }
    while (estChiffre(c)) {
      if (exposant < EXPOSANT_SATURE) exposant = exposant * 10 + (c - '0');
      suivant();
    }
    if (exposantNegatif) exposant = -exposant;
  }

  if (n == 0) {
    // Only zeros: 0, with its sign.
    t.taille = negatif ? 1 : 0;
    t.ajouter('0');
    return Lu::Oui;
  }
  if (resteNonNul) {
    // Strictly between the digits kept and the next number of as many digits, as the real is.
    t.ajouter('1');
    decalage -= pas;
  }
  t.ajouter(hexa ? 'p' : 'e');
  std::int64_t e = std::clamp(exposant + decalage, -EXPOSANT_MAX, EXPOSANT_MAX);
  if (e < 0) {
    t.ajouter('-');
    e = -e;
  }
  char inverse[24];
  std::size_t k = 0;
  do {
    inverse[k++] = static_cast<char>('0' + e % 10);
    e /= 10;
  } while (e > 0);
  while (k > 0) t.ajouter(inverse[--k]);
  return Lu::Oui;
}

template <class T>
Lu Lecteur::lireReelDe(T& v) {
  TexteReel texte;
  Lu r = lireTexteReel(texte);
  if (r != Lu::Oui) return r;
  T x;
  if constexpr (std::is_same_v<T, float>) {
    x = convertirReel(texte.terminer());
  } else {
    x = convertirDouble(texte.terminer());
  }
  if (!std::isfinite(x)) return Lu::Non;
  v = x;
  return Lu::Oui;
}

Lu Lecteur::lireReel(float& v) { return lireReelDe(v); }
Lu Lecteur::lireDouble(double& v) { return lireReelDe(v); }

Lu Lecteur::lireMot(std::string& mot, std::size_t garder) {
  mot.clear();
  if (!sauterBlancs()) return Lu::Fin;
  for (;;) {
    std::size_t i = debut_;
    while (i < fin_ && !estBlanc(static_cast<unsigned char>(tampon_[i]))) ++i;
    mot.append(tampon_.data() + debut_, std::min(i - debut_, garder - mot.size()));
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

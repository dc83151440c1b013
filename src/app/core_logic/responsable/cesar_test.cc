#include "app/core_logic/responsable/cesar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace chariot {
namespace {

struct Cas {
  std::string texte;
  std::int32_t decalage;
  std::string attendu;
};

constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

// Worked out by hand: (position + shift) rem 26, the remainder taking the dividend's sign.
const Cas CAS[] = {
    {"panier2026", 0, "panier2026"},
    {"panier2026", 3, "sdqlhu2026"},  // the sample password file
    {"xyz", 3, "abc"},                // wraps from small z to small a
    {"XYZ", 3, "ABC"},
    {"AbZz", 1, "BcAa"},  // each letter keeps its case
    {"Zorro", 26, "Zorro"},
    {"Zorro", 52, "Zorro"},
    {"abc", 27, "bcd"},
    {"0189 .,;!?-_@[`{~", 7, "0189 .,;!?-_@[`{~"},  // bytes around the two alphabets stay
    {"été-ça", 1, "éué-çb"},                        // the bytes of accented letters stay (é = C3 A9, ç = C3 A7)
    {"d", -3, "a"},
    {"a", -1, "`"},  // a negative remainder: before small a
    {"A", -1, "@"},
    {"c", -28, "a"},
    {"b", -30, "^"},
    {"aA", -25, "H("},       // 97-25 and 65-25
    {"az", MAX - 25, "yx"},  // the largest shift whose 32-bit sum is defined
    {"azAZ", MAX, "xwXW"},
    {"azAZ", MIN, "IH)("},  // MIN rem 26 = -24
    {"", 5, ""},
};

TEST(Cesar, DecaleCommeLaTable) {
  for (const Cas& cas : CAS) {
    std::string chiffre = cas.texte;
    chiffrementCesar(chiffre, cas.decalage);
    EXPECT_EQ(chiffre, cas.attendu) << "chiffrementCesar(\"" << cas.texte << "\", " << cas.decalage << ")";
    std::string dechiffre = cas.texte;
    dechiffrerCesar(dechiffre, cas.decalage);
    EXPECT_EQ(dechiffre, cas.attendu) << "dechiffrerCesar(\"" << cas.texte << "\", " << cas.decalage << ")";
  }
}

TEST(Cesar, SArreteAuPremierOctetNul) {
  std::string texte("ab\0cd", 5);
  chiffrementCesar(texte, 1);
  EXPECT_EQ(texte, std::string("bc\0cd", 5));
}

}  // namespace
}  // namespace chariot

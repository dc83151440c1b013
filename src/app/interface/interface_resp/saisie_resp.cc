#include "app/interface/interface_resp/saisie_resp.h"

namespace chariot {

std::int32_t lireEntierEntre(Console& c, std::int32_t min, std::int32_t max, std::string_view relance) {
  std::int32_t v = 0;
  while (!c.lireEntier(v) || v < min || v > max) {
    c.afficher("%s", relance);
    c.ignorerLigne();
  }
  return v;
}

float lireReelPositif(Console& c, std::string_view relance) {
  float v = 0;
  while (!c.lireReel(v) || !(v > 0)) {
    c.afficher("%s", relance);
    c.ignorerLigne();
  }
  return v;
}

}  // namespace chariot

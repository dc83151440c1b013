#include "app/core_logic/responsable/valeur_article.h"

namespace chariot {

bool valeur_article_valide(float v) {
  // "%.2f" widens to double and rounds to nearest: every float from the double 0.005 up (no float
  // lies between it and the exact 0.005) writes at least "0.01", every one below writes "0.00".
  return static_cast<double>(v) >= 0.005;
}

}  // namespace chariot

#include "app/core_logic/client/journal_cagnotte.h"

#include <cmath>

#include "app/core_logic/commun/format.h"

namespace chariot {

float JournalCagnotte::rejouer(float depart) const {
  float k = depart;
  for (const MouvementCagnotte& m : mouvements_) k = m.appliqueA(k);
  return k;
}

namespace {
// Whether v reads as a debt once written with two decimals ("-0.00" reads "0.00").
bool negatifAffiche(float v) {
  char tampon[TAILLE_MAX_REEL];
  ecrireReel(tampon, static_cast<double>(v));
  return tampon[0] == '-';
}
}  // namespace

CagnotteAEnregistrer cagnotteAEnregistrer(float fichier, const JournalCagnotte& journal, bool paye, float deduction) {
  if (!paye) return {fichier, DevenirCagnotte::RienApplique};
  const float apresPanier = journal.rejouer(fichier);
  if (!std::isfinite(apresPanier)) return {fichier, DevenirCagnotte::NonFinie};
  if (deduction == 0) return {apresPanier, DevenirCagnotte::Appliquee};
  const float apresDeduction = apresPanier - deduction;
  if (negatifAffiche(apresDeduction)) return {fichier, DevenirCagnotte::DeductionRefusee};
  return {apresDeduction, DevenirCagnotte::Appliquee};
}

}  // namespace chariot

#include "app/core_logic/commun/chargement.h"

#include <cstring>

namespace chariot {

namespace detail {
OuvertureTable ouvrirTable(Console& c, const LectureDossier& l, FichierDonnees f, FichierLu& fichier, Lecture& lecture,
                           Avis avis) {
  const bool bavard = avis == Avis::Donner;
  const char* const chemin = cheminFichier(f);
  const ResultatOuverture r = ouvrirEnLecture(l, f, fichier);
  switch (r.ouverture) {
    case Ouverture::Ouverte:
      lecture = Lecture::Entiere;
      return OuvertureTable::Lisible;
    case Ouverture::Absente:
    case Ouverture::Impossible:
      lecture = r.ouverture == Ouverture::Absente ? Lecture::Entiere : Lecture::Incomplete;
      if (bavard) {
        c.signaler("fopen: %s\n", std::strerror(r.erreur));
        if (lecture == Lecture::Incomplete) avertirFichierIllisible(c, chemin);
      }
      return OuvertureTable::NonOuvert;
    case Ouverture::PasUnFichier:
      if (bavard) avertirFichierIllisible(c, chemin);
      lecture = Lecture::Incomplete;
      return OuvertureTable::SansLignes;
  }
  return OuvertureTable::NonOuvert;
}
}  // namespace detail

}  // namespace chariot

#include "app/core_logic/commun/chargement.h"

#include <cstring>

namespace chariot {

namespace detail {
bool ouvrirTable(Console& c, const VerrouTenu& v, FichierDonnees f, FichierLu& fichier, Lecture& lecture, Avis avis,
                 bool& ouvert) {
  const bool bavard = avis == Avis::Donner;
  const char* const chemin = cheminFichier(f);
  const ResultatOuverture r = ouvrirEnLecture(v, f, fichier);
  ouvert = r.ouverture == Ouverture::Ouverte || r.ouverture == Ouverture::PasUnFichier;
  switch (r.ouverture) {
    case Ouverture::Ouverte:
      lecture = Lecture::Entiere;
      return true;
    case Ouverture::Absente:
    case Ouverture::Impossible:
      lecture = r.ouverture == Ouverture::Absente ? Lecture::Entiere : Lecture::Incomplete;
      if (bavard) {
        c.signaler("fopen: %s\n", std::strerror(r.erreur));
        if (lecture == Lecture::Incomplete) avertirFichierIllisible(c, chemin);
      }
      return false;
    case Ouverture::PasUnFichier:
      if (bavard) avertirFichierIllisible(c, chemin);
      lecture = Lecture::Incomplete;
      return false;
  }
  return false;
}
}  // namespace detail

}  // namespace chariot

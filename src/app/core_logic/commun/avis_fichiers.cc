#include "app/core_logic/commun/avis_fichiers.h"

#include <cstring>
#include <string>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/dossier_donnees.h"

namespace chariot {

void avertirFichierIllisible(Console& c, const char* chemin) {
  c.signaler("Attention : le fichier %s n'a pas pu être lu ; il ne sera pas réécrit.\n", chemin);
}

void avertirLigneIllisible(Console& c, const char* chemin) {
  c.signaler(
      "Attention : le fichier %s contient une ligne illisible ; la suite n'est pas chargée et le fichier ne "
      "sera pas réécrit.\n",
      chemin);
}

void avertirNonReecrit(Console& c, const char* chemin) {
  c.signaler("Le fichier %s n'a pas été réécrit : il n'avait pas été lu en entier.\n", chemin);
}

void avertirRelectureIncomplete(Console& c, const char* chemin) {
  c.alerter("Le fichier %s n'a pas été réécrit : relu pour l'enregistrement, il n'a pas pu être lu en entier.", chemin);
}

void avertirDossierNonSynchronise(Console& c, const char* chemin) {
  c.alerter(
      "Attention : %s est enregistré, mais son dossier n'a pas pu être écrit sur le disque ; une coupure de "
      "courant pourrait encore perdre ce changement.",
      chemin);
}

void avertirFichierNonSynchronise(Console& c, const char* chemin) {
  c.alerter(
      "Attention : %s est enregistré, mais n'a pas pu être écrit jusqu'au bout sur le disque ; une coupure de "
      "courant pourrait encore perdre ce changement.",
      chemin);
}

void avertirFichierAbime(Console& c, const char* chemin, int erreur) {
  c.alerter(
      "ERREUR : l'enregistrement de %s a échoué en cours d'écriture (%s) et son ancien contenu n'a pas pu être "
      "remis : le fichier est peut-être abîmé.",
      chemin, std::strerror(erreur));
}

void avertirLienNonSuivi(Console& c, const char* chemin) {
  c.alerter("Le fichier %s est un lien symbolique : il n'est ni lu ni écrit, un lien n'est pas suivi.", chemin);
}

void avertirFichierNonOuvert(Console& c, const char* chemin, int erreur) {
  c.signaler("Le fichier %s ne peut pas être lu : %s\n", chemin, std::strerror(erreur));
}

void avertirDossierAbsent(Console& c, const char* dossier, std::string_view ici) {
  std::string lisible(ici);
  for (char& o : lisible) {
    const auto u = static_cast<unsigned char>(o);
    // One byte replaces one byte, so the length holds; an escape (0x1B) or a newline in a folder's
    // name cannot act on the terminal.
    if (u < 0x20 || u == 0x7f) o = '?';
  }
  c.signaler(
      "Attention : le dossier %s est introuvable dans %s : les tables seront vides et ne pourront pas être "
      "enregistrées.\n",
      dossier, lisible);
}

void avertirAttenteVerrou(Console& c) {
  c.alerter(
      "Le dossier %s est utilisé par une autre session ou un script : attente de la fin de son "
      "enregistrement.",
      NOM_DOSSIER);
}

void avertirVerrouRefuse(Console& c, int erreur) {
  c.alerter(
      "Attention : le système refuse le verrou du dossier %s (%s) : les tables sont chargées, mais rien ne "
      "sera enregistré.",
      NOM_DOSSIER, std::strerror(erreur));
}

void avertirNonEnregistreSansVerrou(Console& c, const char* chemin) {
  c.alerter("Le fichier %s n'a pas été enregistré : le système refuse le verrou du dossier %s.", chemin, NOM_DOSSIER);
}

}  // namespace chariot

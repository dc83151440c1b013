#include "app/core_logic/responsable/fichier_reprise.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/conversion_reel.h"
#include "app/core_logic/commun/format.h"

namespace chariot {

namespace {

constexpr std::string_view ENTETE = "chariot-reprise";
constexpr std::int32_t VERSION = 1;

constexpr std::string_view AJOUT = "ajout";
constexpr std::string_view MODIFICATION = "modification";
constexpr std::string_view SUPPRESSION = "suppression";

std::string_view motDe(Operation op) {
  switch (op) {
    case Operation::Ajout:
      return AJOUT;
    case Operation::Modification:
      return MODIFICATION;
    case Operation::Suppression:
      return SUPPRESSION;
  }
  return SUPPRESSION;
}

// A real with the fewest significant digits (nine at most, always enough for a float) that read
// back to the same float. The C library's printf rather than std::to_chars, whose shortest form
// would bring its tables and the standard library's assertions into the program.
void ajouterReel(Texte& t, float v) {
  char tampon[32];
  int n = 0;
  for (int chiffres = 1; chiffres <= 9; ++chiffres) {
    n = std::snprintf(tampon, sizeof tampon, "%.*g", chiffres, static_cast<double>(v));
    if (std::bit_cast<std::uint32_t>(convertirReel(tampon)) == std::bit_cast<std::uint32_t>(v)) break;
  }
  t.ajouter(" ");
  t.ajouter(std::string_view(tampon, static_cast<std::size_t>(n)));
}

// What a line holds beyond its key: an article's weight, volume and price.
void ecrireValeurs(Texte& t, const ChangementArticle& ch) {
  ajouterReel(t, ch.poids);
  ajouterReel(t, ch.volume);
  ajouterReel(t, ch.prix);
}
// A client's card state (a client added then suspended in the same session is one addition with
// its state).
void ecrireValeurs(Texte& t, const ChangementClient& ch) { t.ecrire(" %d", ch.etat); }

template <class Ch>
void ecrireTable(Texte& t, std::string_view nom, std::span<const Ch> changements) {
  t.ecrire("%s %d\n", nom, static_cast<std::int32_t>(changements.size()));
  for (const Ch& ch : changements) {
    t.ecrire("%s %d", motDe(ch.operation), ch.cle);
    if (ch.operation != Operation::Suppression) ecrireValeurs(t, ch);
    t.ajouter("\n");
  }
}

template <class Ch>
std::vector<Ch> vivants(const Journal<Ch>& journal) {
  std::vector<Ch> v;
  journal.pourChaque([&](const Ch& ch) { v.push_back(ch); });
  return v;
}

bool motAttendu(Lecteur& l, std::string_view attendu) {
  std::string mot;
  return l.lireMot(mot, attendu.size() + 1) == Lu::Oui && mot == attendu;
}

// What follows the key of an addition or a modification; false when it is not there.
bool lireValeurs(Lecteur& l, bool ajout, std::int32_t cle, ChangementArticle& ch) {
  float poids = 0, volume = 0, prix = 0;
  if (l.lireReel(poids) != Lu::Oui || l.lireReel(volume) != Lu::Oui || l.lireReel(prix) != Lu::Oui) return false;
  ch = ajout ? ChangementArticle::ajout(cle, poids, volume, prix)
             : ChangementArticle::modification(cle, poids, volume, prix);
  return true;
}

bool lireValeurs(Lecteur& l, bool ajout, std::int32_t cle, ChangementClient& ch) {
  std::int32_t etat = 0;
  if (l.lireEntier(etat) != Lu::Oui) return false;
  if (ajout) {
    ch = ChangementClient::ajout(cle);
    ch.etat = etat;
  } else {
    ch = ChangementClient::etatCarte(cle, etat);
  }
  return true;
}

template <class Ch>
bool lireChangement(Lecteur& l, Ch& ch) {
  std::string mot;
  if (l.lireMot(mot, MODIFICATION.size() + 1) != Lu::Oui) return false;
  std::int32_t cle = 0;
  if (l.lireEntier(cle) != Lu::Oui) return false;
  if (mot == SUPPRESSION) {
    ch = Ch::suppression(cle);
    return true;
  }
  const bool ajout = mot == AJOUT;
  if (!ajout && mot != MODIFICATION) return false;
  return lireValeurs(l, ajout, cle, ch);
}

template <class Ch>
bool lireTable(Lecteur& l, std::string_view nom, std::vector<Ch>& changements) {
  std::int32_t n = 0;
  if (!motAttendu(l, nom) || l.lireEntier(n) != Lu::Oui || n < 0 || n > CHANGEMENTS_GARDES_MAX) return false;
  changements.resize(static_cast<std::size_t>(n));
  for (Ch& ch : changements) {
    if (!lireChangement(l, ch)) return false;
  }
  return true;
}

}  // namespace

void ecrireReprise(Texte& t, const ChangementsGardes& g) {
  t.ecrire("%s %d\n", ENTETE, VERSION);
  ecrireTable<ChangementArticle>(t, "articles", g.articles);
  ecrireTable<ChangementClient>(t, "clients", g.clients);
  t.ajouter("fin\n");
}

void ecrireReprise(Texte& t, const JournalArticles& articles, const JournalClients& clients) {
  ecrireReprise(t, ChangementsGardes{vivants(articles), vivants(clients)});
}

bool lireReprise(Lecteur& l, ChangementsGardes& g) {
  std::int32_t version = 0;
  if (!motAttendu(l, ENTETE) || l.lireEntier(version) != Lu::Oui || version != VERSION) return false;
  if (!lireTable(l, "articles", g.articles) || !lireTable(l, "clients", g.clients)) {
    return false;
  }
  if (!motAttendu(l, "fin")) return false;
  // Nothing after the end: a file that goes on is not one of ours.
  std::string reste;
  return l.lireMot(reste, 1) == Lu::Fin && !l.enErreur();
}

LectureReprise lireFichierReprise(const LectureDossier& l, const NomReprise& r, ChangementsGardes& g, int& erreur) {
  g = {};
  erreur = 0;
  FichierLu fichier;
  const ResultatOuverture o = ouvrirEnLecture(l, r, fichier);
  switch (o.ouverture) {
    case Ouverture::Ouverte:
      break;
    case Ouverture::Absente:
      return LectureReprise::Absente;
    case Ouverture::Impossible:
      erreur = o.erreur;
      return o.erreur == EACCES || o.erreur == EPERM ? LectureReprise::Interdite : LectureReprise::Abimee;
    case Ouverture::PasUnFichier:
      return LectureReprise::Abimee;
  }
  Lecteur lecteur(fichier);
  if (!lireReprise(lecteur, g)) {
    g = {};
    return LectureReprise::Abimee;
  }
  return LectureReprise::Lue;
}

void avertirRepriseNonProposee(Console& c, const NomReprise& r, LectureReprise lecture, int erreur) {
  if (lecture == LectureReprise::Interdite) {
    c.alerter(
        "Le fichier de reprise %s ne peut pas être lu par ce compte (%s) : il n'est pas proposé et reste tel quel.",
        r.chemin(), std::strerror(erreur));
  } else {
    c.alerter("Le fichier de reprise %s est abîmé ou illisible : il n'est pas proposé et reste tel quel.", r.chemin());
  }
}

SauvegardeReprise::SauvegardeReprise(NomReprise nom, const JournalArticles& articles, const JournalClients& clients)
    : FichierASauver(std::move(nom), 0666, Action::Ecrire), articles_(articles), clients_(clients) {}

bool SauvegardeReprise::fusionner(Console&, Texte& contenu) {
  ecrireReprise(contenu, articles_, clients_);
  return true;
}

void SauvegardeReprise::direEchec(Console& c, int erreur) const {
  c.alerter("Le fichier de reprise %s n'a pas pu être écrit (%s).", chemin(), std::strerror(erreur));
}

PriseReprise::PriseReprise(NomReprise nom) : FichierASauver(std::move(nom), 0666, Action::Supprimer) {}

bool PriseReprise::relire(Console& c, LectureDossier& l) {
  int erreur = 0;
  const LectureReprise lecture = lireFichierReprise(l, *reprise(), changements_, erreur);
  switch (lecture) {
    case LectureReprise::Lue:
      return true;
    case LectureReprise::Absente:
      c.alerter("Le fichier de reprise %s a été repris ou supprimé entre-temps par une autre session.", chemin());
      return false;
    case LectureReprise::Interdite:
    case LectureReprise::Abimee:
      avertirRepriseNonProposee(c, *reprise(), lecture, erreur);
      return false;
  }
  return false;
}

bool PriseReprise::fusionner(Console&, Texte&) { return true; }

void PriseReprise::direEchec(Console& c, int erreur) const {
  c.alerter("Le fichier de reprise %s n'a pas pu être retiré (%s) : ses changements ne sont pas repris.", chemin(),
            std::strerror(erreur));
}

SuppressionReprise::SuppressionReprise(NomReprise nom) : FichierASauver(std::move(nom), 0666, Action::Supprimer) {}

bool SuppressionReprise::fusionner(Console&, Texte&) { return true; }

void SuppressionReprise::direEchec(Console& c, int erreur) const {
  c.alerter("Le fichier de reprise %s n'a pas pu être retiré (%s).", chemin(), std::strerror(erreur));
}

}  // namespace chariot

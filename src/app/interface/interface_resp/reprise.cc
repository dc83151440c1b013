#include "app/interface/interface_resp/reprise.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/responsable/fichier_reprise.h"
#include "app/interface/interface_resp/saisie_resp.h"

namespace chariot {

namespace {

// "03/01/2027 à 10:45:12", in the local time of the shop.
std::string texteDate(std::int64_t secondes) {
  const auto t = static_cast<std::time_t>(secondes);
  std::tm local{};
  char texte[64];
  if (::localtime_r(&t, &local) == nullptr || std::strftime(texte, sizeof texte, "%d/%m/%Y à %H:%M:%S", &local) == 0) {
    return "?";
  }
  return texte;
}

// One part of a save of kind `Partie` for each recovery file offered, and the list the save takes.
template <class Partie>
struct Parties {
  explicit Parties(const std::vector<RepriseTrouvee>& offertes) {
    for (const RepriseTrouvee& o : offertes) {
      possedees.push_back(std::make_unique<Partie>(o.nom));
      liste.push_back(possedees.back().get());
    }
  }
  std::vector<std::unique_ptr<Partie>> possedees;
  std::vector<FichierASauver*> liste;
};

}  // namespace

std::vector<RepriseTrouvee> trouverReprises(Console& c, const LectureDossier& l) {
  std::vector<RepriseTrouvee> trouvees;
  if (l.etat() != EtatVerrou::Tenu) return trouvees;
  for (NomReprise& nom : listerReprises(l)) {
    ChangementsGardes g;
    int erreur = 0;
    const LectureReprise lecture = lireFichierReprise(l, nom, g, erreur);
    if (lecture == LectureReprise::Lue) {
      trouvees.push_back({std::move(nom), g.nombre()});
    } else if (lecture != LectureReprise::Absente) {
      avertirRepriseNonProposee(c, nom, lecture, erreur);
    }
  }
  return trouvees;
}

void proposerReprises(Console& c, DossierDonnees& dossier, const std::vector<RepriseTrouvee>& offertes,
                      TableArticles& a, TableClients& cl, JournalArticles& articles, JournalClients& clients) {
  if (offertes.empty()) return;

  c.afficher("\t /!/ Des changements non enregistrés de sessions interrompues ont été conservés : /!/\n");
  for (const RepriseTrouvee& o : offertes) {
    const auto n = static_cast<std::int32_t>(o.changements);
    c.afficher("\t - le %s : %d %s\n", texteDate(o.nom.secondes()), n, n > 1 ? "changements" : "changement");
  }
  c.afficher("\t Voulez-vous les reprendre ? ( Oui = 0 / Non = 1 )\n");
  const bool reprendre = lireOuiNon(c, "/!/ Entrez une valeur valide /!/") == OUI;

  if (reprendre) {
    const Parties<PriseReprise> prises(offertes);
    UniteSauvegarde unite = dossier.ouvrirUnite();
    dossier.sauvegarder(prises.liste);
    // Only what was read again and removed under the lock is taken: no file is taken twice.
    bool repris = false;
    for (const auto& p : prises.possedees) {
      if (!p->enregistre()) continue;
      reprendreArticles(c, p->changements().articles, articles, a);
      reprendreClients(c, p->changements().clients, clients, cl);
      repris = true;
    }
    // A file that could not be taken up was named by its save; none taken, nothing to announce.
    if (repris) c.afficher("\t Changements repris : le choix 12 les enregistrera.\n");
    unite.terminer();
    return;
  }
  const Parties<SuppressionReprise> suppressions(offertes);
  UniteSauvegarde unite = dossier.ouvrirUnite();
  dossier.sauvegarder(suppressions.liste);
  c.afficher("\t Changements conservés abandonnés.\n");
  unite.terminer();
}

void garderChangements(Console& c, DossierDonnees& dossier, const JournalArticles& articles,
                       const JournalClients& clients, const ArretExterieur& arret) {
  // Nothing more waits on the screen: a hung-up terminal gets nothing, a live one one try.
  c.seRetirer(arret.signal == 0 || c.terminalMuet());
  if (articles.vide() && clients.vide()) return;
  SauvegardeReprise fichier(NomReprise::maintenant(), articles, clients);
  UniteSauvegarde unite = dossier.ouvrirUnite();
  dossier.sauvegarder({&fichier});
  if (fichier.enregistre()) {
    c.alerter(
        "Session interrompue : ses changements non enregistrés sont conservés dans %s ; ils seront proposés à la "
        "prochaine connexion du responsable.",
        fichier.chemin());
  } else {
    c.alerter("Session interrompue : ses changements non enregistrés n'ont pas pu être conservés.");
  }
  unite.terminer();
}

}  // namespace chariot

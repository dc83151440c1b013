// The dialogues the drivers of sessions at once go through, on a piloted session: each answer sent
// once its question is on screen. Shared by sessions_simultanees and bords_du_verrou.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "outils.h"

namespace robustesse::dialogues {

// The questions the sessions answer.
inline const std::string CHOIX = "Vous choisissez l'interface n°: ";
inline const std::string MDP_QUESTION = "Entrer le mot de passe responsable : ";
inline const std::string MENU = "Vous choisissez: ";
inline const std::string NUMERO = "Veuillez saisir votre numéro de client : ";
inline const std::string BUDGET = "(1 pour Oui, 0 pour Non) : ";
inline const std::string VOLUME = "(en litres) : ";
inline const std::string CHARGE = "(en kg) : ";
inline const std::string REFERENCE = "Entrez la référence de l'article : ";
inline const std::string QUANTITE = "Entrez la quantité : ";
inline const std::string DEDUIRE =
    "Voulez-vous déduire de votre cagnotte avant de quitter ? (1 pour Oui, 0 pour Non) : ";
inline const std::string MONTANT = "Entrez le montant à déduire de votre cagnotte : ";
inline const std::string AU_REVOIR = "Au revoir !\n";
inline const std::string ROUGE = "\033[31m";
inline const std::string FIN_ROUGE = "\033[0m\n";

// What the second of two deductions at once is told: the refusal for a kitty too small, and what
// the kitty holds now. Never the success of a deduction that is not made.
inline std::string cagnotteUtilisee(const std::string& reste) {
  return ROUGE + "ERREUR : Cagnotte insuffisante. Impossible de déduire la cagnotte." + FIN_ROUGE + " " + ROUGE +
         "La cagnotte a été utilisée entre-temps par une autre session : elle ne contient plus que " + reste +
         " euros." + FIN_ROUGE;
}

// Article 10 costs 10.00: a line of one credits the kitty with 1.00.
inline const std::string ARTICLES = "\t 10\t  1.00\t 1.00\t 10.00\n\t 20\t  2.00\t 2.00\t 20.00\n";
inline const std::string MOT_DE_PASSE = "panier2026";
inline const std::string MDP_FICHIER = "sdqlhu2026 3";

inline std::map<std::string, std::string> donnees(const std::string& clients) {
  return {{"donnee/articles.txt", ARTICLES}, {"donnee/client.txt", clients}, {"donnee/mdp.txt", MDP_FICHIER}};
}

// A client session from its start up to its menu: client `numero`, no budget (or `budget`), ample
// vehicle.
inline void jusquAuMenuClient(SessionPilotee& s, std::int32_t numero, const std::string& budget = "") {
  s.repondre(CHOIX, "2\n");
  s.repondre(NUMERO, std::to_string(numero) + "\n");
  if (budget.empty()) {
    s.repondre(BUDGET, "0\n");
  } else {
    s.repondre(BUDGET, "1\n");
    s.repondre("Entrez le budget à ne pas dépasser : ", budget + "\n");
  }
  s.repondre(VOLUME, "1000\n");
  s.repondre(CHARGE, "1000\n");
  s.attendre(MENU);
}
// Adds `quantite` of article `ref` and waits for the menu again.
inline void ajouterLigne(SessionPilotee& s, std::int32_t ref, std::int32_t quantite) {
  s.envoyer("3\n");
  s.repondre(REFERENCE, std::to_string(ref) + "\n");
  s.repondre(QUANTITE, std::to_string(quantite) + "\n");
  s.attendre(MENU);
}
// Client 7 (kitty 5.00) from his menu: a line of 10.00 (+1.00), then checkout up to its deduction
// question, having read the kitty as 6.00.
inline void client7ALaDeduction(SessionPilotee& s) {
  ajouterLigne(s, 10, 1);
  s.envoyer("9\n");
  s.attendre("Cagnotte totale : 6.00 euros\n");
  s.attendre(DEDUIRE);
}
// The same, then a yes to the deduction: at its amount prompt.
inline void client7AuMontant(SessionPilotee& s) {
  client7ALaDeduction(s);
  s.envoyer("1\n");
  s.attendre(MONTANT);
}
// Checkout: no deduction, or `montant` taken from the kitty.
inline void passerEnCaisse(SessionPilotee& s, const std::string& montant = "") {
  s.envoyer("9\n");
  if (montant.empty()) {
    s.repondre(DEDUIRE, "0\n");
  } else {
    s.repondre(DEDUIRE, "1\n");
    s.repondre(MONTANT, montant + "\n");
  }
}

// A manager session from its start up to its menu.
inline void jusquAuMenuResponsable(SessionPilotee& s) {
  s.repondre(CHOIX, "1\n");
  s.repondre(MDP_QUESTION, MOT_DE_PASSE + "\n");
  s.attendre(MENU);
}
inline void ajouterClient(SessionPilotee& s, std::int32_t numero) {
  s.envoyer("8\n");
  s.repondre("numéro du nouveau client\n", std::to_string(numero) + "\n");
  s.attendre(MENU);
}
// Suspends an active card (or reactivates a suspended one).
inline void basculerCarte(SessionPilotee& s, std::int32_t numero) {
  s.envoyer("9\n");
  s.repondre("Entrez le numéro du client : ", std::to_string(numero) + "\n");
  s.repondre("( Oui = 0 / Non = 1 )\n", "0\n");
  s.attendre(MENU);
}
inline void supprimerClient(SessionPilotee& s, std::int32_t numero) {
  s.envoyer("10\n");
  s.repondre("Entrez le numéro du client : ", std::to_string(numero) + "\n");
  s.repondre("( Oui = 0 / Non = 1 )\n", "0\n");
  s.attendre(MENU);
}
inline void ajouterArticle(SessionPilotee& s, std::int32_t ref, float poids, float volume, float prix) {
  s.envoyer("5\n");
  s.repondre("Entrez la ref du nouveau produit\n", std::to_string(ref) + "\n");
  s.repondre("Entrez le poids du nouveau produit\n", std::to_string(poids) + "\n");
  s.repondre("Entrez le volume du nouveau produit\n", std::to_string(volume) + "\n");
  s.repondre("Entrez le prix du nouveau produit\n", std::to_string(prix) + "\n");
  s.attendre(MENU);
}
// The password change up to its last answer; what it says next is left to the caller.
inline void changerMotDePasse(SessionPilotee& s, const std::string& mot, int decalage) {
  s.envoyer("11\n");
  s.repondre("Si oui, entrez 0 et sinon entrez 1\n", "0\n");
  s.repondre("SEULEMENT DES LETTRES\n\t", mot + "\n");
  s.repondre("Veuillez entrer à nouveau le mot de passe.\n\t", mot + "\n");
  s.repondre("nouveau décalage\n", std::to_string(decalage) + "\n");
}
inline void quitter(SessionPilotee& s) { s.envoyer("12\n"); }

// Checks that a session ended normally ("Au revoir !" last, status 0), and what it said on standard
// error.
inline void verifierFin(Bilan& bilan, SessionPilotee& s, const std::string& erreurAttendue = "") {
  const int statut = s.finir();
  if (statut != 0) {
    bilan.echec(s.nom() + " : statut " + std::to_string(statut) + ", erreur « " + montrer(s.erreur()) + " »");
  }
  if (!s.sortie().ends_with(AU_REVOIR)) bilan.echec(s.nom() + " : pas de « Au revoir ! » à la fin");
  if (s.erreur() != erreurAttendue) {
    bilan.echec(s.nom() + " : erreur « " + montrer(s.erreur(), 600) + " », attendu « " + montrer(erreurAttendue, 600) +
                " »");
  }
}

// Checks a data file's contents after a case.
inline void verifierFichier(Bilan& bilan, const std::string& cas, const fs::path& d, const std::string& fichier,
                            const std::string& attendu) {
  const std::string obtenu = lire(d / fichier);
  if (obtenu != attendu) {
    bilan.echec(cas + " : " + fichier + " « " + montrer(obtenu, 600) + " », attendu « " + montrer(attendu, 600) + " »");
  }
}

}  // namespace robustesse::dialogues

#include "app/interface/interface_client/caisse.h"

#include <cassert>

#include "app/core_logic/client/lecture_nombres.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/client/totaux_panier.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/format.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

namespace {
// The kitty may pay for the cart, never for more than the cart. True when the deduction is made.
bool deduireDansLePrix(Console& c, std::int32_t numClient, std::span<const std::int32_t> numClients,
                       std::span<float> cagnotte, std::int32_t nbClients, float montant, float aPayer,
                       EnregistreurDeduction& enregistreur) {
  if (montant > aPayer) {
    c.signaler(enRouge<"ERREUR : Le montant dépasse le prix total à payer. Impossible de déduire la cagnotte.", "\n ">);
    return false;
  }
  return deduire_cagnotte(c, numClient, numClients, cagnotte, nbClients, montant, enregistreur) ==
         IssueDeduction::Deduite;
}
}  // namespace

namespace {
void refuserClientNonTrouve(Console& c) {
  c.signaler(enRouge<"ERREUR : Client non trouvé. Impossible de déduire la cagnotte.", "\n ">);
}
void refuserCagnotteInsuffisante(Console& c) {
  c.signaler(enRouge<"ERREUR : Cagnotte insuffisante. Impossible de déduire la cagnotte.", "\n ">);
}
}  // namespace

IssueDeduction deduire_cagnotte(Console& c, std::int32_t numClient, std::span<const std::int32_t> numClients,
                                std::span<float> cagnotte, std::int32_t nbClients, float montant,
                                EnregistreurDeduction& enregistreur) {
  std::int32_t client = trouver_index_client(numClient, numClients, nbClients);
  if (client < 0) {
    refuserClientNonTrouve(c);
    return IssueDeduction::ClientIntrouvable;
  }
  float& k = cagnotte[indice(client)];
  if (k < montant) {
    refuserCagnotteInsuffisante(c);
    return IssueDeduction::CagnotteInsuffisante;
  }
  // Saved before it is told: a success on screen is a deduction in the file.
  const EnregistreurDeduction::Bilan bilan = enregistreur.enregistrer(montant);
  switch (bilan.issue) {
    case IssueDeduction::Deduite:
      break;
    case IssueDeduction::CagnotteInsuffisante:
      refuserCagnotteInsuffisante(c);
      c.alerter("La cagnotte a été utilisée entre-temps par une autre session : elle ne contient plus que %.2f euros.",
                bilan.cagnotte);
      return bilan.issue;
    case IssueDeduction::ClientIntrouvable:
      refuserClientNonTrouve(c);
      return bilan.issue;
    case IssueDeduction::NonEnregistree:
    case IssueDeduction::Impossible:
      return bilan.issue;
  }
  k = bilan.cagnotte;
  c.afficher(enVert<"Montant déduit de la cagnotte avec succès.">);
  c.afficher("Il vous reste %.2f euros dans votre cagnotte.\n", k);
  return IssueDeduction::Deduite;
}

DecisionCaisse deciderCaisse(std::int32_t etat, float budget, float aPayer, float cagnotte) {
  DecisionCaisse d;
  auto dire = [&d](MessageCaisse m) { d.messages[d.nbMessages++] = m; };
  const bool budgetFixe = budget > 0;
  if (etat != 0) {
    if (budgetFixe && (aPayer > budget || aPayer < budget)) {
      dire(MessageCaisse::Attention);
      dire(aPayer > budget ? MessageCaisse::SuspenduePasDePaiement : MessageCaisse::SuspenduePasDeCagnotte);
      dire(MessageCaisse::NonEffectue);
      d.issue = IssueCaisse::NonPayee;
      return d;
    }
    dire(MessageCaisse::SuspenduePasDeCagnotte);
    return d;
  }
  dire(MessageCaisse::Cagnotte);
  const float manque = aPayer - budget;
  if (budgetFixe && aPayer > budget && cagnotte < manque) {
    dire(MessageCaisse::Attention);
    dire(MessageCaisse::CagnotteTropPetite);
  }
  if (budgetFixe && aPayer > budget && aPayer < budget + cagnotte) {
    dire(MessageCaisse::Attention);
    dire(MessageCaisse::CagnotteSuffisante);
    d.deduction = DeductionProposee::AvecMinimum;
    d.minimum = manque;
    return d;
  }
  d.deduction = DeductionProposee::Simple;
  return d;
}

IssueCaisse quitter_application(Console& c, std::span<const std::int32_t> refPanier, std::int32_t nbLignes,
                                std::span<const std::int32_t> refArticles, std::span<const float> poids,
                                std::span<const float> volume, std::span<const float> prix,
                                std::span<const std::int32_t> quantite, std::span<float> cagnotte, float budget,
                                std::int32_t numClient, std::span<const std::int32_t> numClients,
                                std::int32_t nbClients, std::span<const std::int32_t> etat,
                                EnregistreurDeduction& enregistreur) {
  const bool budgetFixe = budget > 0;
  // The recap's running price: the amount due is the total the recap shows.
  TotauxPanier totaux;
  // Every line past the budget is told, however many there are.
  Texte depassements;
  for (std::int32_t i = 0; i < nbLignes; ++i) {
    const std::int32_t a = article_de_ligne(refPanier[indice(i)], refArticles);
    assert(a >= 0 && "a cart line holds only a reference of the article table");
    totaux.ajouter(poids[indice(a)], volume[indice(a)], prix[indice(a)], quantite[indice(i)]);
    if (budgetFixe && totaux.prix() > budget) {
      depassements.ecrire("Dépassement du budget autorisé de %.2f euros.\n", totaux.prix() - budget);
    }
  }
  const float aPayer = totaux.prix();

  std::int32_t client = trouver_index_client(numClient, numClients, nbClients);
  assert(client >= 0 && "the session's client is in the table all session");
  const float k = cagnotte[indice(client)];

  c.afficher("Prix total à payer: %.2f euros\n", aPayer);
  if (budget > 0) c.afficher("Budget : %.2f euros\n", budget);

  const DecisionCaisse decision = deciderCaisse(etat[indice(client)], budget, aPayer, k);
  for (const MessageCaisse m : decision.suite()) {
    switch (m) {
      case MessageCaisse::Attention:
        c.afficher("Attention : %s", depassements.contenu());
        break;
      case MessageCaisse::SuspenduePasDePaiement:
        c.afficher(
            "Vous ne pourrez pas payer. De plus vous ne pourrez pas utiliser votre cagnotte car votre carte est "
            "suspendu.\n");
        break;
      case MessageCaisse::SuspenduePasDeCagnotte:
        c.afficher("Vous ne pourrez pas utiliser votre cagnotte car votre carte est suspendu.\n");
        break;
      case MessageCaisse::NonEffectue:
        c.afficher("Payement non effectué.\n");
        break;
      case MessageCaisse::Cagnotte:
        c.afficher("Cagnotte totale : %.2f euros\n", k);
        break;
      case MessageCaisse::CagnotteTropPetite:
        c.afficher(
            "Vous ne pourrez pas payer. De plus vous n'avez pas assez dans votre cagnotte pour la déduire et payer\n");
        break;
      case MessageCaisse::CagnotteSuffisante:
        c.afficher(
            "Vous ne pourrez pas payer, mais vous avez suffisamment dans votre cagnotte pour déduire le prix.\n");
        break;
    }
  }

  switch (decision.deduction) {
    case DeductionProposee::Aucune:
      return decision.issue;
    case DeductionProposee::AvecMinimum: {
      c.afficher("Voulez-vous déduire de votre cagnotte avant de quitter ? (1 pour Oui, 0 pour Non) : ");
      if (lireOuiNonClient(c) == CLIENT_NON) {
        c.afficher("Payement non effectué.\n");
        return IssueCaisse::NonPayee;
      }
      c.afficher("Entrez le montant à déduire de votre cagnotte : ");
      float montant = 0;
      verifFloat(c, montant);
      while (montant < decision.minimum) {
        c.signaler(enRouge<"ERREUR : Vous devez déduire suffisamment pour payer l'intégralité du montant dû.", "\n">);
        c.afficher("Montant minimum à déduire pour payer : %.2f\n", decision.minimum);
        c.afficher("Entrez le montant à déduire de votre cagnotte : ");
        verifFloat(c, montant);
      }
      // Only the kitty can pay the excess over the budget: without the deduction the cart is unpaid.
      if (!deduireDansLePrix(c, numClient, numClients, cagnotte, nbClients, montant, aPayer, enregistreur)) {
        c.afficher("Payement non effectué.\n");
        return IssueCaisse::NonPayee;
      }
      return IssueCaisse::Deduite;
    }
    case DeductionProposee::Simple:
      break;
  }
  c.afficher("Voulez-vous déduire de votre cagnotte avant de quitter ? (1 pour Oui, 0 pour Non) : ");
  if (lireOuiNonClient(c) == CLIENT_NON) return IssueCaisse::Payee;
  c.afficher("Entrez le montant à déduire de votre cagnotte : ");
  float montant = 0;
  verifFloat(c, montant);
  // A refusal is told by the deduction; the cart is paid all the same.
  return deduireDansLePrix(c, numClient, numClients, cagnotte, nbClients, montant, aPayer, enregistreur)
             ? IssueCaisse::Deduite
             : IssueCaisse::Payee;
}

}  // namespace chariot

/* The yardstick of the recap-heavy client session: the least that any program must do for it.
 *
 * It reads the same answers as chariot (interface choice, client number, budget, vehicle limits,
 * then the menu choices with the references and quantities of the cart lines) with scanf, loads
 * donnee/articles.txt and donnee/client.txt with fscanf, and prints with printf the cart recap after
 * every addition and at every choice 1 (title, column heads, one row per line, the four totals and
 * the limit warnings), then the amount due, the budget and the kitty at checkout. Nothing else:
 * no menu, no prompt, no validation beyond what the answers need, no file written.
 *
 * Same arithmetic as chariot: line values are float products, running totals one fmaf each, the
 * kitty credit one fma in double, so the rows and totals printed are the same bytes. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#define CAPACITE 100
#define TAUX_CAGNOTTE 0.1

static int refArticle[CAPACITE];
static float poids[CAPACITE], volume[CAPACITE], prix[CAPACITE];
static int nbArticles;
static int numClients[CAPACITE], etat[CAPACITE];
static float cagnotte[CAPACITE];
static int nbClients;
static int refPanier[CAPACITE], quantite[CAPACITE];
static int nbLignes;

static int trouver(int v, const int* colonne, int n) {
  for (int i = 0; i < n; ++i)
    if (colonne[i] == v) return i;
  return -1;
}

static void charger(void) {
  FILE* f = fopen("donnee/articles.txt", "r");
  if (f) {
    while (nbArticles < CAPACITE && fscanf(f, "%d %f %f %f", &refArticle[nbArticles], &poids[nbArticles],
                                           &volume[nbArticles], &prix[nbArticles]) == 4)
      ++nbArticles;
    fclose(f);
  }
  f = fopen("donnee/client.txt", "r");
  if (f) {
    while (nbClients < CAPACITE &&
           fscanf(f, "%d %f %d", &numClients[nbClients], &cagnotte[nbClients], &etat[nbClients]) == 3)
      ++nbClients;
    fclose(f);
  }
}

static void recap(int numClient, float volumeVehicule, float chargeMax, float budget) {
  char avertissements[200] = "";
  char message[100];
  float poidsTotal = 0, volumeTotal = 0, prixTotal = 0;
  printf("Récap :\n");
  printf("Réf   Qté   Poids   Vol     PrixU   PoidsTot   VolTot   PrixTot\n");
  for (int i = 0; i < nbLignes; ++i) {
    int a = trouver(refPanier[i], refArticle, nbArticles);
    if (a < 0) continue;
    float q = (float)quantite[i];
    printf("%d\t %d\t %.2f\t %.2f\t %.2f\t %.2f\t %.2f\t %.2f\n", refPanier[i], quantite[i], (double)poids[a],
           (double)volume[a], (double)prix[a], (double)(poids[a] * q), (double)(volume[a] * q), (double)(prix[a] * q));
    poidsTotal = fmaf(poids[a], q, poidsTotal);
    volumeTotal = fmaf(volume[a], q, volumeTotal);
    prixTotal = fmaf(prix[a], q, prixTotal);
    if (poidsTotal > chargeMax) {
      snprintf(message, sizeof message, "Dépassement de la charge autorisée de %.2f kg.\n",
               (double)(poidsTotal - chargeMax));
      if (strlen(avertissements) + strlen(message) < sizeof avertissements) strcat(avertissements, message);
    }
    if (volumeTotal > volumeVehicule) {
      snprintf(message, sizeof message, "Dépassement du volume autorisé de %.2f litres.\n",
               (double)(volumeTotal - volumeVehicule));
      if (strlen(avertissements) + strlen(message) < sizeof avertissements) strcat(avertissements, message);
    }
    if (budget > 0 && prixTotal > budget) {
      snprintf(message, sizeof message, "Dépassement du budget autorisé de %.2f euros.\n",
               (double)(prixTotal - budget));
      if (strlen(avertissements) + strlen(message) < sizeof avertissements) strcat(avertissements, message);
    }
  }
  int c = trouver(numClient, numClients, nbClients);
  printf("Prix total à payer: %.2f euros\n", (double)prixTotal);
  printf("Cagnotte totale : %.2f euros\n", c >= 0 ? (double)cagnotte[c] : 0.0);
  printf("Volume utilise : %.2f litres\n", (double)volumeTotal);
  printf("Charge Actuelle: %.2f kg\n", (double)poidsTotal);
  if (avertissements[0] != '\0') printf("Attention : \n%s", avertissements);
}

int main(void) {
  int interface = 0, numClient = 0, oui = 0, choix = 0;
  double budget = -1;
  float volumeVehicule = 0, chargeMax = 0;
  charger();
  if (scanf("%d %d %d", &interface, &numClient, &oui) != 3) return 1;
  if (oui == 1 && scanf("%lf", &budget) != 1) return 1;
  if (scanf("%f %f", &volumeVehicule, &chargeMax) != 2) return 1;
  float budgetF = (float)budget;
  while (scanf("%d", &choix) == 1) {
    if (choix == 3) {
      int ref = 0, q = 0;
      if (scanf("%d %d", &ref, &q) != 2) return 1;
      int a = trouver(ref, refArticle, nbArticles);
      if (a < 0 || nbLignes == CAPACITE) return 1;
      int c = trouver(numClient, numClients, nbClients);
      if (c >= 0) cagnotte[c] = (float)fma(TAUX_CAGNOTTE, (double)(prix[a] * (float)q), (double)cagnotte[c]);
      refPanier[nbLignes] = ref;
      quantite[nbLignes] = q;
      ++nbLignes;
      recap(numClient, volumeVehicule, chargeMax, budgetF);
    } else if (choix == 1) {
      recap(numClient, volumeVehicule, chargeMax, budgetF);
    } else if (choix == 9) {
      float du = 0;
      for (int i = 0; i < nbLignes; ++i) {
        int a = trouver(refPanier[i], refArticle, nbArticles);
        du = fmaf(prix[a], (float)quantite[i], du);
      }
      int c = trouver(numClient, numClients, nbClients);
      printf("Prix total à payer: %.2f euros\n", (double)du);
      if (budgetF > 0) printf("Budget : %.2f euros\n", (double)budgetF);
      if (c >= 0 && etat[c] == 0) printf("Cagnotte totale : %.2f euros\n", (double)cagnotte[c]);
      int reponse = 0;
      if (scanf("%d", &reponse) != 1) return 1;
      break;
    }
  }
  return 0;
}

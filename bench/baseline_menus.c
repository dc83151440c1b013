/* The yardstick of the menu workloads: plain C doing what chariot does in them, byte for byte.
 *
 *   2. the manager churn: interface 1, the password, then menu choices 5 (add an article) and 6
 *      (delete one), the whole menu printed again before each choice, then 12 (both files saved);
 *   3. refused answers at the client menu: interface 2, the client's set-up without a budget, menu
 *      answers refused one after the other (each one the red message on standard error), then 9,
 *      the checkout of the empty cart, answered 0, and the client file saved;
 *   3r. refused answers at the manager menu, where each refusal prints the whole menu again.
 *
 * It reads the same answers with scanf, loads donnee/ with fscanf, prints with printf and fputs
 * exactly the bytes chariot prints on standard output and standard error (standard output written
 * out before anything goes to standard error, as chariot does), and saves the tables as chariot
 * does: a temporary file in donnee/, flushed to disk, then renamed over the old one. Only the paths
 * these workloads take are here: any other menu choice or answer stops it with status 2, so that
 * the benchmark notices a workload that leaves them. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define CAPACITE 100

static int refArticle[CAPACITE];
static float poids[CAPACITE], volume[CAPACITE], prix[CAPACITE];
static int nbArticles;
static int numClients[CAPACITE], etat[CAPACITE];
static float cagnotte[CAPACITE];
static int nbClients;

static void hors_charge(const char* quoi) {
  fflush(stdout);
  fprintf(stderr, "baseline_menus: %s is not covered\n", quoi);
  exit(2);
}

/* What chariot does when standard input ends: a notice, no table written. */
static void fin_de_saisie(void) {
  fflush(stdout);
  fputs("\nFin de l'entrée standard : arrêt du programme ; les tables ne sont pas enregistrées.\n", stderr);
  exit(1);
}

static void signaler(const char* texte) {
  fflush(stdout);
  fputs(texte, stderr);
}

static void ignorer_ligne(void) {
  int c;
  while ((c = getchar()) != '\n')
    if (c == EOF) fin_de_saisie();
}

static int lire_entier(int* v) {
  int r = scanf("%d", v);
  if (r == EOF) fin_de_saisie();
  return r == 1;
}

static int lire_reel(float* v) {
  int r = scanf("%f", v);
  if (r == EOF) fin_de_saisie();
  return r == 1;
}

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

/* Opens a temporary file beside `chemin`; renamed over it by fin_sauvegarde. */
static FILE* debut_sauvegarde(const char* chemin, char* temporaire, size_t taille) {
  const char* nom = strrchr(chemin, '/') + 1;
  snprintf(temporaire, taille, "%.*s.%s.XXXXXX", (int)(nom - chemin), chemin, nom);
  int fd = mkstemp(temporaire);
  return fd < 0 ? NULL : fdopen(fd, "w");
}

static int fin_sauvegarde(FILE* f, const char* temporaire, const char* chemin) {
  int ok = fflush(f) == 0 && fsync(fileno(f)) == 0;
  ok = fclose(f) == 0 && ok;
  return ok && rename(temporaire, chemin) == 0;
}

static int sauver_articles(void) {
  char temporaire[64];
  FILE* f = debut_sauvegarde("donnee/articles.txt", temporaire, sizeof temporaire);
  if (!f) return 0;
  for (int i = 0; i < nbArticles; ++i)
    fprintf(f, "\t %d\t  %.2f\t %.2f\t %.2f\n", refArticle[i], (double)poids[i], (double)volume[i], (double)prix[i]);
  return fin_sauvegarde(f, temporaire, "donnee/articles.txt");
}

static int sauver_clients(void) {
  char temporaire[64];
  FILE* f = debut_sauvegarde("donnee/client.txt", temporaire, sizeof temporaire);
  if (!f) return 0;
  for (int i = 0; i < nbClients; ++i) fprintf(f, "%d %.2f %d\n", numClients[i], (double)cagnotte[i], etat[i]);
  return fin_sauvegarde(f, temporaire, "donnee/client.txt");
}

static void bonjour(void) {
  printf("\n");
  printf("+-------------+\n");
  printf("|| Bonjour ! ||\n");
  printf("+-------------+\n");
  printf("\n");
  printf("+----------------------------------------------------------------+\n");
  printf("|| Que voulez-vous faire ?\t\t\t\t\t||\n");
}

/* ------------------------------------------------------------------ manager */

static void menu_responsable(void) {
  bonjour();
  printf("||\t1 : Afficher les articles\t\t\t\t||\n");
  printf("||\t2 : Afficher un article\t\t\t\t\t||\n");
  printf("||\t3 : Afficher un client\t\t\t\t\t||\n");
  printf("||\t4 : Afficher les clients\t\t\t\t||\n");
  printf("||\t5 : Ajouter un article\t\t\t\t\t||\n");
  printf("||\t6 : Supprimer un article\t\t\t\t||\n");
  printf("||\t7 : Modifier un article\t\t\t\t\t||\n");
  printf("||\t8 : Ajouter un client\t\t\t\t\t||\n");
  printf("||\t9 : Modifier le statut du client\t\t\t||\n");
  printf("||\t10 : Supprimer un client\t\t\t\t||\n");
  printf("||\t11 : Modifier le mot de passe\t\t\t\t||\n");
  printf("||\t12 : Quittez.\t\t\t\t\t\t||\n");
  printf("+----------------------------------------------------------------+\n");
}

static int lire_numero(const char* relance) {
  int v = 0;
  while (!lire_entier(&v) || v < 1) {
    printf("%s", relance);
    ignorer_ligne();
  }
  return v;
}

static float lire_reel_positif(const char* relance) {
  float v = 0;
  while (!lire_reel(&v) || !(v > 0)) {
    printf("%s", relance);
    ignorer_ligne();
  }
  return v;
}

static void ajouter_article(void) {
  printf("\t Entrez la ref du nouveau produit\n");
  int ref = lire_numero("\t Veuillez entrer une référence valide.\n");
  if (trouver(ref, refArticle, nbArticles) >= 0) hors_charge("an existing reference");
  printf("\t Entrez le poids du nouveau produit\n");
  float p = lire_reel_positif("\t Veuillez entrer un poids valide.\n");
  printf("\t Entrez le volume du nouveau produit\n");
  float v = lire_reel_positif("\t Veuillez entrer un volume valide.\n");
  printf("\t Entrez le prix du nouveau produit\n");
  float x = lire_reel_positif("\t Veuillez entrer un prix valide.\n");
  if (nbArticles >= CAPACITE) {
    signaler("Tableau plein !");
    return;
  }
  if (trouver(ref, refArticle, nbArticles) >= 0) {
    signaler("\t /!/ Article déjà existant. /!/ \n");
    return;
  }
  refArticle[nbArticles] = ref;
  poids[nbArticles] = p;
  volume[nbArticles] = v;
  prix[nbArticles] = x;
  ++nbArticles;
}

static void supprimer_article(void) {
  printf("\t Quelle est la référence de l'article que vous voulez supprimer ?\n");
  int ref = lire_numero("\t Veuillez entrer une référence valide.\n");
  int i = trouver(ref, refArticle, nbArticles);
  if (i < 0) {
    signaler("\t Article non trouvé.\n");
    return;
  }
  for (int j = i; j + 1 < nbArticles; ++j) {
    refArticle[j] = refArticle[j + 1];
    poids[j] = poids[j + 1];
    volume[j] = volume[j + 1];
    prix[j] = prix[j + 1];
  }
  --nbArticles;
}

/* The Caesar shift of the password file, letters only. */
static void decaler(char* mot, int decalage) {
  for (; *mot; ++mot) {
    int base = *mot >= 'a' && *mot <= 'z' ? 'a' : *mot >= 'A' && *mot <= 'Z' ? 'A' : 0;
    if (base) *mot = (char)((*mot - base + (long long)decalage) % 26 + base);
  }
}

static int session_responsable(void) {
  char saisi[256], stocke[256];
  int decalage = 0;
  printf("Entrer le mot de passe responsable : ");
  fflush(stdout);
  if (scanf("%255s", saisi) != 1) fin_de_saisie();
  FILE* f = fopen("donnee/mdp.txt", "r");
  if (!f || fscanf(f, "%255s %d", stocke, &decalage) != 2) hors_charge("an unreadable password file");
  fclose(f);
  decaler(saisi, decalage);
  if (strcmp(saisi, stocke) != 0) hors_charge("a wrong password");
  printf("+--------------------------------------------+\n");
  printf("|| Mot de passe correct, bienvenue patron ! ||\n");
  printf("+--------------------------------------------+\n");
  charger();
  for (;;) {
    int choix = 0;
    menu_responsable();
    printf("Vous choisissez: ");
    while (!lire_entier(&choix) || choix < 0 || choix > 12) {
      ignorer_ligne();
      menu_responsable();
      printf("Veuillez entrer un choix valide : ");
    }
    if (choix == 5) {
      ajouter_article();
    } else if (choix == 6) {
      supprimer_article();
    } else if (choix == 12) {
      int articles = sauver_articles();
      int clients = sauver_clients();
      if (articles) printf("Sauvegarde des articles effectuée.\n");
      if (clients) printf("Sauvegarde des clients effectuée.\n");
      printf("Au revoir !\n");
      return 0;
    } else {
      hors_charge("this manager menu choice");
    }
  }
}

/* ------------------------------------------------------------------ client */

static void menu_client(void) {
  bonjour();
  printf("||\t1 : Afficher le récapitulatif du panier.\t \t||\n");
  printf("||\t2 : Afficher les articles disponibles.\t\t\t||\n");
  printf("||\t3 : Ajouter un article au panier.   \t\t\t||\n");
  printf("||\t4 : Supprimer un article du panier. \t\t\t||\n");
  printf("||\t5 : Modifier la quantité d'un article du panier. \t||\n");
  printf("||\t6 : Réinitialiser le panier.\t\t\t\t||\n");
  printf("||\t9 : Quitter.\t\t\t\t\t\t||\n");
  printf("+----------------------------------------------------------------+\n");
}

static int lire_entier_positif(void) {
  int v = 0;
  while (!lire_entier(&v) || v < 0) {
    signaler("\033[31mERREUR : Veuillez entrer une valeur valide (entier positif) :\033[0m ");
    ignorer_ligne();
  }
  ignorer_ligne();
  return v;
}

static float lire_reel_client(void) {
  float v = 0;
  while (!lire_reel(&v) || v < 0) {
    ignorer_ligne();
    signaler("\033[31mERREUR : Veuillez entrer une valeur valide (valeur positive) :\033[0m ");
  }
  return v;
}

static int lire_oui_non(void) {
  int v = 0;
  while (!lire_entier(&v) || (v != 0 && v != 1)) {
    ignorer_ligne();
    signaler("\033[31mERREUR : Veuillez entrer 1 pour Oui ou 0 pour Non :\033[0m ");
  }
  return v;
}

static int session_client(void) {
  charger();
  printf("Veuillez saisir votre numéro de client : ");
  int numClient = lire_entier_positif();
  while (trouver(numClient, numClients, nbClients) < 0) {
    signaler("\033[31mERREUR : Veuillez entrer un numéro de client valide :\033[0m ");
    numClient = lire_entier_positif();
  }
  printf("Voulez-vous définir un budget à ne pas dépasser ? (1 pour Oui, 0 pour Non) : ");
  if (lire_oui_non() != 0) hors_charge("a budget");
  printf("Veuillez saisir la taille disponible du véhicule (en litres) : ");
  lire_reel_client();
  printf("Veuillez saisir la charge maximale autorisée (en kg) : ");
  lire_reel_client();
  for (;;) {
    int choix = 0;
    menu_client();
    printf("Vous choisissez: ");
    while (!lire_entier(&choix) || !((choix >= 0 && choix <= 6) || choix == 9)) {
      ignorer_ligne();
      signaler("\033[31mERREUR : Veuillez entrer un choix valide :\033[0m ");
    }
    if (choix == 9) break;
    if (choix != 0) hors_charge("this client menu choice");
  }
  /* The checkout of the empty cart. */
  int c = trouver(numClient, numClients, nbClients);
  printf("Prix total à payer: %.2f euros\n", 0.0);
  if (etat[c] != 0) hors_charge("a suspended card");
  printf("Cagnotte totale : %.2f euros\n", (double)cagnotte[c]);
  printf("Voulez-vous déduire de votre cagnotte avant de quitter ? (1 pour Oui, 0 pour Non) : ");
  if (lire_oui_non() != 0) hors_charge("a deduction");
  if (!sauver_clients()) hors_charge("a failed save");
  printf("Au revoir !\n");
  return 0;
}

int main(void) {
  int choix = 0;
  printf("Choix de l'interface: \n");
  printf("1. Interface 'responsable': Pour les responsables\n");
  printf("2. Interface 'Client'     : Pour les clients\n");
  for (;;) {
    printf("Vous choisissez l'interface n°: ");
    if (lire_entier(&choix) && (choix == 1 || choix == 2)) break;
    printf("ERREUR : Veuillez entrer un choix valide (1 ou 2) : ");
    ignorer_ligne();
  }
  if (choix == 1) {
    printf("Vous avez choisi l'interface responsable.\n");
    return session_responsable();
  }
  printf("Vous avez choisi l'interface client.\n");
  return session_client();
}

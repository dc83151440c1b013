// Damaged, hostile or odd data files, in both interfaces, end to end: the program never crashes,
// warns about a file it could not read whole, leaves that file byte for byte as it was, and still
// saves the other one normally. A file read whole (CRLF line ends, trailing blanks) is saved.
//
//   robustesse_donnees_abimees PROGRAM
#include <sys/stat.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "outils.h"

using namespace robustesse;

namespace {

enum class Attendu {
  Entier,     // read whole: no warning, rewritten in the written form
  Ligne,      // an unreadable row: the warning, not rewritten
  Plein,      // more than 100 rows: "Tableau plein", not rewritten
  Illisible,  // cannot be read as a file: the warning, not rewritten
  Inconnu,    // random bytes: either read whole and saved, or warned about and kept
};

struct Cas {
  std::string nom;
  std::string contenu;  // the damaged file, or "<dossier>" for a directory in its place
  Attendu attendu;
};

std::string lignes(const std::string& ligne, int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += ligne;
  return t;
}

// The damages, built around a first row that reads (so client 7 can always log in).
std::vector<Cas> dommages(const std::string& premiere, const std::string& autre, const std::string& motNombre) {
  std::vector<Cas> c = {
      {"un mot au milieu", premiere + autre + "deux " + autre + autre, Attendu::Ligne},
      {"dernière ligne courte", premiere + autre.substr(0, autre.rfind(' ')), Attendu::Ligne},
      {"101 lignes", premiere + lignes(autre, 100), Attendu::Plein},
      {"100 lignes", premiere + lignes(autre, 99), Attendu::Entier},
      {"nombre trop grand", premiere + "99999999999" + autre.substr(autre.find(' ')), Attendu::Ligne},
      {"inf", premiere + motNombre + " inf 0 0 0\n", Attendu::Ligne},
      {"1e39", premiere + motNombre + " 1e39 0 0 0\n", Attendu::Ligne},
      {"octets binaires",
       premiere + octets("\x7f"
                         "ELF\x02\x01\x01\0\0\0\xff\xfe\x80"),
       Attendu::Ligne},
      {"octets nuls", premiere + std::string(64, '\0'), Attendu::Ligne},
      {"fins de ligne CRLF",
       premiere.substr(0, premiere.size() - 1) + "\r\n" + autre.substr(0, autre.size() - 1) + "\r\n", Attendu::Entier},
      {"blancs à la fin", premiere + autre + "\n\n  \t \n \r\n", Attendu::Entier},
      {"10 Mo de blancs puis une ligne", premiere + std::string(10u << 20, ' ') + autre, Attendu::Entier},
      {"10 Mo de lignes", premiere + lignes(autre, (10 << 20) / static_cast<int>(autre.size())), Attendu::Plein},
      {"10 Mo d'un seul mot", premiere + std::string(10u << 20, 'z'), Attendu::Ligne},
      {"un dossier", "<dossier>", Attendu::Illisible},
  };
  std::mt19937 hasard(7);
  const std::string alphabet = octets("0123456789   \t\n\r.-+eEinfaxZ\0\xff\x80");
  for (int i = 0; i < 20; ++i) {
    std::string t = premiere;
    const auto n = std::uniform_int_distribution<std::size_t>(0, 3000)(hasard);
    for (std::size_t k = 0; k < n; ++k) {
      t.push_back(i % 2 == 0 ? alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(hasard)]
                             : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(hasard)));
    }
    c.push_back({"hasard " + std::to_string(i), t, Attendu::Inconnu});
  }
  return c;
}

const std::string ARTICLES_SAIN = "101 9 9.5 3.2\n";     // rewritten as "\t 101\t  9.00\t 9.50\t 3.20\n"
const std::string CLIENTS_SAIN = "7 4.5 0\n1 12.4 0\n";  // rewritten as "7 4.50 0\n1 12.40 0\n"

std::string avertissement(Attendu a, const std::string& fichier) {
  switch (a) {
    case Attendu::Ligne:
      return "Attention : le fichier " + fichier +
             " contient une ligne illisible ; la suite n'est pas chargée et le fichier ne sera pas réécrit.\n";
    case Attendu::Plein:
      return "Tableau plein";
    case Attendu::Illisible:
      return "Attention : le fichier " + fichier + " n'a pas pu être lu ; il ne sera pas réécrit.\n";
    default:
      return "";
  }
}

std::string nonReecrit(const std::string& fichier) {
  return "Le fichier " + fichier + " n'a pas été réécrit : il n'avait pas été lu en entier.\n";
}

// The file's inode: a save replaces the file with a new one, so a file left alone keeps its inode.
ino_t inode(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The two tables: the damaged one, whose first row always reads, and the other one, sound.
struct Fichier {
  std::string chemin, sain, premiere, autre, motNombre;
};
const Fichier FICHIERS[] = {
    {"donnee/articles.txt", ARTICLES_SAIN, "\t 101\t  9.00\t 9.50\t 3.20\n", "\t 5\t  1.00\t 1.00\t 1.00\n", "5"},
    {"donnee/client.txt", CLIENTS_SAIN, "7 4.50 0\n", "8 1.00 0\n", "8 0"},
};

// The client quits at once; the manager lists both tables and quits.
struct Interface {
  const char* nom;
  std::string entree;
  bool ecritArticles;
};
const Interface INTERFACES[] = {
    {"client", "2\n7\n0\n100\n50\n2\n9\n0\n", false},
    {"responsable", "1\npanier2026\n1\n4\n12\n", true},
};

// The warning the damage calls for, none about a table read whole; for random bytes, whether the
// program warned decides what follows. Whether the damaged table is to be kept as it was.
bool verifierAvertissements(Bilan& bilan, const std::string& ou, const Cas& k, const std::string& chemin,
                            const Fin& f) {
  const std::string attenduAvert = avertissement(k.attendu, chemin);
  bool garde = k.attendu != Attendu::Entier;
  if (k.attendu == Attendu::Inconnu) {
    garde = contient(f.erreur, "Attention : le fichier " + chemin) || contient(f.erreur, "Tableau plein");
  } else if (!attenduAvert.empty() && !contient(f.erreur, attenduAvert)) {
    bilan.echec(ou + " : pas d'avertissement « " + montrer(attenduAvert) + " » : " + montrer(f.erreur));
  }
  if (k.attendu == Attendu::Entier && !f.erreur.empty()) bilan.echec(ou + " : message inattendu " + montrer(f.erreur));
  return garde;
}

// The manager is told which tables were saved: exactly those not kept back.
void verifierConfirmations(Bilan& bilan, const std::string& ou, const std::string& chemin, bool garde, const Fin& f) {
  const bool articlesEcrits = chemin != "donnee/articles.txt" || !garde;
  const bool clientsEcrits = chemin != "donnee/client.txt" || !garde;
  if (contient(f.sortie, "Sauvegarde des articles effectuée.\n") != articlesEcrits ||
      contient(f.sortie, "Sauvegarde des clients effectuée.\n") != clientsEcrits) {
    bilan.echec(ou + " : confirmations de sauvegarde fausses : " +
                montrer(f.sortie.substr(f.sortie.size() > 120 ? f.sortie.size() - 120 : 0)));
  }
}

// One table damaged, one interface run over it: a damage must never cost the user the table it
// hides, nor the other table its save.
void tableAbimee(const std::string& programme, Bilan& bilan, const Fichier& abime, const Fichier& autreFichier,
                 const Cas& k, const Interface& inter) {
  const std::string ou = std::string(inter.nom) + ", " + abime.chemin + " : " + k.nom;
  std::map<std::string, std::string> donnees = {{autreFichier.chemin, autreFichier.sain}, {"donnee/mdp.txt", MDP}};
  if (k.contenu != "<dossier>") donnees[abime.chemin] = k.contenu;
  Dossier d(donnees);
  if (k.contenu == "<dossier>") fs::create_directory(d.chemin() / abime.chemin);
  const auto avant = contenuDonnees(d.chemin());
  const ino_t inodeAvant = inode(d.chemin() / abime.chemin);

  const Fin f = lancer(programme, d.chemin(), inter.entree, 10, true);
  if (f.tue || f.signal != 0) {
    bilan.echec(ou + " : " +
                (f.tue ? "toujours en cours après 10 s" : "tué par le signal " + std::to_string(f.signal)));
    return;
  }
  // Without a readable client table no client number is accepted: the session waits for one
  // until the input ends.
  const bool sansClient =
      abime.chemin == "donnee/client.txt" && k.attendu == Attendu::Illisible && std::string(inter.nom) == "client";
  if (f.statut != (sansClient ? 1 : 0)) {
    bilan.echec(ou + " : statut " + std::to_string(f.statut) + " ; " + montrer(f.erreur));
    return;
  }
  const auto apres = contenuDonnees(d.chemin());
  const bool garde = verifierAvertissements(bilan, ou, k, abime.chemin, f);

  const bool ecrit = abime.chemin == "donnee/client.txt" || inter.ecritArticles;
  const bool remplace = inode(d.chemin() / abime.chemin) != inodeAvant;
  if (garde || !ecrit) {
    if (apres.at(abime.chemin) != avant.at(abime.chemin) || remplace) bilan.echec(ou + " : le fichier abîmé a changé");
  } else if (!remplace) {
    bilan.echec(ou + " : le fichier lu en entier n'a pas été réécrit");
  }
  if (garde && ecrit && !sansClient && !contient(f.erreur, nonReecrit(abime.chemin))) {
    bilan.echec(ou + " : pas d'avis « non réécrit » : " + montrer(f.erreur));
  }
  if (!garde && contient(f.erreur, nonReecrit(abime.chemin))) bilan.echec(ou + " : avis « non réécrit » en trop");
  // The other file is saved as usual (by the interface that writes it).
  const bool autreEcrit = autreFichier.chemin == "donnee/client.txt" || inter.ecritArticles;
  if (!sansClient && autreEcrit && apres.at(autreFichier.chemin) == autreFichier.sain) {
    bilan.echec(ou + " : " + autreFichier.chemin + " n'a pas été sauvegardé");
  }
  if (std::string(inter.nom) == "responsable") verifierConfirmations(bilan, ou, abime.chemin, garde, f);
  if (!sansClient && !contient(f.sortie, "Au revoir !\n")) bilan.echec(ou + " : pas de « Au revoir ! »");
  for (const auto& [nom, texte] : apres) {
    if (!avant.count(nom)) bilan.echec(ou + " : fichier en trop " + nom);
  }
}

// The damages of the password file.
const struct {
  const char* nom;
  std::string contenu;
} MDPS[] = {
    {"vide", ""},
    {"un mot sans décalage", "sdqlhu2026"},
    {"décalage trop grand", "sdqlhu2026 99999999999"},
    {"octets binaires", octets("\0\xff\x01 \x80")},
    {"10 Mo d'un seul mot", std::string(10u << 20, 'q') + " 3"},
    {"un dossier", "<dossier>"},
};

// The password file damaged: the login fails or refuses, the program ends normally, the file
// stays. A damaged password must never let anyone in, nor be lost.
void motDePasseAbime(const std::string& programme, Bilan& bilan, const char* nomDommage, const std::string& contenu) {
  const std::string ou = std::string("mot de passe : ") + nomDommage;
  std::map<std::string, std::string> donnees = {{"donnee/articles.txt", ARTICLES_SAIN},
                                                {"donnee/client.txt", CLIENTS_SAIN}};
  if (contenu != "<dossier>") donnees["donnee/mdp.txt"] = contenu;
  Dossier d(donnees);
  if (contenu == "<dossier>") fs::create_directory(d.chemin() / "donnee/mdp.txt");
  const auto avant = contenuDonnees(d.chemin());
  const Fin f = lancer(programme, d.chemin(), "1\npanier2026\n12\n", 10, true);
  if (f.tue || f.signal != 0 || f.statut != 0) {
    bilan.echec(ou + " : fin anormale (statut " + std::to_string(f.statut) + ", signal " + std::to_string(f.signal) +
                ")");
  } else if (!contient(f.sortie, "Problème ouverture fichier") && !contient(f.sortie, "Mot de passe incorrect")) {
    bilan.echec(ou + " : la connexion n'est pas refusée : " +
                montrer(f.sortie.substr(f.sortie.size() > 200 ? f.sortie.size() - 200 : 0)));
  }
  if (contenuDonnees(d.chemin()) != avant) bilan.echec(ou + " : donnee/ a changé");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: robustesse_donnees_abimees PROGRAMME\n";
    return 2;
  }
  const std::string programme = fs::absolute(argv[1]).string();
  Bilan bilan;
  int executions = 0;
  for (const Fichier& abime : FICHIERS) {
    const Fichier& autreFichier = &abime == &FICHIERS[0] ? FICHIERS[1] : FICHIERS[0];
    for (const Cas& k : dommages(abime.premiere, abime.autre, abime.motNombre)) {
      for (const Interface& inter : INTERFACES) {
        tableAbimee(programme, bilan, abime, autreFichier, k, inter);
        ++executions;
      }
    }
  }
  for (const auto& m : MDPS) {
    motDePasseAbime(programme, bilan, m.nom, m.contenu);
    ++executions;
  }
  return bilan.fin("fichiers de données abîmés : " + std::to_string(executions) + " exécutions");
}

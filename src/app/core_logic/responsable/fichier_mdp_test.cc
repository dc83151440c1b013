// The password file: saved then checked at login, and hand-written files, in a temporary directory.
#include "app/core_logic/responsable/fichier_mdp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core_logic/commun/console.h"
#include "outils/dossier_de_travail.h"

namespace chariot {
namespace {

namespace fs = std::filesystem;

const char* const FICHIER_MDP = "donnee/mdp.txt";

class FichierMdp : public DossierDeTravail {
 protected:
  void SetUp() override {
    DossierDeTravail::SetUp();
    erreurs_ = ::open("erreurs", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(erreurs_, 0);
  }
  void TearDown() override {
    ::close(erreurs_);
    DossierDeTravail::TearDown();
  }
  static void ecrire(const std::string& contenu) { std::ofstream(FICHIER_MDP, std::ios::binary) << contenu; }
  std::int32_t enregistrer(Console& c, std::string& mdp, std::int32_t decalage) {
    DossierDonnees dossier(c);
    return enregistrerMotDePasse(dossier, mdp, decalage);
  }
  std::int32_t verifierModif(Console& c, std::string& nouveau, const std::string& confirmation, std::int32_t decalage) {
    DossierDonnees dossier(c);
    return verifModifMDP(c, dossier, nouveau, confirmation, decalage);
  }
  // What the console has written on standard error.
  std::string erreurs() const { return lire("erreurs"); }
  // Login check of `saisi`, keeping the typed word as decodageMDP leaves it.
  static std::int32_t verifier(std::string saisi, std::string* apres = nullptr) {
    Console c(-1, -1, -1);
    DossierDonnees dossier(c);
    std::int32_t r = decodageMDP(dossier, saisi);
    if (apres != nullptr) *apres = saisi;
    return r;
  }

  int erreurs_ = -1;
};

TEST_F(FichierMdp, EnregistreDecaleEtSeRelitALaConnexion) {
  Console c(-1, -1, erreurs_);
  const mode_t masque = ::umask(022);
  std::string mdp = "Panier2026";
  ASSERT_EQ(enregistrer(c, mdp, 3), 0);
  ::umask(masque);
  EXPECT_EQ(mdp, "Sdqlhu2026");
  EXPECT_EQ(lire(FICHIER_MDP), "Sdqlhu2026 3");  // no line end
  struct stat st {};
  ASSERT_EQ(::stat(FICHIER_MDP, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // a new password file is the owner's only

  std::string apres;
  EXPECT_EQ(verifier("Panier2026", &apres), 0);
  EXPECT_EQ(apres, "Sdqlhu2026");          // the typed word is shifted, never the stored one back
  EXPECT_EQ(verifier("panier2026"), -2);   // case counts
  EXPECT_EQ(verifier("Panier20266"), -2);  // the whole length counts
  EXPECT_EQ(verifier("Panier202"), -2);
  EXPECT_EQ(erreurs(), "");
}

TEST_F(FichierMdp, DecalageNulGardeLeMotTelQuel) {
  Console c(-1, -1, erreurs_);
  std::string mdp = "Été2026-ok";
  ASSERT_EQ(enregistrer(c, mdp, 0), 0);
  EXPECT_EQ(lire(FICHIER_MDP), "Été2026-ok 0");
  EXPECT_EQ(verifier("Été2026-ok"), 0);
}

TEST_F(FichierMdp, FichiersEcritsALaMain) {
  struct Cas {
    std::string contenu;
    std::string saisi;
    std::int32_t attendu;
  };
  const Cas cas[] = {
      {"sdqlhu2026 3", "panier2026", 0},
      {"  sdqlhu2026\n\t3\n", "panier2026", 0},       // any white space before and between
      {"sdqlhu2026 3 et la suite", "panier2026", 0},  // what follows is ignored
      {"`ab -1", "abc", 0},                           // a negative shift: a goes before a
      {"abc 0", "abc", 0},
      {"abc 0", "ABC", -2},
      {"", "abc", -1},  // empty: nobody gets in
      {"   \n", "abc", -1},
      {"abc", "abc", -1},  // a word and no shift
      {"abc x", "abc", -1},
      {"abc 2147483648", "abc", -1},  // a shift beyond 32 bits
      {"cde 2.5", "abc", 0},          // the shift is 2, ".5" is what follows
      // Only the first 4 KiB are read: what follows a whole word and shift is ignored, but a word
      // or a shift that runs past them makes a file that cannot be read.
      {"abc 0 " + std::string(10000, 'x'), "abc", 0},
      {std::string(4090, ' ') + "abc 0 ", "abc", 0},
      {std::string(4090, ' ') + "abc 0" + std::string(100, ' '), "abc", 0},
      {std::string(4092, ' ') + "abc 12", "abc", -1},
      // A word and shift that end exactly at 4 KiB: whole, whatever byte follows; only a digit
      // after them would be the shift going on past the limit.
      {std::string(4091, ' ') + "abc 0", "abc", 0},
      {std::string(4091, ' ') + "abc 0\n", "abc", 0},
      {std::string(4091, ' ') + "abc 0 ", "abc", 0},
      {std::string(4091, ' ') + "abc 0x", "abc", 0},
      {std::string(4091, ' ') + "abc 0\n" + std::string(10000, 'x'), "abc", 0},
      {std::string(4091, ' ') + "abc 01", "abc", -1},
      {std::string(4091, ' ') + "abc -5", "abc", -1},  // a sign at the limit, its digit past it
      {std::string(4093, ' ') + "abc" + " 0", "abc", -1},
      {std::string(5000, 'a') + " 0", std::string(5000, 'a'), -1},
      {std::string(1 << 20, '\0') + " 0", "", -1},
  };
  for (const Cas& k : cas) {
    ecrire(k.contenu);
    std::string apres;
    EXPECT_EQ(verifier(k.saisi, &apres), k.attendu) << "file \"" << k.contenu << "\", typed " << k.saisi;
    if (k.attendu == -1) {
      EXPECT_EQ(apres, k.saisi) << "an unusable file leaves the typed word as it was";
    }
  }
}

TEST_F(FichierMdp, FichierAbsentOuIllisible) {
  EXPECT_EQ(verifier("abc"), -1);
  fs::create_directory(FICHIER_MDP);
  EXPECT_EQ(verifier("abc"), -1);
  fs::remove(FICHIER_MDP);
  ASSERT_EQ(::mkfifo(FICHIER_MDP, 0600), 0);  // no writer will ever come: the login must not wait
  EXPECT_EQ(verifier("abc"), -1);
}

TEST_F(FichierMdp, EntreesDifferentesNeTouchentPasLeFichier) {
  Console c(-1, -1, erreurs_);
  ecrire("sdqlhu2026 3");
  std::string nouveau = "abc";
  EXPECT_EQ(verifierModif(c, nouveau, "abd", 1), -1);
  EXPECT_EQ(erreurs(), "\tLes mot de passe ne sont pas identiques !\n");
  EXPECT_EQ(lire(FICHIER_MDP), "sdqlhu2026 3");

  EXPECT_EQ(verifierModif(c, nouveau, "abc", 1), 0);
  EXPECT_EQ(lire(FICHIER_MDP), "bcd 1");
}

// A word that is nothing as a C string would leave a file the login cannot read: never written.
TEST_F(FichierMdp, MotVideJamaisEnregistre) {
  Console c(-1, -1, erreurs_);
  ecrire("sdqlhu2026 3");
  for (const std::string& vide : {std::string(), std::string("\0", 1), std::string("\0abc", 4)}) {
    std::string mdp = vide;
    EXPECT_EQ(enregistrer(c, mdp, 5), -1) << "word of " << vide.size() << " bytes";
    EXPECT_EQ(verifierModif(c, mdp, vide, 5), -1);
  }
  EXPECT_EQ(lire(FICHIER_MDP), "sdqlhu2026 3");
  EXPECT_EQ(verifier("panier2026"), 0);
  EXPECT_EQ(erreurs(), "");
}

TEST_F(FichierMdp, FichierQuiNePeutEtreEcrit) {
  Console c(-1, -1, erreurs_);
  fs::remove(dossier_ / "donnee");  // the directory is never created
  std::string mdp = "abc";
  EXPECT_EQ(enregistrer(c, mdp, 1), -1);
  EXPECT_EQ(mdp, "abc");  // left unshifted
  EXPECT_EQ(verifierModif(c, mdp, "abc", 1), -1);
  EXPECT_EQ(erreurs(), "Erreur lors de l'ouverture du fichier.\nErreur lors de l'ouverture du fichier.\n");
  EXPECT_FALSE(fs::exists(FICHIER_MDP));
}

}  // namespace
}  // namespace chariot

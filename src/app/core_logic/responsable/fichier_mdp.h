// The password file "donnee/mdp.txt": the Caesar-shifted password, a blank and the shift ("%s %d",
// no line end). Read at each login, rewritten at each password change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/core_logic/commun/dossier_donnees.h"

namespace chariot {

class Console;

// Results of the login's checks (decodageMDP, verifierMDP, affichageConnexion).
inline constexpr std::int32_t MDP_CORRECT = 0;
inline constexpr std::int32_t MDP_FICHIER_ILLISIBLE = -1;
inline constexpr std::int32_t MDP_INCORRECT = -2;
// Results of the saves of a new password (enregistrerMotDePasse, verifModifMDP).
inline constexpr std::int32_t MDP_ENREGISTRE = 0;
inline constexpr std::int32_t MDP_NON_ENREGISTRE = -1;

// How much of the password file is ever read: far more than any password, and a file of any size
// is read in bounded time and memory.
inline constexpr std::size_t LONGUEUR_MAX_FICHIER_MDP = 4096;
// How much of a typed password the login keeps: one byte more than any stored word can have, so
// that a longer word is still told apart.
inline constexpr std::size_t LONGUEUR_MAX_SAISIE_MDP = LONGUEUR_MAX_FICHIER_MDP + 1;

// Checks the typed password against the file as it stands now (read under the data lock):
// MDP_CORRECT, MDP_INCORRECT, or MDP_FICHIER_ILLISIBLE when the file cannot be opened or does not
// begin, within its first LONGUEUR_MAX_FICHIER_MDP bytes, with a word followed by a 32-bit integer
// (an empty file lets nobody in). Unless the file could not be used, `mdp` holds the typed word
// shifted with the stored shift. Prints nothing.
// `raison` is then the system's reason (errno) when the file is there but could not be opened or
// read (no permission, a directory, an input/output error), and 0 otherwise (a missing file, one
// that does not begin with a word and a shift, a link, a device or a pipe).
[[nodiscard]] std::int32_t decodageMDP(DossierDonnees& dossier, std::string& mdp, int& raison);
[[nodiscard]] inline std::int32_t decodageMDP(DossierDonnees& dossier, std::string& mdp) {
  int raison = 0;
  return decodageMDP(dossier, mdp, raison);
}

// What the password file holds: the stored word (up to its first NUL byte) and the shift.
struct MotDePasseStocke {
  std::string chiffre;
  std::int32_t decalage = 0;
};

// What the login found in the password file: none when decodageMDP would give
// MDP_FICHIER_ILLISIBLE, with its `raison` then.
struct LectureMDP {
  std::optional<MotDePasseStocke> stocke;
  int raison = 0;
};

// The first step of decodageMDP, in the folder `l` reaches (under the lock when it could be had).
[[nodiscard]] LectureMDP lireFichierMDP(const LectureDossier& l);
// The second: the typed password checked against them: MDP_CORRECT or MDP_INCORRECT, `mdp` left
// shifted.
[[nodiscard]] std::int32_t verifierMDP(std::string& mdp, const std::string& stocke, std::int32_t decalage);

// Shifts `mdp` in place and replaces the file with it and `decalage`, as one save
// (DossierDonnees::sauvegarder; a new file gets mode 0600: it holds a secret). Returns
// MDP_ENREGISTRE once the file holds the new password; or MDP_NON_ENREGISTRE, `mdp` left
// unshifted, after the save's message on standard error (the open-failure message while the file
// holds the old password, or the refused lock's). A word empty up to its first NUL byte is never
// written (MDP_NON_ENREGISTRE, the file as it was, nothing printed): the login could not read it
// back.
[[nodiscard]] std::int32_t enregistrerMotDePasse(DossierDonnees& dossier, std::string& mdp, std::int32_t decalage);

// Saves `nouveau` with `decalage` when it equals `confirmation` (byte for byte, case counting);
// otherwise the passwords-differ message on standard error and
// MDP_NON_ENREGISTRE, the file untouched. Returns the save's result.
[[nodiscard]] std::int32_t verifModifMDP(Console& c, DossierDonnees& dossier, std::string& nouveau,
                                         const std::string& confirmation, std::int32_t decalage);

}  // namespace chariot

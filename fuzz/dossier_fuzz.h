// The working directory of a fuzz target: made once, in memory when the system has /dev/shm (the
// saves flush to disk), holding an empty donnee/, removed when the target ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace chariot {

inline void preparerDossierFuzz(const char* nom) {
  namespace fs = std::filesystem;
  static bool fait = false;
  if (fait) return;
  fait = true;
  const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string modele = (base / (std::string(nom) + "-XXXXXX")).string();
  if (mkdtemp(modele.data()) == nullptr) std::abort();
  static const std::string dossier = modele;
  std::atexit([] {
    std::error_code e;
    fs::remove_all(dossier, e);
  });
  fs::current_path(modele);
  fs::create_directory("donnee");
}

}  // namespace chariot

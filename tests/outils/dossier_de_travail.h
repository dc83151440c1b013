// A fresh working directory holding an empty donnee/, for tests that read and write the data files
// at their usual relative paths. The directory is removed, and the old one restored, after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace chariot {

class DossierDeTravail : public ::testing::Test {
 protected:
  void SetUp() override {
    char modele[] = "/tmp/chariot-test-XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dossier_ = modele;
    std::filesystem::create_directory(dossier_ / "donnee");
    avant_ = std::filesystem::current_path();
    std::filesystem::current_path(dossier_);
  }
  void TearDown() override {
    std::filesystem::current_path(avant_);
    std::filesystem::remove_all(dossier_);
  }
  static std::string lire(const std::filesystem::path& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
  }

  std::filesystem::path dossier_, avant_;
};

}  // namespace chariot

/*
 * Copies the files of a language folder into a temporary folder, opens a TMultLang on the copy and
 * fetches texts from it by project and key.
 */
#include "tests/support/TestLang.h"

#include <filesystem>
#include <stdexcept>

#include "platform/vcl/Paths.h"

namespace fs = std::filesystem;

TTestLang::TTestLang(int languageId, const std::string& shippedFolder) {
  FFolder = CreateTempFolder("mvtl-testlang") + "/";
  // Subfolders and files whose names begin with a dot are left out.
  for (const auto& entry : fs::directory_iterator(shippedFolder))
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
      fs::copy_file(entry.path(), FFolder + entry.path().filename().string());
  FLang = std::make_unique<TMultLang>(nullptr);
  FLang->SetPath(FFolder);
  FLang->SetCurrentLanguagesID(std::to_string(languageId));
  FLang->SetPath(FFolder);
}

TTestLang::~TTestLang() {
  // The language object goes first, so it no longer exists when its files are removed; the error
  // code keeps a failed removal from throwing.
  FLang.reset();
  std::error_code ec;
  fs::remove_all(FFolder, ec);
}

std::string TTestLang::Text(const std::string& key, const std::string& p1, const std::string& p2,
                            const std::string& p3, const std::string& p4, const std::string& p5,
                            const std::string& p6) {
  return FLang->GetLang("Mosvantrel", key, p1, p2, p3, p4, p5, p6);
}

std::string TTestLang::ProjectText(const std::string& project, const std::string& key, const std::string& p1,
                                   const std::string& p2, const std::string& p3) {
  return FLang->GetLang(project, key, p1, p2, p3);
}

#include "host/HostLanguage.h"

#include <cstdlib>
#include <filesystem>

#include "platform/vcl/Paths.h"

namespace fs = std::filesystem;

THostLanguage::THostLanguage(const std::string& folder, const std::string& languageId)
    : FLang(std::make_unique<TMultLang>(nullptr)) {
  std::string path = IncludeTrailingPathDelimiter(folder);
  if (!languageId.empty()) {
    FCopy = CreateTempFolder("mvtl-lang");
    for (const auto& entry : fs::directory_iterator(PathFromUtf8(folder)))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), PathFromUtf8(FCopy) / entry.path().filename());
    path = IncludeTrailingPathDelimiter(FCopy);
    FLang->SetPath(path);
    FLang->SetCurrentLanguagesID(languageId);
  }
  // SetPath reloads the language id and with it the file suffix.
  FLang->SetPath(path);
}

THostLanguage::~THostLanguage() {
  FLang.reset();
  if (!FCopy.empty()) {
    std::error_code ec;
    fs::remove_all(PathFromUtf8(FCopy), ec);
  }
}

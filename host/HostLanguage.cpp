/*
 * Checks that a language folder can serve a language, then opens a TMultLang on it. Problem
 * follows the chain from id to file suffix to text file, and the constructor raises its text
 * before it touches anything. An empty id reads the given folder directly; a named one leads to a
 * temporary copy that the destructor removes.
 */
#include "host/HostLanguage.h"

#include <cstdlib>
#include <filesystem>

#include <stdexcept>

#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProject = "Mosvantrel";

}  // namespace

std::string THostLanguage::Problem(const std::string& folder, const std::string& languageId) {
  const std::string path = IncludeTrailingPathDelimiter(folder);
  if (!DirectoryExists(folder)) return "no language folder " + folder;
  if (!FileExists(path + "RptLangids.ini")) return "no RptLangids.ini in the language folder " + folder;
  TMultLang lang(nullptr);
  lang.SetPath(path);
  const std::string id = languageId.empty() ? lang.GetCurrentLanguagesID() : languageId;
  const TIniFile ids(path + "RptLangids.ini", LanguageFileCodePage(path + "RptLangids.ini"));
  // The id is only a key to the suffix: if the section held 2=abc, id 2 would need the file
  // Mosvantrel.abc.
  const std::string suffix = ids.ReadString("LanguageID", id, "");
  if (suffix.empty()) return "no language " + id + " in " + path + "RptLangids.ini";
  const std::string file = path + kProject + "." + suffix;
  if (!FileExists(file)) return "no language file " + file;
  return "";
}

THostLanguage::THostLanguage(const std::string& folder, const std::string& languageId)
    : FLang(std::make_unique<TMultLang>(nullptr)) {
  if (const std::string problem = Problem(folder, languageId); !problem.empty()) throw std::runtime_error(problem);
  std::string path = IncludeTrailingPathDelimiter(folder);
  if (!languageId.empty()) {
    FCopy = CreateTempFolder("mvtl-lang");
    for (const auto& entry : fs::directory_iterator(PathFromUtf8(folder)))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), PathFromUtf8(FCopy) / entry.path().filename());
    path = IncludeTrailingPathDelimiter(FCopy);
    // The path must point at the copy before the language is set, or the choice would not be
    // written there.
    FLang->SetPath(path);
    FLang->SetCurrentLanguagesID(languageId);
  }
  // SetPath reloads the language id and with it the file suffix.
  FLang->SetPath(path);
}

THostLanguage::~THostLanguage() {
  // The component goes before the folder it works on. The error code keeps a failed removal from
  // throwing out of the destructor.
  FLang.reset();
  if (!FCopy.empty()) {
    std::error_code ec;
    fs::remove_all(PathFromUtf8(FCopy), ec);
  }
}

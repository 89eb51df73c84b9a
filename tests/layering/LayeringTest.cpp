// The folders' layering, checked on every include of the tree's sources, so
// a forbidden include fails the build's tests with the file and the line:
//   - the subsystems include none of one another, but receiving uses the
//     checker;
//   - they may use the command frame's headers in entry/; within entry/ only
//     the command table (entry/Ifmosvantrel.cpp) includes the subsystems,
//     so the frame never depends on what it runs;
//   - common/ includes no subsystem and no entry/; platform/ and lang/ hold
//     the class library and include neither;
//   - only the host includes gui/, and the host includes no library code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kSubsystems = {"checking", "receiving", "dictionaries", "exchange", "formulas"};
const std::set<std::string> kFrameHeaders = {"entry/CommandFrame.h", "entry/Exports.h", "entry/SelectionDialog.h",
                                             "entry/DeleteData.h"};
const std::string kCommandTable = "entry/Ifmosvantrel.cpp";

// Why `file` (in `folder`) may not include `target` (in `to`); empty when it may.
std::string Refusal(const std::string& file, const std::string& folder, const std::string& target,
                    const std::string& to) {
  if (to == folder || to == "platform" || to == "lang") {
    if ((folder == "platform" || folder == "lang") && to != "platform" && to != "lang")
      return "the class library includes no library code";
    return "";
  }
  if (folder == "platform" || folder == "lang") return "the class library includes no library code";
  if (to == "gui") return folder == "host" ? "" : "only the host includes gui/";
  if (folder == "gui") return "the desktop includes only the class library";
  if (folder == "host") return "the host includes no library code";
  if (folder == "common") return "common/ includes no subsystem and no entry/";
  if (to == "common") return "";
  if (kSubsystems.count(folder)) {
    if (folder == "receiving" && to == "checking") return "";
    if (to == "entry") return kFrameHeaders.count(target) ? "" : "a subsystem uses only the frame's headers of entry/";
    return "a subsystem includes no other subsystem";
  }
  if (folder == "entry" && kSubsystems.count(to))
    return file == kCommandTable ? "" : "only the command table includes the subsystems";
  return to + "/ is not a folder a source may include";
}

TEST(Layering, EveryIncludeFollowsTheFoldersLayers) {
  const std::set<std::string> folders = {"platform",     "lang",     "common",   "entry", "checking", "receiving",
                                         "dictionaries", "exchange", "formulas", "host",  "gui"};
  const std::regex include("^\\s*#\\s*include\\s+\"([a-z]+)/([^\"]+)\"");
  int includes = 0;
  for (const std::string& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(MVTL_SOURCE_DIR) / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string file = fs::relative(entry.path(), MVTL_SOURCE_DIR).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string to = m[1].str(), target = to + "/" + m[2].str();
        if (!fs::exists(fs::path(MVTL_SOURCE_DIR) / target)) continue;  // a system or generated header
        ++includes;
        const std::string why = Refusal(file, folder, target, to);
        EXPECT_TRUE(why.empty()) << file << ":" << number << ": #include \"" << target << "\": " << why;
      }
    }
  }
  EXPECT_GT(includes, 500);
}

// The rules themselves, on includes the tree must never gain.
TEST(Layering, ForbiddenIncludesAreNamed) {
  struct Case {
    const char *File, *Target;
    bool Allowed;
  };
  const Case cases[] = {
      {"receiving/Dosbjs.cpp", "checking/Chkimpdata.h", true},
      {"checking/Sbjc.cpp", "receiving/Dosbjs.h", false},
      {"formulas/FormulaCommands.cpp", "entry/DeleteData.h", true},
      {"formulas/FormulaCommands.cpp", "entry/Count.h", false},
      {"entry/Count.cpp", "receiving/Sbjs.h", false},
      {"entry/Ifmosvantrel.cpp", "receiving/Sbjs.h", true},
      {"common/LogLines.cpp", "entry/CommandFrame.h", false},
      {"platform/client/AppClient.cpp", "common/SqlText.h", false},
      {"dictionaries/Formdwzd.cpp", "gui/FormWindow.h", false},
      {"host/main.cpp", "gui/QtDesktop.h", true},
      {"host/main.cpp", "receiving/Sbjs.h", false},
  };
  for (const Case& c : cases) {
    const std::string file = c.File, target = c.Target;
    const std::string why = Refusal(file, file.substr(0, file.find('/')), target, target.substr(0, target.find('/')));
    EXPECT_EQ(why.empty(), c.Allowed) << c.File << " -> " << c.Target << ": " << why;
  }
}

}  // namespace

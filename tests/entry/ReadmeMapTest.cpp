// The README's command map and Layout table, which a newcomer finds the code
// by, stay true to the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/CommandNames.h"

namespace fs = std::filesystem;

namespace {

// The text of one "## TITLE" section of the README.
std::string ReadmeSection(const std::string& title) {
  std::ifstream in(fs::path(MVTL_SOURCE_DIR) / "README.md", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t start = all.find("\n## " + title + "\n");
  if (start == std::string::npos) return {};
  const size_t end = all.find("\n## ", start + 1);
  return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(Readme, TheCommandMapNamesEveryCommandAndFilesThatExist) {
  const std::string map = ReadmeSection("Command map");
  ASSERT_FALSE(map.empty());
  for (std::string_view name : kCommandNames)
    EXPECT_NE(map.find("`" + std::string(name) + "`"), std::string::npos) << name << " is not in the command map";
  const std::regex path("`([A-Za-z0-9_]+/[A-Za-z0-9_/]+\\.(cpp|h|dfm))`");
  int paths = 0;
  for (std::sregex_iterator it(map.begin(), map.end(), path), end; it != end; ++it, ++paths)
    EXPECT_TRUE(fs::exists(fs::path(MVTL_SOURCE_DIR) / (*it)[1].str())) << (*it)[1].str() << " does not exist";
  EXPECT_GT(paths, 35);
}

// The map's naming rule holds in the command table: each command runs the
// body named Run + its name without "MVTL_" and underscores.
TEST(Readme, EveryCommandRunsTheBodyTheNamingRuleGives) {
  std::ifstream in(fs::path(MVTL_SOURCE_DIR) / "entry" / "Ifmosvantrel.cpp", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string table = text.str();
  for (std::string_view command : kCommandNames) {
    std::string name(command);
    if (name == "MVTL_SINK" || name == "MVTL_UNITDATASTATU") continue;  // no body; the status query's second name
    const size_t at = table.find("MVTL_COMMAND(" + name + ")");
    ASSERT_NE(at, std::string::npos) << name;
    std::string body = name.rfind("MVTL_", 0) == 0 ? name.substr(5) : name;
    body.erase(std::remove(body.begin(), body.end(), '_'), body.end());
    const std::string line = table.substr(at, table.find('\n', at) - at);
    EXPECT_NE(line.find(", Run" + body + ");"), std::string::npos) << line;
  }
}

TEST(Readme, TheLayoutTableNamesEveryFolder) {
  const std::string layout = ReadmeSection("Layout");
  ASSERT_FALSE(layout.empty());
  for (const auto& entry : fs::directory_iterator(MVTL_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name[0] == '.' || name.rfind("build", 0) == 0) continue;
    EXPECT_NE(layout.find("`" + name + "/"), std::string::npos) << name << "/ is not in the Layout table";
  }
}

}  // namespace

// Shared set-up of the earlier-version import tests: a database with the demo
// group, the English texts, a scripted desktop and a folder for data files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vcl/Paths.h"
#include "platform/vcl/TestDesktop.h"
#include "tests/support/TestDb.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLang.h"

class LegacyTest : public DbTest {
 protected:
  void SetUp() override {
    Client().MultLang = &Lang.Lang();
    SavedDir = GetCurrentDir();
  }
  void TearDown() override {
    SetCurrentDir(SavedDir);  // the directory list box moves the process there
    DbTest::TearDown();
  }

  // Writes a data file of the earlier versions: a header line, then the lines.
  std::string WriteData(const std::string& name, const std::vector<std::string>& lines,
                        const std::string& lineEnd = "\r\n") {
    const std::string path = Utf8FromPath(Dir / name);
    std::ofstream out(PathFromUtf8(path), std::ios::binary);
    out << "F_BBBH,F_HLZB,F_LINE,F_COLU,F_JSJG,F_JGLX" << lineEnd;
    for (const std::string& line : lines) out << line << lineEnd;
    return path;
  }

  // The number of a stored cell of an owner ("" when there is none).
  std::string Cell(const std::string& table, const std::string& ownerColumn, const std::string& owner,
                   const std::string& report, const std::string& rowId, const std::string& colId,
                   const std::string& period = "202603") {
    return Db().Value("select DYZD_DATA from " + table + " where " + ownerColumn + " = ? and BBZD_BH = ? and BBZD_DATE = ? "
                      "and HZD_ORDE = ? and LZD_ORDE = ?",
                      {owner, report, period, rowId, colId});
  }

  TTestLang Lang{TTestLang::kEnglish};
  TTestDesktop Desktop;
  TTempFolder Folder{"mvtl-legacy"};
  const std::filesystem::path& Dir = Folder.Path();
  std::string SavedDir;
};

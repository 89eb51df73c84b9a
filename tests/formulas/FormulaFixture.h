// What the formula commands' tests share: the command-test base (a demo
// database on each backend, the English texts, a scripted desktop, the
// record the host passes), the host's formula converter, a folder for
// formula submissions and a writer for them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/havix/CaObject.h"
#include "entry/Exports.h"
#include "tests/support/CommandTest.h"
#include "tests/support/TempFolder.h"

MVTL_COMMAND(MVTL_DIYEXPIMP);
MVTL_COMMAND(MVTL_MASTERADDGSIMP);
MVTL_COMMAND(MVTL_DeleteDWEXP);
MVTL_COMMAND(MVTL_DeleteHZEXP);
MVTL_COMMAND(MVTL_DeleteDeptEXP);

inline constexpr const char* kPeriod = "202603";

// One formula submission: a version-3 description naming its reports and a
// data file holding the lines as given.
struct TFormulaSubmission {
  TFormulaSubmission(std::string unit, int type, std::string period, std::vector<std::string> reports,
                     std::vector<std::string> lines, std::string extra = "")
      : Unit(std::move(unit)), Type(type), Period(std::move(period)), Reports(std::move(reports)),
        Lines(std::move(lines)), Extra(std::move(extra)) {}
  std::string Unit;
  int Type;
  std::string Period;
  std::vector<std::string> Reports;  // codes, in the description's order
  std::vector<std::string> Lines;    // the data file
  std::string Extra;                 // further SYSTEMINFO lines ("EXP=1\r\n")
};

class FormulaTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    param.ReportObject = &converter;
  }

  // Writes "<unit>.inf" and "<unit>.dat"; returns the description's path.
  std::string Write(const TFormulaSubmission& s) {
    std::string codes, names;
    for (const std::string& code : s.Reports) {
      codes += (codes.empty() ? "\"" : ",\"") + code + "\"";
      names += (names.empty() ? "\"" : ",\"") + code + " name\"";
    }
    const std::string inf = Utf8FromPath(dir / (s.Unit + ".inf"));
    std::ofstream(PathFromUtf8(inf), std::ios::binary)
        << "[SYSTEMINFO]\r\nExpVer=3\r\nDWBH=" << s.Unit << "\r\nDWMC=Unit " << s.Unit << "\r\nBBDATE=" << s.Period
        << "15\r\nDATFILENAME=" << s.Unit << ".dat\r\nTYPE=" << s.Type << "\r\n"
        << s.Extra << "[REPORTS]\r\nSBBH=(" << codes << ")\r\nBBMC=(" << names << ")\r\n";
    std::ofstream data(dir / (s.Unit + ".dat"), std::ios::binary);
    for (const std::string& line : s.Lines) data << line << "\r\n";
    return inf;
  }

  std::string Row(const std::string& report, int row) { return mvtl::client::DemoRowId(report, kPeriod, row); }
  std::string Col(const std::string& report, int col) { return mvtl::client::DemoColumnId(report, kPeriod, col); }

  TCaObject converter;
  TTempFolder folder{"mvtl-gs"};
  const std::filesystem::path& dir = folder.Path();
};

// Files from outside are read in the client's file code page, never in one
// guessed from their bytes: every reader stores GBK texts that happen to be
// valid UTF-8 as the GBK they are, and refuses a file whose bytes are not
// valid in the code page, naming the file and the line, storing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "entry/Exports.h"
#include "host/PackageWriter.h"
#include "platform/havix/CaObject.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StdCtrls.h"
#include "receiving/Importunitdata50.h"
#include "tests/support/CommandTest.h"
#include "tests/support/PickerGesture.h"
#include "tests/support/TempFolder.h"

MVTL_COMMAND(MVTL_SBJS);
MVTL_COMMAND(MVTL_DIYEXPIMP);
MVTL_COMMAND(Dict_DeptZDImp);

namespace fs = std::filesystem;

namespace {

class FilesFromOutside : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    param.ReportObject = &converter;
  }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Utf8FromPath(dir / name);
    std::ofstream(PathFromUtf8(path), std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }

  // A version-3 package of unit 0101 whose ZCFZ section holds the lines.
  std::string WriteReceivePackage(const std::vector<std::string>& lines) const {
    TPackage p;
    p.Version = 3;
    p.UnitCode = "0101";
    p.UnitName = "Unit";
    p.ReportDate = "20260315";
    p.DataFileName = "0101.dat";
    p.Reports = {{"ZCFZ", "balance", false, {}, lines}};
    p.CodePage = TCodePage::Utf8;  // the lines' bytes as they stand
    return WritePackage(Utf8FromPath(dir), "0101.inf", p);
  }

  // MVTL_SBJS on one description, every unit and report; returns the log.
  // With the data check the run is expected to end at the checker, with a box.
  std::vector<std::string> Receive(const std::string& inf, bool check = false) {
    std::vector<std::string> log;
    desktop.OnForm("wSBJS", [check](TUser& user) {
      user.Click("btnSelFile");
      user.Tick("cbAllDW");
      user.Tick("cbAllBB");
      if (check) user.Tick("cbCheck");
      user.Click("btnOK");
    });
    desktop.Open({inf});
    if (check)
      desktop.Box(IDOK);
    else
      desktop.OnForm("wSBJSResult", [&log](TUser& user) {
        for (const std::string& line : user.Form().Get<TMemo>("MemoJSQK")->Lines()) log.push_back(line);
        user.Click("btnClose");
      });
    param.Kind = 0;
    EXPECT_EQ(MVTL_SBJS(&param), 0);
    return log;
  }

  // A kind-3 formula submission of 0101 for ZCFZ, imported; returns the log.
  std::vector<std::string> ImportFormulas(const std::vector<std::string>& lines) {
    const std::string inf =
        Write("0101.inf", "[SYSTEMINFO]\r\nExpVer=3\r\nDWBH=0101\r\nBBDATE=20260315\r\nDATFILENAME=0101.dat\r\nTYPE=3\r\n"
                          "[REPORTS]\r\nSBBH=(\"ZCFZ\")\r\nBBMC=(\"balance\")\r\n");
    std::string data;
    for (const std::string& line : lines) data += line + "\r\n";
    Write("0101.dat", data);
    std::vector<std::string> log;
    PickEveryUnitAndReport(desktop, "wGSJS", {inf});
    desktop.OnForm("wBBZR50Result", [&log](TUser& user) {
      for (const std::string& line : user.Form().Get<TMemo>("Memo")->Lines()) log.push_back(line);
      user.Click("btnClose");
    });
    param.Kind = 3;
    EXPECT_EQ(MVTL_DIYEXPIMP(&param), 0);
    return log;
  }

  int ImportEarlierVersion(const std::string& file) {
    TProgressBar progress(nullptr);
    TImportUnitData import;
    import.SetAppClient(&Client());
    import.SetDataSet(nullptr);
    import.UnitCode = "0101";
    import.IsCategory = 0;
    import.ReportDate = "202603";
    import.Progress = &progress;
    import.SetFileName(file);
    return import.Import();
  }

  std::vector<std::vector<TValue>> Rows(const std::string& sql) { return Db().Query(sql).Rows; }

  TCaObject converter;
  TTempFolder folder{"mvtl-codepage"};
  const fs::path& dir = folder.Path();
};

const char* const kUnitCells =
    "select HZD_ORDE, LZD_ORDE, DYZD_SJ, DYZD_DATA from HZDWSJ where DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' "
    "order by HZD_ORDE, LZD_ORDE";

TEST_P(FilesFromOutside, GbkTextsThatLookLikeUtf8AreStoredAsGbk) {
  // "元" and "小" in GBK are D4 AA and D0 A1, which are valid UTF-8 too.
  const std::string yuan = "\xD4\xAA", xiao = "\xD0\xA1";
  ASSERT_TRUE(IsValidUtf8(yuan + xiao));
  Client().FileCodePage = TCodePage::Gb18030;

  const std::vector<std::string> log = Receive(WriteReceivePackage({"4\t1\t" + yuan + "\t\t\t", "5\t1\t" + xiao + "\t\t\t"}));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "0101     ZCFZ        " + lang.Text("TSBJS_DSBJSF_3"));
  EXPECT_EQ(Db().Value("select DYZD_SJ from HZDWSJ where DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' and HZD_ORDE = ?",
                       {mvtl::client::DemoRowId("ZCFZ", "202603", 4)}),
            "元");
  EXPECT_EQ(Db().Value("select DYZD_SJ from HZDWSJ where DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' and HZD_ORDE = ?",
                       {mvtl::client::DemoRowId("ZCFZ", "202603", 5)}),
            "小");

  desktop.Open({Write("dept.txt", "01\t" + yuan + "\t1\t0\r\n02\t" + xiao + "\t1\t0\r\n")});
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DeptZDImp(&param), 0);
  EXPECT_EQ(Db().Value("select BMZD_MC from RPTBMZD where BMZD_BH = '01'"), "元");
  EXPECT_EQ(Db().Value("select BMZD_MC from RPTBMZD where BMZD_BH = '02'"), "小");
}

// The codes where GBK has private-use characters, and four-byte ones, are
// received as GB18030 has them on every system.
TEST_P(FilesFromOutside, CellsBeyondGbkAreStoredAsGb18030HasThem) {
  Client().FileCodePage = TCodePage::Gb18030;
  const std::vector<std::pair<std::string, std::string>> cells = {
      {"\xC5\xB7\xD4\xAA\xA2\xE3", "欧元€"},
      {"\xA8\xBF\xA8\xBC", "ǹḿ"},
      {"\xFE\x51\xA6\xD9", "\xF0\xA0\x82\x87︐"},
      {"\x95\x32\x82\x36\x81\x30\x81\x30", "\xF0\xA0\x80\x80\u0080"},
  };
  std::vector<std::string> lines;
  for (size_t i = 0; i < cells.size(); ++i)
    lines.push_back(std::to_string(4 + i) + "\t1\t" + cells[i].first + "\t\t\t");
  const std::vector<std::string> log = Receive(WriteReceivePackage(lines));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "0101     ZCFZ        " + lang.Text("TSBJS_DSBJSF_3"));
  for (size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(Db().Value("select DYZD_SJ from HZDWSJ where DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' and HZD_ORDE = ?",
                         {mvtl::client::DemoRowId("ZCFZ", "202603", static_cast<int>(4 + i))}),
              cells[i].second)
        << i;
}

// Each reader of a file from outside, given a UTF-8 file with one bad byte
// sequence on line `Line`: the text that refused it, and what it stores.
struct TReader {
  const char* Name;
  int Line;
  // Writes the file with `bad` inside, returning its path, and runs the reader.
  std::function<std::string(FilesFromOutside&, const std::string& bad, std::string& shown)> Run;
  // The refusal, from the text naming the file and the line.
  std::function<std::string(TTestLang&, const std::string& place)> Message;
  const char* Stored;  // what the file would have changed
};

class RefusingReaders : public FilesFromOutside {
 public:
  // Public faces of the fixture's helpers, for the table's lambdas.
  using FilesFromOutside::ImportEarlierVersion;
  using FilesFromOutside::ImportFormulas;
  using FilesFromOutside::Receive;
  using FilesFromOutside::Write;
  using FilesFromOutside::WriteReceivePackage;
  TTestDesktop& Desktop() { return desktop; }

  // Chooses the description in the dialog `form` of the command, which must
  // refuse it and list no unit, then cancels; returns the refusal's text.
  std::string ChooseRefusedDescription(const char* form, TCommand command, int kind,
                                       const std::string& inf) {
    desktop.OnForm(form, [](TUser& user) {
      user.Click("btnSelFile");
      EXPECT_EQ(user.Form().Get<TListView>("lvDW")->Items().Count(), 0);
      user.Press(VK_ESCAPE);
    });
    desktop.Open({inf});
    desktop.Box(IDOK);
    param.Kind = kind;
    EXPECT_EQ(command(&param), 0);
    const auto boxes = desktop.Boxes();
    return boxes.empty() ? std::string() : boxes.back().Text;
  }
  THostParam& Param() { return param; }
  TTestLang& Lang() { return lang; }
  const fs::path& Dir() const { return dir; }
};

std::string LastBox(RefusingReaders& t) {
  const auto boxes = t.Desktop().Boxes();
  return boxes.empty() ? std::string() : boxes.back().Text;
}

std::string LastLine(const std::vector<std::string>& log) { return log.empty() ? std::string() : log.back(); }

TEST_P(RefusingReaders, AFileWithBytesInvalidInItsCodePageIsRefusedWithItsLineAndNothingIsStored) {
  Client().FileCodePage = TCodePage::Utf8;
  const std::vector<TReader> readers = {
      {"exchange file", 2,
       [](FilesFromOutside& f, const std::string& bad, std::string& shown) {
         auto& t = static_cast<RefusingReaders&>(f);
         const std::string path = t.Write("dept.txt", "01\tFinance\t1\t0\r\n09\t" + bad);
         t.Desktop().Open({path});
         t.Desktop().Box(IDOK);
         EXPECT_EQ(Dict_DeptZDImp(&t.Param()), 4096);
         shown = LastBox(t);
         return path;
       },
       [](TTestLang& l, const std::string& place) { return l.Text("MVTLMS_RFTB_5", place); },
       "select * from RPTBMZD order by BMZD_BH"},
      {"submission data file", 3,
       [](FilesFromOutside& f, const std::string& bad, std::string& shown) {
         auto& t = static_cast<RefusingReaders&>(f);
         t.WriteReceivePackage({"5\t2\t\t7\t\t", "6\t1\t" + bad + "\t\t\t"});
         shown = LastLine(t.Receive(Utf8FromPath(t.Dir() / "0101.inf")));
         return Utf8FromPath(t.Dir() / "0101.dat");
       },
       [](TTestLang& l, const std::string& place) {
         return "0101     ZCFZ              " + l.Text("TSBJS_DSBJSF_1") + place;
       },
       kUnitCells},
      {"receive description", 4,
       [](FilesFromOutside& f, const std::string& bad, std::string& shown) {
         auto& t = static_cast<RefusingReaders&>(f);
         t.WriteReceivePackage({"5\t2\t\t7\t\t"});
         const std::string inf = t.Write("0101.inf", "[SYSTEMINFO]\r\nExpVer=3\r\nDWBH=0101\r\nDWMC=" + bad +
                                                         "\r\nBBDATE=20260315\r\nDATFILENAME=0101.dat\r\n"
                                                         "SBBH=(\"ZCFZ\")\r\n");
         shown = t.ChooseRefusedDescription("wSBJS", MVTL_SBJS, 0, inf);
         return inf;
       },
       [](TTestLang& l, const std::string& place) { return l.Text("MVTLMS_RFTB_5", place); },
       kUnitCells},
      {"formula description", 3,
       [](FilesFromOutside& f, const std::string& bad, std::string& shown) {
         auto& t = static_cast<RefusingReaders&>(f);
         const std::string inf = t.Write("0101.inf", "[SYSTEMINFO]\r\nExpVer=3\r\nDWMC=" + bad +
                                                         "\r\nDWBH=0101\r\nBBDATE=20260315\r\nDATFILENAME=0101.dat\r\n"
                                                         "TYPE=3\r\nSBBH=(\"ZCFZ\")\r\n");
         shown = t.ChooseRefusedDescription("wGSJS", MVTL_DIYEXPIMP, 3, inf);
         return inf;
       },
       [](TTestLang& l, const std::string& place) { return l.Text("MVTLMS_RFTB_5", place); },
       "select * from HZDWGS where DWZD_BH = '0101' order by HZD_ORDE, LZD_ORDE"},
      {"format-change file", 2,
       [](FilesFromOutside& f, const std::string& bad, std::string& shown) {
         auto& t = static_cast<RefusingReaders&>(f);
         const std::string path = t.Write(t.Lang().Text("TCID_TCID_1"), "[BB-1]\r\nBBBH=" + bad + "\r\nH=3\r\nCH=1\r\n");
         t.Receive(t.WriteReceivePackage({"5\t2\t\t7\t\t"}), true);
         shown = LastBox(t);
         return path;
       },
       [](TTestLang& l, const std::string& place) { return l.Text("MVTLMS_RFTB_5", place); },
       kUnitCells},
      {"earlier-version data file", 3,
       [](FilesFromOutside& f, const std::string& bad, std::string& shown) {
         auto& t = static_cast<RefusingReaders&>(f);
         const std::string path = t.Write("20260101.03a", "F_BBBH,F_HLZB,F_LINE,F_COLU,F_JSJG,F_JGLX\r\n"
                                                          "ZCFZ,   2B,0,0,7,N\r\n\"" + bad + "\",   2B,0,0,8,N\r\n");
         t.Desktop().Box(IDOK);
         EXPECT_EQ(t.ImportEarlierVersion(path), 1);
         shown = LastBox(t);
         return path;
       },
       [](TTestLang& l, const std::string& place) { return l.Text("MVTLMS_RFTB_5", place); },
       kUnitCells},
      {"formula data file", 3,
       [](FilesFromOutside& f, const std::string& bad, std::string& shown) {
         auto& t = static_cast<RefusingReaders&>(f);
         shown = LastLine(t.ImportFormulas({"[[ZCFZ]]", "4\t2\t0\t0\tb4", "5\t2\t0\t0\tb4 + " + bad}));
         return Utf8FromPath(t.Dir() / "0101.dat");
       },
       [](TTestLang& l, const std::string& place) {
         return "0101     ZCFZ              " + l.Text("TIE_DIEF_1") + place;
       },
       "select * from HZDWGS where DWZD_BH = '0101' order by HZD_ORDE, LZD_ORDE"},
  };
  // One Latin-1 "é", and a last character cut off after two of its three bytes.
  const std::vector<std::pair<const char*, std::string>> bads = {{"Latin-1", "caf\xE9"},
                                                                 {"cut off", "资\xE4\xBA"}};
  for (const TReader& reader : readers)
    for (const auto& [why, bad] : bads) {
      SCOPED_TRACE(std::string(reader.Name) + ", " + why);
      const auto before = Rows(reader.Stored);
      std::string shown;
      const std::string path = reader.Run(*this, bad, shown);
      const std::string place = lang.Text("Public_FileBadBytes", path, std::to_string(reader.Line), "UTF-8");
      EXPECT_EQ(shown, reader.Message(lang, place));
      EXPECT_EQ(Rows(reader.Stored), before);
    }
}

}  // namespace

MVTL_DB_TEST(FilesFromOutside);
MVTL_DB_TEST(RefusingReaders);

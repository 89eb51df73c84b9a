// The eight exports through their commands: the file's bytes, the limits of
// the link exports, the DG and FX joins, and the failure paths.
#include <algorithm>
#include <cctype>

#include "tests/exchange/Fixture.h"

namespace {

class ExportCommand : public ExchangeTest {
 protected:
  void SeedDefinitions(const std::string& suffix = "") {
    auto master = [&](const std::string& code, const std::string& report) {
      Db().Exec("insert into HZDGSM" + suffix +
                    " values (?, ?, ?, 'bk', 'lx', 'ly', '02', 'wz', 'xs', 'dy')",
                {TValue(code), TValue("Text " + code), TValue(report)});
    };
    master("D1", "ZCFZ");
    master("D2", "ZCFZ");  // no details: not exported
    for (const char* seq : {"2", "1"})
      Db().Exec("insert into HZDGSZ" + suffix + " values ('ZCFZ', 'D1', ?, '3', 'lz', 'fl', 'hj', 'bt', 'bz', 'kd')",
                {TValue(std::string(seq))});
    // One FX code under two categories.
    for (const char* category : {"02", "03"})
      Db().Exec("insert into HZFXB" + suffix + " values ('F1', 'Name', ?, '0101', 'h', 'l', 'f')",
                {TValue(std::string(category))});
    Db().Exec("insert into HZFXDY" + suffix + " values ('F1', 'C', 'Col', 4, 2, 'H4', 'L2', 'ZCFZ', 'dz', '')");
  }
};

TEST_P(ExportCommand, WritesTabSeparatedRecordsWithCrLfAndNoHeader) {
  struct TCase {
    TCommand command;
    std::string expected;
  };
  const std::vector<TCase> cases = {
      // All links, whatever the date.
      {Dict_DWLBExp, "0101\t02\r\n0102\t02\r\n0201\t03\r\n0202\t03\r\n"},
      // The links of the working report date only (the demo has 202602 too).
      {Dict_DWSBExp,
       "0101\tLR\t202603\r\n0101\tXJLL\t202603\r\n0101\tZCFZ\t202603\r\n0102\tLR\t202603\r\n0102\tZCFZ\t202603\r\n"
       "0201\tLR\t202603\r\n0201\tLR2\t202603\r\n0201\tZCFZ\t202603\r\n0202\tZCFZ\t202603\r\n"},
      {Dict_DeptConRptExp, "0101\tFYMX\t202603\r\n0102\tFYMX\t202603\r\n0102\tLR\t202603\r\n02\tFYMX\t202603\r\n"},
      // A null is the empty text.
      {Dict_DeptZDExp, "01\t财务部\t1\t0\r\n0101\t会计科\t2\t1\r\n0102\t资金科\t2\t1\r\n02\t销售部\t1\t1\r\n"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    const std::string name = "out" + std::to_string(n++) + ".txt";
    EXPECT_EQ(Export(c.command, name), 0) << name;
    // In the client's file code page, GB18030 by default, without a byte-order mark.
    EXPECT_EQ(ReadFile(Path(name)), EncodeText(c.expected, TCodePage::Gb18030)) << name;
  }
  EXPECT_TRUE(Boxes().empty());
  // The unit dictionary: its provider's columns; a null SAP code ends the line with a TAB.
  EXPECT_EQ(Export(Dict_DWZDExp, "dw.txt"), 0);
  const std::string units = ReadFile(Path("dw.txt"));
  EXPECT_EQ(units.substr(0, units.find("\r\n") + 2),
            EncodeText("D00000001\t01\tEast Group\t1\t0\t东部集团\t\r\n", TCodePage::Gb18030));
  // Progress: one step per record, the prompt of an ordinary kind.
  const TDesktopRecord progress = Progress().back();
  EXPECT_EQ(progress.Max, 6);
  EXPECT_EQ(progress.Position, 6);
  EXPECT_EQ(progress.Items.front(), lang.Text("Public_17"));
  EXPECT_EQ(progress.Owner, kHostWindow);
}

TEST_P(ExportCommand, DefinitionsGiveOneRecordPerDetailRow) {
  SeedDefinitions();
  EXPECT_EQ(Export(Dict_DGExp, "dg.txt"), 0);
  EXPECT_EQ(ReadFile(Path("dg.txt")),
            "D1\tText D1\tZCFZ\tbk\tlx\tly\t02\twz\txs\tdy\t1\t3\tlz\tfl\thj\tbt\tbz\tkd\r\n"
            "D1\tText D1\tZCFZ\tbk\tlx\tly\t02\twz\txs\tdy\t2\t3\tlz\tfl\thj\tbt\tbz\tkd\r\n");
  // The join matches on the FX code alone: the detail follows each master.
  EXPECT_EQ(Export(Dict_FXExp, "fx.txt"), 0);
  EXPECT_EQ(ReadFile(Path("fx.txt")),
            "F1\tName\t02\t0101\th\tl\tf\tC\tCol\t4\t2\tH4\tL2\tZCFZ\tdz\t\r\n"
            "F1\tName\t03\t0101\th\tl\tf\tC\tCol\t4\t2\tH4\tL2\tZCFZ\tdz\t\r\n");
}

TEST_P(ExportCommand, EmptyRecordsAndValuesAreWrittenAsTheyAreAndSeparatorsAsBlanks) {
  Db().Exec("insert into HZDGSM values ('', '', '', '', '', '', '', '', '', '')");
  Db().Exec("insert into HZDGSZ values ('', '', '', '', '', '', '', '', '', '')");
  EXPECT_EQ(Export(Dict_DGExp, "dg.txt"), 0);
  EXPECT_EQ(ReadFile(Path("dg.txt")), std::string(17, '\t') + "\r\n");
  // A TAB, CR or LF inside a value is written as a blank, so the record
  // keeps its fields and its line.
  Db().Exec("update RPTBMZD set BMZD_MC = ? where BMZD_BH = '02'", {TValue(std::string("a\tb\r\nc\rd\ne"))});
  EXPECT_EQ(Export(Dict_DeptZDExp, "bm.txt"), 0);
  EXPECT_NE(ReadFile(Path("bm.txt")).find("\r\n02\ta b  c d e\t1\t1\r\n"), std::string::npos);
  // No records: an empty file and success.
  Db().Exec("delete from HZDWLB");
  EXPECT_EQ(Export(Dict_DWLBExp, "none.txt"), 0);
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(Path("none.txt"))));
  EXPECT_EQ(ReadFile(Path("none.txt")), "");
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(ExportCommand, FailuresReturn4096AndAlwaysEndThePreparedReport) {
  // Cancelled: no box, no file.
  desktop.Cancel();
  EXPECT_EQ(Dict_LBZDExp(&param), 4096);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(Client().OpenRptPrepareCalls().size(), 1u);
  EXPECT_EQ(Client().OpenRptPrepareCalls()[0].Kind, 8);
  EXPECT_EQ(Client().OpenRptPrepareCalls()[0].Flag, 1);
  const std::string kind = lang.Text("MVTLMS_DLBZE_1");

  // The file cannot be created.
  const std::string unreachable = Path("no-such-folder/x.txt");
  desktop.Save(unreachable);
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_LBZDExp(&param), 4096);
  const std::string kept = "\n" + lang.Text("Public_FileKept");
  EXPECT_EQ(LastBox().Text,
            lang.Text("MVTLMS_ZDE_2", unreachable, kind) + "\n" + lang.Text("Public_FileCauseNoFolder") + kept);
  EXPECT_EQ(LastBox().Flags, MB_OK | MB_ICONSTOP);
  EXPECT_EQ(LastBox().Caption, "Mosvantrel");

#ifndef _WIN32
  // A write fails (a full device, which only Linux has): the existing file is confirmed first.
  const std::string full = Path("full.txt");
  std::filesystem::create_symlink("/dev/full", full);
  desktop.Save(full);
  desktop.Box(IDYES);
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_LBZDExp(&param), 4096);
  EXPECT_EQ(LastBox().Text, lang.Text("MVTLMS_ZDE_6", full, kind) + "\n" + lang.Text("Public_FileCauseNoSpace") + kept);
#endif

  // The query fails: the box says why, and the file the user agreed to
  // replace is left as it was.
  Db().Exec("drop table HZDGSZ");
  WriteFile("dg.txt", "the user's file\r\n");
  desktop.Save(Path("dg.txt"));
  desktop.Box(IDYES);
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DGExp(&param), 4096);
  const std::string text = LastBox().Text;
  EXPECT_EQ(text.rfind(lang.Text("MVTLMS_ZDE_7") + "\n" + lang.Text("Public_Cause", ""), 0), 0u) << text;
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(lower.find("hzdgsz"), std::string::npos) << text;  // the database's own reason
  EXPECT_EQ(text.substr(text.size() - kept.size()), kept);
  EXPECT_EQ(ReadFile(Path("dg.txt")), "the user's file\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();  // no temporary left behind
#ifdef _WIN32
  EXPECT_EQ(Client().OpenRptPrepareCalls().size(), 3u);
#else
  EXPECT_EQ(Client().OpenRptPrepareCalls().size(), 4u);
#endif
  for (const TDesktopRecord& p : Progress()) EXPECT_TRUE(p.Closed);
}

TEST_P(ExportCommand, ALostConnectionIsNamedAsTheCause) {
  if (GetParam() != TBackend::PostgreSQL) GTEST_SKIP() << "an embedded database cannot lose its connection";
  Db().Exec("select pg_terminate_backend(" +
            std::to_string(std::get<std::int64_t>(Client().Backend().Query("select pg_backend_pid()", {}).Rows[0][0])) +
            ")");
  WriteFile("units.txt", "the user's file\r\n");
  desktop.Save(Path("units.txt"));
  desktop.Box(IDYES);
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DWZDExp(&param), 4096);
  EXPECT_EQ(LastBox().Text, lang.Text("MVTLMS_ZDE_7") + "\n" + lang.Text("Public_DbLost") + "\n" +
                                lang.Text("Public_FileKept"));
  EXPECT_EQ(ReadFile(Path("units.txt")), "the user's file\r\n");
}

TEST_P(ExportCommand, ProposesTheKindAsFileName) {
  desktop.Cancel();
  EXPECT_EQ(Dict_DWLBExp(&param), 4096);
  const auto dialogs = desktop.Records(TDesktopRecord::SaveDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].Caption, lang.Text("MVTLMS_ZDE_1", lang.Text("MVTLMS_DDWLE_1")));
  EXPECT_EQ(dialogs[0].Owner, kHostWindow);
}

class PastYearExport : public ExportCommand {
 protected:
  std::string WorkYear() const override { return "2025"; }
};

TEST_P(PastYearExport, DefinitionsComeFromTheYearTables) {
  SeedDefinitions("2025");
  EXPECT_EQ(Export(Dict_DGExp, "dg.txt"), 0);
  const std::string dg = ReadFile(Path("dg.txt"));
  EXPECT_EQ(std::count(dg.begin(), dg.end(), '\n'), 2);
  EXPECT_EQ(Export(Dict_FXExp, "fx.txt"), 0);
  const std::string fx = ReadFile(Path("fx.txt"));
  EXPECT_EQ(std::count(fx.begin(), fx.end(), '\n'), 2);
}

}  // namespace

MVTL_DB_TEST(ExportCommand);
MVTL_DB_TEST(PastYearExport);

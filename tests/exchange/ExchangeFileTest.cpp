// The exchange file's reader and the dataset writer, called directly.
#include "exchange/Dictdm.h"
#include "exchange/Exchangefile.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StringList.h"
#include "tests/exchange/Fixture.h"

namespace {

// Calls the file reader, the dataset writer and the two definition queries directly, without a
// command around them. The reader tests write bytes to the temporary folder and compare the
// resulting lines or the error box; the writer test compares the exported bytes. An answer for a
// box has to be queued on the scripted desktop before the call that shows it.
class ExchangeFile : public ExchangeTest {};

TEST_P(ExchangeFile, ReaderSplitsLinesAsWritten) {
  struct TCase {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The case with a zero byte passes its length, because a plain literal would be cut at that byte
  // and the case would test nothing.
  const std::vector<TCase> cases = {
      {"a\tb\r\nc\r\n", {"a\tb", "c"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nlast", {"a", "last"}},                           // a last line without an end counts
      {std::string("a\r\nb\0c\r\nd\r\n", 10), {"a", "b"}},    // a zero byte ends the text
      {"\r\n", {""}},                                         // one empty line
      {EncodeText("单位\t01\r\n", TCodePage::Gb18030), {"单位\t01"}},  // legacy code page
      {"\xEF\xBB\xBF" "单位\r\n", {"单位"}},                  // a byte-order mark is dropped
  };
  for (const TCase& c : cases) {
    TStringList lines;
    // An entry from before shows that a successful read replaces the list's contents instead of
    // appending to them.
    lines.Add("earlier");
    ASSERT_TRUE(ReadTextFileToStrings(Client(), WriteFile("r.txt", c.bytes), lines)) << c.bytes;
    EXPECT_EQ(lines.Lines(), c.lines) << c.bytes;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(ExchangeFile, ReaderRefusesEmptyAndMissingFilesWithOneBox) {
  struct TCase {
    std::string path;
    std::string key;
  };
  const std::vector<TCase> cases = {{WriteFile("empty.txt", ""), "MVTLMS_RFTB_4"},
                                    {Path("missing.txt"), "MVTLMS_RFTB_1"}};
  for (const TCase& c : cases) {
    desktop.Box(IDOK);
    TStringList lines;
    lines.Add("kept");
    EXPECT_FALSE(ReadTextFileToStrings(Client(), c.path, lines));
    // A refused read leaves the caller's list as it was, so the old entry must survive.
    EXPECT_EQ(lines.Lines(), std::vector<std::string>{"kept"});
    const TDesktopRecord box = LastBox();
    EXPECT_EQ(box.Text, lang.Text(c.key, c.path));
    EXPECT_EQ(box.Caption, lang.Text("MVTLMS_RFTB_2"));
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONSTOP);
  }
  // Two refusals, one box apiece: a second message for the same file would raise this count.
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_P(ExchangeFile, KindNamingUnitFormulasIsItselfTheFileName) {
  TDictDM dm(nullptr);
  const std::string kind = Path("DWGS-links");  // no dialog, no ".txt"
  EXPECT_EQ(ExportDatasetToTextFile(kind, *dm.ExpDlg, Client(), *dm.LCDWLB), 0);
  EXPECT_EQ(ReadFile(kind), "0101\t02\r\n0102\t02\r\n0201\t03\r\n0202\t03\r\n");
  EXPECT_TRUE(dm.LCDWLB->Active());  // left open for the caller
  EXPECT_FALSE(dm.LCDWLB->ControlsDisabled());
}

TEST_P(ExchangeFile, QueriesOrderEveryRowAndUseTheYearSuffix) {
  // The suffix is joined to the table names: "2025" gives HZDGSM2025, and an empty suffix leaves
  // HZFXB as it is.
  const std::string dg = DGExportQuery("2025");
  EXPECT_NE(dg.find("from HZDGSM2025 SM, HZDGSZ2025 SZ"), std::string::npos);
  EXPECT_NE(dg.find("order by SM.BBZD_BH, SM.DGSM_DGBH, SZ.DGSZ_XSXH"), std::string::npos);
  const std::string fx = FXExportQuery("");
  EXPECT_NE(fx.find("from HZFXB FXB, HZFXDY FXDY"), std::string::npos);
}

}  // namespace

MVTL_DB_TEST(ExchangeFile);

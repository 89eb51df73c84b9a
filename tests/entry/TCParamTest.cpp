// The consolidation parameters: the temporary category in one unit of work,
// the rights test per unit, the exact result text and the host's buffer.
#include <cstring>
#include <fstream>
#include <sstream>

#include "entry/Funcunit.h"
#include "entry/TCParam.h"
#include "tests/entry/ConsolidationFixture.h"
#include "tests/support/StatementSweep.h"

namespace {

// The fixture for CreateTempLb. TakeCodes occupies category codes beforehand, and Members reads
// back the units linked to a category; both take a year suffix to reach the tables of a past year.
class TempCategory : public ConsolidationTest {
 protected:
  void TakeCodes(const std::vector<std::string>& codes, const std::string& suffix = "") {
    for (const std::string& code : codes)
      Db().Exec("insert into HZLBZD" + suffix +
                " (LBZD_ORDE, LBZD_BH, LBZD_MC, LBZD_JS, LBZD_MX, LBZD_CON_TYPE) values (?, ?, 'taken', '1', '1', '0')",
                {TValue(code), TValue(code)});
  }
  // Joins the codes in sorted order, as in "0101,0102", so a comparison does not depend on the
  // order of insertion. A category without links gives empty text.
  std::string Members(const std::string& code, const std::string& suffix = "") {
    std::string list;
    for (const auto& row : Db().Query("select DWZD_BH from HZDWLB" + suffix + " where LBZD_BH = ? order by DWZD_BH",
                                      {TValue(code)})
                               .Rows)
      list += (list.empty() ? "" : ",") + std::get<std::string>(row[0]);
    return list;
  }
};

TEST_P(TempCategory, TakesTheFirstFreeCodeAndReplacesLeftoverLinks) {
  // With A0 and A2 taken the result must be A1: the gap is used, not the code after the highest
  // one.
  TakeCodes({"A0", "A2"});
  // Links of a category deleted without its members.
  Db().Exec("insert into HZDWLB (LBZD_BH, DWZD_BH) values ('A1', '0202')");
  EXPECT_EQ(CreateTempLb(Client(), "0101,0102,,0201"), "A1");
  EXPECT_EQ(Members("A1"), "0101,0102");  // up to the first empty code
  EXPECT_EQ(Db().Value("select LBZD_MC from HZLBZD where LBZD_BH = 'A1'"), lang.Text("FU_CTL_1"));
  EXPECT_EQ(Db().Value("select LBZD_CON_TYPE from HZLBZD where LBZD_BH = 'A1'"), "0");
  EXPECT_FALSE(Client().InTransaction());
}

TEST_P(TempCategory, NoCodeLeftGivesNothing) {
  std::vector<std::string> all;
  // Each number becomes two upper-case hexadecimal digits, so 160 gives A0; the three bytes hold
  // the digits and the closing zero.
  for (int n = kFirstTempCategory; n <= kLastTempCategory; ++n) {
    char code[3];
    std::snprintf(code, sizeof code, "%02X", n);
    all.push_back(code);
  }
  TakeCodes(all);
  EXPECT_EQ(CreateTempLb(Client(), "0101"), "");
  // FF lies outside the range taken above, or this count would be 1. It must not serve as a spare
  // code once the range is full.
  EXPECT_EQ(Db().Count("HZLBZD", "LBZD_BH = 'FF'"), 0);
}

// The row, the clean-up of leftover links and the new links are one unit of
// work: whatever statement, commit or begin is refused, the category is
// made whole or not at all. A refused row counts as a code taken, so the
// category may be made whole under the next code instead.
TEST_P(TempCategory, AFailureAtAnyStatementMakesTheWholeCategoryOrNothing) {
  Db().Exec("insert into HZDWLB (LBZD_BH, DWZD_BH) values ('A0', '0202')");
  // Run tells the sweep what the attempt should have left behind. Empty text means Nothing and A0
  // means Stored. Any other code, such as A1 after the row for A0 was refused, is checked here and
  // removed, so it counts as Nothing too.
  SweepStatements(Db(), {.Run = [&] {
                           const std::string code = CreateTempLb(Client(), "0101,0102");
                           if (code.empty() || code == "A0") return code.empty() ? Nothing() : Stored();
                           EXPECT_EQ(Members(code), "0101,0102") << code;
                           // Exactly one row: the links checked above would be orphans without it.
                           EXPECT_EQ(Db().Count("HZLBZD", "LBZD_BH = '" + code + "'"), 1) << code;
                           // Taken away again: the sweep compares the rest with the original.
                           Db().Exec("delete from HZDWLB where LBZD_BH = '" + code + "'");
                           Db().Exec("delete from HZLBZD where LBZD_BH = '" + code + "'");
                           return Nothing();
                         }});
}

TEST_P(TempCategory, QuoteInTheCategoryNameIsStoredAsWritten) {
  // A language text is outside input like any other.
  std::stringstream text;
  text << std::ifstream(lang.Folder() + "Mosvantrel.Eng").rdbuf();
  std::string s = text.str();
  // Replaces the text from the key up to the line end in the file of the test's language folder.
  // The key must be there, as replace throws for a position of npos.
  const auto at = s.find("MSG_FU_CTL_1=");
  s.replace(at, s.find('\n', at) - at, "MSG_FU_CTL_1=O'Brien's units");
  // The unnamed stream closes at the end of this statement, so the new text is on disk before
  // CreateTempLb asks for it.
  std::ofstream(lang.Folder() + "Mosvantrel.Eng", std::ios::trunc) << s;
  EXPECT_EQ(CreateTempLb(Client(), "0101"), "A0");
  // Pasted into the SQL text, the apostrophe would end the literal early; passed as a value it
  // comes back unchanged.
  EXPECT_EQ(Db().Value("select LBZD_MC from HZLBZD where LBZD_BH = 'A0'"), "O'Brien's units");
}

MVTL_DB_TEST(TempCategory);

class TempCategoryPastYear : public TempCategory {
  std::string WorkYear() const override { return "2025"; }
};

TEST_P(TempCategoryPastYear, WritesTheYearTables) {
  // A0 is taken in the year table alone, so getting A1 below proves that the search for a free
  // code reads that table as well.
  TakeCodes({"A0"}, "2025");
  EXPECT_EQ(CreateTempLb(Client(), "0101"), "A1");
  EXPECT_EQ(Members("A1", "2025"), "0101");
  EXPECT_EQ(Db().Count("HZLBZD", "LBZD_BH = 'A1'"), 0);
}

MVTL_DB_TEST(TempCategoryPastYear);

TEST(ResultBuf, WholeTextWithItsZeroOrNothing) {
  const struct {
    std::size_t length;
    bool fits;
  } cases[] = {{0, true}, {1023, true}, {1024, true}, {1025, false}, {4000, false}};
  for (const auto& c : cases) {
    // Room for 1024 bytes and the closing zero, then 16 guard bytes that must keep their '#'. A
    // text of 1024 puts its zero at index 1024, the last one allowed; 1025 is refused.
    std::vector<char> buffer(kResultBufChars + 1 + 16, '#');
    const std::string text(c.length, 'x');
    EXPECT_EQ(WriteResultBuf(buffer.data(), text), c.fits) << c.length;
    // A refusal still writes a zero at the start, so the host reads empty text and not a cut-off
    // result.
    EXPECT_EQ(std::string(buffer.data()), c.fits ? text : "") << c.length;
    for (std::size_t i = kResultBufChars + 1; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << c.length;
  }
}

// Category, period and unit list are repeated for each report, so two reports give 12 fields with
// 11 markers between them. No report gives empty text, not a lone category.
TEST(ResultText, SixFieldsPerReportAllJoinedByTheMarker) {
  EXPECT_EQ(TCParamResult("A0", {{"ZCFZ", "R1", "Balance"}, {"LR", "R2", "Profit"}}, "202603", "0101,0201"),
            "A0{*}ZCFZ{*}R1{*}Balance{*}202603{*}0101,0201{*}A0{*}LR{*}R2{*}Profit{*}202603{*}0101,0201");
  EXPECT_EQ(TCParamResult("A0", {}, "202603", "0101"), "");
}

// The fixture for MVTL_GetTCParam. It gives the host's record a buffer filled with '#', so a test
// can tell an untouched buffer from an emptied one and see a write past the end.
class GetTCParam : public ConsolidationTest {
 protected:
  void SetUp() override {
    ConsolidationTest::SetUp();
    std::memset(buffer, '#', sizeof buffer);
    // The last byte is zero so that reading an untouched buffer as a string stops inside the
    // array.
    buffer[sizeof buffer - 1] = '\0';
    param.ResultBuf = buffer;
  }
  std::string Untouched() const { return std::string(sizeof buffer - 1, '#'); }
  // 1024 bytes of text, its zero, and 8 more bytes; index kResultBufChars + 1 is the first that
  // the command must leave alone.
  char buffer[kResultBufChars + 1 + 8];
};

TEST_P(GetTCParam, ConsolidatesTheGrantedUnitsAndHandsOverTheResult) {
  // The refused unit stands between two granted ones, so the result must close the gap and read
  // "0101,0201".
  desktop.OnForm("TDwbbDlg", Choose({"0101", "0202", "0201"}, {"ZCFZ", "LR"}));
  desktop.Box(IDOK);  // 0202: no right "1"
  EXPECT_EQ(MVTL_GetTCParam(&param), 0);

  const std::string zcfz = Db().Value("select BBZD_ORDE from HZBBZD where BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603'");
  const std::string lr = Db().Value("select BBZD_ORDE from HZBBZD where BBZD_BH = 'LR' and BBZD_DATE = '202603'");
  EXPECT_EQ(std::string(buffer), "A0{*}ZCFZ{*}" + zcfz + "{*}资产负债表{*}202603{*}0101,0201{*}A0{*}LR{*}" + lr +
                                     "{*}利润表{*}202603{*}0101,0201");
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, lang.Text("MVTLMS_MVGTP_2", "Tianjin Co."));
  EXPECT_EQ(boxes[0].App, &LibraryApplication());
  EXPECT_EQ(boxes[0].Owner, kHostWindow);
  EXPECT_EQ(boxes[0].Flags, MB_OK | MB_ICONWARNING);
  // The server summed the members' cells into the category.
  EXPECT_EQ(Db().Value("select count(*) from HZDWLB where LBZD_BH = 'A0'"), "2");
  const std::string members =
      Db().Value("select sum(DYZD_DATA) from HZDWSJ where DWZD_BH in ('0101', '0201') and BBZD_BH = 'ZCFZ'");
  // An empty sum must stop the test here, because std::stod throws on empty text.
  ASSERT_FALSE(members.empty());
  EXPECT_DOUBLE_EQ(std::stod(Db().Value("select sum(DYZD_DATA) from HZHZSJ where LBZD_BH = 'A0' and BBZD_BH = 'ZCFZ'")),
                   std::stod(members));
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
}

TEST_P(GetTCParam, NothingUsableChosenGives4096AndLeavesTheBuffer) {
  const struct {
    const char* what;
    std::vector<std::string> units, reports;
    int warnings;
  } cases[] = {
      {"all units refused", {"0202"}, {"ZCFZ"}, 1},
      {"no report", {"0101"}, {}, 0},
      {"nothing at all", {}, {}, 0},
  };
  for (const auto& c : cases) {
    desktop.OnForm("TDwbbDlg", Choose(c.units, c.reports));
    for (int i = 0; i < c.warnings; ++i) desktop.Box(IDOK);
    // Boxes accumulate over the cases, so each case is judged by the difference.
    const std::size_t before = Boxes().size();
    EXPECT_EQ(MVTL_GetTCParam(&param), 4096) << c.what;
    EXPECT_EQ(Boxes().size() - before, static_cast<std::size_t>(c.warnings)) << c.what;
    EXPECT_EQ(std::string(buffer), Untouched()) << c.what;
    EXPECT_EQ(Db().Count("HZLBZD", "LBZD_BH >= 'A0'"), 0) << c.what;
  }
  desktop.OnForm("TDwbbDlg", [](TUser& user) { user.Click("btnCancel"); });
  EXPECT_EQ(MVTL_GetTCParam(&param), 4096);
  EXPECT_EQ(std::string(buffer), Untouched());
}

TEST_P(GetTCParam, ConsolidationFailingMidWayWritesNothing) {
  // Learn how many statements one consolidation of a unit category takes.
  Client().ResetCounts();
  Client().CountData("02", "", "202603", "ZCFZ", 2);
  // The number is measured, not written down, so the test keeps hitting the same point if a
  // consolidation comes to need more or fewer statements.
  const long perCount = Client().Counts().Statements();
  desktop.OnForm("TDwbbDlg", Choose({"0101", "0102"}, {"ZCFZ", "LR"}, [this, perCount](TUser&) {
    // Rights (one per unit), the category with its clean-up and two links,
    // the first report; then the second report's first statement fails.
    Client().FailStatement(2 + 4 + perCount + 1);
  }));
  desktop.Box(IDOK);
  EXPECT_EQ(MVTL_GetTCParam(&param), 4096);
  // ZCFZ was already consolidated when LR failed, yet the host gets no partial result.
  EXPECT_EQ(std::string(buffer), Untouched());
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, lang.Text("MVTLMS_MVGTP_5", "A0", "LR"));
  EXPECT_EQ(boxes[0].Flags & MB_ICON_MASK, MB_ICONSTOP);
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
}

TEST_P(GetTCParam, ResultLongerThanTheBufferIsRefused) {
  // Enough granted units that the unit list, repeated per report, passes 1024 bytes.
  for (int i = 0; i < 120; ++i) {
    char code[8];
    // The codes run from 9000 to 9119. Their list takes 120 * 4 + 119 = 599 bytes, so one report
    // would still fit, but two repeat it and need 1198 bytes for the units alone.
    std::snprintf(code, sizeof code, "9%03d", i);
    Db().Exec("insert into HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC) values (?, ?, ?, '1', '1', ?)",
              {TValue(std::string("X") + code), TValue(std::string(code)), TValue(std::string(code)),
               TValue(std::string(code))});
    Db().Exec("insert into HZDWQX (QX_USER, QX_CODE, QX_LEVEL, QX_FLAGS) values ('DEMO', ?, '3', '111111')",
              {TValue(std::string(code))});
  }
  desktop.OnForm("TDwbbDlg", [](TUser& user) {
    auto& dialog = static_cast<TGrelmSelectDlg&>(user.Form());
    std::vector<std::string> codes;
    for (int i = 0; i < 120; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "9%03d", i);
      codes.push_back(code);
    }
    SelectCodes(user, *dialog.OwnerGrid, codes);
    SelectCodes(user, *dialog.ReportGrid, {"ZCFZ", "LR"});
    user.Click("btnOK");
  });
  desktop.Box(IDOK);
  EXPECT_EQ(MVTL_GetTCParam(&param), 4096);
  // Empty and not untouched, which sets a result that is too long apart from the cases where
  // nothing usable was chosen.
  EXPECT_EQ(std::string(buffer), "");
  EXPECT_EQ(buffer[kResultBufChars + 1], '#');
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, lang.Text("MVTLMS_MVGTP_4"));
  // Refused before anything was written: no category, no links, no consolidated cells.
  EXPECT_EQ(Db().Count("HZLBZD", "LBZD_BH >= 'A0'"), 0);
  EXPECT_EQ(Db().Count("HZDWLB", "LBZD_BH >= 'A0'"), 0);
  EXPECT_EQ(Db().Count("HZHZSJ", "LBZD_BH >= 'A0'"), 0);
}

TEST_P(GetTCParam, ResultOfExactlyTheBufferFitsWithItsZero) {
  // One report, and units whose list brings the text to exactly 1024 bytes.
  const std::string zcfz = Db().Value("select BBZD_ORDE from HZBBZD where BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603'");
  // The length of everything but the unit list. It is measured with category A0, so A0 must be
  // free when the command runs.
  const std::string fixed = TCParamResult("A0", {{"ZCFZ", zcfz, "资产负债表"}}, "202603", "");
  std::vector<std::string> codes;
  std::string list;
  // Each further code adds 5 bytes, a comma and four digits. The loop ends with 1 to 5 bytes to
  // spare, so the padding below is never negative. With 950 bytes of room it stops after 190 codes
  // at 949, and one X fills the rest.
  for (int i = 0; list.size() + 5 < kResultBufChars - fixed.size(); ++i) {
    codes.push_back(std::to_string(9000 + i));
    list += (list.empty() ? "" : ",") + codes.back();
  }
  // Pad the last code so the text fills the buffer to the byte.
  codes.back() += std::string(kResultBufChars - fixed.size() - list.size(), 'X');
  for (const std::string& code : codes) {
    Db().Exec("insert into HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC) values (?, ?, ?, '1', '1', ?)",
              {TValue("X" + code), TValue(code), TValue(code), TValue(code)});
    Db().Exec("insert into HZDWQX (QX_USER, QX_CODE, QX_LEVEL, QX_FLAGS) values ('DEMO', ?, '3', '111111')",
              {TValue(code)});
  }
  desktop.OnForm("TDwbbDlg", [codes](TUser& user) {
    auto& dialog = static_cast<TGrelmSelectDlg&>(user.Form());
    SelectCodes(user, *dialog.OwnerGrid, codes);
    SelectCodes(user, *dialog.ReportGrid, {"ZCFZ"});
    user.Click("btnOK");
  });
  EXPECT_EQ(MVTL_GetTCParam(&param), 0);
  // A length of 1024 means the zero sits at the last index allowed and no byte of the text was
  // lost.
  EXPECT_EQ(std::strlen(buffer), kResultBufChars);
  EXPECT_EQ(Db().Count("HZLBZD", "LBZD_BH = 'A0'"), 1);
}

MVTL_DB_TEST(GetTCParam);

}  // namespace

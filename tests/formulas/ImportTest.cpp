// The formula imports end to end: picker, importer and log window driven
// through the scripted desktop, on both backends.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/lintavo/MsgDlg.h"

#include "formulas/Formbbzr50result.h"
#include "formulas/Formgsjs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/formulas/FormulaFixture.h"
#include "tests/support/StatementSweep.h"

namespace {

using Lines = std::vector<std::string>;

std::string Show(const TValue& v) {
  if (IsNull(v)) return "~";
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  return std::get<std::string>(v);
}

class FormulaImport : public FormulaTest {
 protected:
  // Picks `files`, selects every unit and report, adjusts the flags of a
  // kind-9 picker, runs `beforeOk`, confirms; keeps the log's lines.
  void Script(const std::vector<std::string>& files, std::function<void(TUser&)> beforeOk = nullptr) {
    desktop.OnForm("wGSJS", [beforeOk](TUser& user) {
      user.Click("btnSelFile");
      user.Tick("cbAllDW");
      user.Tick("cbAllBB");
      if (beforeOk) beforeOk(user);
      user.Click("btnOK");
    });
    desktop.Open(files);
    desktop.OnForm("wBBZR50Result", [this](TUser& user) {
      auto& log = static_cast<TwBBZR50Result&>(user.Form());
      logCaption = log.Caption();
      logLines.assign(log.Memo->Lines().begin(), log.Memo->Lines().end());
      user.Click("btnClose");
    });
  }
  int Run(int kind, TCommand command = MVTL_DIYEXPIMP) {
    param.Kind = kind;
    return command(&param);
  }
  std::string Ok(const std::string& unit, const std::string& report) {
    return unit + "     " + report + std::string(12 - report.size(), ' ') + lang.Text("TIE_DIEF_3");
  }
  std::string Failed(const std::string& unit, const std::string& report, const std::string& status) {
    return unit + "     " + report + std::string(18 - report.size(), ' ') + status;
  }
  Lines Heading() { return {lang.Text("TIE_EX_1"), std::string(61, '-')}; }
  std::string Converted(const std::string& formula) {
    TCaObject c;
    c.SetWGS(formula);
    return c.ConvertedText;
  }
  void AddCalc(const std::string& table, const std::string& ownerColumn, const std::string& owner,
               const std::string& period, const std::string& formula) {
    Db().Exec("insert into " + table + " (" + ownerColumn +
                  ", BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_HOFFSET, DYZD_LOFFSET, DYZD_GSX) values (?, 'ZCFZ', ?, "
                  "'H', 'L', 0, 0, ?)",
              {TValue(owner), TValue(period), TValue(formula)});
  }
  void AddCellDef(int row, int col, const std::string& formula) {
    Db().Exec("insert into HZDYZD (BBZD_BH, BBZD_DATE, DYZD_ORDE, HZD_ORDE, LZD_ORDE, DYZD_GSX) values ('ZCFZ', ?, 'D', "
              "?, ?, ?)",
              {TValue(std::string(kPeriod)), TValue(Row("ZCFZ", row)), TValue(Col("ZCFZ", col)), TValue(formula)});
  }
  // Rows of a formula table for one owner and ZCFZ in the working period, ordered.
  Lines Stored(const std::string& table, const std::string& ownerColumn, const std::string& owner,
               const std::string& columns) {
    TDataPacket p = Db().Query("select " + columns + " from " + table + " where " + ownerColumn +
                               " = ? and BBZD_BH = 'ZCFZ' and BBZD_DATE = ? order by " + columns,
                               {TValue(owner), TValue(std::string(kPeriod))});
    Lines out;
    for (const auto& row : p.Rows) {
      std::string line;
      for (const TValue& v : row) line += (line.empty() ? "" : "|") + Show(v);
      out.push_back(line);
    }
    std::sort(out.begin(), out.end());  // the backends sort nulls differently
    return out;
  }
  long long StagingTables() {
    return Db().Backend() == TBackend::SQLite
               ? Db().Count("sqlite_master", "lower(name) like 'tmp_cell%'")
               : Db().Count("information_schema.tables", "lower(table_name) like 'tmp_cell%'");
  }

  std::string logCaption;
  Lines logLines;
};

TEST_P(FormulaImport, UnitCalculationFormulasReplaceTheReportsAndEveryReportIsLogged) {
  AddCalc("HZDWGS", "DWZD_BH", "0101", kPeriod, "OLD");
  AddCalc("HZDWGS", "DWZD_BH", "0101", "202602", "KEPT");
  AddCalc("HZDWGS", "DWZD_BH", "0102", kPeriod, "KEPT");
  AddCellDef(4, 2, "B5");
  const std::string a = Write({"0101", 3, kPeriod, {"LR", "ZCFZ"},
                               {"[[ca_tabinfo]]", "3\t2\t0\t0\tb4", "[[ZCFZ]]", "4\t2\t1\t-1\ta5 + b6\tc7",
                                "5\t3\t0\t0\tb4", "99\t2\t0\t0\tx1"}});
  const std::string b = Write({"0202", 3, kPeriod, {"LR", "ZCFZ"}, {"[[LR]]", "3\t2\t0\t0\tb4"}});
  const std::string c = Write({"0201", 3, kPeriod, {"ZCFZ"}, {}});
  std::filesystem::remove(dir / "0201.dat");
  Script({a, b, c});
  EXPECT_EQ(Run(3), 0);

  Lines expected = Heading();
  const std::string unreadable = lang.Text("TIE_DIEF_1") + Utf8FromPath(dir / "0201.dat");
  for (const std::string& line :
       {Ok("0101", "LR"), Ok("0101", "ZCFZ"), Failed("0201", "LR", unreadable), Failed("0201", "ZCFZ", unreadable),
        Failed("0202", "LR", lang.Text("TIE_DIEFOT_2")),
        Failed("0202", "ZCFZ", lang.Text("TIE_DIEFOT_3", Utf8FromPath(dir / "0202.dat")))})
    expected.push_back(line);
  EXPECT_EQ(logLines, expected);
  EXPECT_EQ(logCaption, lang.Text("MVTLMS_MVTLDI_1"));

  // Ids mapped through the dictionaries; a cell without a dictionary row keeps empty ids.
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "HZD_ORDE, LZD_ORDE, DYZD_HOFFSET, DYZD_LOFFSET, DYZD_GSX, DYZD_GSX5"),
            (Lines{Row("ZCFZ", 4) + "|" + Col("ZCFZ", 2) + "|1|-1|" + Converted("a5 + b6\tc7") + "|",
                   Row("ZCFZ", 5) + "|" + Col("ZCFZ", 3) + "|0|0|" + Converted("b4") + "|",
                   "~|~|0|0|" + Converted("x1") + "|"}));
  EXPECT_EQ(Db().Count("HZDWGS", "DYZD_GSX = 'KEPT'"), 2);
  EXPECT_EQ(Db().Count("HZDWGS", "DYZD_GSX = 'OLD'"), 0);
  EXPECT_EQ(Db().Count("HZDWGS", "DWZD_BH = '0101' and BBZD_BH = 'LR'"), 1);
  // The mapped cell without a definition got one, named "KORBAL!"; the
  // defined cell and the unmapped one did not.
  EXPECT_EQ(Db().Count("HZDYZD", "DYZD_ORDE = 'KORBAL!' and BBZD_BH = 'ZCFZ'"), 1);
  EXPECT_EQ(Db().Count("HZDYZD", "BBZD_BH = 'ZCFZ' and HZD_ORDE = '" + Row("ZCFZ", 4) + "'"), 1);
  EXPECT_EQ(StagingTables(), 0);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
  const auto progress = desktop.Records(TDesktopRecord::Progress);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().Max, 6);
  EXPECT_EQ(progress.back().Position, 6);
}

TEST_P(FormulaImport, WithoutALanguageObjectImportsWithEmptyTexts) {
  Client().MultLang = nullptr;
  const std::string a = Write({"0101", 3, kPeriod, {"ZCFZ"}, {"[[ZCFZ]]", "5\t3\t0\t0\tb4"}});
  Script({a});
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(logLines.size(), 3u);
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{Converted("b4")});
}

TEST_P(FormulaImport, TheFromListFormMapsLikeTheRowValueFormAndKindFiveNamesTheOwner) {
  const Lines section = {"[[ZCFZ]]", "4\t2\t0\t0\tb4", "99\t2\t0\t0\tb5"};
  Client().DbKind = 1;  // the update with a from-list, the "u001" column
  Script({Write({"0101", 3, kPeriod, {"ZCFZ"}, section})});
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(logLines.at(2), Ok("0101", "ZCFZ"));
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "HZD_ORDE, LZD_ORDE, DYZD_GSX"),
            (Lines{Row("ZCFZ", 4) + "|" + Col("ZCFZ", 2) + "|" + Converted("b4"), "~|~|" + Converted("b5")}));
  EXPECT_EQ(Db().Count("HZDYZD", "DYZD_ORDE = 'KORBAL!'"), 1);

  // No "dbo" owner here: the table cannot be made, and every report says so.
  Client().DbKind = 5;
  Script({Write({"0101", 3, kPeriod, {"ZCFZ"}, section})});
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(logLines.at(2), Failed("0101", "ZCFZ", lang.Text("TIE_DIEFOT_6")));
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX").size(), 2u);
  EXPECT_EQ(StagingTables(), 0);
}

TEST_P(FormulaImport, VerificationLinesKeepTheirIdAndMarkAndDropCellsWithoutDictionary) {
  Db().Exec("insert into HZLBJY (LBZD_BH, BBZD_BH, BBZD_DATE, JYGS_ORDE) values ('02', 'ZCFZ', ?, 'OLD')",
            {TValue(std::string(kPeriod))});
  const std::string a = Write({"02", 6, kPeriod, {"ZCFZ"},
                               {"[[ZCFZ]]", "x	y	0	2	V1	4	2	>=	b4	ignored", "		0	0	V2	5	3		b5",
                                "		0	0	V3	99	3		b6"}});
  Script({a});
  EXPECT_EQ(Run(6), 0);
  EXPECT_EQ(logLines, (Lines{Heading()[0], Heading()[1], Ok("02", "ZCFZ")}));
  EXPECT_EQ(logCaption, lang.Text("MVTLMS_MVTLDI_4"));
  EXPECT_EQ(Stored("HZLBJY", "LBZD_BH", "02",
                   "JYGS_ORDE, HZD_ORDE, LZD_ORDE, DYZD_HOFFSET, DYZD_LOFFSET, JYGS_BJ, JYGS_EXP, JYGS_MESS"),
            (Lines{"V1|" + Row("ZCFZ", 4) + "|" + Col("ZCFZ", 2) + "|0|2|>=|" + Converted("b4") + "|",
                   "V2|" + Row("ZCFZ", 5) + "|" + Col("ZCFZ", 3) + "|0|0|=|" + Converted("b5") + "|"}));
}

TEST_P(FormulaImport, ARefusedLineAppliesNothingOfTheReport) {
  const std::string prefix = lang.Text("TIE_IOC_1");
  const struct {
    std::string Line;
    std::string Status;
  } cases[] = {
      {"", prefix + lang.Text("TIE_IOC_2")},
      {"0	2	0	0	b4", prefix + lang.Text("TIE_IOC_2")},
      {"4	2x	0	0	b4", prefix + lang.Text("TIE_IOC_3")},
      {"4	2		0	b4", prefix + lang.Text("TIE_IOC_5")},
      {"4	2	0	0	" + std::string(1251 + 256, 'b'), prefix + lang.Text("TIE_IOC_5")},
  };
  AddCalc("HZDWGS", "DWZD_BH", "0101", kPeriod, "OLD");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line.substr(0, 20));
    const std::string a = Write({"0101", 3, kPeriod, {"ZCFZ"}, {"[[ZCFZ]]", "5	3	0	0	b4", c.Line}});
    Script({a});
    EXPECT_EQ(Run(3), 0);
    EXPECT_EQ(logLines.at(2), Failed("0101", "ZCFZ", c.Status));
    EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{"OLD"});
  }
}

TEST_P(FormulaImport, AHeaderOnlySectionDeletesTheStoredFormulasOfThePeriod) {
  for (const char* period : {"202603", "202602"})
    Db().Exec("insert into HZBMGS (BMZD_BH, BBZD_BH, BBZD_DATE) values ('0102', 'LR', ?)", {TValue(std::string(period))});
  // Department 0102 includes LR and FYMX, not ZCFZ.
  const std::string a = Write({"0102", 7, kPeriod, {"ZCFZ", "LR"}, {"[[ZCFZ]]", "[[LR]]"}});
  Script({a});
  EXPECT_EQ(Run(7), 0);
  EXPECT_EQ(logLines, (Lines{Heading()[0], Heading()[1], Ok("0102", "LR"),
                             Failed("0102", "ZCFZ", lang.Text("Public_37"))}));
  EXPECT_EQ(Db().Count("HZBMGS", "BMZD_BH = '0102' and BBZD_DATE = '202603'"), 0);
  EXPECT_EQ(Db().Count("HZBMGS", "BMZD_BH = '0102' and BBZD_DATE = '202602'"), 1);
}

TEST_P(FormulaImport, AFailedStepAsksAndStopKeepsTheStoredFormulas) {
  AddCalc("HZDWGS", "DWZD_BH", "0101", kPeriod, "OLD");
  const std::string a = Write({"0101", 3, kPeriod, {"ZCFZ"}, {"[[ZCFZ]]", "4	2	0	0	b4"}});
  // From the import's start: create, two look-ups, emptying the staging
  // table, the line, the two mapping updates, then the delete.
  Script({a}, [this](TUser&) { Client().FailStatement(8); });
  desktop.Choice(TMsgDlg::Stop);
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(logLines.at(2), Failed("0101", "ZCFZ", lang.Text("TIE_DIET_3")));
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{"OLD"});
  const auto choices = desktop.Records(TDesktopRecord::Choice);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].Text, lang.Text("TIE_DIET_1", "ZCFZ") + "\n\n" + lang.Text("TIE_PE_1"));
  EXPECT_FALSE(Client().InTransaction());
}

// A report refused because another program holds the database says so in
// its log line.
TEST_P(FormulaImport, ADatabaseHeldByAnotherSessionIsNamedInTheLog) {
  // On SQLite the lock already stops the staging table's creation, whose
  // result the import does not read; the receive tests cover its busy cause.
  if (GetParam() != TBackend::PostgreSQL) GTEST_SKIP() << "the refusal is raised by a server function";
  AddCalc("HZDWGS", "DWZD_BH", "0101", kPeriod, "OLD");
  Db().Exec("create function REFUSE() returns trigger language plpgsql as $$ begin "
            "raise exception 'lock held' using errcode = 'lock_not_available'; end $$");
  Db().Exec("create trigger REFUSE before insert on HZDWGS for each row execute function REFUSE()");
  Script({Write({"0101", 3, kPeriod, {"ZCFZ"}, {"[[ZCFZ]]", "4	2	0	0	b4"}})});
  desktop.Choice(TMsgDlg::Stop);
  EXPECT_EQ(Run(3), 0);
  const std::string cause = lang.Text("Public_DbBusy");
  ASSERT_GE(logLines.size(), 3u);
  EXPECT_EQ(logLines[2].substr(logLines[2].size() - std::min(logLines[2].size(), cause.size())), cause) << logLines[2];
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{"OLD"});
}

TEST_P(FormulaImport, ARefusedMappingStepStoresNothingEvenAfterContinue) {
  AddCalc("HZDWGS", "DWZD_BH", "0101", kPeriod, "OLD");
  const std::string a = Write({"0101", 3, kPeriod, {"ZCFZ"}, {"[[ZCFZ]]", "4	2	0	0	b4", "99	2	0	0	b5"}});
  // Counted from the import's start as above: create, two look-ups,
  // emptying the staging table, the two lines, then the mapping update and
  // the marking of cells without a definition.
  for (long statement : {7, 8}) {
    SCOPED_TRACE(statement);
    Script({a}, [this, statement](TUser&) { Client().FailStatement(statement); });
    desktop.Choice(TMsgDlg::Continue);
    EXPECT_EQ(Run(3), 0);
    EXPECT_EQ(logLines.at(2), Failed("0101", "ZCFZ", lang.Text("TIE_DIET_2")));
    EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{"OLD"});
    EXPECT_EQ(Db().Count("HZDYZD"), 0);
    EXPECT_FALSE(Client().InTransaction());
  }
}

TEST_P(FormulaImport, ARefusedEmptyingOfTheStagingTableKeepsTheLastReportsLinesOut) {
  AddCalc("HZDWGS", "DWZD_BH", "0101", kPeriod, "OLD");
  const std::string a =
      Write({"0101", 3, kPeriod, {"LR", "ZCFZ"}, {"[[LR]]", "3	2	0	0	b4", "[[ZCFZ]]", "4	2	0	0	b5"}});
  // LR: create, two look-ups, emptying, its line, mapping, marking, delete,
  // insert, cell definitions; ZCFZ: two look-ups, then the emptying.
  Script({a}, [this](TUser&) { Client().FailStatement(13); });
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(logLines, (Lines{Heading()[0], Heading()[1], Ok("0101", "LR"),
                             Failed("0101", "ZCFZ", lang.Text("TIE_DIEFOT_6"))}));
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{"OLD"});
}

TEST_P(FormulaImport, UnmappedCellsGetNoCellDefinitionRunAfterRun) {
  const std::string a = Write({"0101", 3, kPeriod, {"ZCFZ"}, {"[[ZCFZ]]", "4	2	0	0	b4", "99	2	0	0	b5"}});
  for (int run = 0; run < 2; ++run) {
    Script({a});
    EXPECT_EQ(Run(3), 0);
    EXPECT_EQ(logLines.at(2), Ok("0101", "ZCFZ"));
  }
  EXPECT_EQ(Db().Count("HZDYZD", "HZD_ORDE is null or LZD_ORDE is null"), 0);
  EXPECT_EQ(Db().Count("HZDYZD", "DYZD_ORDE = 'KORBAL!' and HZD_ORDE = '" + Row("ZCFZ", 4) + "'"), 1);
}

TEST_P(FormulaImport, ARefusedDropOfTheStagingTableIsTriedAgain) {
  const std::string a = Write({"0101", 3, kPeriod, {"ZCFZ"}, {"[[ZCFZ]]", "4	2	0	0	b4"}});
  long before = 0;
  Script({a}, [this, &before](TUser&) { before = Client().Counts().Statements(); });
  EXPECT_EQ(Run(3), 0);
  const long drop = Client().Counts().Statements() - before;  // the run's last statement
  Script({a}, [this, drop](TUser&) { Client().FailStatement(drop); });
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(logLines.at(2), Ok("0101", "ZCFZ"));
  EXPECT_EQ(StagingTables(), 0);
}

TEST_P(FormulaImport, ContinueWithoutAskingGoesOnAndARefusedFinalCommitIsNoSuccess) {
  Db().Exec("insert into HZDWJY (DWZD_BH, BBZD_BH, BBZD_DATE, JYGS_ORDE) values ('0101', 'ZCFZ', ?, 'OLD')",
            {TValue(std::string(kPeriod))});
  // An empty section applies at once: its one commit is the final one.
  const std::string a = Write({"0101", 5, kPeriod, {"ZCFZ"}, {"[[ZCFZ]]"}});
  Script({a}, [this](TUser&) { Client().FailNextCommit(); });
  desktop.Choice(TMsgDlg::ContinueWithoutAsking);
  EXPECT_EQ(Run(5), 0);
  EXPECT_EQ(logLines.at(2), Failed("0101", "ZCFZ", lang.Text("TIE_DIET_9")));
  EXPECT_EQ(Stored("HZDWJY", "DWZD_BH", "0101", "JYGS_ORDE"), Lines{"OLD"});
}

// Each report is a unit of work for kinds 3 to 8. On stop, whatever
// statement, commit or begin is refused, a report the log calls imported
// holds exactly the file's formulas, every other report keeps its stored
// ones. On continue the report whose step failed goes on in the same
// transaction and may end partly replaced, whatever its log line; every
// other report is held to the same rule as on stop. A refused query ends
// the run before the log is shown: each report is then whole or as it was.
// No staging table is left in any case.
TEST_P(FormulaImport, AFailureAtAnyStatementLeavesEachReportWholeOrAsItWas) {
  struct TCase {
    int Kind;
    std::string Owner;
    std::vector<std::string> Reports;
    Lines Section;
  };
  auto calc = [](const std::string& second) {
    return Lines{"[[LR]]", "3\t2\t0\t0\tb4", "[[" + second + "]]", "4\t2\t0\t0\tb5", "5\t2\t0\t0\tb4"};
  };
  auto verify = [](const std::string& second) {
    return Lines{"[[LR]]", "\t\t0\t0\tV1\t3\t2\t>=\tb4\tm", "[[" + second + "]]", "\t\t0\t0\tV2\t4\t2\t\tb5"};
  };
  // Department 0102 includes LR and FYMX.
  const TCase cases[] = {{3, "0101", {"LR", "ZCFZ"}, calc("ZCFZ")},   {5, "0101", {"LR", "ZCFZ"}, verify("ZCFZ")},
                         {4, "02", {"LR", "ZCFZ"}, calc("ZCFZ")},     {6, "02", {"LR", "ZCFZ"}, verify("ZCFZ")},
                         {7, "0102", {"LR", "FYMX"}, calc("FYMX")},   {8, "0102", {"LR", "FYMX"}, verify("FYMX")}};
  for (const TCase& c : cases)
    for (int answer : {TMsgDlg::Continue, TMsgDlg::ContinueWithoutAsking, 3}) {
      SCOPED_TRACE("kind " + std::to_string(c.Kind) + ", answer " + std::to_string(answer));
      const std::string file = Write({c.Owner, c.Kind, kPeriod, c.Reports, c.Section});
      TSweepPath path;
      std::size_t shownBefore = 0;
      path.Prepare = [&] {
        logLines.clear();
        Script({file});
        for (int i = 0; i < 4; ++i) desktop.Choice(answer);
        shownBefore = desktop.Records().size();
      };
      path.Run = [&] {
        Run(c.Kind);
        TStoredUnits imported;
        if (logLines.empty()) {  // the frame contained an error; no log was shown
          for (const std::string& report : c.Reports) imported.insert(WholeOrAsItWas(c.Owner + "\t" + report));
          return imported;
        }
        std::set<std::string> wentOn;
        if (answer != 3)
          for (std::size_t i = shownBefore; i < desktop.Records().size(); ++i)
            for (const std::string& report : c.Reports)
              if (desktop.Records()[i].Kind == TDesktopRecord::Choice &&
                  desktop.Records()[i].Text.find(lang.Text("TIE_DIET_1", report)) != std::string::npos)
                wentOn.insert(report);
        for (const std::string& report : c.Reports)
          if (wentOn.count(report))
            imported.insert(AnyState(c.Owner + "\t" + report));
          else if (std::find(logLines.begin(), logLines.end(), Ok(c.Owner, report)) != logLines.end())
            imported.insert(c.Owner + "\t" + report);
        return imported;
      };
      // Formulas by owner and report; cell definitions by report, of the one owner.
      path.UnitOf = [&](const std::string& table, const std::string& row) -> std::string {
        if (table == "HZDYZD" || table == "HZJYGS") return c.Owner + "\t" + row.substr(0, row.find('\t'));
        return OwnerReportUnits({"HZDWGS", "HZDWJY", "HZLBGS", "HZLBJY", "HZBMGS", "HZBMJY"})(table, row);
      };
      path.Desktop = &desktop;
      SweepStatements(Db(), path);
    }
}

TEST_P(FormulaImport, ForeignOrMissingConverterAndUnknownKindsImportNothing) {
  param.ReportObject = nullptr;
  desktop.Box(IDOK);  // the frame's error box
  EXPECT_EQ(Run(3), 0);
  ASSERT_EQ(desktop.Boxes().size(), 1u);
  EXPECT_EQ(desktop.Boxes()[0].Text, lang.Text("TIE_EX_2"));
  param.ReportObject = &converter;
  EXPECT_EQ(Run(9), 0);  // kind 9 belongs to the other command
  EXPECT_EQ(Run(2, MVTL_MASTERADDGSIMP), 0);
  EXPECT_TRUE(desktop.Forms().empty());
}

// ---- kind 9 ----

class MasterAddImport : public FormulaImport {
 protected:
  void SetUp() override {
    FormulaImport::SetUp();
    AddCellDef(4, 2, "B5");  // a master formula: placeholder
    AddCellDef(5, 2, "");    // none
    AddCellDef(6, 2, "B7");  // covered by an additional line
    for (auto [id, row] : {std::pair{"M1", 4}, std::pair{"M2", 5}})
      Db().Exec("insert into HZJYGS (BBZD_BH, BBZD_DATE, JYGS_ORDE, HZD_ORDE, LZD_ORDE) values ('ZCFZ', ?, ?, ?, ?)",
                {TValue(std::string(kPeriod)), TValue(std::string(id)), TValue(Row("ZCFZ", row)),
                 TValue(Col("ZCFZ", 3))});
    AddCalc("HZDWGS", "DWZD_BH", "0101", kPeriod, "OLD");
  }
  std::string Submission(const Lines& masterExp) {
    Lines lines = {"[[ZCFZ_MASTEREXP]]"};
    lines.insert(lines.end(), masterExp.begin(), masterExp.end());
    for (const char* l : {"[[ZCFZ_ADDEXP]]", "6	2	0	0	b8", "7	2	0	0	b9", "[[ZCFZ_MASTERVER]]",
                                 "		0	0	V9	5	3		b5", "[[ZCFZ_ADDVER]]", "		0	0	A1	8	2	<	b6"})
      lines.push_back(l);
    return Write({"0101", 9, kPeriod, {"ZCFZ"}, lines, "EXP=1\r\nVER=1\r\n"});
  }
  Lines CalcCells() { return Stored("HZDWGS", "DWZD_BH", "0101", "HZD_ORDE, LZD_ORDE, DYZD_GSX"); }
  // The status of a report with both parts chosen, when one did not import.
  std::string Parts(const std::string& calc, const std::string& verify) {
    return lang.Text("TIE_MAF_1", calc, verify);
  }
  Lines VerifyCells() { return Stored("HZDWJY", "DWZD_BH", "0101", "JYGS_ORDE, HZD_ORDE, JYGS_EXP"); }
};

TEST_P(MasterAddImport, BothPartsReplaceTheUnitsFormulasAndAddPlaceholders) {
  Script({Submission({})});
  EXPECT_EQ(Run(9, MVTL_MASTERADDGSIMP), 0);
  EXPECT_EQ(logLines.at(2), Ok("0101", "ZCFZ"));
  EXPECT_EQ(logCaption, lang.Text("Public_76"));
  const std::string col2 = Col("ZCFZ", 2);
  EXPECT_EQ(CalcCells(), (Lines{Row("ZCFZ", 4) + "|" + col2 + "|", Row("ZCFZ", 6) + "|" + col2 + "|" + Converted("b8"),
                                Row("ZCFZ", 7) + "|" + col2 + "|" + Converted("b9")}));
  // M2's cell has the unit's V9 row already: no placeholder for it.
  EXPECT_EQ(VerifyCells(), (Lines{"A1|" + Row("ZCFZ", 8) + "|" + Converted("b6"), "M1|" + Row("ZCFZ", 4) + "|",
                                  "V9|" + Row("ZCFZ", 5) + "|" + Converted("b5")}));
}

TEST_P(MasterAddImport, OnlyTheTickedPartRuns) {
  Script({Submission({"4	2	0	0	b1"})}, [](TUser& user) { user.Untick("cbExp"); });
  EXPECT_EQ(Run(9, MVTL_MASTERADDGSIMP), 0);
  EXPECT_EQ(logLines.at(2), Ok("0101", "ZCFZ"));
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{"OLD"});
  EXPECT_EQ(VerifyCells().size(), 3u);
}

TEST_P(MasterAddImport, ARefusedMasterLineKeepsTheCalculationPartAndTheStatusSaysWhichPartWasStored) {
  Script({Submission({"4	2	0	0	b1", "x	2	0	0	b1"})});
  EXPECT_EQ(Run(9, MVTL_MASTERADDGSIMP), 0);
  EXPECT_EQ(logLines.at(2),
            Failed("0101", "ZCFZ", Parts(lang.Text("TIE_IOC_1") + lang.Text("TIE_IOC_2"), lang.Text("TIE_DIET_10"))));
  const Lines calc = CalcCells();
  EXPECT_EQ(std::count(calc.begin(), calc.end(), "H|L|OLD"), 1);
  EXPECT_EQ(VerifyCells().size(), 3u);  // the verification part still ran
}

TEST_P(MasterAddImport, AMissingAdditionalSectionEndsTheReportWithoutTouchingTheStoredFormulas) {
  const std::string a =
      Write({"0101", 9, kPeriod, {"ZCFZ"}, {"[[ZCFZ_MASTEREXP]]", "[[ZCFZ_ADDVER]]"}, "EXP=1\r\nVER=1\r\n"});
  Script({a});
  EXPECT_EQ(Run(9, MVTL_MASTERADDGSIMP), 0);
  EXPECT_EQ(logLines.at(2), Failed("0101", "ZCFZ", Parts(lang.Text("TIE_DIEFOT_3", Utf8FromPath(dir / "0101.dat")),
                                                         lang.Text("TIE_MAF_2"))));
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{"OLD"});
  EXPECT_TRUE(VerifyCells().empty());
}

TEST_P(MasterAddImport, ARefusedMappingOrEmptyingFailsThePartAndStoresNoCalculationLineAsVerification) {
  // From the import's start: create, two look-ups, emptying, the two
  // additional calculation lines, the mapping update, delete, insert, the
  // placeholders, then the emptying before the verification part.
  const struct {
    long Statement;
    std::string Status;
    bool Asks;
    std::size_t VerifyRows;
  } cases[] = {
      {7, Parts(lang.Text("TIE_DIET_2"), lang.Text("TIE_DIET_10")), true, 3},
      {11, Parts(lang.Text("TIE_DIET_10"), lang.Text("TIE_DIEFOT_6")), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Statement);
    Db().Exec("delete from HZDWJY");
    Script({Submission({})}, [this, &c](TUser&) { Client().FailStatement(c.Statement); });
    if (c.Asks) desktop.Choice(TMsgDlg::Continue);
    EXPECT_EQ(Run(9, MVTL_MASTERADDGSIMP), 0);
    EXPECT_EQ(logLines.at(2), Failed("0101", "ZCFZ", c.Status));
    const Lines calc = CalcCells();
    EXPECT_EQ(std::count_if(calc.begin(), calc.end(), [](const std::string& l) { return l.rfind("~", 0) == 0; }), 0);
    if (c.Asks) {
      EXPECT_EQ(std::count(calc.begin(), calc.end(), "H|L|OLD"), 1);
    }
    EXPECT_EQ(VerifyCells().size(), c.VerifyRows);
  }
}

// Each part of kind 9 is a unit of work: its staging spans the master and
// the additional section in one transaction. A report logged as imported
// holds both chosen parts whole; otherwise, with one part chosen, that part
// is as it was, and with both, the log line gives each part's status, so
// each is whole or as it was. On continue a part may end partly
// replaced. The stored rows already cover every
// master formula's cell, so the placeholder inserts, whose result is not
// read, add nothing before or after.
TEST_P(MasterAddImport, AFailureAtAnyStatementLeavesEachPartWholeOrAsItWas) {
  const std::string col2 = Col("ZCFZ", 2), col3 = Col("ZCFZ", 3);
  for (auto [row, col] : {std::pair{4, col2}, std::pair{6, col2}})
    Db().Exec("insert into HZDWGS (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_HOFFSET, DYZD_LOFFSET, "
              "DYZD_GSX) values ('0101', 'ZCFZ', ?, ?, ?, 0, 0, 'OLD')",
              {TValue(std::string(kPeriod)), TValue(Row("ZCFZ", row)), TValue(col)});
  for (auto [id, row] : {std::pair{"O1", 4}, std::pair{"O2", 5}})
    Db().Exec("insert into HZDWJY (DWZD_BH, BBZD_BH, BBZD_DATE, JYGS_ORDE, HZD_ORDE, LZD_ORDE) values ('0101', "
              "'ZCFZ', ?, ?, ?, ?)",
              {TValue(std::string(kPeriod)), TValue(std::string(id)), TValue(Row("ZCFZ", row)), TValue(col3)});
  const std::string file = Write({"0101", 9, kPeriod, {"ZCFZ"},
                                  {"[[ZCFZ_MASTEREXP]]", "4\t2\t0\t0\tb1", "[[ZCFZ_ADDEXP]]", "6\t2\t0\t0\tb8",
                                   "[[ZCFZ_MASTERVER]]", "\t\t0\t0\tV9\t5\t3\t\tb5", "\t\t0\t0\tV8\t4\t3\t\tb4",
                                   "[[ZCFZ_ADDVER]]", "\t\t0\t0\tA1\t8\t2\t<\tb6"},
                                  "EXP=1\r\nVER=1\r\n"});
  const struct {
    bool Calc, Verify;
  } parts[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& part : parts)
    for (int answer : {TMsgDlg::Continue, TMsgDlg::ContinueWithoutAsking, 3}) {
      SCOPED_TRACE("calculation " + std::to_string(part.Calc) + ", verification " + std::to_string(part.Verify) +
                   ", answer " + std::to_string(answer));
      TSweepPath path;
      std::size_t shownBefore = 0;
      path.Prepare = [&] {
        logLines.clear();
        Script({file}, [&](TUser& user) {
          if (!part.Calc) user.Untick("cbExp");
          if (!part.Verify) user.Untick("cbVer");
        });
        for (int i = 0; i < 4; ++i) desktop.Choice(answer);
        shownBefore = desktop.Records().size();
      };
      path.Run = [&] {
        Run(9, MVTL_MASTERADDGSIMP);
        TStoredUnits stored;
        if (logLines.empty()) {  // the frame contained an error; no log was shown
          if (part.Calc) stored.insert(WholeOrAsItWas("calc"));
          if (part.Verify) stored.insert(WholeOrAsItWas("verify"));
          return stored;
        }
        bool wentOn = false;
        if (answer != 3)
          for (std::size_t i = shownBefore; i < desktop.Records().size(); ++i)
            wentOn |= desktop.Records()[i].Kind == TDesktopRecord::Choice &&
                      desktop.Records()[i].Text.find(lang.Text("TIE_DIET_1", "ZCFZ")) != std::string::npos;
        const bool ok = std::find(logLines.begin(), logLines.end(), Ok("0101", "ZCFZ")) != logLines.end();
        for (const std::string unit : {"calc", "verify"}) {
          if (!(unit == "calc" ? part.Calc : part.Verify)) continue;
          if (wentOn)
            stored.insert(AnyState(unit));
          else if (ok)
            stored.insert(unit);
          else if (part.Calc && part.Verify)  // the line names the first part that failed, not which
            stored.insert(WholeOrAsItWas(unit));
        }
        return stored;
      };
      path.UnitOf = [](const std::string& table, const std::string&) -> std::string {
        if (table == "HZDWGS") return "calc";
        if (table == "HZDWJY") return "verify";
        return "";
      };
      path.Desktop = &desktop;
      SweepStatements(Db(), path);
    }
}

TEST_P(MasterAddImport, NeitherPartChosenLogsAnEmptyFailure) {
  Script({Submission({})}, [](TUser& user) {
    user.Untick("cbExp");
    user.Untick("cbVer");
  });
  EXPECT_EQ(Run(9, MVTL_MASTERADDGSIMP), 0);
  EXPECT_EQ(logLines.at(2), Failed("0101", "ZCFZ", ""));
  EXPECT_EQ(Stored("HZDWGS", "DWZD_BH", "0101", "DYZD_GSX"), Lines{"OLD"});
}

MVTL_DB_TEST(MasterAddImport);

MVTL_DB_TEST(FormulaImport);

}  // namespace

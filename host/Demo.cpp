#include "host/Demo.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>

#include "host/DataFolder.h"
#include "host/Database.h"
#include "host/HostDesktop.h"
#include "host/HostLanguage.h"
#include "host/Init.h"
#include "host/Options.h"
#include "host/PackageWriter.h"
#include "platform/HostParam.h"
#include "platform/client/DbBackend.h"
#include "platform/client/Schema.h"
#include "platform/vcl/AnswerFile.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Module.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "platform/vcl/StdCtrls.h"

namespace fs = std::filesystem;

namespace {


// The sample data, the client's working month and the printed commands all use these two values,
// so they must change together. The day "31" in WriteDemoPackages fits March and has to suit any
// new period.
constexpr const char* kYear = "2026";
constexpr const char* kPeriod = "03";

// Num and Txt differ in the field they fill: text is the third, number the fourth. Numbers are
// passed as strings, so a value such as "830000.5" is written without a conversion.
TPackageCell Num(int row, int col, const std::string& number) { return {row, col, "", number, "", ""}; }
TPackageCell Txt(int row, int col, const std::string& text) { return {row, col, text, "", "", ""}; }

// Four units' packages of the demo group's month: versions 1, 2 and 3, own
// unit codes that the head office maps (SH001, BJ001), anonymous sections,
// GBK-encoded names, a text in a numeric cell (a finding of the data check)
// and a cell error.
std::vector<std::string> WriteDemoPackages(const fs::path& folder) {
  std::vector<std::string> infs;
  const std::string date = std::string(kYear) + kPeriod + "31";

  TPackage shanghai;
  shanghai.Version = 1;
  shanghai.UnitCode = "SH001";
  shanghai.UnitName = "上海公司";
  shanghai.ReportDate = date;
  shanghai.DataFileName = "SH001.DAT";
  shanghai.Reports = {
      {"ZCFZ", "资产负债表", false,
       {Txt(4, 1, "货币资金"), Num(4, 2, "1250000"), Num(4, 3, "1180000"), Txt(5, 1, "应收账款"),
        Num(5, 2, "830000.5"), Txt(6, 1, "存货"), Txt(6, 2, "暂无"), Num(7, 2, "0"), Num(8, 2, "2080000.5")},
       {}},
      {"LR", "利润表", false, {Txt(3, 1, "营业收入"), Num(3, 2, "5600000"), Num(3, 3, "5100000"), Num(4, 2, "-320000")}, {}},
      {"XJLL", "现金流量表", false,
       {Num(3, 2, "910000"), {5, 2, "", "120000", "XJ01", ""}, {6, 2, "", "80000", "XJ02", ""}},
       {}},
  };
  infs.push_back(WritePackage(Utf8FromPath(folder), "SH001.inf", shanghai));

  TPackage hangzhou;
  hangzhou.Version = 3;
  hangzhou.UnitCode = "0102";
  hangzhou.UnitName = "杭州公司";
  hangzhou.ReportDate = date;
  hangzhou.DataFileName = "hz0102.txt";
  hangzhou.Reports = {
      {"ZCFZ", "资产负债表", true, {Txt(4, 1, "货币资金"), Num(4, 2, "460000"), Num(5, 2, "215000")}, {}},
      // Row "4a" is no coordinate: the report is refused with the cell's error.
      {"LR", "利润表", true, {Num(3, 2, "1900000")}, {"4a\t2\t\t-70000\t\t"}},
  };
  infs.push_back(WritePackage(Utf8FromPath(folder), "0102.inf", hangzhou));

  TPackage beijing;
  beijing.Version = 2;
  beijing.UnitCode = "BJ001";
  beijing.UnitName = "北京公司";
  beijing.ReportDate = date;
  beijing.DataFileName = "bj001.dat";
  beijing.Reports = {
      // The expenses report comes first; the user may not receive it, yet it
      // keeps its place in the order of the anonymous sections.
      {"FYMX", "费用明细表", true, {Num(3, 2, "1")}, {}},
      {"ZCFZ", "资产负债表", true, {Num(4, 2, "3300000"), Num(8, 2, "3300000")}, {}},
      {"LR", "利润表", true, {Num(3, 2, "7200000"), Num(4, 2, "650000")}, {}},
  };
  infs.push_back(WritePackage(Utf8FromPath(folder), "BJ001.inf", beijing));

  TPackage tianjin;
  tianjin.Version = 1;
  tianjin.UnitCode = "0202";
  tianjin.UnitName = "天津公司";
  tianjin.ReportDate = date;
  tianjin.DataFileName = "0202.dat";
  tianjin.Reports = {{"ZCFZ", "资产负债表", false, {Num(4, 2, "540000"), Num(8, 2, "540000")}, {}}};
  infs.push_back(WritePackage(Utf8FromPath(folder), "0202.inf", tianjin));
  return infs;
}

// One submitted cell of SBDWSJ: unit, report, row, column and number.
struct TSubmittedCell {
  // Unit and Report point at string literals, so copying a cell into another list is harmless.
  const char* Unit;
  const char* Report;
  int Row, Col;
  double Number;
};

void InsertSubmitted(mvtl::client::TDbBackend& db, const std::vector<TSubmittedCell>& cells) {
  // Rows are keyed by year and month alone, "202603", while the packages carry a full date,
  // "20260331".
  const std::string period = std::string(kYear) + kPeriod;
  for (const TSubmittedCell& c : cells)
    db.Exec("insert into SBDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ZB, LZD_ZB, DYZD_DATA) values (?, ?, ?, ?, ?, ?)",
            {std::string(c.Unit), std::string(c.Report), period, static_cast<std::int64_t>(c.Row),
             static_cast<std::int64_t>(c.Col), c.Number});
}

// What the units put on the head office's server (network push). Every unit
// pushed its reports but two: the Beijing company's balance sheet holds only
// empty cells, which the query leaves out ("no non-empty data"), and the
// Tianjin company does not submit the income statement it pushed.
void FillPushedData(mvtl::client::TDbBackend& db) {
  // The 0 for 0201's ZCFZ is that report's only cell, which makes it the case without data. The 0
  // in 0102's LR stands beside other amounts, so that report still has something to receive.
  InsertSubmitted(db, {{"0101", "ZCFZ", 4, 2, 1250000}, {"0101", "ZCFZ", 8, 2, 2080000.5}, {"0101", "LR", 3, 2, 5600000},
                       {"0101", "LR", 4, 2, -320000},    {"0102", "ZCFZ", 4, 2, 460000},  {"0102", "ZCFZ", 5, 2, 215000},
                       {"0102", "LR", 3, 2, 2050000},    {"0102", "LR", 4, 2, -95000},    {"0102", "LR", 5, 2, 0},
                       {"0201", "ZCFZ", 4, 2, 0},        {"0201", "LR", 3, 2, 7200000},   {"0201", "LR", 4, 2, 650000},
                       {"0202", "ZCFZ", 4, 2, 540000},   {"0202", "ZCFZ", 8, 2, 540000},  {"0202", "LR", 3, 2, 880000}});
}

// The units' own databases, which network fetch attaches. The Tianjin
// company has none ("cannot connect"); the Beijing company's balance sheet
// holds only an empty cell.
void WriteUnitDatabases(const fs::path& folder) {
  fs::create_directories(folder);
  const std::vector<TSubmittedCell> cells = {
      {"0101", "ZCFZ", 4, 2, 1262000}, {"0101", "ZCFZ", 8, 2, 2092000}, {"0101", "LR", 3, 2, 5640000},
      {"0102", "ZCFZ", 4, 2, 471000},  {"0102", "LR", 3, 2, 1930000},   {"0201", "ZCFZ", 5, 2, 0.0000001},
      {"0201", "LR", 3, 2, 7310000},   {"0201", "LR", 4, 2, 662000}};
  for (const char* unit : {"0101", "0102", "0201"}) {
    auto db = mvtl::client::OpenSQLiteBackend(Utf8FromPath(folder / (std::string(unit) + ".db")));
    for (const std::string& sql : mvtl::client::CreateTableStatements(*mvtl::client::FindTable("SBDWSJ"), "", db->Kind()))
      db->Script(sql);
    std::vector<TSubmittedCell> own;
    for (const TSubmittedCell& c : cells)
      if (std::string(c.Unit) == unit) own.push_back(c);
    InsertSubmitted(*db, own);
  }
}

void WriteText(const fs::path& path, const std::string& text) { WriteFileBytes(Utf8FromPath(path), text); }

// Runs MVTL_SBJS with the answer file's script; the log window's lines are
// taken before its close button is clicked.
int Receive(TCommand command, TAppClient& client, const std::string& answers, std::vector<std::string>& log,
            ScriptedDesktop& desktop) {
  LoadAnswerFile(desktop, answers);
  // This handler closes the log window itself, so the answers passed in must not contain a step
  // for that form. RunDemo adds the closing line only to the files it writes.
  desktop.OnForm("wSBJSResult", [&log](TUser& user) {
    for (const std::string& line : user.Form().Get<TMemo>("MemoJSQK")->Lines()) log.push_back(line);
    user.Click("btnClose");
  });
  // Stays in force until the command has returned, so the forms the command opens go to the
  // scripted desktop.
  TDesktopScope scope(desktop);
  THostParam param{};
  param.HostApp = &PlatformApplication();
  param.AppClient = &client;
  return command(&param);
}

// Answers is the script text that is run here; AnswerFile is the path of the file with the same
// steps for a later run by hand, and an empty one leaves out the printed hint.
struct TPass {
  const char* Title;
  std::string Answers;
  std::string AnswerFile;
  std::string MoreOptions;  // of the same run from the host
};

// A path as a shell takes it as one word: in double quotes when it holds a
// blank or a character a shell would read (both shells take double quotes).
std::string ShellWord(const std::string& path) {
  if (path.find_first_of(" \t'\"&|;<>()$`*?!#%^") == std::string::npos) return path;
  return "\"" + path + "\"";
}

// The demo's receive passes, each with its own script; a script's failure
// sets `rc` to 3.
template <size_t N>
void RunPasses(TCommand command, TAppClient& client, const TPass (&passes)[N], const std::string& db, int& rc) {
  for (const TPass& pass : passes) {
    ScriptedDesktop desktop;
    std::vector<std::string> log;
    std::int32_t result = Receive(command, client, pass.Answers, log, desktop);
    std::cout << "== MVTL_SBJS, " << pass.Title << ": result " << result << "\n";
    for (const std::string& line : log) std::cout << line << "\n";
    for (const std::string& failure : desktop.Failures()) {
      std::cout << "script: " << failure << "\n";
      rc = 3;
    }
    if (!pass.AnswerFile.empty())
      std::cout << "(the same: mvtl run MVTL_SBJS --db " << ShellWord(db) << " --year " << kYear << " --period "
                << kPeriod << " --user DEMO" << pass.MoreOptions << " --answers " << ShellWord(pass.AnswerFile)
                << ")\n";
    std::cout << "\n";
  }
}

// What a demo writes into its folder, beside the marker that tells a later
// demo the folder is its own. A later demo removes these and nothing else.
constexpr const char* kMarker = ".mvtl-demo";
constexpr const char* kDemoEntries[] = {"demo.db",  "demo.db-journal",       "packages",
                                        "units",    "receive-files.answers", "receive-push.answers",
                                        "receive-fetch.answers", "check-report.txt"};

// Readies the demo's folder: a new one, an empty one, or one an earlier demo
// made. Any other folder is refused with the reason, and nothing in it is touched.
std::string PrepareFolder(const fs::path& dir) {
  std::error_code ec;
  if (fs::exists(dir / kMarker, ec)) {
    for (const char* entry : kDemoEntries) fs::remove_all(dir / entry, ec);
  } else if (fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) return Utf8FromPath(dir) + " is not a folder";
    if (!fs::is_empty(dir, ec))
      return Utf8FromPath(dir) + " holds files of its own and was not made by mvtl demo; give a new or empty folder";
  }
  fs::create_directories(dir / "packages", ec);
  if (ec) return "cannot make " + Utf8FromPath(dir / "packages") + ": " + ec.message();
  WriteText(dir / kMarker, "made by mvtl demo: a later demo replaces what it wrote here\n");
  return "";
}

}  // namespace

int RunDemo(const std::vector<std::string>& args) {
  std::string dirOption = "mvtl-demo";
  std::string libPath = DefaultLibraryPath();
  std::string language;
  bool gui = false;
  TOptions parser("mvtl demo [--dir DIR] [--language ID] [--gui] [--lib PATH]",
                  "The main job from a clean start: a demo database and a month of the demo group's submissions,\n"
                  "received from files (data check on), from the units' pushes and from the units' own databases.");
  parser.Path("dir", "DIR", "the demo's folder: new, empty or an earlier demo's (default: mvtl-demo)", dirOption)
      .Value("language", "ID", "the language: 1 Chinese, 2 English", language)
      .Flag("gui", "a person receives the demo group's data at the desktop", gui)
      .Path("lib", "PATH", "the library to load (default: the one shipped with mvtl)", libPath);
  std::vector<std::string> words;
  int status = kExitOk;
  if (!parser.Parse(args, words, status)) return status;
  if (!words.empty()) return UsageError(parser, "unexpected word " + words[0]);
  const std::string langFolder = DataFolder() + "lang";
  if (const std::string problem = THostLanguage::Problem(langFolder, language); !problem.empty())
    return UsageError(parser, problem);
  const fs::path dir = PathFromUtf8(AbsolutePath(dirOption));
  const std::string db = Utf8FromPath(dir / "demo.db");
  if (const std::string problem = PrepareFolder(dir); !problem.empty()) {
    std::cerr << "mvtl demo: " << problem << "\n";
    return kExitFailed;
  }
  if (RunInit({"--db", db, "--year", kYear, "--demo"}) != 0) return 1;
  const std::vector<std::string> infs = WriteDemoPackages(dir / "packages");

  std::string files = "files";
  for (const std::string& inf : infs) files += " " + QuoteAnswerWord(inf);
  const std::string checkReport = Utf8FromPath(dir / "check-report.txt");
  const std::string fileAnswers =
      "# Receive every demo description, unit and report, with the data check on.\n"
      "form wSBJS: click btnSelFile\n" +
      files + "\nform wSBJS: tick cbAllDW; tick cbAllBB; tick cbCheck; click btnOK\nsave " + QuoteAnswerWord(checkReport) +
      " replace\n";
  const std::string pushAnswers =
      "# Receive the balance sheets and income statements the units pushed to the head office's server.\n"
      "form wSBJS: select rgrpJSFS 2; tick cbAllDW; rows lvBB 0 3; click btnOK\n";
  const std::string fetchAnswers =
      "# Fetch the balance sheets and income statements from the units' own databases.\n"
      "form wSBJS: select rgrpJSFS 1; tick cbAllDW; rows lvBB 0 3; click btnOK\n";
  const std::string closeLog = "form wSBJSResult: click btnClose\n";
  WriteText(dir / "receive-files.answers", fileAnswers + closeLog);
  WriteText(dir / "receive-push.answers", pushAnswers + closeLog);
  WriteText(dir / "receive-fetch.answers", fetchAnswers + closeLog);

  const TModule lib(libPath);
  if (!lib.Loaded()) {
    std::cerr << "mvtl: cannot load " << libPath << ": " << lib.Error() << "\n";
    return 1;
  }
  int rc = 0;
  try {
    auto command = reinterpret_cast<TCommand>(lib.Symbol("MVTL_SBJS"));
    TDatabaseOptions options;
    options.SQLitePath = db;
    options.Year = kYear;
    options.Period = kPeriod;
    options.User = "DEMO";
    std::unique_ptr<TAppClient> client = MakeClient(options);
    THostLanguage lang(langFolder, language);
    client->MultLang = &lang.Lang();
    client->MsgCaption = "Mosvantrel";
    FillPushedData(client->Backend());
    WriteUnitDatabases(dir / "units");
    client->UnitDbFolder = Utf8FromPath(dir / "units");

    const TPass passes[] = {{"from submission files", fileAnswers, Utf8FromPath(dir / "receive-files.answers"), ""},
                            {"network push", pushAnswers, Utf8FromPath(dir / "receive-push.answers"), ""},
                            {"network fetch", fetchAnswers, Utf8FromPath(dir / "receive-fetch.answers"),
                             " --unit-db-folder " + ShellWord(client->UnitDbFolder)}};
    if (gui) {
      // A person receives the demo group's data at the real desktop.
      THostDesktopOptions shown;
      shown.Gui = true;
      shown.Language = client->MultLang->GetCurrentLanguagesID();
      THostDesktop desktop(shown);
      THostParam param{};
      param.HostApp = &PlatformApplication();
      param.AppClient = client.get();
      std::cout << "== MVTL_SBJS at the desktop: result " << command(&param) << "\n";
    } else {
      RunPasses(command, *client, passes, db, rc);
      if (FileExists(checkReport))
        std::cout << "check report: " << checkReport << "\n";
      else
        std::cout << "check report: none (no findings)\n";
    }
    std::cout << "demo database: " << db << "\npackages: " << Utf8FromPath(dir / "packages") << "\n";
  } catch (const std::exception& e) {
    std::cerr << "mvtl: " << e.what() << "\n";
    rc = 1;
  }
  return rc;
}

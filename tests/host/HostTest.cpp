// The host program as its users run it: which databases `mvtl run` opens,
// where network fetch finds the units' own databases, and what the demo's
// network passes show.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/client/DbBackend.h"
#include "platform/vcl/AnswerFile.h"
#include "tests/host/HostRun.h"
#include "platform/vcl/Encoding.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

namespace fs = std::filesystem;

namespace {

// A case passes when the exit status matches and the output holds the expected text; 0 means the
// run went through, 1 that the database was refused. The checks after the loop look at the files
// themselves, since a refusal must also leave the disk as it was.
TEST(HostRun, OpensOnlyADatabaseMadeByInit) {
  TTempFolder folder("mvtl-host");
  const std::string made = Utf8FromPath(folder.Path() / "made.db");
  ASSERT_EQ(RunHost({"init", "--db", made, "--year", "2026"}).Status, 0);
  const std::string empty = Utf8FromPath(folder.Path() / "empty.db");
  mvtl::client::OpenSQLiteBackend(empty)->Script("CREATE TABLE OTHER (X INTEGER)");
  const std::string text = Utf8FromPath(folder.Path() / "notes.txt");
  // Binary mode keeps the newline one byte on every platform, so the file has 15 bytes, the size
  // checked after the runs.
  std::ofstream(PathFromUtf8(text), std::ios::binary) << "not a database\n";
  const std::string missing = Utf8FromPath(folder.Path() / "mistyped.db");
  const std::string zero = Utf8FromPath(folder.Path() / "zero.db");
  // Opening the stream creates the file and nothing is written to it. It must exist, or this case
  // would be the same as the missing database.
  std::ofstream(PathFromUtf8(zero), std::ios::binary).flush();

  struct Case {
    // Two words, the option and its value; the failure message reads the value as Database[1].
    std::vector<std::string> Database;
    int Status;
    std::string Says;
  };
  std::vector<Case> cases = {
      {{"--db", made}, 0, "result 0"},
      {{"--db", missing}, 1, "no database " + missing + " (make one with mvtl init)"},
      {{"--db", empty}, 1, empty + " was not made by mvtl init"},
      {{"--db", text}, 1, "cannot open " + text + ": file is not a database"},
      {{"--db", zero}, 1, zero + " was not made by mvtl init"},
      {{"--db", Utf8FromPath(folder.Path())}, 1, "make one with mvtl init"},
  };
  // The server's own database holds none of our tables.
  if (const char* admin = std::getenv("MVTL_PG_TEST"))
    cases.push_back({{"--pg", admin}, 1, "the PostgreSQL database was not made by mvtl init"});
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", "MVTL_SINK"};
    args.insert(args.end(), c.Database.begin(), c.Database.end());
    const THostRun run = RunHost(args);
    EXPECT_EQ(run.Status, c.Status) << c.Database[1] << ": " << run.Output;
    EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
  }
  // SQLite by default creates a file that it is asked to open and doesn't find, so a mistyped path
  // could leave an empty database behind. The refusal has to come without that.
  EXPECT_FALSE(fs::exists(PathFromUtf8(missing)));
  EXPECT_EQ(fs::file_size(PathFromUtf8(text)), 15u);
  EXPECT_EQ(fs::file_size(PathFromUtf8(zero)), 0u);  // refused without a byte written
  // SQLite keeps its write-ahead log beside the database under this suffix; a leftover one would
  // show that the refused file had been set up for writing.
  EXPECT_FALSE(fs::exists(PathFromUtf8(zero + "-wal")));
}

// A plain search for the exact text, case included; an empty text is found in every output.
bool Has(const THostRun& run, const std::string& text) { return run.Output.find(text) != std::string::npos; }

// Status 2 marks a command line the host can't use, apart from the 1 of a refused database. The
// database is made beforehand, so the refused runs that name it fail for their options and not for
// want of a database. The last two cases are accepted and show the --name=value spelling, the
// negative number included.
TEST(HostOptions, RefuseWhatTheyDoNotKnowAndReadBothSpellings) {
  TTempFolder folder("mvtl-host-options");
  const std::string made = Utf8FromPath(folder.Path() / "made.db");
  ASSERT_EQ(RunHost({"init", "--db", made, "--year", "2026"}).Status, 0);
  const std::string refused = Utf8FromPath(folder.Path() / "refused.db");
  // A language folder whose ids name a language without its text file.
  const fs::path noTexts = folder.Path() / "lang";
  fs::create_directory(noTexts);
  // Language 2 is listed here, so the case that asks for it gets past the id and stops at the
  // absent text file. Without this line it would not tell "no language file" from an unknown id
  // such as 9.
  std::ofstream(noTexts / "RptLangids.ini") << "[LanguageID]\n1=Gbk\n2=Eng\n";
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Says;
  };
  const std::vector<Case> cases = {
      {{"run", "MVTL_SINK", "--db", made, "--bogus"}, 2, "unknown option --bogus"},
      {{"init", "--db", refused, "--yaer", "2030"}, 2, "unknown option --yaer"},
      {{"run", "MVTL_SINK", "--db", made, "--year"}, 2, "--year needs a value"},
      {{"init", "--db", refused, "--demo=yes"}, 2, "--demo takes no value"},
      {{"run", "MVTL_SINK"}, 2, "give the database: --db PATH or --pg CONNSTR"},
      {{"run", "--db", made}, 2, "give the command to run"},
      {{"run", "MVTL_NOSUCH", "--db", made}, 2, "no command MVTL_NOSUCH"},
      {{"run", "MVTL_SINK", "--db", made, "--language", "9"}, 2, "no language 9"},
      {{"run", "MVTL_SINK", "--db", made, "--lang", Utf8FromPath(folder.Path() / "nowhere")}, 2, "no language folder"},
      {{"run", "MVTL_SINK", "--db", made, "--lang", Utf8FromPath(noTexts), "--language", "2"}, 2, "no language file"},
      {{"run", "MVTL_SINK", "--db", made, "--kind", "abc"}, 2, "--kind takes a whole number"},
      {{"run", "MVTL_SINK", "--db", made, "--period", "13"}, 2, "--period takes a month 01 to 12"},
      {{"frobnicate"}, 2, "unknown verb frobnicate"},
      {{"help", "MVTL_NOSUCH"}, 2, "no verb or command MVTL_NOSUCH"},
      {{}, 2, "usage: mvtl VERB"},
      {{"init", "--db=" + made, "--year=2025"}, 0, "database ready for 2025"},
      {{"run", "MVTL_SINK", "--db=" + made, "--language=2", "--kind=-1"}, 0, "result 0"},
  };
  for (const Case& c : cases) {
    const THostRun run = RunHost(c.Args);
    EXPECT_EQ(run.Status, c.Status) << c.Says << ": " << run.Output;
    EXPECT_TRUE(Has(run, c.Says)) << run.Output;
    // A refusal shows how the verb is used.
    if (c.Status == 2) {
      EXPECT_TRUE(Has(run, "usage: mvtl")) << run.Output;
    }
  }
  // Two refused init cases name this path. Its absence shows that the options are checked before a
  // database is made.
  EXPECT_FALSE(fs::exists(PathFromUtf8(refused)));
}

TEST(HostOptions, HelpAndVersionGoToStandardOutput) {
  TTempFolder folder("mvtl-host-help");
  const std::string demoDir = Utf8FromPath(folder.Path() / "demo");
  struct Case {
    std::vector<std::string> Args;
    std::string Starts;
  };
  const std::vector<Case> cases = {
      {{"--help"}, "usage: mvtl VERB"},         {{"-h"}, "usage: mvtl VERB"},
      {{"help"}, "usage: mvtl VERB"},           {{"run", "--help"}, "usage: mvtl run"},
      {{"help", "run"}, "usage: mvtl run"},     {{"run", "MVTL_SBJS", "-h"}, "usage: mvtl run"},
      {{"init", "-h"}, "usage: mvtl init"},     {{"demo", "--dir", demoDir, "--help"}, "usage: mvtl demo"},
      {{"commands", "--help"}, "usage: mvtl commands"}, {{"help", "MVTL_SBJS"}, "MVTL_SBJS: "},
      {{"--version"}, "mvtl "},
  };
  for (const Case& c : cases) {
    // With errors off, standard error is dropped, so help printed there would leave the output
    // without its expected start.
    const THostRun run = RunHost(c.Args, false);
    EXPECT_EQ(run.Status, 0) << c.Starts;
    // The text must stand at the very beginning, not just somewhere. An output shorter than the
    // expected start is compared as it is and fails without an exception.
    EXPECT_EQ(run.Output.substr(0, c.Starts.size()), c.Starts) << run.Output;
  }
  // --help wins even when it comes after a complete set of options: the demo must not have made
  // its folder.
  EXPECT_FALSE(fs::exists(PathFromUtf8(demoDir))) << "demo --help ran the demo";
  const THostRun version = RunHost({"--version"});
  // "mvtl " takes indexes 0 to 4, so index 5 is the first character of the version. The size is
  // tested first to keep the index in range, and the cast is needed because isdigit is undefined
  // for negative char values.
  EXPECT_TRUE(version.Output.size() > 5 && std::isdigit(static_cast<unsigned char>(version.Output[5]))) << version.Output;
}

// Three outcomes are told apart: 0 when the command succeeds, 1 when it returns its failure value,
// 3 when the answer file and the windows don't match, whether an answer is left over or one is
// lacking.
TEST(HostRun, ExitStatusFollowsTheResultAndTheScript) {
  TTempFolder folder("mvtl-host-status");
  const std::string db = Utf8FromPath(folder.Path() / "demo.db");
  ASSERT_EQ(RunHost({"init", "--db", db, "--year", "2026", "--demo"}).Status, 0);
  struct Case {
    std::string Command;
    std::string Answers;
    int Status;
  };
  // Of the cases below just the first names this path; the cancelled export gives none. The check
  // after the loop therefore rests on the first run having written the file.
  const std::string exported = Utf8FromPath(folder.Path() / "units.txt");
  const std::vector<Case> cases = {
      {"Dict_DWZDExp", "save " + QuoteAnswerWord(exported) + "\n", 0},
      // The export is cancelled: the command returns its failure value.
      {"Dict_DWZDExp", "cancel\n", 1},
      {"MVTL_SINK", "", 0},
      // An answer left over, and a window the file does not answer.
      {"MVTL_SINK", "box ok\n", 3},
      {"Dict_DWZDImp", "", 3},
  };
  for (const Case& c : cases) {
    const std::string answers = Utf8FromPath(folder.Path() / "run.answers");
    // Opening the file empties it, so no answer of the case before is left. The stream is a
    // temporary and closes at the end of the statement, which puts the answers on disk before the
    // host starts.
    std::ofstream(PathFromUtf8(answers), std::ios::binary) << c.Answers;
    const THostRun run = RunHost({"run", c.Command, "--db", db, "--year", "2026", "--answers", answers});
    EXPECT_EQ(run.Status, c.Status) << c.Command << " with " << c.Answers << run.Output;
  }
  EXPECT_TRUE(fs::exists(PathFromUtf8(exported)));
}

TEST(HostInit, AddsNothingToAnotherProgramsDatabase) {
  TTempFolder folder("mvtl-host-foreign");
  const std::string foreign = Utf8FromPath(folder.Path() / "ledger.db");
  mvtl::client::OpenSQLiteBackend(foreign)->Script("CREATE TABLE LEDGER (X INTEGER)");
  const THostRun run = RunHost({"init", "--db", foreign, "--year", "2026"});
  EXPECT_EQ(run.Status, 1) << run.Output;
  EXPECT_TRUE(Has(run, foreign + " holds another program's tables")) << run.Output;
  // sqlite_master has one row for each table, index, view or trigger. One row means that LEDGER is
  // still alone and that the refusal came before any table was added.
  EXPECT_EQ(mvtl::client::OpenSQLiteBackend(foreign)->Query("SELECT name FROM sqlite_master").Rows.size(), 1u);
}

#ifndef _WIN32
TEST(HostInit, CreatesAMissingPostgreSQLDatabaseWhenTheUserMay) {
  const char* admin = std::getenv("MVTL_PG_TEST");
  if (!admin) GTEST_SKIP() << "no PostgreSQL server (MVTL_PG_TEST)";
  // The process id keeps the names of two test runs against the same server apart.
  const std::string name = "mvtl_init_" + std::to_string(getpid());
  auto server = mvtl::client::OpenPostgresBackend(admin);
  // PostgreSQL gives a new role no right to create databases unless told to, so LOGIN alone makes
  // the user that the refused case needs.
  server->Script("CREATE ROLE " + name + "_clerk LOGIN");
  // Further settings are appended after a space, so MVTL_PG_TEST has to hold a connection string
  // of the keyword=value form.
  const std::string made = std::string(admin) + " dbname=" + name;
  const THostRun created = RunHost({"init", "--pg", made, "--year", "2026"});
  const THostRun opened = RunHost({"run", "MVTL_SINK", "--pg", made});
  // A user without the right to create databases is told so, and nothing is made.
  const THostRun refused =
      RunHost({"init", "--pg", std::string(admin) + " user=" + name + "_clerk dbname=" + name + "_2", "--year", "2026"});
  // Counts both possible databases while they would still exist: 1 means the first was made and
  // the second, asked for by the clerk, was not.
  const size_t databases =
      server->Query("SELECT 1 FROM pg_database WHERE datname IN (?, ?)", {name, name + "_2"}).Rows.size();
  // The results are all taken before the clean-up and checked after it, so database and role are
  // dropped whichever check fails. IF EXISTS covers an init that made nothing.
  server->Script("DROP DATABASE IF EXISTS " + name);
  server->Script("DROP ROLE " + name + "_clerk");
  EXPECT_EQ(created.Status, 0) << created.Output;
  EXPECT_TRUE(Has(created, "created the PostgreSQL database")) << created.Output;
  EXPECT_EQ(opened.Status, 0) << opened.Output;
  EXPECT_EQ(refused.Status, 1) << refused.Output;
  EXPECT_TRUE(Has(refused, "the database " + name + "_2 does not exist and cannot be created")) << refused.Output;
  EXPECT_EQ(databases, 1u);
}
#endif

// The lines of `output` after the line `title` up to an empty line.
std::string Block(const std::string& output, const std::string& title) {
  // The newline in front makes the title match as a whole line and not as the end of a longer one.
  // A title that isn't found gives an empty string, which callers can test for.
  size_t at = output.find("\n" + title + "\n");
  if (at == std::string::npos) return "";
  // Skips the title and the newline on each side of it. For "x\nT:\na\nb\n\n" and the title "T:",
  // the match is at 1 and the text begins at 1 + 2 + 2 = 5.
  at += title.size() + 2;
  const size_t end = output.find("\n\n", at);
  // The + 1 keeps the newline of the last line and leaves out the empty line. In the same example
  // the end is at 8, so 8 + 1 - 5 = 4 characters are returned: "a\nb\n". Without an empty line the
  // rest of the output is taken.
  return output.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// Splits at any run of white space. Quotes have no meaning here, unlike in SameRuns, and a blank
// line gives an empty vector.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Each command's help runs as printed: its answer file, its input, its init
// and run lines, in the folder of the files it names.
TEST(HostCommands, EachHasAGuideWhoseExampleRunsAsPrinted) {
  TTempFolder folder("mvtl-host-guides");
  const std::string here = Utf8FromPath(folder.Path());
  for (const char* sample : {"0101.inf", "0101.dat"})
    fs::copy_file(fs::path(MVTL_SOURCE_DIR) / "data" / "samples" / "formulas" / sample, folder.Path() / sample);
  // Standard error is left out, since each line of this output is taken for a command.
  const THostRun list = RunHost({"commands"}, false);
  ASSERT_EQ(list.Status, 0);
  std::istringstream lines(list.Output);
  int commands = 0;
  // The count goes up in the loop header, so the `continue` for MVTL_SINK below still counts that
  // command.
  for (std::string line; std::getline(lines, line); ++commands) {
    const std::vector<std::string> words = Words(line);
    // The name and at least two words that describe it.
    ASSERT_GE(words.size(), 3u) << "no line on what it does: " << line;
    const std::string& name = words[0];
    const THostRun help = RunHost({"help", name}, false);
    ASSERT_EQ(help.Status, 0) << name;
    const std::string answers = Block(help.Output, "an answer file " + name + ".answers:");
    // This command's example is not run; that its help prints with status 0 is enough.
    if (name == "MVTL_SINK") continue;
    ASSERT_FALSE(answers.empty()) << help.Output;
    std::ofstream(folder.Path() / (name + ".answers"), std::ios::binary) << answers;
    // The input file is optional: help without this phrase names none, and nothing is written for
    // it.
    const size_t input = help.Output.find(" (fields separated by a TAB):\n");
    if (input != std::string::npos) {
      // Goes back from the phrase to the start of its line, where the file's name stands. For
      // "units.txt (fields separated by a TAB):" the name is "units.txt". If no newline precedes,
      // npos + 1 wraps to 0, the start of the output.
      const size_t start = help.Output.rfind('\n', input) + 1;
      const std::string file = help.Output.substr(start, input - start);
      std::ofstream(folder.Path() / file, std::ios::binary) << Block(help.Output, file + " (fields separated by a TAB):");
    }
    std::istringstream run(Block(help.Output, "run it, in the folder of the files it names, with:"));
    for (std::string command; std::getline(run, command);) {
      // A remark in parentheses after the command is cut off before the split. "mvtl init --db
      // a.db (once)" would become mvtl, init, --db, a.db; a line without a parenthesis is taken
      // whole.
      std::vector<std::string> args = Words(command.substr(0, command.find('(')));
      ASSERT_EQ(args.at(0), "mvtl");
      // RunHost puts in the path of the built program itself. With the first word gone, an init
      // line reads init, --db, PATH, which is why the path is looked up at index 2 below.
      args.erase(args.begin());
      // A database made once serves every later example.
      if (args[0] == "init" && fs::exists(folder.Path() / args[2])) continue;
      // Started in the test's folder, because the examples name their files without a path.
      const THostRun done = RunHost(args, true, here);
      EXPECT_EQ(done.Status, 0) << command << "\n" << answers << done.Output;
    }
  }
  // The number of commands the host lists; it has to change together with the list.
  EXPECT_EQ(commands, 35);
}

#ifndef _WIN32
// The command blocks of the README and the guide that start with mvtl, each
// run twice as printed in a fresh folder, with the built mvtl on the path.
TEST(HostDocuments, CommandBlocksRunAsPrintedTwice) {
  std::vector<std::string> blocks;
  for (const char* document : {"/README.md", "/docs/guide.md"}) {
    std::ifstream text(MVTL_SOURCE_DIR + std::string(document), std::ios::binary);
    std::string block;
    // True at first, so that a block may open the document.
    bool previousBlank = true;
    for (std::string line; std::getline(text, line);) {
      const bool code = line.rfind("    ", 0) == 0;
      // As in Markdown, an indented line starts a code block just after a blank line; right after
      // text it continues the paragraph. Once a block is open, further indented lines join it,
      // each without its four spaces.
      if (code && (!block.empty() || previousBlank)) block += line.substr(4) + "\n";
      // Any line that isn't indented ends the block, an empty one too, so indented parts with a
      // blank line between them count as separate blocks.
      if (!code && !block.empty()) {
        if (block.rfind("mvtl ", 0) == 0) blocks.push_back(block);
        block.clear();
      }
      previousBlank = line.empty();
    }
  }
  // If the documents' layout changed and no blocks were found, the loops below would pass without
  // running anything.
  ASSERT_GE(blocks.size(), 4u);
  // One folder serves all blocks and both rounds, so a block may use what an earlier one made, and
  // the second round meets the files of the first.
  TTempFolder folder("mvtl-host-readme");
  // The folder is quoted for the shell, while $PATH stays in double quotes so that the shell fills
  // it in. The export hands the result on to the inner sh.
  const std::string path = "PATH=" + ShellQuoted(MVTL_BINARY_DIR "/bin") + ":\"$PATH\"; export PATH; ";
  for (const std::string& b : blocks) {
    for (int round = 0; round < 2; ++round) {
      // The block goes to sh as a single word, newlines included. With -e it stops at the first
      // command that fails; otherwise the status would tell of the last command alone.
      const std::string command = "cd " + ShellQuoted(Utf8FromPath(folder.Path())) + " && " + path + "sh -e -c " + ShellQuoted(b) + " 2>&1";
      FILE* pipe = popen(command.c_str(), "r");
      ASSERT_TRUE(pipe);
      std::string output;
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
      const int status = pclose(pipe);
      // In a build without the desktop the block can't finish, so its status is not judged and the
      // second round is left out as well.
      if (output.find("built without the real desktop") != std::string::npos) {
        std::cout << "without Qt 6 Widgets, not run: " << b;
        break;
      }
      // pclose returns a wait status, whose exit code has a meaning only if the shell ended by
      // itself and not by a signal.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round + 1 << ":\n" << b << output;
    }
  }
  // The pictures of --shots all land in the folder named, whatever folder the receive moved to.
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
    if (entry.path().extension() != ".png") continue;
    EXPECT_EQ(entry.path().parent_path(), folder.Path() / "shots");
  }
}
#endif

// The guide shows each command as `mvtl help` prints it.
TEST(HostCommands, TheGuideShowsEachAsHelpPrintsIt) {
  std::ifstream file(MVTL_SOURCE_DIR "/docs/guide.md", std::ios::binary);
  std::ostringstream guide;
  guide << file.rdbuf();
  std::istringstream lines(RunHost({"commands"}, false).Output);
  for (std::string line; std::getline(lines, line);) {
    const std::string name = Words(line).at(0);
    const std::string help = RunHost({"help", name}, false).Output;
    // The match is exact, from the heading through the fences to the last character of the help,
    // so any change to a command's help must be copied into the guide. The closing fence follows
    // the help directly, which therefore has to end in a newline.
    EXPECT_NE(guide.str().find("#### " + name + "\n\n```\n" + help + "```\n"), std::string::npos)
        << "docs/guide.md: the block of " << name << " is not what mvtl help " << name << " prints:\n" << help;
  }
}

// Fetch run from the host: with the units' database options the unit's own
// database is read; without them the same run cannot reach it.
class HostFetch : public DbTest {};

// The same fetch runs twice against one row that exists only in the unit's database; the count of
// that row in the main database tells whether it was reached.
TEST_P(HostFetch, FindsTheUnitsOwnDatabaseThroughTheOptions) {
  auto unitDb = Db().CreateUnitDb("0201");
  unitDb->Exec("insert into SBDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ZB, LZD_ZB, DYZD_DATA) "
               "values ('0201', 'ZCFZ', '202603', 4, 2, 3410000)");
  TTempFolder folder("mvtl-host-fetch");
  const std::string answers = Utf8FromPath(folder.Path() / "fetch.answers");
  std::ofstream(PathFromUtf8(answers)) << "form wSBJS: select rgrpJSFS 1; tick cbAllDW; tick cbAllBB; click btnOK\n"
                                          "form wSBJSResult: click btnClose\n";
  // The first two words are the option for the main database and its value; those from index 2 on
  // tell where the units' databases are.
  const std::vector<std::string> options = Db().HostOptions();
  auto fetch = [&](bool withUnitDatabases) {
    std::vector<std::string> args = {"run", "MVTL_SBJS", options[0], options[1], "--year", "2026", "--period", "03",
                                     "--user", "DEMO", "--answers", answers};
    if (withUnitDatabases) args.insert(args.end(), options.begin() + 2, options.end());
    return RunHost(args);
  };
  auto stored = [&] {
    return Db().Count("HZDWSJ", "DWZD_BH = '0201' and BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603' and DYZD_DATA = 3410000");
  };

  // This run has to come first: a row stored by the other would still be there and spoil the count
  // of 0. Its status is 0 all the same, since a unit that can't be reached doesn't make the run
  // fail.
  const THostRun without = fetch(false);
  EXPECT_EQ(without.Status, 0) << without.Output;
  EXPECT_EQ(stored(), 0);
  const THostRun with = fetch(true);
  EXPECT_EQ(with.Status, 0) << with.Output;
  EXPECT_EQ(stored(), 1) << with.Output;
}

MVTL_DB_TEST(HostFetch);

// The log lines of one section of the demo's output, after its title and rule.
std::vector<std::string> DemoSection(const std::string& output, const std::string& title) {
  std::vector<std::string> lines;
  size_t at = output.find("== MVTL_SBJS, " + title + ":");
  if (at == std::string::npos) return lines;
  // The rule under the title is 61 dashes long; the search starts at the title so that an earlier
  // section's rule isn't taken.
  at = output.find(std::string(61, '-'), at);
  if (at == std::string::npos) return lines;
  at = output.find('\n', at) + 1;
  // Stops at an empty line, at a line that starts with a parenthesis, or when no newline is left.
  // A section that isn't found gives an empty vector, so the comparison with the expected lines
  // fails.
  for (size_t end; (end = output.find('\n', at)) != std::string::npos && end > at && output[at] != '('; at = end + 1)
    lines.push_back(output.substr(at, end - at));
  return lines;
}

// A folder with other files and a path that is a file are refused with 1. A folder the demo made
// before is accepted again, even with a file added to it, and so is a path whose parent doesn't
// exist yet.
TEST(HostDemo, WritesOnlyIntoAFolderOfItsOwn) {
  TTempFolder folder("mvtl-host-demo-dir");
  const fs::path own = folder.Path() / "own";
  fs::create_directories(own / "sub");
  std::ofstream(own / "ledger.xlsx") << "figures";
  std::ofstream(own / "sub" / "notes.txt") << "notes";
  const fs::path file = folder.Path() / "file.txt";
  std::ofstream(file) << "text";
  const fs::path earlier = folder.Path() / "earlier";
  // Made by the demo itself, for that is what sets this folder apart from `own`, which also holds
  // files.
  ASSERT_EQ(RunHost({"demo", "--dir", Utf8FromPath(earlier)}).Status, 0);
  std::ofstream(earlier / "mine.txt") << "kept";
  const fs::path fresh = folder.Path() / "new" / "demo";

  struct Case {
    fs::path Dir;
    int Status;
  };
  for (const Case& c : std::vector<Case>{{own, 1}, {file, 1}, {earlier, 0}, {fresh, 0}}) {
    const THostRun run = RunHost({"demo", "--dir", Utf8FromPath(c.Dir)});
    EXPECT_EQ(run.Status, c.Status) << c.Dir << ": " << run.Output;
  }
  EXPECT_EQ(fs::file_size(own / "ledger.xlsx"), 7u);
  EXPECT_EQ(fs::file_size(own / "sub" / "notes.txt"), 5u);
  // The iterator doesn't go into subfolders, so the two entries are ledger.xlsx and sub: the
  // refused demo added nothing beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 2);
  EXPECT_EQ(fs::file_size(file), 4u);
  EXPECT_EQ(fs::file_size(earlier / "mine.txt"), 4u);
  EXPECT_TRUE(fs::exists(fresh / "demo.db"));
}

// The words of each "(the same: mvtl ...)" line of the demo, without "mvtl".
std::vector<std::vector<std::string>> SameRuns(const std::string& output) {
  std::vector<std::vector<std::string>> runs;
  const std::string open = "(the same: mvtl ";
  for (size_t at = 0; (at = output.find(open, at)) != std::string::npos;) {
    at += open.size();
    // Double quotes hold a word together, as both shells read a word without quotes inside.
    std::vector<std::string> words;
    std::string word;
    // `started` tells an empty quoted word from no word at all: "" is kept as an empty argument,
    // while several spaces in a row add none.
    bool quoted = false, started = false;
    // The line ends at a parenthesis followed by a newline, so one inside a path doesn't cut it
    // short. From `run --db "two words/demo.db"` come three words, the last with its space and
    // without the quotes.
    for (char c : output.substr(at, output.find(")\n", at) - at)) {
      if (c == '"') {
        quoted = !quoted;
        started = true;
      } else if (c == ' ' && !quoted) {
        if (started) words.push_back(word);
        word.clear();
        started = false;
      } else {
        word += c;
        started = true;
      }
    }
    // The last word has no space after it to push it.
    if (started) words.push_back(word);
    runs.push_back(words);
  }
  return runs;
}

TEST(HostDemo, ItsRunsWorkAsPrintedAgainAndShowTheirLogs) {
  TTempFolder folder("mvtl-host-demo-again");
  // The space in the folder's name makes the printed commands need their quotes.
  const THostRun demo = RunHost({"demo", "--dir", Utf8FromPath(folder.Path() / "two words"), "--language", "2"});
  ASSERT_EQ(demo.Status, 0) << demo.Output;
  const auto runs = SameRuns(demo.Output);
  // Stops here if the lines aren't found, since the loops below would otherwise have nothing to
  // check.
  ASSERT_EQ(runs.size(), 3u) << demo.Output;
  // The second round shows that a printed run still works on the data its first run left.
  for (int round = 0; round < 2; ++round) {
    for (const std::vector<std::string>& args : runs) {
      const THostRun run = RunHost(args);
      EXPECT_EQ(run.Status, 0) << run.Output;
      // The log window's lines, as the window held them when it waited.
      EXPECT_TRUE(Has(run, "    | 0101     LR")) << run.Output;
    }
  }
}

TEST(HostDemo, NetworkSectionsShowTheNormalCaseAndEachFailureOnce) {
  TTempFolder folder("mvtl-host-demo");
  const THostRun run = RunHost({"demo", "--dir", Utf8FromPath(folder.Path()), "--language", "2"});
  ASSERT_EQ(run.Status, 0) << run.Output;
  // The expected texts are in English, to match the --language 2 of the run.
  TTestLang lang(TTestLang::kEnglish);
  // A log line: the status after 12 columns for a success, 18 for a failure.
  auto line = [&](const std::string& unit, const std::string& report, const std::string& key, size_t width) {
    // Fills the report's name up to `width`: "LR" at 12 gets 10 spaces, "ZCFZ" at 18 gets 14. The
    // subtraction is unsigned, so a name must not be longer than the width.
    return unit + "     " + report + std::string(width - report.size(), ' ') + lang.Text(key);
  };
  auto ok = [&](const std::string& unit, const std::string& report, const std::string& key) {
    return line(unit, report, key, 12);
  };
  auto failed = [&](const std::string& unit, const std::string& report, const std::string& key) {
    return line(unit, report, key, 18);
  };
  // The units that pushed or hold every report succeed; the Beijing company's
  // balance sheet has no non-empty cells; the Tianjin company stands for the
  // last failure of each pass.
  auto section = [&](const std::string& done, const std::string& noData, const std::string& tianjinLR,
                     const std::string& tianjinZCFZ) {
    // The whole vector is compared, so the order by unit, LR before ZCFZ, and the number of lines,
    // eight, are checked too.
    return std::vector<std::string>{ok("0101", "LR", done),  ok("0101", "ZCFZ", done),       ok("0102", "LR", done),
                                    ok("0102", "ZCFZ", done), ok("0201", "LR", done),         failed("0201", "ZCFZ", noData),
                                    tianjinLR,                tianjinZCFZ};
  };
  EXPECT_EQ(DemoSection(run.Output, "network push"),
            section("TSBJS_DSNU_2", "TSBJS_DSNUOT_4", failed("0202", "LR", "TSBJS_DSNUOT_2"),
                    ok("0202", "ZCFZ", "TSBJS_DSNU_2")))
      << run.Output;
  EXPECT_EQ(DemoSection(run.Output, "network fetch"),
            section("TSBJS_DSND_3", "TSBJS_DSNDOT_4", failed("0202", "LR", "TSBJS_DSND_1"),
                    failed("0202", "ZCFZ", "TSBJS_DSND_1")))
      << run.Output;
  // The fetch is offered as a host run too, with the units' database folder.
  EXPECT_NE(run.Output.find("--unit-db-folder " + Utf8FromPath(folder.Path() / "units") + " --answers"),
            std::string::npos);
}

// Copied with its modules into <prefix>/bin, the host takes the language
// files of <prefix>/share/mosvantrel, not those of the tree it was built in.
TEST(HostRun, FindsItsLanguageFilesFromItsOwnFolder) {
  TTempFolder folder("mvtl-host-layout");
  const fs::path bin = folder.Path() / "bin", lang = folder.Path() / "share" / "mosvantrel" / "lang";
  fs::create_directories(bin);
  fs::create_directories(lang);
#ifdef _WIN32
  // The program comes first, as modules[0] is what gets started below. Windows looks for a
  // program's DLLs in its own folder, so they are copied beside it.
  const char* modules[] = {"mvtl.exe",        "Mosvantrel.dll",     "mvtl_platform.dll",
                           "libstdc++-6.dll", "libgcc_s_dw2-1.dll", "libwinpthread-1.dll"};
  for (const char* module : modules) fs::copy_file(fs::path(MVTL_BINARY_DIR "/bin") / module, bin / module);
#else
  const char* modules[] = {"mvtl"};
  fs::copy_file(MVTL_BINARY_DIR "/bin/mvtl", bin / "mvtl");
  // The libraries under each of their names (the versioned one and its links).
  for (const auto& entry : fs::directory_iterator(MVTL_BINARY_DIR "/bin")) {
    // Compares the start of the name, so that names with a version after .so match too. copy_file
    // follows links, so each name becomes a file of its own in the new folder.
    const std::string name = entry.path().filename().string();
    if (name.rfind("libMosvantrel.so", 0) == 0 || name.rfind("libmvtl_platform.so", 0) == 0)
      fs::copy_file(entry.path(), bin / name);
  }
#endif
  for (const auto& entry : fs::directory_iterator(MVTL_SOURCE_DIR "/data/lang"))
    fs::copy_file(entry.path(), lang / entry.path().filename());
  std::string english = ReadFileBytes(Utf8FromPath(lang / "Mosvantrel.Eng"));
  const std::string title = "MSG_TSBJS_DSBJS_1=Receive log: unit data";
  // Changes the copy alone, so the longer title can come from no other language file. If the
  // message isn't found, replace throws and the test stops here.
  english.replace(english.find(title), title.size(), title + " (beside the program)");
  WriteFileBytes(Utf8FromPath(lang / "Mosvantrel.Eng"), english);

  // RunProgram and not RunHost, which starts the program in the build folder.
  const THostRun run = RunProgram(Utf8FromPath(bin / modules[0]),
                                  {"demo", "--dir", Utf8FromPath(folder.Path() / "demo"), "--language", "2"});
  ASSERT_EQ(run.Status, 0) << run.Output;
  // The newlines on both sides make the changed title count as a whole line of the output.
  EXPECT_NE(run.Output.find("\nReceive log: unit data (beside the program)\n"), std::string::npos) << run.Output;
}

}  // namespace

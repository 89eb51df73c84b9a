// mvtl: the host program. It creates the host's application object, loads
// the library module, resolves a command by name and calls it with a THostParam.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/CommandGuide.h"
#include "host/Console.h"
#include "host/DataFolder.h"
#include "host/Database.h"
#include "host/Demo.h"
#include "host/HostDesktop.h"
#include "host/HostLanguage.h"
#include "host/Init.h"
#include "host/Options.h"
#include "platform/CommandNames.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/havix/AutoOpenBO.h"
#include "platform/havix/CaObject.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Module.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "platform/vcl/TerminalDesktop.h"

namespace {

// The host's main window; every window of a command is owned by it.
constexpr THandle kHostWindow = 0x10001;

// Goes to standard output when asked for and to standard error after a mistake. A new verb has to
// be added here, in main's dispatch and in HelpVerb's list of topics.
constexpr const char* kOverview =
    "usage: mvtl VERB [options]\n"
    "The host of the Mosvantrel library: a head office's consolidation commands from the command line.\n"
    "\n"
    "verbs:\n"
    "  commands                  the library's commands, each with what it does\n"
    "  help [VERB | COMMAND]     a verb's options; a command's windows and an answer-file example\n"
    "  run COMMAND (--db PATH | --pg CONNSTR) [options]\n"
    "                            call one command on a consolidation database\n"
    "  init (--db PATH | --pg CONNSTR) --year YYYY [--current YYYY] [--demo]\n"
    "                            create a consolidation database, add a past year or open a new one\n"
    "  demo [--dir DIR]          the main job on a demo group, from a clean start\n"
    "\n"
    "options: -h, --help (also after each verb), --version\n"
    "exit status: 0 done; 1 the command or verb failed; 2 the command line is wrong;\n"
    "             3 the answer file does not fit the windows shown\n";

// The values set here are the defaults, which stay when an option is not given. Kind is kept as
// text so that RunVerb can refuse a bad number before Run converts it.
struct TRunOptions {
  std::string Library = DefaultLibraryPath();
  THostDesktopOptions Desktop;
  std::string LangFolder = DataFolder() + "lang";
  std::string Language;
  std::string Kind = "0";
  TDatabaseOptions Db;
};

// The returned parser holds addresses of o's fields, so o must stay where it is until Parse has
// returned.
TOptions RunParser(TRunOptions& o) {
  TOptions parser("mvtl run COMMAND (--db PATH | --pg CONNSTR) [options]",
                  "Calls one command of the library on a consolidation database made by mvtl init.");
  AddDatabaseOptions(parser, o.Db);
  AddWorkOptions(parser, o.Db);
  parser.Path("answers", "FILE", "answer every window from FILE, and print what each window held", o.Desktop.Answers)
      .Flag("interactive", "a person answers each window at the terminal", o.Desktop.Interactive)
      .Flag("gui", "show the windows on the screen (with --answers: play the file visibly)", o.Desktop.Gui)
      .Path("shots", "DIR", "with --gui: a picture of each window each time it waits", o.Desktop.Shots)
      .Path("lang", "DIR", "the language folder", o.LangFolder)
      .Value("language", "ID", "the language: 1 Chinese, 2 English", o.Language)
      .Value("kind", "N", "the record's Kind (receive: 0 units, else a category; formulas: the operation)", o.Kind)
      .Path("lib", "PATH", "the library to load (default: the one shipped with mvtl)", o.Library);
  return parser;
}

// True when strtol reads through to the end: "12" and "-3" pass, while "12a" stops at the 'a' and
// fails. The empty string is refused first, since strtol would stop at its end as well and it
// would pass.
bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtol(s.c_str(), &end, 10);
  return *end == '\0';
}

// The exit status of a finished run: a script that did not fit the windows
// first, since it may be why the command failed.
int RunStatus(std::int32_t result, const ScriptedDesktop* script) {
  // A command that returned 0 still gives status 3 when one answer was left unused. Without a
  // script only the result counts.
  if (script && !(script->Failures().empty() && script->Unused().empty())) return kExitAnswers;
  return result == 0 ? kExitOk : kExitFailed;
}

// Runs one command; with an answer file the scripted desktop answers every
// window, each window is printed each time it waits, and everything the
// script recorded is printed after the result.
int Run(const TModule& lib, const std::string& name, const TRunOptions& options, TAppClient* client) {
  // RunVerb has already checked that the library has this name, so the pointer is not null here.
  auto command = reinterpret_cast<TCommand>(lib.Symbol(name));
  std::unique_ptr<THostDesktop> shown;
  try {
    // A copy, since the options are const and the language is filled in from the client's current
    // one.
    THostDesktopOptions desktop = options.Desktop;
    if (client && client->MultLang) desktop.Language = client->MultLang->GetCurrentLanguagesID();
    shown = std::make_unique<THostDesktop>(desktop);
  } catch (const std::exception& e) {
    std::cerr << "mvtl: " << e.what() << "\n";
    return kExitFailed;
  }
  ScriptedDesktop* desktop = shown->Script();
  // Set before the command is called, so that the first window is printed too.
  if (desktop) desktop->OnWait = [](TForm& form) { PrintForm(form, std::cout); };
  // What the host makes for its commands: the consolidation run's selection
  // dialog and report object, the formula converter, the result buffer.
  std::unique_ptr<TOpenLbTabDailog> tabDialog;
  // These pointers own the objects while the record carries only raw pointers to them, so they
  // must live until the command has returned. For other commands both stay empty and the record's
  // slots are null.
  std::unique_ptr<THostObject> reportObject;
  if (name == "MVTL_Count") {
    tabDialog = std::make_unique<TOpenLbTabDailog>(nullptr);
    tabDialog->AppClient = client;
    reportObject = std::make_unique<TAutoOpenBO>(client);
  } else if (name == "MVTL_DIYEXPIMP" || name == "MVTL_MASTERADDGSIMP") {
    reportObject = std::make_unique<TCaObject>();
  }
  // Zero-filled, with one place more for the terminator. The first character therefore tells after
  // the call whether there is any text to print.
  std::vector<char> resultBuf(kResultBufChars + 1, '\0');
  // The braces clear every slot, so those not set below are null.
  THostParam param{};
  PlatformApplication().SetHandle(kHostWindow);
  param.HostApp = &PlatformApplication();
  param.AppClient = client;
  param.OpenTabDlg = tabDialog.get();
  param.ReportObject = reportObject.get();
  param.ResultBuf = resultBuf.data();
  // atoi reports no errors; it relies on the IsInteger check in RunVerb.
  param.Kind = std::atoi(options.Kind.c_str());
  const std::int32_t result = command(&param);
  std::cout << "result " << result << "\n";
  if (resultBuf[0]) std::cout << "result text " << resultBuf.data() << "\n";
  if (desktop) {
    desktop->Print(std::cout);
    for (const std::string& unused : desktop->Unused()) std::cout << "unused: " << unused << "\n";
  }
  // The status is worked out last, after the failures and unused answers have been printed, so a
  // status of 3 comes with its reasons.
  return RunStatus(result, desktop);
}

// The command line is checked in full before the library is loaded, and the command's name before
// the database client is made. A mistake in either thus ends with status 2 before any client
// exists.
int RunVerb(const std::vector<std::string>& args) {
  TRunOptions options;
  const TOptions parser = RunParser(options);
  std::vector<std::string> words;
  int status = kExitOk;
  if (!parser.Parse(args, words, status)) return status;
  std::string error;
  if (words.size() != 1) return UsageError(parser, words.empty() ? "give the command to run" : "unexpected word " + words[1]);
  // The || stops at the first check that fails, so error holds that check's message.
  if (!CheckHostDesktopOptions(options.Desktop, error) || !CheckDatabaseOptions(options.Db, error))
    return UsageError(parser, error);
  if (options.Db.SQLitePath.empty() && options.Db.PgConnInfo.empty())
    return UsageError(parser, "give the database: --db PATH or --pg CONNSTR");
  if (!IsInteger(options.Kind)) return UsageError(parser, "--kind takes a whole number");
  // An empty text from Problem means the folder and language can be used.
  if (const std::string problem = THostLanguage::Problem(options.LangFolder, options.Language); !problem.empty())
    return UsageError(parser, problem);

  // Declared ahead of the client and the language, so it is destroyed after them and outlives the
  // whole run.
  const TModule lib(options.Library);
  if (!lib.Loaded()) {
    std::cerr << "mvtl: cannot load " << options.Library << ": " << lib.Error() << "\n";
    return kExitFailed;
  }
  // Looks the name up in the loaded library itself, not in the guide, so a command without a guide
  // entry can still be run.
  if (!lib.Symbol(words[0])) return UsageError(parser, "no command " + words[0] + " (mvtl commands lists them)");
  try {
    std::unique_ptr<TAppClient> client = MakeClient(options.Db);
    THostLanguage language(options.LangFolder, options.Language);
    // The client gets a pointer into language, which must therefore live until Run returns. It is
    // set before the call because Run reads the language ID through it.
    client->MultLang = &language.Lang();
    if (client->MsgCaption.empty()) client->MsgCaption = "Mosvantrel";
    return Run(lib, words[0], options, client.get());
  } catch (const std::exception& e) {
    // Catches what is thrown while the client or the language is made and what escapes from Run,
    // and turns it into status 1.
    std::cerr << "mvtl: " << e.what() << "\n";
    return kExitFailed;
  }
}

// The list comes from the guide table, and the library is asked only whether it has each name. A
// command that the library has but the guide lacks is not listed.
int CommandsVerb(const std::vector<std::string>& args) {
  std::string library = DefaultLibraryPath();
  TOptions parser("mvtl commands [--lib PATH]", "Lists the library's commands, each with what it does for the head office.");
  parser.Path("lib", "PATH", "the library to load (default: the one shipped with mvtl)", library);
  std::vector<std::string> words;
  int status = kExitOk;
  if (!parser.Parse(args, words, status)) return status;
  if (!words.empty()) return UsageError(parser, "unexpected word " + words[0]);
  const TModule lib(library);
  if (!lib.Loaded()) {
    std::cerr << "mvtl: cannot load " << library << ": " << lib.Error() << "\n";
    return kExitFailed;
  }
  for (const TCommandGuide& guide : CommandGuides()) {
    const std::string name = guide.Name;
    // Pads the name to 20 columns: MVTL_Count, 10 characters, gets 10 spaces. A name of 20 or more
    // still gets one, which also keeps the subtraction from wrapping below zero.
    std::cout << name << std::string(name.size() < 20 ? 20 - name.size() : 1, ' ') << guide.About
              << (lib.Symbol(name) ? "" : "  (missing from the library)") << "\n";
  }
  return kExitOk;
}

int HelpVerb(const std::vector<std::string>& args) {
  TOptions parser("mvtl help [VERB | COMMAND]", "Tells how to use a verb, or what a command does, its windows and an answer-file example.");
  std::vector<std::string> words;
  int status = kExitOk;
  if (!parser.Parse(args, words, status)) return status;
  if (words.size() > 1) return UsageError(parser, "unexpected word " + words[1]);
  if (words.empty()) {
    std::cout << kOverview;
    return kExitOk;
  }
  const std::string& topic = words[0];
  // Verbs are tried before commands, so a command with a verb's name could not be reached here.
  // RunVerb and CommandsVerb return from Parse on "--help", before they load a library.
  if (topic == "run" || topic == "init" || topic == "demo" || topic == "commands" || topic == "help") {
    // Each verb prints its own help.
    return topic == "run"     ? RunVerb({"--help"})
           : topic == "init"  ? RunInit({"--help"})
           : topic == "demo"  ? RunDemo({"--help"})
           : topic == "commands" ? CommandsVerb({"--help"})
                              : (parser.PrintHelp(std::cout), kExitOk);
  }
  // Needs only the guide table: no library is loaded, so this help works without one.
  const TCommandGuide* guide = FindCommandGuide(topic);
  if (!guide) return UsageError(parser, "no verb or command " + topic + " (mvtl commands lists the commands)");
  PrintCommandGuide(*guide, std::cout);
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Made before the arguments are read or anything is printed, and kept until main returns.
  const TConsole console;
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  // Must come before args[0] is read. No verb at all is a usage error, with status 2, while asking
  // for help gives 0.
  if (args.empty()) {
    std::cerr << kOverview;
    return kExitUsage;
  }
  const std::string& verb = args[0];
  // The words after the verb; empty when the verb stands alone.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (verb == "-h" || verb == "--help") {
    std::cout << kOverview;
    return kExitOk;
  }
  if (verb == "--version") {
    std::cout << "mvtl " << MVTL_VERSION << "\n";
    return kExitOk;
  }
  if (verb == "run") return RunVerb(rest);
  if (verb == "init") return RunInit(rest);
  if (verb == "demo") return RunDemo(rest);
  if (verb == "commands") return CommandsVerb(rest);
  if (verb == "help") return HelpVerb(rest);
  std::cerr << "mvtl: unknown verb " << verb << "\n" << kOverview;
  return kExitUsage;
}

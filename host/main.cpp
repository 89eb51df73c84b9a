// mvtl: the host program. It creates the host's application object, loads
// the library module, resolves a command by name and calls it with a THostParam.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/Database.h"
#include "host/Demo.h"
#include "host/HostDesktop.h"
#include "host/HostLanguage.h"
#include "host/Init.h"
#include "platform/CommandNames.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/havix/AutoOpenBO.h"
#include "platform/havix/CaObject.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Module.h"
#include "platform/vcl/ScriptedDesktop.h"

namespace {


// The host's main window; every window of a command is owned by it.
constexpr THandle kHostWindow = 0x10001;

std::string DefaultLibraryPath() { return ProgramFolder() + kLibraryFileName; }

int Usage() {
  std::cerr << "usage: mvtl commands [--lib PATH]\n"
               "       mvtl run NAME [--lib PATH] [--answers FILE | --interactive] [--gui [--shots DIR]]\n"
               "                [--lang DIR] [--language ID] [--kind N]\n"
               "                [--db PATH | --pg CONNSTR] [--year YYYY] [--period MM] [--system HZ|BB]\n"
               "                [--user NAME] [--codepage utf8|gb18030]\n"
               "                [--unit-db-folder DIR] [--unit-db-template CONNSTR]\n"
               "       mvtl init (--db PATH | --pg CONNSTR) --year YYYY [--current YYYY] [--demo]\n"
               "       mvtl demo [--dir DIR] [--lib PATH] [--language ID] [--gui]\n";
  return 2;
}

// The host's own options, each "--name VALUE". Other arguments stay in
// Rest for the parsers of other option groups.
struct THostOptions {
  std::string Library = DefaultLibraryPath();
  THostDesktopOptions Desktop;
  std::string LangFolder = MVTL_DATA_DIR "/lang";
  std::string Language;
  std::string Kind = "0";
  std::vector<std::string> Rest;
};

bool ParseHostOptions(const std::vector<std::string>& args, THostOptions& options, std::string& error) {
  const std::map<std::string, std::string*> known = {
      {"--lib", &options.Library},
      {"--answers", &options.Desktop.Answers},
      {"--shots", &options.Desktop.Shots},
      {"--lang", &options.LangFolder},
      {"--language", &options.Language},
      {"--kind", &options.Kind},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--interactive" || args[i] == "--gui") {
      (args[i] == "--gui" ? options.Desktop.Gui : options.Desktop.Interactive) = true;
      continue;
    }
    auto it = known.find(args[i]);
    if (it == known.end()) {
      options.Rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = args[i] + " needs a value";
      return false;
    }
    *it->second = args[++i];
  }
  return CheckHostDesktopOptions(options.Desktop, error);
}

// Runs one command; with an answer file the scripted desktop answers every
// window and everything it recorded is printed after the result.
int Run(const TModule& lib, const std::string& name, const THostOptions& options, TAppClient* client) {
  auto command = reinterpret_cast<TCommand>(lib.Symbol(name));
  if (!command) {
    std::cerr << "mvtl: no command " << name << "\n";
    return 1;
  }
  std::unique_ptr<THostDesktop> shown;
  try {
    THostDesktopOptions desktop = options.Desktop;
    if (client && client->MultLang) desktop.Language = client->MultLang->GetCurrentLanguagesID();
    shown = std::make_unique<THostDesktop>(desktop);
  } catch (const std::exception& e) {
    std::cerr << "mvtl: " << e.what() << "\n";
    return 1;
  }
  // What the host makes for its commands: the consolidation run's selection
  // dialog and report object, the formula converter, the result buffer.
  std::unique_ptr<TOpenLbTabDailog> tabDialog;
  std::unique_ptr<THostObject> reportObject;
  if (client && name == "MVTL_Count") {
    tabDialog = std::make_unique<TOpenLbTabDailog>(nullptr);
    tabDialog->AppClient = client;
    reportObject = std::make_unique<TAutoOpenBO>(client);
  } else if (name == "MVTL_DIYEXPIMP" || name == "MVTL_MASTERADDGSIMP") {
    reportObject = std::make_unique<TCaObject>();
  }
  std::vector<char> resultBuf(kResultBufChars + 1, '\0');
  THostParam param{};
  PlatformApplication().SetHandle(kHostWindow);
  param.HostApp = &PlatformApplication();
  param.AppClient = client;
  param.OpenTabDlg = tabDialog.get();
  param.ReportObject = reportObject.get();
  param.ResultBuf = resultBuf.data();
  param.Kind = std::atoi(options.Kind.c_str());
  const std::int32_t result = command(&param);
  ScriptedDesktop* desktop = shown->Script();
  std::cout << "result " << result << "\n";
  if (resultBuf[0]) std::cout << "result text " << resultBuf.data() << "\n";
  if (!desktop) return 0;
  desktop->Print(std::cout);
  for (const std::string& unused : desktop->Unused()) std::cout << "unused: " << unused << "\n";
  return desktop->Failures().empty() && desktop->Unused().empty() ? 0 : 3;
}

// Builds the host's client (when a database is named) with its language
// component, then runs the command.
int RunWithClient(const TModule& lib, const THostOptions& options) {
  TDatabaseOptions dbOptions;
  std::string error;
  const std::vector<std::string> rest(options.Rest.begin() + 1, options.Rest.end());
  if (!ParseDatabaseOptions(rest, dbOptions, error)) {
    std::cerr << "mvtl: " << error << "\n";
    return 2;
  }
  if (dbOptions.SQLitePath.empty() && dbOptions.PgConnInfo.empty()) return Run(lib, options.Rest[0], options, nullptr);
  try {
    std::unique_ptr<TAppClient> client = MakeClient(dbOptions);
    THostLanguage language(options.LangFolder, options.Language);
    client->MultLang = &language.Lang();
    if (client->MsgCaption.empty()) client->MsgCaption = "Mosvantrel";
    return Run(lib, options.Rest[0], options, client.get());
  } catch (const std::exception& e) {
    std::cerr << "mvtl: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  if (args[0] == "init") return RunInit(std::vector<std::string>(args.begin() + 1, args.end()));
  if (args[0] == "demo") return RunDemo(std::vector<std::string>(args.begin() + 1, args.end()));
  THostOptions options;
  std::string error;
  if (!ParseHostOptions(std::vector<std::string>(args.begin() + 1, args.end()), options, error)) {
    std::cerr << "mvtl: " << error << "\n";
    return 2;
  }

  const TModule lib(options.Library);
  if (!lib.Loaded()) {
    std::cerr << "mvtl: cannot load " << options.Library << ": " << lib.Error() << "\n";
    return 1;
  }
  int rc = 0;
  if (args[0] == "commands") {
    for (auto name : kCommandNames)
      std::cout << name << (lib.Symbol(std::string(name)) ? "" : "  (missing)") << "\n";
  } else if (args[0] == "run" && !options.Rest.empty()) {
    rc = RunWithClient(lib, options);
  } else {
    rc = Usage();
  }
  return rc;
}

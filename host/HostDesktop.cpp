/*
 * Turns a run's options into at most one installed desktop. The constructor first loads any answer
 * file into a script, then builds the real desktop or the terminal if asked, and the destructor
 * puts back whatever was installed before. The constructor does not run CheckHostDesktopOptions
 * itself, so callers do that first.
 */
#include "host/HostDesktop.h"

#include <iostream>
#include <stdexcept>

#include "platform/vcl/AnswerFile.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "platform/vcl/TerminalDesktop.h"
#ifdef MVTL_GUI
#include "gui/QtDesktop.h"
#endif

bool CheckHostDesktopOptions(const THostDesktopOptions& options, std::string& error) {
  if (options.Interactive && !options.Answers.empty()) error = "--interactive and --answers exclude each other";
  else if (options.Interactive && options.Gui) error = "--interactive and --gui exclude each other";
  else if (!options.Shots.empty() && !options.Gui) error = "--shots needs --gui";
  // The verdict is read from `error` itself, so it must come in empty: text left from an earlier
  // check would refuse valid options.
  return error.empty();
}

THostDesktop::THostDesktop(const THostDesktopOptions& options) {
  if (!options.Answers.empty()) {
    std::string text;
    try {
      text = ReadFileBytes(options.Answers);
    } catch (const EFOpenError&) {
      throw std::runtime_error("cannot read " + options.Answers);
    }
    FScript = std::make_unique<ScriptedDesktop>();
    LoadAnswerFile(*FScript, text);
  }
  if (options.Gui) {
#ifdef MVTL_GUI
    // Without a screen Qt would abort the program; say what to do instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      throw std::runtime_error("--gui needs a screen: DISPLAY is not set (run under xvfb-run, or set "
                               "QT_QPA_PLATFORM=offscreen for pictures only)");
    auto gui = std::make_unique<QtDesktop>();
    // The player is a borrowed pointer, null without an answer file. FScript is declared before
    // FShown, so it is destroyed after the desktop that plays it.
    gui->SetPlayer(FScript.get());
    gui->ShotFolder = options.Shots;
    if (!gui->SetLanguage(options.Language))
      std::cerr << "mvtl: Qt's translations are not installed; its own dialogs speak English\n";
    FShown = std::move(gui);
#else
    throw std::runtime_error("this mvtl was built without the real desktop (Qt 6 Widgets); --gui is not available");
#endif
  } else if (options.Interactive) {
    FShown = std::make_unique<TerminalDesktop>(std::cin, std::cout);
  }
  // A shown desktop wins over the script, which it then plays. With neither, the desktop already
  // in place stays.
  TDesktop* current = FShown ? FShown.get() : FScript.get();
  if (current) {
    FPrevious = SetDesktop(current);
    FInstalled = true;
  }
}

THostDesktop::~THostDesktop() {
  if (FInstalled) SetDesktop(FPrevious);
}

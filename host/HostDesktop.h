// The desktop of one host run: an answer file's script, the terminal, the
// real desktop (--gui, which plays an answer file visibly when given one and
// writes a picture of each window at each step with --shots), or none.
#pragma once

#include <memory>
#include <string>

#include "platform/vcl/Desktop.h"

class ScriptedDesktop;

struct THostDesktopOptions {
  std::string Answers;  // an answer file
  bool Interactive = false;
  bool Gui = false;
  std::string Shots;    // a folder for the pictures (with Gui)
  std::string Language;  // the host's language id, for the real desktop's own texts
};

// False with `error` for options that exclude each other or need another.
bool CheckHostDesktopOptions(const THostDesktopOptions& options, std::string& error);

// Installs the chosen desktop for its lifetime. Raises std::runtime_error
// when the answer file cannot be read or parsed, or --gui was asked for in a
// build without the real desktop.
class THostDesktop {
 public:
  explicit THostDesktop(const THostDesktopOptions& options);
  ~THostDesktop();
  THostDesktop(const THostDesktop&) = delete;
  THostDesktop& operator=(const THostDesktop&) = delete;

  // The answer file's script, whose records the run prints; nullptr without.
  ScriptedDesktop* Script() const { return FScript.get(); }

 private:
  std::unique_ptr<ScriptedDesktop> FScript;
  std::unique_ptr<TDesktop> FShown;  // the terminal or the real desktop
  TDesktop* FPrevious = nullptr;
  bool FInstalled = false;
};

// Application objects and the screen cursor.
//
// Each module has its own application object: the host's (which is the
// runtime's, PlatformApplication) and the library's. A form or box is owned by
// the window whose handle its application object holds at that moment.
#pragma once

#include <exception>
#include <string>

#include "platform/vcl/Classes.h"

class TApplication : public TComponent {
 public:
  explicit TApplication(const std::string& title);

  THandle Handle() const { return FHandle; }
  void SetHandle(THandle handle) { FHandle = handle; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& title) { FTitle = title; }

  // A message box owned by Handle(); returns IDOK, IDCANCEL, IDYES or IDNO.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) const;
  // The standard error box: stop icon, the exception's text, caption Title().
  // A silent abort shows nothing.
  void ShowException(const std::exception& e) const;

 private:
  std::string FTitle;
  THandle FHandle = 0;
};

// The runtime's application object, shared by the host and the companion
// packages (they come with the runtime). The library has its own.
TApplication& PlatformApplication();

inline constexpr int crDefault = 0;
inline constexpr int crHourGlass = -11;

class TScreen {
 public:
  int Cursor() const { return FCursor; }
  void SetCursor(int cursor);

 private:
  int FCursor = crDefault;
};

TScreen& Screen();

// Shows the hourglass for a scope and sets the default cursor back on every path.
class THourglass {
 public:
  THourglass() { Screen().SetCursor(crHourGlass); }
  ~THourglass() { Screen().SetCursor(crDefault); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};

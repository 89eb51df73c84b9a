// Open and save dialogs. The desktop supplies what the person picks; the
// dialog checks it as the system's dialog does before it returns.
//
// Rules:
// - Execute asks the desktop (owner: the handle of the owning form's
//   application object, or of the application object that owns the dialog,
//   else PlatformApplication()) and returns false when the person cancels. FileName goes in as the
//   proposed name; after OK it is the (first) chosen file and Files holds
//   every chosen file in the order chosen.
// - Open with ofFileMustExist (or ofPathMustExist for the folder): a missing
//   file shows a warning box and the dialog asks again. Without
//   ofAllowMultiSelect only one file can be chosen.
// - Save: a name without an extension gets DefaultExt; with
//   ofOverwritePrompt an existing file asks (Yes/No) before it is taken; with
//   ofNoReadOnlyReturn a read-only file (no write bit in its mode: tests run
//   as root, so access() cannot tell) is refused with a warning. Refusals ask again.
// - Filter is "description|mask|description|mask"; FilterIndex is 1-based.
#pragma once

#include <string>

#include "platform/vcl/Classes.h"
#include "platform/vcl/StringList.h"

class TApplication;

inline constexpr unsigned ofReadOnly = 1u << 0;
inline constexpr unsigned ofOverwritePrompt = 1u << 1;
inline constexpr unsigned ofHideReadOnly = 1u << 2;
inline constexpr unsigned ofNoChangeDir = 1u << 3;
inline constexpr unsigned ofShowHelp = 1u << 4;
inline constexpr unsigned ofNoValidate = 1u << 5;
inline constexpr unsigned ofAllowMultiSelect = 1u << 6;
inline constexpr unsigned ofExtensionDifferent = 1u << 7;
inline constexpr unsigned ofPathMustExist = 1u << 8;
inline constexpr unsigned ofFileMustExist = 1u << 9;
inline constexpr unsigned ofCreatePrompt = 1u << 10;
inline constexpr unsigned ofShareAware = 1u << 11;
inline constexpr unsigned ofNoReadOnlyReturn = 1u << 12;
inline constexpr unsigned ofNoTestFileCreate = 1u << 13;
inline constexpr unsigned ofEnableSizing = 1u << 14;

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* Owner) : TComponent(Owner) {}

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& v) { FFileName = v; }
  const TStringList& Files() const { return FFiles; }
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& v) { FFilter = v; }
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int v) { FFilterIndex = v; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& v) { FInitialDir = v; }
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& v) { FDefaultExt = v; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& v) { FTitle = v; }
  unsigned Options() const { return FOptions; }
  void SetOptions(unsigned v) { FOptions = v; }

  virtual bool Execute();

 protected:
  bool Run(bool save);
  const TApplication& App() const;

 private:
  std::string FFileName, FFilter, FInitialDir, FDefaultExt, FTitle;
  int FFilterIndex = 1;
  unsigned FOptions = ofHideReadOnly | ofEnableSizing;
  TStringList FFiles;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* Owner) : TOpenDialog(Owner) {}
  bool Execute() override { return Run(true); }
};

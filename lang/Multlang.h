// TMultLang: the language-text component. Every user-visible text is fetched
// through it by project, section and key from the language files of one
// folder, and a form translates its own captions and hints through SetLang.
//
// Files of the language folder:
// - "RptDefineLangs.ini": [CurrentLanguages] LangID = the current language id
//   (default "1"); the only file the component writes.
// - "RptLangids.ini": [LanguageID] id = file suffix (default "Gbk");
//   [LanguageName] "1", "2", ... = display names.
// - <project>.<suffix>: the texts, in sections Title (APP_name), Visual
//   (NMSP_form_component), MenuIndex (MNU_form_number), MenuNampspace
//   (MNU_form_item), Hint (HNT_form_component) and Misc (MSG_key).
//
// Rules:
// - A missing file, section or key gives the default ("1", "Gbk", empty),
//   never an error.
// - The parsed project file is kept between look-ups and parsed again only
//   when its name (folder, project, language) or the file itself (size,
//   modification or change time) changes, so a text costs a look-up.
// - A Misc text is a format, filled in one pass: "%s" takes the next of the
//   six parameters (none left: empty), "%%" gives one '%', every other
//   character is copied. A parameter's own text is never looked at again.
//   The filled text holds at most 255 characters (never a split character).
// - GetLang and SetLang always end with no language file open.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <unordered_map>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Encoding.h"

class TIniFile;
class TForm;

class TMultLang : public TComponent {
 public:
  explicit TMultLang(TComponent* Owner);
  ~TMultLang() override;

  // The folder of the language files. A folder given without a trailing
  // separator gets one, since file names are appended to it directly.
  // Setting it reloads the language id and the file suffix.
  std::string GetPath() const { return FPath; }
  void SetPath(const std::string& folder);

  // Read from "RptDefineLangs.ini" on every call.
  std::string GetCurrentLanguagesID();
  // Writes the id and keeps it; the suffix changes only at the next SetPath.
  void SetCurrentLanguagesID(const std::string& id);
  std::string GetCurrentLangFileSuffix();
  // Appends "name$" for each name under the keys "1".."24" of [LanguageName]
  // up to the first empty one and returns that key's number (0 when all 24
  // are named, or when reading fails).
  int GetPrimaryLangList(std::string& list);

  // Makes <folder><name>.<suffix> the open language file.
  void SetProjectName(const std::string& name);
  std::string GetProjectName() const { return FProjectName; }
  void CloseProjectFile();

  // Key prefix + number (or name) in section; empty when missing. Opens the
  // current project's file when none is open.
  std::string GetValue(const std::string& section, const std::string& prefix, int number);
  std::string GetValue(const std::string& section, const std::string& prefix, const std::string& name);

  std::string GetTitle(const std::string& name);
  std::string GetCaption(const std::string& component, const std::string& form);
  std::string GetMenu(int number, const std::string& form);
  std::string GetMenu(const std::string& item, const std::string& form);
  std::string GetHint(const std::string& component, const std::string& form);
  // The Misc text of "MSG_" + key, filled with the six parameters.
  std::string GetMisc(const std::string& key, const std::string& p1 = "", const std::string& p2 = "",
                      const std::string& p3 = "", const std::string& p4 = "", const std::string& p5 = "",
                      const std::string& p6 = "");

  // The look-up every message uses: the trimmed, filled Misc text of key in
  // project, with each "\n\n" marker (backslash n backslash n) turned into two
  // line feeds. Empty before a folder is set.
  std::string GetLang(const std::string& project, const std::string& key, const std::string& p1 = "",
                      const std::string& p2 = "", const std::string& p3 = "", const std::string& p4 = "",
                      const std::string& p5 = "", const std::string& p6 = "");

  // Translates the form's caption and the captions and hints of the
  // components it owns, chosen by exact class name. menuMode 0 finds menu
  // items by name, 1 by group index. The last two numbers are not read.
  void SetLang(TForm* form, int menuMode, int unused1 = 0, int unused2 = 0);

  std::string ProcessEnter(const std::string& text, const std::string& marker);
  // Field n (from 1) of text cut at separator.
  std::string SplitString(const std::string& text, const std::string& separator, int n);

  // One silent file operation: 0 copy, 1 rename, 2 move, 3 delete to the
  // user's trash (destination not used). Names are taken literally (no
  // wildcards); an existing destination file is replaced; a destination that
  // is an existing folder receives the source under its own name. A rename's
  // destination without a folder stays in the source's folder. Returns true on
  // success; any other operation code fails.
  bool FileOperation(THandle window, const std::string& source, const std::string& destination, int operation);

 private:
  std::string FPath;
  std::string FLangId;
  std::string FFileSuffix;
  std::string FLangFileName;
  std::string FProjectName;
  std::shared_ptr<const TIniFile> FLangFile;  // the open language file

  // What the kept parse was made from; a file that is not there has none.
  struct TFileStamp {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    long long Modified = 0, Changed = 0;  // nanoseconds
    bool operator==(const TFileStamp&) const = default;
  };
  std::shared_ptr<const TIniFile> ParsedFile(const std::string& name);
  std::shared_ptr<const TIniFile> FParsed;
  std::string FParsedName;
  TFileStamp FParsedStamp;
  // Values read from FParsed, by section, '\x01' and key.
  std::unordered_map<std::string, std::string> FValues;
};

// Fills a Misc format: "%s" takes the next parameter, "%%" gives '%', the rest
// is copied; then cuts to 255 characters.
std::string FormatLangText(const std::string& format, const std::string* params, int count);

// The code page a language folder's file is read in: UTF-8 when all of it is
// valid UTF-8, else GBK.
TCodePage LanguageFileCodePage(const std::string& path);

// Moves a file or folder to the user's trash ($XDG_DATA_HOME/Trash, else
// ~/.local/share/Trash): the item under files/, its origin in
// info/<name>.trashinfo. False when it could not be moved.
bool MoveToTrash(const std::string& path);

#include "lang/Multlang.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/SysUtils.h"

// After our own headers: the system's macros would rename names in them.
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefineFile = "RptDefineLangs.ini";
constexpr const char* kLangIdsFile = "RptLangids.ini";
constexpr size_t kMaxFilledChars = 255;
constexpr int kMaxLanguages = 24;
// The four characters backslash, n, backslash, n of a language file.
constexpr const char* kParagraphMarker = "\\n\\n";

}  // namespace

// The language files keep their own rule, unlike files from outside:
// a file is UTF-8 when all of it is valid UTF-8, else GBK, judged as a whole
// since a short GBK text may happen to be valid UTF-8.
TCodePage LanguageFileCodePage(const std::string& path) {
  try {
    return IsValidUtf8(ReadFileBytes(path)) ? TCodePage::Utf8 : TCodePage::Gb18030;
  } catch (const EFOpenError&) {
    return TCodePage::Utf8;
  }
}

std::string FormatLangText(const std::string& format, const std::string* params, int count) {
  std::string out;
  out.reserve(format.size());
  int next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size()) {
      if (format[i + 1] == 's') {
        if (next < count) out += params[next];
        ++next;
        ++i;
        continue;
      }
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return CutChars(out, kMaxFilledChars);
}

TMultLang::TMultLang(TComponent* Owner) : TComponent(Owner) {}

TMultLang::~TMultLang() = default;

void TMultLang::SetPath(const std::string& folder) {
  FPath = folder;
  if (!FPath.empty() && FPath.back() != '/') FPath += '/';
  FLangId = GetCurrentLanguagesID();
  FFileSuffix = GetCurrentLangFileSuffix();
}

// Without a folder no file is touched: a relative name would read whatever
// the current directory happens to hold.
std::string TMultLang::GetCurrentLanguagesID() {
  if (FPath.empty()) return "1";
  TIniFile ini(FPath + kDefineFile, LanguageFileCodePage(FPath + kDefineFile));
  return ini.ReadString("CurrentLanguages", "LangID", "1");
}

void TMultLang::SetCurrentLanguagesID(const std::string& id) {
  if (!FPath.empty()) {
    TIniFile ini(FPath + kDefineFile, LanguageFileCodePage(FPath + kDefineFile));
    ini.WriteString("CurrentLanguages", "LangID", id);
  }
  FLangId = id;
}

std::string TMultLang::GetCurrentLangFileSuffix() {
  const std::string id = GetCurrentLanguagesID();
  if (FPath.empty()) return "Gbk";
  TIniFile ini(FPath + kLangIdsFile, LanguageFileCodePage(FPath + kLangIdsFile));
  return ini.ReadString("LanguageID", id, "Gbk");
}

int TMultLang::GetPrimaryLangList(std::string& list) {
  if (FPath.empty()) return 1;
  try {
    TIniFile ini(FPath + kLangIdsFile, LanguageFileCodePage(FPath + kLangIdsFile));
    for (int key = 1; key <= kMaxLanguages; ++key) {
      const std::string name = ini.ReadString("LanguageName", IntToStr(key), "");
      if (name.empty()) return key;
      list += name + "$";
    }
  } catch (const std::exception&) {
  }
  return 0;
}

void TMultLang::SetProjectName(const std::string& name) {
  FProjectName = name;
  FLangFileName = FPath + name + "." + FFileSuffix;
  FLangFile.reset();
  if (!FPath.empty()) FLangFile = ParsedFile(FLangFileName);
}

std::shared_ptr<const TIniFile> TMultLang::ParsedFile(const std::string& name) {
  TFileStamp stamp;
#ifdef _WIN32
  // The system's own times, to 100 ns: its stat() has whole seconds only.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExW(WideFromUtf8(name).c_str(), GetFileExInfoStandard, &data)) {
    const auto join = [](DWORD high, DWORD low) {
      return static_cast<long long>((static_cast<unsigned long long>(high) << 32) | low);
    };
    stamp = {true, 0, 0, static_cast<off_t>(join(data.nFileSizeHigh, data.nFileSizeLow)),
             join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime) * 100,
             join(data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime) * 100};
  }
#else
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) {
    stamp = {true, st.st_dev, st.st_ino, st.st_size,
             static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
             static_cast<long long>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
  }
#endif
  if (FParsed && name == FParsedName && stamp == FParsedStamp) return FParsed;
  FValues.clear();
  FParsed = std::make_shared<const TIniFile>(name, LanguageFileCodePage(name));
  FParsedName = name;
  FParsedStamp = stamp;
  return FParsed;
}

void TMultLang::CloseProjectFile() { FLangFile.reset(); }

std::string TMultLang::GetValue(const std::string& section, const std::string& prefix, int number) {
  return GetValue(section, prefix, IntToStr(number));
}

std::string TMultLang::GetValue(const std::string& section, const std::string& prefix, const std::string& name) {
  try {
    if (!FLangFile) SetProjectName(FProjectName);
    if (!FLangFile) return "";
    const std::string key = prefix + name;
    if (FLangFile != FParsed) return FLangFile->ReadString(section, key, "");
    std::string slot = section + '\x01' + key;
    auto known = FValues.find(slot);
    if (known != FValues.end()) return known->second;
    return FValues.emplace(std::move(slot), FLangFile->ReadString(section, key, "")).first->second;
  } catch (const std::exception&) {
    CloseProjectFile();
    return "";
  }
}

std::string TMultLang::GetTitle(const std::string& name) { return GetValue("Title", "APP_", name); }

std::string TMultLang::GetCaption(const std::string& component, const std::string& form) {
  return GetValue("Visual", "NMSP_" + form + "_", component);
}

std::string TMultLang::GetMenu(int number, const std::string& form) {
  return GetValue("MenuIndex", "MNU_" + form + "_", number);
}

std::string TMultLang::GetMenu(const std::string& item, const std::string& form) {
  return GetValue("MenuNampspace", "MNU_" + form + "_", item);
}

std::string TMultLang::GetHint(const std::string& component, const std::string& form) {
  return GetValue("Hint", "HNT_" + form + "_", component);
}

std::string TMultLang::GetMisc(const std::string& key, const std::string& p1, const std::string& p2,
                               const std::string& p3, const std::string& p4, const std::string& p5,
                               const std::string& p6) {
  const std::string params[] = {p1, p2, p3, p4, p5, p6};
  return FormatLangText(GetValue("Misc", "MSG_", key), params, 6);
}

std::string TMultLang::GetLang(const std::string& project, const std::string& key, const std::string& p1,
                               const std::string& p2, const std::string& p3, const std::string& p4,
                               const std::string& p5, const std::string& p6) {
  if (FPath.empty()) return "";
  std::string text;
  try {
    const std::string name = Trim(project);
    if (name != FProjectName) SetProjectName(name);
    text = Trim(GetMisc(key, p1, p2, p3, p4, p5, p6));
  } catch (const std::exception&) {
    text.clear();
  }
  CloseProjectFile();
  return ProcessEnter(text, kParagraphMarker);
}

std::string TMultLang::ProcessEnter(const std::string& text, const std::string& marker) {
  if (marker.empty() || text.find(marker) == std::string::npos) return text;
  return StringReplaceAll(text, marker, "\n\n");
}

std::string TMultLang::SplitString(const std::string& text, const std::string& separator, int n) {
  // The field rule applied to the rest after each separator, as a loop so a
  // long text cannot exhaust the stack.
  std::string_view rest(text);
  while (true) {
    const size_t pos = separator.empty() ? std::string_view::npos : rest.find(separator);
    if (pos == std::string_view::npos) return n <= 1 ? std::string(rest) : std::string();
    if (n < 1) return std::string(rest);
    if (n == 1) return std::string(rest.substr(0, pos));
    rest.remove_prefix(pos + separator.size());
    if (n == 2) return std::string(rest.substr(0, rest.find(separator)));
    --n;
  }
}

namespace {

// A destination that is an existing folder receives the source under its own name.
fs::path IntoFolder(const fs::path& source, const fs::path& destination) {
  std::error_code ec;
  if (fs::is_directory(destination, ec)) return destination / source.filename();
  return destination;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

#ifdef _WIN32

// One request to the shell: silent, never asking, no error window.
bool ShellFileOperation(UINT function, const std::string& source, const std::string& target, FILEOP_FLAGS extra) {
  // Both lists end with an empty name.
  const std::wstring from = WideFromUtf8(source) + L'\0';
  const std::wstring to = WideFromUtf8(target) + L'\0';
  SHFILEOPSTRUCTW request{};
  request.wFunc = function;
  request.pFrom = from.c_str();
  request.pTo = target.empty() ? nullptr : to.c_str();
  request.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR | extra;
  return SHFileOperationW(&request) == 0 && !request.fAnyOperationsAborted;
}

bool CopyItem(const fs::path& source, const fs::path& target) {
  if (SameFile(source, target)) return false;
  return ShellFileOperation(FO_COPY, Utf8FromPath(source), Utf8FromPath(target), 0);
}

bool MoveItem(const fs::path& source, const fs::path& target) {
  if (SameFile(source, target)) return false;
  return ShellFileOperation(FO_MOVE, Utf8FromPath(source), Utf8FromPath(target), 0);
}

}  // namespace

bool MoveToTrash(const std::string& path) {
  std::error_code ec;
  const fs::path source = fs::absolute(PathFromUtf8(path), ec);
  if (ec) return false;
  return ShellFileOperation(FO_DELETE, Utf8FromPath(source), "", FOF_ALLOWUNDO);
}

#else

bool CopyItem(const fs::path& source, const fs::path& target) {
  if (SameFile(source, target)) return false;
  std::error_code ec;
  fs::copy(source, target,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, ec);
  return !ec;
}

// A rename across file systems becomes a copy and a removal.
bool MoveItem(const fs::path& source, const fs::path& target) {
  if (SameFile(source, target)) return false;
  std::error_code ec;
  fs::rename(source, target, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  if (!CopyItem(source, target)) return false;
  fs::remove_all(source, ec);
  return !ec;
}

// Percent-encodes a path for the Path= line of a .trashinfo file.
std::string EncodeTrashPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

fs::path TrashFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome == '/') return fs::path(dataHome) / "Trash";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return fs::path(home) / ".local" / "share" / "Trash";
  return {};
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool MoveToTrash(const std::string& path) {
  std::error_code ec;
  fs::path source = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec) return false;
  if (!source.has_filename()) source = source.parent_path();  // "dir/" names the folder
  if (source == source.root_path() || !fs::exists(fs::symlink_status(source, ec))) return false;

  const fs::path trash = TrashFolder();
  if (trash.empty()) return false;
  const bool fresh = !fs::exists(trash, ec);
  fs::create_directories(trash / "files", ec);
  if (ec) return false;
  fs::create_directories(trash / "info", ec);
  if (ec) return false;
  if (fresh) fs::permissions(trash, fs::perms::owner_all, ec);
  // Nothing inside the trash itself is put into the trash.
  const fs::path canonicalTrash = fs::weakly_canonical(trash, ec);
  const fs::path canonicalSource = fs::weakly_canonical(source, ec);
  auto [t, s] = std::mismatch(canonicalTrash.begin(), canonicalTrash.end(), canonicalSource.begin(),
                              canonicalSource.end());
  if (t == canonicalTrash.end()) return false;

  const TDateTimeParts now = NowParts();
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", now.Year, now.Month, now.Day, now.Hour,
                now.Minute, now.Second);
  const std::string info = "[Trash Info]\nPath=" + EncodeTrashPath(source.string()) + "\nDeletionDate=" + date + "\n";

  // The .trashinfo file is created exclusively first: it reserves the name
  // against another program trashing an item of the same name at once.
  const std::string base = source.filename().string();
  for (int attempt = 1; attempt < 10000; ++attempt) {
    const std::string name = attempt == 1 ? base : base + "." + std::to_string(attempt);
    const fs::path infoPath = trash / "info" / (name + ".trashinfo");
    const fs::path target = trash / "files" / name;
    const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (fs::exists(fs::symlink_status(target, ec))) {
      ::close(fd);
      fs::remove(infoPath, ec);
      continue;
    }
    const bool written = WriteAll(fd, info);
    const bool closed = ::close(fd) == 0;
    if (written && closed && MoveItem(source, target)) return true;
    fs::remove(infoPath, ec);
    return false;
  }
  return false;
}

#endif

bool TMultLang::FileOperation(THandle window, const std::string& source, const std::string& destination,
                              int operation) {
  (void)window;  // the request is silent: no window of it is ever shown
  if (source.empty()) return false;
  std::error_code ec;
  const fs::path from = PathFromUtf8(source);
  if (!fs::exists(fs::symlink_status(from, ec))) return false;
  if (operation == 3) return MoveToTrash(source);
  if (destination.empty()) return false;
  const fs::path to = PathFromUtf8(destination);
  switch (operation) {
    case 0:
      return CopyItem(from, IntoFolder(from, to));
    case 1: {
      // A bare new name stays in the source's folder; an existing name is not overwritten.
      const fs::path target = to.has_parent_path() ? to : from.parent_path() / to;
      if (fs::exists(fs::symlink_status(target, ec))) return false;
      return MoveItem(from, target);
    }
    case 2:
      return MoveItem(from, IntoFolder(from, to));
    default:
      return false;
  }
}

namespace {

// Classes whose hint and caption SetLang sets, and those whose caption only.
// Exact class names: a derived class is left to its form.
bool TakesHintAndCaption(const std::string& cls) {
  return cls == "TToolButton" || cls == "TLabel" || cls == "TGroupBox";
}

bool TakesCaption(const std::string& cls) {
  static const char* const names[] = {"TSpeedButton", "TButton", "TCheckBox", "TRadioButton",
                                      "TRadioGroup",  "TPanel",  "TBitBtn",   "TTabSheet"};
  return std::find(std::begin(names), std::end(names), cls) != std::end(names);
}

constexpr int kNoMenuGroup = 254;  // group indexes from here on have no text

}  // namespace

void TMultLang::SetLang(TForm* form, int menuMode, int unused1, int unused2) {
  (void)unused1;
  (void)unused2;
  if (!form) return;
  try {
    // Keys name the form by its Name; a form without one by its class name less the "T".
    std::string formName = form->Name();
    if (formName.empty()) {
      formName = form->ClassName();
      if (!formName.empty() && formName[0] == 'T') formName.erase(0, 1);
    }
    const std::string caption = Trim(GetCaption(formName, formName));
    if (!caption.empty()) form->SetCaption(caption);

    for (int i = 0; i < form->ComponentCount(); ++i) {
      TComponent* component = form->Components(i);
      const std::string cls = component->ClassName();
      if (cls == "TMenuItem") {
        auto* item = static_cast<TMenuItem*>(component);
        if (Trim(item->Caption()) == "-") continue;
        std::string text;
        if (menuMode == 0)
          text = GetMenu(item->Name(), formName);
        else if (menuMode == 1 && item->GroupIndex() >= 0 && item->GroupIndex() < kNoMenuGroup)
          text = GetMenu(item->GroupIndex(), formName);
        text = Trim(text);
        if (!text.empty()) item->SetCaption(text);
        continue;
      }
      const bool withHint = TakesHintAndCaption(cls);
      if (!withHint && !TakesCaption(cls)) continue;
      auto* control = dynamic_cast<TControl*>(component);
      if (!control) continue;
      if (withHint) {
        const std::string hint = GetHint(control->Name(), formName);
        if (!hint.empty()) control->SetHint(hint);
      }
      const std::string text = Trim(GetCaption(control->Name(), formName));
      if (!text.empty()) control->SetCaption(text);
    }
  } catch (const std::exception&) {
    // A form keeps the texts it has when its translation fails part-way.
  }
  CloseProjectFile();
}

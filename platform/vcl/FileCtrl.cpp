/*
 * Fills the directory and file lists from the file system and keeps them in step. A directory
 * change goes through the process's current directory, then to the linked file list, then to
 * OnChange. In the file list a new directory or mask leads to Update, which rebuilds the names and
 * drops the selection. The names and their selection flags are parallel vectors, so an index is
 * good only until the next Update. The directory picker is separate and holds no state.
 */
#include "platform/vcl/FileCtrl.h"

#ifdef _WIN32
#include <windows.h>
#include <shlwapi.h>
#else
#include <fnmatch.h>
#endif

#include <algorithm>
#include <filesystem>

#include "platform/vcl/Application.h"
#include "platform/vcl/Desktop.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"

namespace fs = std::filesystem;

namespace {

// File masks match without regard to letter case, as the system's own do.
bool MatchesMask(const std::string& name, const std::string& mask) {
#ifdef _WIN32
  return PathMatchSpecW(WideFromUtf8(name).c_str(), WideFromUtf8(mask).c_str());
#else
  // fnmatch takes the mask first, the reverse of PathMatchSpecW, and returns 0 for a match.
  return fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
#endif
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* Owner) : TWinControl(Owner), FDirectory(GetCurrentDir()) {}

void TDirectoryListBox::SetDirectory(const std::string& directory) {
  if (!DirectoryExists(directory) || !SetCurrentDir(directory))
    throw Exception("Cannot change to directory " + directory);
  // Reading the directory back turns a relative argument such as ".." into the form FDirectory
  // holds, so the comparison below works.
  const std::string now = GetCurrentDir();
  if (now == FDirectory) return;
  FDirectory = now;
  // The file list is refilled before OnChange, so a handler already sees the new files.
  if (FFileList) FFileList->SetDirectory(FDirectory);
  if (OnChange) OnChange(this);
}

void TDirectoryListBox::SetFileList(TFileListBox* list) {
  FFileList = list;
  if (FFileList) FFileList->SetDirectory(FDirectory);
}

std::vector<std::string> TDirectoryListBox::Items() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(PathFromUtf8(FDirectory), ec))
    if (e.is_directory(ec)) out.push_back(Utf8FromPath(e.path().filename()));
  std::sort(out.begin(), out.end());
  return out;
}

TFileListBox::TFileListBox(TComponent* Owner) : TWinControl(Owner), FDirectory(GetCurrentDir()) {}

void TFileListBox::SetDirectory(const std::string& directory) {
  FDirectory = directory;
  Update();
}

void TFileListBox::SetMask(const std::string& mask) {
  FMask = mask;
  Update();
}

void TFileListBox::Update() {
  FItems.clear();
  std::vector<std::string> masks;
  size_t start = 0;
  // "*.inf;*.txt" is cut at 5 and resumes at 6. An empty mask yields no masks and so an empty
  // list.
  while (start <= FMask.size()) {
    const size_t end = FMask.find(';', start);
    std::string m = FMask.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // To fnmatch "*.*" demands a dot, which would hide a name like README.
    if (!m.empty()) masks.push_back(m == "*.*" ? "*" : m);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(PathFromUtf8(FDirectory), ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = Utf8FromPath(e.path().filename());
    for (const std::string& m : masks)
      if (MatchesMask(name, m)) {
        FItems.push_back(name);
        // A name that fits several masks is listed once.
        break;
      }
  }
  std::sort(FItems.begin(), FItems.end());
  // Flags go by position, so old ones would mark the wrong files.
  FSelected.assign(FItems.size(), false);
  FItemIndex = -1;
}

bool TFileListBox::Selected(int index) const {
  return index >= 0 && index < Count() && FSelected[static_cast<size_t>(index)];
}

void TFileListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= Count()) return;
  if (!FMultiSelect && selected) FSelected.assign(FItems.size(), false);
  FSelected[static_cast<size_t>(index)] = selected;
}

int TFileListBox::SelCount() const { return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true)); }

void TFileListBox::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) return;
  FItemIndex = index;
  if (index >= 0 && !FMultiSelect) SetSelected(index, true);
}

std::string TFileListBox::FileName() const {
  if (FItemIndex < 0) return "";
  return IncludeTrailingPathDelimiter(FDirectory) + FItems[static_cast<size_t>(FItemIndex)];
}

void TFileListBox::UserSelect(int index, TShiftState shift) {
  if (index < 0 || index >= Count()) return;
  if (FMultiSelect && (shift & ssCtrl)) {
    SetSelected(index, !Selected(index));
  } else {
    FSelected.assign(FItems.size(), false);
    SetSelected(index, true);
  }
  // Set before the events, so that handlers calling FileName get the new item.
  FItemIndex = index;
  Click();
  if (OnChange) OnChange(this);
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory,
                     const TApplication& app) {
  TDirectoryRequest request;
  request.Owner = app.Handle();
  request.App = &app;
  request.Caption = caption;
  // The root serves only as the starting point when no directory is given; cancelling leaves the
  // caller's string untouched.
  request.Directory = directory.empty() ? root : directory;
  if (!Desktop().SelectDirectory(request)) return false;
  directory = request.Directory;
  return true;
}

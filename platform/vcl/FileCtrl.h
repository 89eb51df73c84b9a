// Drive, directory and file list boxes, and the directory picker.
//
// Rules:
// - TDirectoryListBox::SetDirectory (from code or a person's choice) makes
//   the directory the process's current directory, as the class library
//   does, updates the linked TFileListBox and fires OnChange when it changed.
//   A directory that does not exist raises Exception and changes nothing.
// - TFileListBox lists the plain files of Directory that match Mask
//   ("*.inf;*.txt", case-insensitive), sorted by name; Selected/ItemIndex as a
//   list box; FileName is the full path of the current item.
// - SelectDirectory asks the desktop; true with the chosen directory.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TApplication;
class TFileListBox;

class TDriveComboBox : public TWinControl {
 public:
  explicit TDriveComboBox(TComponent* Owner) : TWinControl(Owner) {}
  // One drive here: the root of the file system.
  char Drive() const { return '/'; }
  TNotifyEvent OnChange;
};

class TDirectoryListBox : public TWinControl {
 public:
  explicit TDirectoryListBox(TComponent* Owner);
  const std::string& Directory() const { return FDirectory; }
  void SetDirectory(const std::string& directory);
  TFileListBox* FileList() const { return FFileList; }
  void SetFileList(TFileListBox* list);
  // The subdirectories shown under the current one.
  std::vector<std::string> Items() const;
  TNotifyEvent OnChange;

 private:
  std::string FDirectory;
  TFileListBox* FFileList = nullptr;
};

class TFileListBox : public TWinControl {
 public:
  explicit TFileListBox(TComponent* Owner);
  const std::string& Directory() const { return FDirectory; }
  void SetDirectory(const std::string& directory);
  const std::string& Mask() const { return FMask; }
  void SetMask(const std::string& mask);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v) { FMultiSelect = v; }
  const std::vector<std::string>& Items() const { return FItems; }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  std::string FileName() const;
  void Update();

  TNotifyEvent OnChange;
  void UserSelect(int index, TShiftState shift = 0);

 private:
  std::string FDirectory;
  std::string FMask = "*.*";
  bool FMultiSelect = false;
  std::vector<std::string> FItems;
  std::vector<bool> FSelected;
  int FItemIndex = -1;
};

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory,
                     const TApplication& app);

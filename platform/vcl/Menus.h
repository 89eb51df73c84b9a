// Menus: main menus, popup menus and their items.
//
// Rules:
// - An item whose caption is "-" is a separator; it cannot be clicked.
// - A key that matches the ShortCut of a visible, enabled item of the focused
//   control's popup menu (or a parent's), or of the form's main menu, clicks
//   that item and goes no further.
// - Clicking an item with RadioItem and a GroupIndex ticks it and unticks the
//   other items of that group; AutoCheck items toggle Checked.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"

using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(Word key, TShiftState shift);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* Owner) : TComponent(Owner) {}
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption) { FCaption = caption; }
  bool IsLine() const { return FCaption == "-"; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v) { FEnabled = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool v) { FRadioItem = v; }
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool v) { FAutoCheck = v; }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int v) { FGroupIndex = v; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut v) { FShortCut = v; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& v) { FHint = v; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
  TMenuItem* Parent() const { return FParent; }
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  int IndexOf(const TMenuItem* item) const;
  // The visible, enabled item (this or below) with that shortcut, or nullptr.
  TMenuItem* FindShortCut(TShortCut shortCut);

  TNotifyEvent OnClick;
  virtual void Click();

 private:
  std::string FCaption;
  std::string FHint;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  bool FRadioItem = false;
  bool FAutoCheck = false;
  int FGroupIndex = 0;
  TShortCut FShortCut = 0;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* Owner) : TComponent(Owner), FItems(nullptr) {}
  TMenuItem& Items() { return FItems; }
  TMenuItem* FindShortCut(TShortCut shortCut) { return FItems.FindShortCut(shortCut); }

 private:
  TMenuItem FItems;
};

class TMainMenu : public TMenu {
 public:
  using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
 public:
  using TMenu::TMenu;
  TNotifyEvent OnPopup;
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool v) { FAutoPopup = v; }
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* c) { FPopupComponent = c; }
  // Shows the menu: runs OnPopup; the item a person then picks is clicked by
  // the desktop's user (TUser::ClickMenu).
  void Popup(int x, int y);

 private:
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
};

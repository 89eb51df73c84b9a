// TForm: a window with a modal loop, laid out from a form layout text.
//
// Rules:
// - A form is created invisible. Every window and box its code shows is owned
//   by the window whose handle its application object (App) holds at the time.
// - ShowModal sets ModalResult to 0, shows the form (the desktop's FormShown,
//   owner App.Handle()), runs OnShow, focuses ActiveControl or the first
//   control in tab order, then loops: deliver posted messages, and while
//   ModalResult is 0 ask the desktop for the next user action. A non-zero
//   ModalResult asks to close: OnCloseQuery may refuse (ModalResult goes back
//   to 0 and the loop goes on), then OnClose runs with caHide and may refuse
//   with caNone. ShowModal returns the ModalResult that closed the form.
// - An exception escaping a handler (OnShow, a user action, a posted message,
//   OnCloseQuery) is shown by App.ShowException in the standard error box and
//   the form stays open; a silent abort (EAbort) shows nothing. An exception in
//   OnCloseQuery refuses the close.
// - When the desktop has no more input for the form, the loop closes it with
//   mrCancel; if OnCloseQuery refuses twice in that state the form is closed
//   anyway, with mrCancel.
// - Close() on a modal form sets ModalResult to mrCancel (the loop then asks
//   OnCloseQuery); Close() on a form not shown modally runs OnCloseQuery and
//   OnClose and hides it.
// - Keys: see Controls.h. A button that is focused takes Enter; otherwise the
//   Default button takes Enter and the Cancel button takes Esc (visible and
//   enabled ones, no Shift/Ctrl/Alt), before the form's OnKeyDown sees them.
//   Esc and Enter close nothing by themselves. With KeyPreview the form's
//   OnKeyDown/OnKeyPress/OnKeyUp see keys before the focused control and
//   swallow them by setting Key to 0.
// - OnDestroy runs once, from DoDestroy(). A form class that binds OnDestroy
//   to its own handler calls DoDestroy() first thing in its destructor (its
//   members are gone by the time TForm's destructor runs); TForm's destructor
//   aborts the program when OnDestroy is still pending, so the slip shows up
//   in the first test.
//
// Publishing handlers for the layout: in the form class's constructor,
//   Publish("btnOKClick", &TwSBJS::btnOKClick);
//   LoadLayout(LibraryFormLayout("Formsbjs"));
//   btnOK = Find<TButton>("btnOK");
// Find<T> returns nullptr for a missing or differently typed component;
// Get<T> raises Exception naming it.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"

class TMainMenu;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Border icons, as a bit set.
inline constexpr unsigned biSystemMenu = 1;
inline constexpr unsigned biMinimize = 2;
inline constexpr unsigned biMaximize = 4;
inline constexpr unsigned biHelp = 8;

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* Owner, TApplication& App = PlatformApplication());
  ~TForm() override;

  TApplication& App() const { return *FApp; }

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v) { FBorderStyle = v; }
  unsigned BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(unsigned v) { FBorderIcons = v; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition v) { FPosition = v; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool v) { FKeyPreview = v; }
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }
  void SetClientWidth(int v) { FClientWidth = v; }
  void SetClientHeight(int v) { FClientHeight = v; }
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* menu) { FMenu = menu; }

  int ModalResult() const { return FModalResult; }
  void SetModalResult(int result) { FModalResult = result; }
  bool Modal() const { return FModal; }

  // The focused control (nullptr: the form itself).
  TWinControl* ActiveControl() const { return FindControl(FActiveHandle); }
  // Before the form shows this only names the control to focus first; on a
  // shown form it moves the focus (raising when the control cannot take it).
  void SetActiveControl(TWinControl* control);

  int ShowModal();
  void Close();
  // Runs OnCloseQuery; true when the form may close.
  bool CloseQuery();
  // Runs OnDestroy once.
  void DoDestroy();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnActivate;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;

  // --- Form layouts (FormLayout.h) ---
  // Creates the components of a layout text, sets their properties and binds
  // their events to the published handlers; runs OnCreate when bound.
  // Raises Exception naming the line on any fault, and for a null text.
  void LoadLayout(const char* text);

  template <class F, class... A>
  void Publish(const std::string& name, void (F::*method)(A...)) {
    F* self = static_cast<F*>(this);
    FPublished[Key(name)] = std::function<void(A...)>([self, method](A... args) { (self->*method)(args...); });
  }
  template <class Sig>
  void Publish(const std::string& name, std::function<Sig> handler) {
    FPublished[Key(name)] = std::move(handler);
  }
  // The published handler of that name (case-insensitive), or nullptr.
  const std::any* PublishedHandler(const std::string& name) const;

  template <class T>
  T* Get(const std::string& name) const {
    T* c = Find<T>(name);
    if (!c) throw Exception("Component " + name + " not found on form " + Name());
    return c;
  }

  // --- What a person does (used by TUser and by posted messages) ---
  // A key pressed on `target` (nullptr: the focused control): down, the
  // character it produces (Enter, Esc, Backspace, Tab), up.
  void UserKey(TWinControl* target, Word key, TShiftState shift);
  // The three steps on their own (posted WM_KEYDOWN/WM_CHAR/WM_KEYUP).
  // UserKeyDown returns true when the key produces a character that is then
  // to be delivered (it was not taken as a shortcut or dialog key).
  bool UserKeyDown(TWinControl* target, Word key, TShiftState shift);
  void UserKeyPress(TWinControl* target, char key);
  void UserKeyUp(TWinControl* target, Word key, TShiftState shift);

  // The next control after `current` that can take the focus, in tab order.
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
  void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

  // Runs `fn`; an exception escaping it is shown by App().ShowException and
  // false returned (a silent abort is swallowed without a box).
  bool Guarded(const std::function<void()>& fn);

 private:
  friend class TWinControl;
  static std::string Key(const std::string& name);
  void MoveFocus(TWinControl* control);
  bool DialogKey(TWinControl* target, Word key, TShiftState shift);
  bool MenuShortCut(TWinControl* target, Word key, TShiftState shift);
  bool CloseModal();

  TApplication* FApp;
  TBorderStyle FBorderStyle = bsSizeable;
  unsigned FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  TPosition FPosition = poDesigned;
  bool FKeyPreview = false;
  int FClientWidth = 0, FClientHeight = 0;
  TMainMenu* FMenu = nullptr;
  int FModalResult = 0;
  bool FModal = false;
  bool FDestroyed = false;
  THandle FActiveHandle = 0;  // by handle, so a destroyed control is never used
  std::map<std::string, std::any> FPublished;
};

// Controls: the base of everything shown on a form.
//
// TControl is anything a form shows; TWinControl is a control with a window
// handle: it can hold children, take the focus and receive keys.
//
// Rules:
// - Parent decides where a control is shown and its z-order (Controls(0) is
//   at the back); the owner decides its lifetime. Setting a parent puts the
//   control in front of its siblings; BringToFront/SendToBack move it.
// - Showing(): the control and every parent are visible. A control can take
//   the focus (CanFocus) when it is a TWinControl that shows, and it and every
//   parent are enabled, on a form that is visible.
// - SetFocus on a control that cannot take the focus raises Exception. A focus
//   change fires OnExit up the old control's parents and OnEnter down to the
//   new one, stopping at the parent both share; the form's ActiveControl is
//   the new control by the time OnEnter runs.
// - TabOrder is the position among the parent's windowed children (creation
//   order at first); Tab moves to the next TabStop control that can take the
//   focus, walking the form depth first in tab order.
// - Setting a text property to the value it already has fires nothing.
//
// How a control receives what a person does (the scripted desktop's TUser and
// posted messages both go through the form, see TForm::KeyDown and friends):
// - Keys go to the focused control. The form first offers a key to the menus'
//   shortcuts, then as a dialog key (Tab, arrows, Enter, Esc) unless the
//   control wants that key (WantedKeys), then to the form's OnKeyDown when
//   KeyPreview is on, then to the control's KeyDown. A key that produces a
//   character then goes the same way as KeyPress (unless it was taken as a
//   shortcut or dialog key), and on release as KeyUp.
// - Override KeyDown/KeyPress/KeyUp to act on keys: call the base first (it
//   runs the On... handler) and act only when the key is still non-zero.
// - Mouse actions call UserMouseDown/UserClick/UserMouseUp/UserDblClick;
//   override them for controls where a click selects something (rows, cells).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/StringList.h"

class TWinControl;
class TForm;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// Window messages that can be posted to a control.
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;

// Keys a control handles itself instead of leaving them to the form.
inline constexpr unsigned kWantArrows = 1;
inline constexpr unsigned kWantTab = 2;
inline constexpr unsigned kWantReturn = 4;
inline constexpr unsigned kWantEscape = 8;

// A string list that tells its control when it changes (a combo box forgets
// its selection when its items are cleared, a radio group clamps its index).
class TNotifyStrings {
 public:
  std::function<void()> OnChange;

  int Count() const { return FList.Count(); }
  const std::string& operator[](int index) const { return FList[index]; }
  const std::string& Strings(int index) const { return FList[index]; }
  void SetStrings(int index, const std::string& s);
  TObject* Objects(int index) const { return FList.Objects(index); }
  int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* object);
  void Insert(int index, const std::string& s);
  void Delete(int index);
  void Clear();
  int IndexOf(const std::string& s) const { return FList.IndexOf(s); }
  std::string Text() const { return FList.Text(); }
  void SetText(const std::string& text);
  void Assign(const TStringList& list);
  const TStringList& List() const { return FList; }
  std::vector<std::string>::const_iterator begin() const { return FList.begin(); }
  std::vector<std::string>::const_iterator end() const { return FList.end(); }

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  TStringList FList;
};

// The font a control's texts show in. Unset parts (empty Name, Height 0)
// are the parent's, as with ParentFont; Height is in pixels when negative
// (the character height) and the cell height when positive.
struct TFont {
  std::string Name;
  int Height = 0;
  bool Bold = false;
  bool Italic = false;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* Owner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);
  // The form this control is placed on (itself for a form), or nullptr.
  TForm* ParentForm() const;

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool enabled) { FEnabled = enabled; }
  // Enabled, and every parent too.
  bool EnabledAll() const;

  const std::string& Caption() const { return FCaption; }
  virtual void SetCaption(const std::string& caption) { FCaption = caption; }
  const std::string& Hint() const { return FHint; }
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  void SetHint(const std::string& hint) { FHint = hint; }

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int v) { FLeft = v; }
  void SetTop(int v) { FTop = v; }
  void SetWidth(int v) { FWidth = v; }
  void SetHeight(int v) { FHeight = v; }
  void SetBounds(int left, int top, int width, int height);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align) { FAlign = align; }

  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }

  // Z-order among the parent's children: 0 is the back.
  void BringToFront();
  void SendToBack();
  int ZOrder() const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

  // Runs the click of this control, as code calling Click() does.
  virtual void Click();
  virtual void DblClick();

  // What a person's mouse does; the defaults fire the events.
  virtual void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void UserMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void UserClick() { Click(); }
  virtual void UserDblClick() { DblClick(); }

  // Called once after a form layout has set every property.
  virtual void Loaded() {}

 private:
  friend class TWinControl;
  TWinControl* FParent = nullptr;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FCaption;
  std::string FHint;
  TFont FFont;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  TPopupMenu* FPopupMenu = nullptr;
};

// A control without a window: labels, speed buttons, tool buttons. Clicking
// one does not move the focus.
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* Owner);
  ~TWinControl() override;

  // A window handle, unique in the process while the control lives.
  THandle Handle() const { return FHandle; }

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }

  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool v) { FTabStop = v; }
  int TabOrder() const;
  void SetTabOrder(int order);
  // Windowed children in tab order.
  std::vector<TWinControl*> TabList() const { return FTabList; }

  bool Focused() const;
  virtual bool CanFocus() const;
  void SetFocus();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  virtual unsigned WantedKeys() const { return 0; }
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  // Focus notifications; the defaults fire OnEnter/OnExit.
  virtual void DoEnter();
  virtual void DoExit();

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  THandle FHandle;
  bool FTabStop = true;
  std::vector<TControl*> FControls;     // z-order, back to front
  std::vector<TWinControl*> FTabList;  // tab order
};

// The control whose window has this handle, or nullptr when it is gone.
TWinControl* FindControl(THandle handle);

// Queues a message for a control; the modal loop (and every user action)
// delivers it later through the control's normal key path. Returns false for
// a handle that names no window.
bool PostMessage(THandle handle, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
// Delivers every queued message; a message for a window that is gone is dropped.
void ProcessMessages();
// Number of queued messages (tests).
int PendingMessageCount();

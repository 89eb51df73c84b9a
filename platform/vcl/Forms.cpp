/*
 * Runs a form's life: showing it modally, moving focus, routing keys and closing. ShowModal loops
 * over posted messages and desktop actions until a non-zero FModalResult passes CloseModal, so
 * buttons, menus and Close() only have to set that result. A key enters through UserKey, which
 * tries menu shortcuts, then dialog keys, then the form's preview, then the control itself. Focus
 * is stored as a handle and looked up again after handlers run, because a handler may destroy
 * controls. Handlers called from the modal loop run inside Guarded, so an ordinary exception is
 * shown and the loop goes on.
 */
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/Desktop.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

TForm::TForm(TComponent* Owner, TApplication& App) : TWinControl(Owner), FApp(&App) {
  SetVisible(false);
  SetTabStop(false);
}

TForm::~TForm() {
  if (OnDestroy && !FDestroyed) {
    std::fprintf(stderr, "form %s destroyed with OnDestroy pending: call DoDestroy() in its destructor\n",
                 Name().c_str());
    std::abort();
  }
}

void TForm::DoDestroy() {
  if (FDestroyed) return;
  // Set before the handler runs, so a nested call, or a later one after the handler threw, does
  // not run it again. It is set even when no handler is bound.
  FDestroyed = true;
  if (OnDestroy) OnDestroy(this);
}

// Lower-cases the name for FPublished, so "btnOKClick" and "BTNOKCLICK" share one entry and
// publishing either again replaces it. The unsigned char cast matters because tolower is undefined
// for negative values.
std::string TForm::Key(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

const std::any* TForm::PublishedHandler(const std::string& name) const {
  auto it = FPublished.find(Key(name));
  return it == FPublished.end() ? nullptr : &it->second;
}

// The order of the catches matters: EAbort and logic_error must come before the general
// std::exception handler, or they would end up in the error box. Anything not derived from
// std::exception passes through to the caller.
bool TForm::Guarded(const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const EAbort&) {
  } catch (const std::logic_error&) {
    throw;  // a fault of the script or the program, not of a handler
  } catch (const std::exception& e) {
    FApp->ShowException(e);
  }
  return false;
}

void TForm::SetActiveControl(TWinControl* control) {
  if (control && Visible() && FModal) {
    control->SetFocus();
    return;
  }
  // No enter or exit events run here; ShowModal later reads this handle to choose the first focus.
  // A null control takes this path even on a shown form and just clears the focus.
  FActiveHandle = control ? control->Handle() : 0;
}

void TForm::MoveFocus(TWinControl* control) {
  TWinControl* old = ActiveControl();
  if (old == control) return;
  // The parents both controls share keep the focus inside them: exits go up
  // from the old control to them, enters come down from them to the new one.
  std::vector<TWinControl*> newChain, oldChain;
  for (TWinControl* c = control; c && c != this; c = c->Parent()) newChain.push_back(c);
  for (TWinControl* c = old; c && c != this; c = c->Parent()) oldChain.push_back(c);
  auto contains = [](const std::vector<TWinControl*>& v, TWinControl* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  // Handles are collected before any event runs, since an exit or enter handler may destroy a
  // control later in the list. Moving from edit A in panel P to edit B in panel Q exits A, P and
  // then enters Q, B; if both sit in P, P gets neither event.
  std::vector<THandle> exits, enters;
  for (TWinControl* c : oldChain)
    if (!contains(newChain, c)) exits.push_back(c->Handle());
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!contains(oldChain, *it)) enters.push_back((*it)->Handle());
  for (THandle h : exits)
    if (TWinControl* c = FindControl(h)) c->DoExit();
  // Switched between the two loops, so exit handlers still see the old ActiveControl and enter
  // handlers see the new one.
  FActiveHandle = control->Handle();
  for (THandle h : enters)
    if (TWinControl* c = FindControl(h)) c->DoEnter();
}

namespace {
// Depth first, each control ahead of its own children, so a panel's contents come before the
// panel's next sibling. The parent itself is not added.
void CollectTabOrder(const TWinControl* parent, std::vector<TWinControl*>& out) {
  for (TWinControl* c : parent->TabList()) {
    out.push_back(c);
    CollectTabOrder(c, out);
  }
}
}  // namespace

TWinControl* TForm::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
  std::vector<TWinControl*> list;
  CollectTabOrder(this, list);
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)] == current) start = i;
  // With no current control in the list, start one step outside it: forward from n - 1 lands on 0,
  // backward from 0 lands on n - 1.
  if (start < 0) start = forward ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    // The extra + n keeps the index non-negative when going backward: with n = 3, start 0 and step
    // 1, (-1 % 3 + 3) % 3 gives 2.
    const int i = ((start + (forward ? step : -step)) % n + n) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c == current) continue;
    if (checkTabStop && !c->TabStop()) continue;
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) next->SetFocus();
}

// --- keys ---

namespace {
// Returns 0 when the key yields no character. Ctrl with a letter gives a control code, so Ctrl+C
// is 'C' - 'A' + 1 = 3; a plain letter comes out in lower case.
char CharOfKey(Word key, TShiftState shift) {
  if (shift & ssAlt) return 0;
  switch (key) {
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_SPACE: return ' ';
    default: break;
  }
  if (key >= 'A' && key <= 'Z') {
    if (shift & ssCtrl) return static_cast<char>(key - 'A' + 1);
    return static_cast<char>((shift & ssShift) ? key : key - 'A' + 'a');
  }
  if (key >= '0' && key <= '9' && !(shift & ssCtrl)) return static_cast<char>(key);
  return 0;
}

void CollectButtons(const TWinControl* parent, std::vector<TButton*>& out) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c)) out.push_back(b);
    if (auto* w = dynamic_cast<TWinControl*>(c)) CollectButtons(w, out);
  }
}
}  // namespace

// Searches popup menus from the target outward through its parents, then the main menu, so the
// innermost match wins. Only one item is clicked.
bool TForm::MenuShortCut(TWinControl* target, Word key, TShiftState shift) {
  const TShortCut sc = ShortCut(key, shift);
  for (TControl* c = target; c; c = c->Parent())
    if (c->PopupMenu())
      if (TMenuItem* item = c->PopupMenu()->FindShortCut(sc)) {
        item->Click();
        return true;
      }
  if (FMenu)
    if (TMenuItem* item = FMenu->FindShortCut(sc)) {
      item->Click();
      return true;
    }
  return false;
}

bool TForm::DialogKey(TWinControl* target, Word key, TShiftState shift) {
  TWinControl* focused = target == this ? nullptr : target;
  switch (key) {
    case VK_TAB:
      if (shift & (ssCtrl | ssAlt)) return false;
      SelectNext(focused, !(shift & ssShift), true);
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      if (!focused) return false;
      // Arrows pass checkTabStop as false, so they also reach controls that Tab skips. The key
      // counts as handled even if nothing else can take the focus.
      SelectNext(focused, key == VK_RIGHT || key == VK_DOWN, false);
      return true;
    }
    case VK_RETURN:
    case VK_ESCAPE: {
      if (shift & (ssShift | ssCtrl | ssAlt)) return false;
      auto* focusedButton = dynamic_cast<TButton*>(focused);
      if (key == VK_RETURN && focusedButton) {
        focusedButton->Click();
        return true;
      }
      std::vector<TButton*> buttons;
      CollectButtons(this, buttons);
      for (TButton* b : buttons)
        if ((key == VK_RETURN ? b->Default() : b->Cancel()) && b->CanFocus()) {
          b->Click();
          return true;
        }
      return false;
    }
    default:
      return false;
  }
}

bool TForm::UserKeyDown(TWinControl* target, Word key, TShiftState shift) {
  if (!target) target = ActiveControl();
  if (!target) target = this;
  if (MenuShortCut(target, key, shift)) return false;
  unsigned mask = 0;
  switch (key) {
    case VK_TAB: mask = kWantTab; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = kWantArrows; break;
    case VK_RETURN: mask = kWantReturn; break;
    case VK_ESCAPE: mask = kWantEscape; break;
    default: break;
  }
  // A control that lists the key in WantedKeys bypasses dialog handling. If DialogKey declines,
  // for example Enter with no Default button, the key continues as an ordinary one.
  if (mask && !(target->WantedKeys() & mask) && DialogKey(target, key, shift)) return false;
  const bool producesChar = CharOfKey(key, shift) != 0;
  Word k = key;
  if (FKeyPreview && target != this) {
    TWinControl::KeyDown(k, shift);
    // Swallowing the key down does not suppress its character: the result still reflects the
    // original key, and UserKeyPress must be swallowed separately.
    if (k == 0) return producesChar;
  }
  const THandle h = target->Handle();
  if (FindControl(h)) target->KeyDown(k, shift);
  return producesChar;
}

void TForm::UserKeyPress(TWinControl* target, char key) {
  if (!target) target = ActiveControl();
  if (!target) target = this;
  char k = key;
  if (FKeyPreview && target != this) {
    TWinControl::KeyPress(k);
    if (k == 0) return;
  }
  target->KeyPress(k);
}

void TForm::UserKeyUp(TWinControl* target, Word key, TShiftState shift) {
  if (!target) target = ActiveControl();
  if (!target) target = this;
  Word k = key;
  if (FKeyPreview && target != this) {
    TWinControl::KeyUp(k, shift);
    if (k == 0) return;
  }
  target->KeyUp(k, shift);
}

void TForm::UserKey(TWinControl* target, Word key, TShiftState shift) {
  TWinControl* down = target ? target : ActiveControl();
  const THandle downHandle = down ? down->Handle() : 0;
  if (UserKeyDown(down, key, shift)) {
    // The character goes to the window that had the key, while it lives.
    TWinControl* still = downHandle ? FindControl(downHandle) : this;
    if (still) UserKeyPress(still, CharOfKey(key, shift));
  }
  // A form the key closed never sees the release.
  if (FModal && FModalResult != mrNone) return;
  // With no explicit target, the release goes to whatever has the focus now, so after Tab it
  // reaches the newly focused control.
  UserKeyUp(target ? FindControl(target->Handle()) : nullptr, key, shift);
}

// --- showing and closing ---

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

// Asks OnCloseQuery, then OnClose. canClose starts false so that an exception counts as a refusal,
// and any refusal resets FModalResult, without which the loop would ask again at once.
bool TForm::CloseModal() {
  bool canClose = false;
  if (!Guarded([&] { canClose = CloseQuery(); }) || !canClose) {
    FModalResult = mrNone;
    return false;
  }
  TCloseAction action = caHide;
  if (!Guarded([&] {
        if (OnClose) OnClose(this, action);
      }) ||
      action == caNone) {
    FModalResult = mrNone;
    return false;
  }
  return true;
}

void TForm::Close() {
  if (FModal) {
    // Only requests the close; the modal loop runs the queries, so they are not asked twice. The
    // path below runs them directly, and their exceptions reach the caller.
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action != caNone) SetVisible(false);
}

int TForm::ShowModal() {
  if (FModal) throw Exception("Cannot make a visible window modal");
  FModalResult = mrNone;
  FModal = true;
  SetVisible(true);
  Desktop().FormShown(*this, FApp->Handle());
  Guarded([&] {
    if (OnShow) OnShow(this);
  });
  Guarded([&] {
    TWinControl* first = ActiveControl();
    if (!first || !first->CanFocus()) first = FindNextControl(nullptr, true, true);
    if (first && first->CanFocus()) {
      // Cleared so MoveFocus sees no old control. Otherwise a control preset through
      // SetActiveControl would equal the old one, and its enter events would be skipped.
      FActiveHandle = 0;
      MoveFocus(first);
    }
    if (OnActivate) OnActivate(this);
  });
  int refusedWithoutInput = 0;
  int result = mrCancel;
  for (;;) {
    Guarded([] { ProcessMessages(); });
    if (FModalResult != mrNone) {
      // Copied because the close handlers may change FModalResult; the caller gets the value that
      // asked for the close.
      const int closing = FModalResult;
      if (CloseModal()) {
        result = closing;
        break;
      }
      continue;
    }
    bool more = true;
    Guarded([&] { more = Desktop().NextAction(*this); });
    if (more) continue;
    // Messages still queued when input runs out get a last chance to set their own result before
    // mrCancel is assumed.
    Guarded([] { ProcessMessages(); });
    if (FModalResult == mrNone) FModalResult = mrCancel;
    const int closing = FModalResult;
    if (CloseModal()) {
      result = closing;
      break;
    }
    // The second refusal without input leaves the loop with result still at its initial mrCancel,
    // so a form that keeps refusing cannot loop forever.
    if (++refusedWithoutInput == 2) break;
  }
  FModalResult = result;
  FModal = false;
  SetVisible(false);
  Desktop().FormClosed(*this, result);
  return result;
}

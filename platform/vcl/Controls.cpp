/*
 * Keeps the tree of controls on a form, maps window handles to live controls and delivers posted
 * messages to them. SetParent is the way into and out of the tree: it keeps the parent's z-order
 * and tab lists in step with the control's parent pointer, and the destructors undo those links. A
 * TWinControl enters the handle map when built and leaves it when destroyed, so PostMessage and
 * ProcessMessages can tell whether a target still exists. Keys and focus changes are handed to the
 * form, which decides what becomes of them. The handle map and the queue are shared by the whole
 * process.
 */
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/vcl/Forms.h"

// --- TNotifyStrings ---

void TNotifyStrings::SetStrings(int index, const std::string& s) {
  FList.SetStrings(index, s);
  // The notice follows the change here and in the methods below, so an OnChange handler that reads
  // the list sees its new contents.
  Changed();
}

int TNotifyStrings::Add(const std::string& s) {
  const int i = FList.Add(s);
  Changed();
  return i;
}

int TNotifyStrings::AddObject(const std::string& s, TObject* object) {
  const int i = FList.AddObject(s, object);
  Changed();
  return i;
}

void TNotifyStrings::Insert(int index, const std::string& s) {
  FList.Insert(index, s);
  Changed();
}

void TNotifyStrings::Delete(int index) {
  FList.Delete(index);
  Changed();
}

void TNotifyStrings::Clear() {
  FList.Clear();
  Changed();
}

void TNotifyStrings::SetText(const std::string& text) {
  FList.SetText(text);
  Changed();
}

void TNotifyStrings::Assign(const TStringList& list) {
  FList = list;
  Changed();
}

// --- window handles and the message queue (the window system has one) ---

namespace {

// Built on first use, so it exists before the first control registers itself, whatever the order
// in which globals are set up.
std::map<THandle, TWinControl*>& Windows() {
  static std::map<THandle, TWinControl*> windows;
  return windows;
}

// Handles start at 0x10004 and rise by four. A destroyed control's handle is not handed out again,
// so a late message cannot reach a newer control.
THandle NewHandle() {
  static THandle next = 0x10000;
  next += 4;
  return next;
}

struct TPostedMessage {
  THandle Handle;
  unsigned Message;
  std::uintptr_t WParam;
  std::intptr_t LParam;
};

std::deque<TPostedMessage>& Queue() {
  static std::deque<TPostedMessage> queue;
  return queue;
}

}  // namespace

TWinControl* FindControl(THandle handle) {
  if (!handle) return nullptr;
  auto it = Windows().find(handle);
  return it == Windows().end() ? nullptr : it->second;
}

bool PostMessage(THandle handle, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!FindControl(handle)) return false;
  Queue().push_back({handle, message, wParam, lParam});
  return true;
}

int PendingMessageCount() { return static_cast<int>(Queue().size()); }

void ProcessMessages() {
  while (!Queue().empty()) {
    // The message is copied and removed before it is dispatched, because a handler may post more
    // messages or call ProcessMessages itself.
    const TPostedMessage m = Queue().front();
    Queue().pop_front();
    TWinControl* control = FindControl(m.Handle);
    if (!control) continue;
    TForm* form = control->ParentForm();
    if (!form) continue;
    form->Guarded([&] {
      switch (m.Message) {
        case WM_KEYDOWN:
          // The message loop translates a key into its character as it goes.
          if (form->UserKeyDown(control, static_cast<Word>(m.WParam), 0)) {
            char c = 0;
            switch (m.WParam) {
              case VK_RETURN: c = '\r'; break;
              case VK_ESCAPE: c = 27; break;
              case VK_BACK: c = 8; break;
              case VK_TAB: c = 9; break;
              case VK_SPACE: c = ' '; break;
              default: break;
            }
            // The key-down handler may have destroyed the control, so the handle is looked up
            // again before the pointer is used. Keys outside the switch leave c at 0 and send no
            // character from here.
            if (c && FindControl(m.Handle)) form->UserKeyPress(control, c);
          }
          break;
        case WM_KEYUP:
          form->UserKeyUp(control, static_cast<Word>(m.WParam), 0);
          break;
        case WM_CHAR:
          form->UserKeyPress(control, static_cast<char>(m.WParam));
          break;
        case WM_CLOSE:
          // A close request counts when it is addressed to the form's own handle; one sent to a
          // child control does nothing.
          if (control == form) form->Close();
          break;
        default:
          break;
      }
    });
  }
}

// --- TControl ---

TControl::TControl(TComponent* Owner) : TComponent(Owner) {}

TControl::~TControl() {
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  // Leaving the old parent comes first, so a control is listed under one parent at a time. A null
  // parent simply takes it off the form.
  if (FParent) FParent->RemoveControl(this);
  FParent = parent;
  if (FParent) FParent->InsertControl(this);
}

TForm* TControl::ParentForm() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (auto* form = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(form);
  return nullptr;
}

void TControl::SetVisible(bool visible) { FVisible = visible; }

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

bool TControl::EnabledAll() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  // The search cannot miss: a non-null FParent means SetParent has put this control in that
  // parent's list.
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
}

int TControl::ZOrder() const {
  if (!FParent) return -1;
  const auto& list = FParent->FControls;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::UserMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// --- TWinControl ---

TWinControl::TWinControl(TComponent* Owner) : TControl(Owner), FHandle(NewHandle()) {
  Windows()[FHandle] = this;
}

TWinControl::~TWinControl() {
  // The handle goes first, so that FindControl no longer returns a control that is being torn
  // down. The base destructor then takes this control out of its own parent.
  Windows().erase(FHandle);
  // Children may outlive this part of us (their owner destroys them later):
  // cut them loose so they never reach back.
  for (TControl* c : FControls) c->FParent = nullptr;
  FControls.clear();
  FTabList.clear();
}

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
  // Controls without a window get a z-order place but no tab position.
  if (auto* w = dynamic_cast<TWinControl*>(control)) FTabList.push_back(w);
}

void TWinControl::RemoveControl(TControl* control) {
  FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), control), FTabList.end());
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the removal, so the size is the last valid slot: among four siblings, order 9
  // becomes 3 (the end) and -1 becomes 0.
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

bool TWinControl::Focused() const {
  TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

bool TWinControl::CanFocus() const {
  TForm* form = ParentForm();
  return form && form->Visible() && Showing() && EnabledAll();
}

void TWinControl::SetFocus() {
  TForm* form = ParentForm();
  // TWinControl::CanFocus is false for a control that is on no form, which is what lets the lines
  // below use form.
  if (!CanFocus()) throw Exception("Cannot focus a disabled or invisible window");
  if (form == this) return;
  form->MoveFocus(this);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

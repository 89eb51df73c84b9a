/*
 * Keeps one process-wide pointer to the installed desktop and falls back to a built-in one while
 * that pointer is null. Desktop() resolves the pointer on each call, so a replacement made through
 * SetDesktop takes effect with the next request. The two box helpers look only at the button bits
 * of the flags, so an icon bit does not change their answers.
 */
#include "platform/vcl/Desktop.h"

namespace {

// No user in front of the screen: every window is cancelled, every box takes
// its default (first) button.
class TNoUserDesktop final : public TDesktop {
 public:
  void FormShown(TForm&, THandle) override {}
  bool NextAction(TForm&) override { return false; }
  void FormClosed(TForm&, int) override {}
  int MessageBox(const TBoxRequest& request) override {
    switch (request.Flags & MB_BUTTONS_MASK) {
      case MB_YESNO:
      case MB_YESNOCANCEL:
        return IDYES;
      default:
        return IDOK;
    }
  }
  int Choice(const TChoiceRequest&) override { return 0; }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  bool SelectDirectory(TDirectoryRequest&) override { return false; }
  bool ShellOpen(THandle, const std::string&) override { return false; }
  int ProgressOpen(const TProgressState&) override { return 0; }
  void ProgressUpdate(int, const TProgressState&) override {}
  void ProgressClose(int) override {}
  void CursorChanged(int) override {}
};

// Built on first use, so it is ready even for a caller that runs during static initialization.
TNoUserDesktop& NoUser() {
  static TNoUserDesktop desktop;
  return desktop;
}

TDesktop*& Current() {
  static TDesktop* current = nullptr;
  return current;
}

}  // namespace

bool BoxHasButton(unsigned flags, int answer) {
  switch (flags & MB_BUTTONS_MASK) {
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    default: return answer == IDOK;
  }
}

// A Yes/No box has no cancel button, so closing it counts as No; a box with OK alone can only
// answer IDOK.
int BoxCloseAnswer(unsigned flags) {
  switch (flags & MB_BUTTONS_MASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
}

TDesktop& Desktop() { return Current() ? *Current() : NoUser(); }

TDesktop* SetDesktop(TDesktop* desktop) {
  TDesktop* previous = Current();
  Current() = desktop;
  return previous;
}

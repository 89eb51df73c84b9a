// Holds a Grelm selection dialog a command created: Delete (the dialog's
// own clean-up) and destruction happen exactly once, at End() or on
// whatever path leaves the scope.
#pragma once

#include <memory>

template <class Dialog>
class TSelectionDialogHold {
 public:
  TSelectionDialogHold() : FDialog(std::make_unique<Dialog>(nullptr)) {}  // no owner
  ~TSelectionDialogHold() { End(); }
  TSelectionDialogHold(const TSelectionDialogHold&) = delete;
  TSelectionDialogHold& operator=(const TSelectionDialogHold&) = delete;

  Dialog& operator*() const { return *FDialog; }
  Dialog* operator->() const { return FDialog.get(); }

  void End() noexcept {
    if (!FDialog) return;
    try {
      FDialog->Delete();
    } catch (...) {
      // Releasing selections cannot fail in a way the user could act on.
    }
    FDialog.reset();
  }

 private:
  std::unique_ptr<Dialog> FDialog;
};

/*
 * Surrounds one command called by a host program: while the frame lives, the library's application
 * uses the host's window handle, and the objects held by the frame end with it. The destructor
 * ends those objects before it restores the saved handle, so they are destroyed under the handle
 * they worked with. Failures become message boxes in functions that let no exception out.
 */
#include "entry/CommandFrame.h"

#include <algorithm>

#include "common/LibApp.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Application.h"

TCommandFrame::TCommandFrame(THostParam& param) : FParam(param), FSavedHandle(LibraryApplication().Handle()) {
  LibraryApplication().SetHandle(param.HostApp->Handle());
}

TCommandFrame::~TCommandFrame() {
  EndObjects();
  LibraryApplication().SetHandle(FSavedHandle);
}

void TCommandFrame::Destroy(const void* object) {
  auto it = std::find_if(FObjects.begin(), FObjects.end(), [object](const Held& h) { return h.get() == object; });
  // An object the frame does not hold is ignored.
  if (it == FObjects.end()) return;
  // Taken out of the list first, so a destructor that reaches the frame finds a consistent list.
  Held held = std::move(*it);
  FObjects.erase(it);
}

void TCommandFrame::EndObjects() {
  // Works from the back and tests the list again each time, so an object added by a destructor is
  // ended too.
  while (!FObjects.empty()) {
    Held held = std::move(FObjects.back());
    FObjects.pop_back();
  }
  Screen().SetCursor(crDefault);
}

std::string TCommandFrame::Text(const std::string& key, const std::string& p1, const std::string& p2,
                                const std::string& p3, const std::string& p4, const std::string& p5,
                                const std::string& p6) const {
  TMultLang* lang = Client().MultLang;
  return lang ? lang->GetLang("Mosvantrel", key, p1, p2, p3, p4, p5, p6) : std::string();
}

int TCommandFrame::Box(const std::string& text, unsigned flags) const {
  return LibraryApplication().MessageBox(text, Client().MsgCaption, flags);
}

int TCommandFrame::HostBox(const std::string& text, unsigned flags) const {
  return HostApp().MessageBox(text, Client().MsgCaption, flags);
}

void TCommandFrame::ShowFailure(const std::exception& e) const noexcept {
  // EAbort means a deliberate, silent stop and shows nothing.
  if (dynamic_cast<const EAbort*>(&e)) return;
  try {
    const std::string text = e.what();
    if (text.empty()) {
      ShowUnknownFailure();
      return;
    }
    Box(text, MB_OK | MB_ICONSTOP);
  } catch (...) {
    // Nothing leaves a command, not even a failure of its error box.
  }
}

void TCommandFrame::ShowUnknownFailure() const noexcept {
  try {
    Box(Text("TCF_SUF_1"), MB_OK | MB_ICONSTOP);
  } catch (...) {
  }
}

void TCommandFrame::ShowWarning(const std::string& key) const noexcept {
  try {
    Box(Text(key), MB_OK | MB_ICONWARNING);
  } catch (...) {
  }
}

bool command_frame_detail::IsSilentAbort(std::exception_ptr failure) noexcept {
  try {
    // An exception_ptr reveals its type only by being rethrown; it must not be null.
    std::rethrow_exception(failure);
  } catch (const EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

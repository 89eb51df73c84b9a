/*
 * Forwards message boxes, exception reports and cursor changes to Desktop(), and keeps the
 * runtime's application and the screen as single objects created at first use.
 */
#include "platform/vcl/Application.h"

#include "platform/vcl/Desktop.h"

TApplication::TApplication(const std::string& title) : TComponent(nullptr), FTitle(title) {}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) const {
  TBoxRequest request;
  request.Owner = FHandle;
  request.App = this;
  request.Text = text;
  request.Caption = caption;
  request.Flags = flags;
  return Desktop().MessageBox(request);
}

void TApplication::ShowException(const std::exception& e) const {
  if (dynamic_cast<const EAbort*>(&e)) return;
  MessageBox(e.what(), FTitle, MB_OK | MB_ICONSTOP);
}

TApplication& PlatformApplication() {
  static TApplication application("Mosvantrel host");
  return application;
}

void TScreen::SetCursor(int cursor) {
  // The desktop hears of real changes only; setting the cursor that is already shown sends
  // nothing.
  if (cursor == FCursor) return;
  FCursor = cursor;
  Desktop().CursorChanged(cursor);
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

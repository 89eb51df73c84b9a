#include "entry/CommandFrame.h"

#include "common/LibApp.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Application.h"

TCommandFrame::TCommandFrame(THostParam& param) : FParam(param), FSavedHandle(LibraryApplication().Handle()) {
  LibraryApplication().SetHandle(param.HostApp->Handle());
}

TCommandFrame::~TCommandFrame() {
  Screen().SetCursor(crDefault);
  LibraryApplication().SetHandle(FSavedHandle);
}

void TCommandFrame::ShowFailure(const std::exception& e) const {
  if (dynamic_cast<const EAbort*>(&e)) return;
  LibraryApplication().MessageBox(e.what(), Client().MsgCaption, MB_OK | MB_ICONSTOP);
}

void TCommandFrame::ShowUnknownFailure() const {
  LibraryApplication().MessageBox("Unknown failure", Client().MsgCaption, MB_OK | MB_ICONSTOP);
}

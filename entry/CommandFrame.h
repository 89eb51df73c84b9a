// The frame every command (but MVTL_SINK) runs in: lend the host's window
// handle to the library's application object, run the body, and on every path
// set the cursor back, give the handle back and return the normal result.
// No exception leaves a command.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "platform/HostParam.h"

class TAppClient;
class TApplication;

class TCommandFrame {
 public:
  explicit TCommandFrame(THostParam& param);
  ~TCommandFrame();
  TCommandFrame(const TCommandFrame&) = delete;
  TCommandFrame& operator=(const TCommandFrame&) = delete;

  THostParam& Param() const { return FParam; }
  TAppClient& Client() const { return *FParam.AppClient; }
  TApplication& HostApp() const { return *FParam.HostApp; }

  // The one error box for a failure that reached the frame: stop icon,
  // caption MsgCaption, the failure's text. A silent abort shows nothing.
  void ShowFailure(const std::exception& e) const;
  void ShowUnknownFailure() const;

 private:
  THostParam& FParam;
  std::uintptr_t FSavedHandle;
};

// Runs `body(frame)` inside the frame. `normalResult` is returned when the
// record lacks HostApp or AppClient (nothing is touched) and when a failure
// reached the frame; otherwise the body's result.
template <class Body>
std::int32_t RunCommand(THostParam* param, std::int32_t normalResult, Body&& body) {
  if (!param || !param->HostApp || !param->AppClient) return normalResult;
  TCommandFrame frame(*param);
  try {
    return body(frame);
  } catch (const std::exception& e) {
    frame.ShowFailure(e);
  } catch (...) {
    frame.ShowUnknownFailure();
  }
  return normalResult;
}

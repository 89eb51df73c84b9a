// The frame every command (but MVTL_SINK) runs in.
//
// For the length of the call it lends the host's window handle to the
// library's application object, so every window and box of the command is
// owned by the host's window; it holds the objects the command creates and
// destroys them, last created first, on every path; it sets the cursor back,
// gives the handle back and returns the command's normal result. No exception
// leaves a command.
//
// A command body is a callable taking the frame and returning the result (or
// nothing, for the normal result):
//
//   MVTL_COMMAND(MVTL_RedirectCount) {
//     return RunCommand(param, 0, [](TCommandFrame& frame) {
//       auto& form = frame.Create<TFmRedirectHZ>(nullptr);  // no owner
//       form.AppClient = &frame.Client();
//       form.ShowModal();
//     });
//   }
//
// A failure that reaches the frame (a body step without a catch of its own)
// destroys the command's objects, shows one error box through the library's
// application object (stop icon, caption MsgCaption, the failure's text) and
// returns the normal result. A silent abort (EAbort) shows nothing.
// RunCommandWithWarning shows a warning of a language key in place of the
// failure's text (the unit and department dictionaries, "Public_10").
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

  // Creates an object of the command; the frame destroys it. Components are
  // created with no owner: pass nullptr as the owner argument.
  template <class T, class... Args>
  T& Create(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    FObjects.push_back(Held(object, [](void* p) { delete static_cast<T*>(p); }));
    return *object;
  }
  // Destroys one object made by Create before the end of the command, where
  // the command's order of destruction asks for it. Unknown objects are left alone.
  void Destroy(const void* object);
  // Destroys every object still held, last created first, and sets the
  // cursor back to the default. Runs again, harmlessly, when the frame ends.
  void EndObjects();

  // The text of a key of project "Mosvantrel" with six parameters; empty when
  // the client carries no language object.
  std::string Text(const std::string& key, const std::string& p1 = "", const std::string& p2 = "",
                   const std::string& p3 = "", const std::string& p4 = "", const std::string& p5 = "",
                   const std::string& p6 = "") const;
  // A box through the library's application object, caption MsgCaption;
  // flags as the MB_ constants. Returns IDOK, IDCANCEL, IDYES or IDNO.
  int Box(const std::string& text, unsigned flags) const;
  // The same through the host's application object (the deletion commands).
  int HostBox(const std::string& text, unsigned flags) const;

  // The one box for a failure that reached the frame; never throws.
  void ShowFailure(const std::exception& e) const noexcept;
  void ShowUnknownFailure() const noexcept;
  // A warning box (exclamation, OK) with the text of key; never throws.
  void ShowWarning(const std::string& key) const noexcept;

 private:
  using Held = std::unique_ptr<void, void (*)(void*)>;

  THostParam& FParam;
  std::uintptr_t FSavedHandle;
  std::vector<Held> FObjects;
};

namespace command_frame_detail {

// True for the silent abort, which is never shown.
bool IsSilentAbort(std::exception_ptr failure) noexcept;

template <class Body>
std::int32_t RunBody(Body& body, TCommandFrame& frame, std::int32_t normalResult) {
  if constexpr (std::is_void_v<std::invoke_result_t<Body&, TCommandFrame&>>) {
    body(frame);
    return normalResult;
  } else {
    return static_cast<std::int32_t>(body(frame));
  }
}

}  // namespace command_frame_detail

// Runs `body(frame)` inside the frame. `normalResult` is returned when the
// record lacks HostApp or AppClient (nothing is touched) and when a failure
// reached the frame; otherwise the body's result.
template <class Body>
std::int32_t RunCommand(THostParam* param, std::int32_t normalResult, Body&& body) {
  if (!param || !param->HostApp || !param->AppClient) return normalResult;
  TCommandFrame frame(*param);
  try {
    return command_frame_detail::RunBody(body, frame, normalResult);
  } catch (const std::exception& e) {
    frame.EndObjects();
    frame.ShowFailure(e);
  } catch (...) {
    frame.EndObjects();
    frame.ShowUnknownFailure();
  }
  return normalResult;
}

// As RunCommand, but every failure that reaches the frame shows the warning
// of `warningKey` (no parameters) after the command's objects are destroyed.
template <class Body>
std::int32_t RunCommandWithWarning(THostParam* param, std::int32_t normalResult, const std::string& warningKey,
                                   Body&& body) {
  if (!param || !param->HostApp || !param->AppClient) return normalResult;
  TCommandFrame frame(*param);
  try {
    return command_frame_detail::RunBody(body, frame, normalResult);
  } catch (...) {
    frame.EndObjects();
    if (!command_frame_detail::IsSilentAbort(std::current_exception())) frame.ShowWarning(warningKey);
  }
  return normalResult;
}

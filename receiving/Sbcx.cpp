/*
 * Runs the form modally on the frame's client; its modal result is ignored.
 */
#include "receiving/Sbcx.h"

#include <memory>

#include "entry/CommandFrame.h"
#include "receiving/Wwsbcx.h"

std::int32_t RunSBCX(TCommandFrame& frame) {
  auto form = std::make_unique<TwSbcx>(nullptr);
  form->Client = &frame.Client();
  form->ShowModal();
  return 0;
}

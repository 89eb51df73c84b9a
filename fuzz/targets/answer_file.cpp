// Answer files: any text is queued or refused with an Exception naming the
// line; the actions of a typed line the same.
#include "fuzz/FuzzTarget.h"
#include "platform/vcl/AnswerFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    ScriptedDesktop desktop;
    desktop.OnFailure = [](const std::string&) {};
    try {
      LoadAnswerFile(desktop, text);
    } catch (const Exception&) {
    }
  }
  try {
    ParseFormActions(text);
  } catch (const Exception&) {
  }
  try {
    SplitAnswerWords(text);
  } catch (const Exception&) {
  }
  BoxAnswer(text);
  return 0;
}

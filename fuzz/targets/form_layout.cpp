// Form layouts: any text parses into objects or is refused with an Exception
// naming the line; nesting, however deep, never exhausts the stack.
#include "fuzz/FuzzTarget.h"
#include "platform/vcl/FormLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ParseFormLayout(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
  }
  return 0;
}

// The number and integer grammars of file values: any text parses or is
// refused; a number read is finite and its written form reads back as the
// same value; an integer read prints back as itself.
#include <cmath>

#include "fuzz/FuzzTarget.h"
#include "platform/vcl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double value = 0;
  if (TryParseNumber(text, value)) {
    fuzz::Require(std::isfinite(value), "a number read is not finite: " + text);
    const std::string written = FormatNumber(value);
    double again = 0;
    fuzz::Require(TryParseNumber(written, again) && again == value, "written form does not read back: " + written);
  }
  int integer = 0;
  if (TryStrToInt(text, integer)) {
    int again = 0;
    fuzz::Require(TryStrToInt(IntToStr(integer), again) && again == integer, "integer does not print back: " + text);
    fuzz::Require(StrToIntDef(text, ~integer) == integer, "StrToIntDef differs from TryStrToInt: " + text);
  }
  return 0;
}

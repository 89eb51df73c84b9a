// Writes how the platform's codec decodes every two-byte GB18030 code and a
// stride of the four-byte ones, and encodes every character of the BMP and a
// stride of the rest, one line each; scripts/windows.sh compares the Windows
// build's output under Wine with the Linux build's.
//
// Usage: gb18030-dump OUT.txt
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/vcl/Encoding.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (const char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
    out += digits;
  }
  return out;
}

std::string Decoded(const std::string& bytes) {
  try {
    return Hex(DecodeText(bytes, TCodePage::Gb18030));
  } catch (const EDecodeError&) {
    return "invalid";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(argv[1], "wb"), &std::fclose);
  if (!out) return 1;
  const auto line = [&](const std::string& from, const std::string& to) {
    std::fprintf(out.get(), "%s %s\n", from.c_str(), to.c_str());
  };
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x30; trail <= 0xFF; ++trail) {
      const std::string bytes{char(lead), char(trail)};
      line(Hex(bytes), Decoded(bytes));
    }
  for (uint32_t index = 0; index < 0x150000 + 189000; index += index < 39420 ? 7 : 997) {
    const std::string bytes{char(0x81 + index / 12600), char(0x30 + index / 1260 % 10), char(0x81 + index / 10 % 126),
                            char(0x30 + index % 10)};
    line(Hex(bytes), Decoded(bytes));
  }
  for (unsigned cp = 0x80; cp < 0x110000; cp += cp < 0x10000 ? 1 : 331) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string utf8;
    AppendUtf8(utf8, cp);
    line("U+" + Hex(utf8), Hex(EncodeText(utf8, TCodePage::Gb18030)));
  }
  return std::fflush(out.get()) == 0 ? 0 : 1;
}

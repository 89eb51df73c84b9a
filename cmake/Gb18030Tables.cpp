// Build tool: writes the GB18030 tables the codec of platform/vcl/Gb18030.cpp
// compiles in, taken from the build machine's iconv (glibc), so every build,
// Linux or Windows, decodes and encodes exactly as that iconv does.
//
// Usage: gb18030-tables OUT.inc
//
// The output defines
//   kTwoByte[126 * 191]  the code point of lead 0x81.. and trail 0x40..0xFE
//                        (trail 0x7F is never valid), 0 when invalid;
//   kTwoByteByCode[]     {code point, lead << 8 | trail}, ordered by code point;
//   kFourByteRuns[]      {first four-byte index, first code point, count}, in
//                        index order: the four-byte codes of the BMP;
// and fails when iconv's encoding is not the inverse of its decoding, or
// the characters beyond the BMP are not the standard's linear range, since
// the codec relies on both.
#include <iconv.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Converts the bytes; the UTF-32 result, or an empty vector when iconv refuses them.
std::vector<uint32_t> Decode(iconv_t cd, const std::string& bytes) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char out[64];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size(), outLeft = sizeof out;
  char* o = out;
  if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return {};
  std::vector<uint32_t> cps;
  for (char* p = out; p < o; p += 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    cps.push_back(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
  }
  return cps;
}

std::string Encode(iconv_t cd, uint32_t cp) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in4[4] = {char(cp >> 24), char(cp >> 16), char(cp >> 8), char(cp)};
  char out[16];
  char* in = in4;
  size_t inLeft = 4, outLeft = sizeof out;
  char* o = out;
  if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return {};
  return std::string(out, o);
}

std::string FourBytes(uint32_t index) {
  const char b3 = char(0x30 + index % 10), b2 = char(0x81 + index / 10 % 126), b1 = char(0x30 + index / 1260 % 10),
             b0 = char(0x81 + index / 12600);
  return {b0, b1, b2, b3};
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "gb18030-tables: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: gb18030-tables OUT.inc");
  iconv_t decoder = iconv_open("UTF-32BE", "GB18030"), encoder = iconv_open("GB18030", "UTF-32BE");
  if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1))
    Fail("iconv has no GB18030");

  std::map<uint32_t, std::string> decoded;  // code point -> the bytes that decode to it
  const auto note = [&](uint32_t cp, const std::string& bytes) {
    if (!decoded.emplace(cp, bytes).second) Fail("two byte sequences decode to U+" + std::to_string(cp));
  };
  std::vector<uint32_t> twoByte;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string bytes{char(lead), char(trail)};
      const std::vector<uint32_t> cps = trail == 0x7F ? std::vector<uint32_t>{} : Decode(decoder, bytes);
      if (cps.size() > 1) Fail("a two-byte code decodes to more than one character");
      twoByte.push_back(cps.empty() ? 0 : cps[0]);
      if (!cps.empty()) note(cps[0], bytes);
    }
  struct TRun {
    uint32_t Index, CodePoint, Count;
  };
  std::vector<TRun> runs;
  for (uint32_t index = 0; index < 39420; ++index) {  // 81308130 .. 8431A439
    const std::vector<uint32_t> cps = Decode(decoder, FourBytes(index));
    if (cps.empty()) continue;
    if (cps.size() > 1 || cps[0] > 0xFFFF) Fail("a four-byte code of the BMP decodes to something else");
    note(cps[0], FourBytes(index));
    if (!runs.empty() && runs.back().Index + runs.back().Count == index &&
        runs.back().CodePoint + runs.back().Count == cps[0])
      ++runs.back().Count;
    else
      runs.push_back({index, cps[0], 1});
  }
  // Encoding must give back what decodes to each character, and nothing for the rest.
  for (uint32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const auto it = decoded.find(cp);
    if (Encode(encoder, cp) != (it == decoded.end() ? std::string() : it->second))
      Fail("encoding U+" + std::to_string(cp) + " is not the inverse of decoding");
  }
  // Beyond the BMP every four-byte code decodes by the range; a few characters
  // encode to the two-byte code that also decodes to them.
  for (uint32_t cp = 0x10000; cp <= 0x10FFFF; ++cp) {
    const std::string linear = FourBytes(cp - 0x10000 + 189000);  // 90308130
    const auto it = decoded.find(cp);
    if (Encode(encoder, cp) != (it == decoded.end() ? linear : it->second) ||
        Decode(decoder, linear) != std::vector<uint32_t>{cp})
      Fail("the characters beyond the BMP are not the linear range");
  }

  FILE* out = std::fopen(argv[1], "w");
  if (!out) Fail(std::string("cannot create ") + argv[1]);
  std::fprintf(out, "// Generated by cmake/Gb18030Tables.cpp from the build machine's iconv.\n");
  std::fprintf(out, "constexpr uint32_t kTwoByte[] = {\n");
  for (size_t i = 0; i < twoByte.size(); ++i) std::fprintf(out, "0x%X,%s", twoByte[i], i % 16 == 15 ? "\n" : "");
  std::fprintf(out, "};\nconstexpr TTwoByteCode kTwoByteByCode[] = {\n");
  for (const auto& [cp, bytes] : decoded)
    if (bytes.size() == 2)
      std::fprintf(out, "{0x%X,0x%02X%02X},\n", cp, unsigned(static_cast<unsigned char>(bytes[0])),
                   unsigned(static_cast<unsigned char>(bytes[1])));
  std::fprintf(out, "};\nconstexpr TFourByteRun kFourByteRuns[] = {\n");
  for (const TRun& r : runs) std::fprintf(out, "{%u,0x%X,%u},\n", r.Index, r.CodePoint, r.Count);
  std::fprintf(out, "};\n");
  iconv_close(decoder);
  iconv_close(encoder);
  return std::fclose(out) == 0 ? 0 : 1;
}

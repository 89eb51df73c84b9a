// Language files: a fuzzed text file in place of the project's file, with
// fuzzed settings files beside it; every look-up returns a text of at most
// 255 characters, or the file is refused as invalid in its code page.
#include "fuzz/FuzzTarget.h"
#include "lang/Multlang.h"
#include "platform/vcl/Encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TScratch scratch;
  scratch.Clear();
  const std::vector<std::string> parts = fuzz::SplitInput(data, size, 3);
  scratch.Write("Fuzz.Gbk", parts[0]);
  scratch.Write("Fuzz.Eng", parts[0]);
  if (!parts[1].empty()) scratch.Write("RptLangids.ini", parts[1]);
  if (!parts[2].empty()) scratch.Write("RptDefineLangs.ini", parts[2]);
  try {
    TMultLang lang(nullptr);
    lang.SetPath(scratch.Path().string());
    lang.SetProjectName("Fuzz");
    std::string list;
    lang.GetPrimaryLangList(list);
    lang.GetTitle("name");
    lang.GetCaption("btnOK", "wSBJS");
    lang.GetMenu(1, "wSBJS");
    lang.GetHint("btnOK", "wSBJS");
    for (const char* key : {"A", "Public_1", "TSBJS_DSFOT_6", "%s"}) {
      const std::string text = lang.GetLang("Fuzz", key, "%s", "%%", "p3", "p4", "p5", "p6");
      fuzz::Require(CharCount(text) <= 255, "a text exceeds 255 characters");
    }
  } catch (const EDecodeError&) {
    // a language file with bytes invalid in its code page is refused
  }
  const std::string params[6] = {"%s", "a", "b", "c", "d", "e"};
  const std::string filled = FormatLangText(parts[0].substr(0, 4096), params, 6);
  fuzz::Require(CharCount(filled) <= 255, "filled format exceeds 255 characters");
  return 0;
}

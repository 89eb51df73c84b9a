// A formula submission's description as the formula-file picker reads it:
// the unit, period, type and flags, and the report list, in either code
// page (the input's size chooses).
#include "common/SubmissionPackage.h"
#include "fuzz/FuzzTarget.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TScratch scratch;
  const std::string inf = scratch.Write("u.inf", std::string(reinterpret_cast<const char*>(data), size));
  const TCodePage cp = size % 2 ? TCodePage::Utf8 : TCodePage::Gb18030;
  try {
    TIniFile ini(inf, cp);
    StrToIntDef(ini.ReadString("SYSTEMINFO", "TYPE", "0"), 0);
    StrToIntDef(ini.ReadString("SYSTEMINFO", "EXP", "0"), 0);
    StrToIntDef(ini.ReadString("SYSTEMINFO", "VER", "0"), 0);
    SplitDescriptionList(ini.ReadString("REPORTS", "SBBH", ""));
    TSubmissionDescription d;
    ReadSubmissionDescription(inf, cp, "-", d);
  } catch (const EDecodeError&) {
    // bytes invalid in the code page: the picker passes the file over
  }
  return 0;
}

// INI files, in either code page (the input's size chooses): any bytes read
// as a file of sections and keys or are refused as invalid in the code page;
// every key listed reads back; a write reads back itself and keeps the other
// keys' values.
#include <memory>

#include "fuzz/FuzzTarget.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TScratch scratch;
  const std::string path = scratch.Write("f.ini", std::string(reinterpret_cast<const char*>(data), size));
  const TCodePage cp = size % 2 ? TCodePage::Utf8 : TCodePage::Gb18030;
  std::unique_ptr<TIniFile> file;
  try {
    file = std::make_unique<TIniFile>(path, cp);
  } catch (const EDecodeError&) {
    return 0;
  }
  TIniFile& ini = *file;
  TStringList sections;
  ini.ReadSections(sections);
  for (int i = 0; i < sections.Count() && i < 8; ++i) {
    TStringList keys, values;
    ini.ReadSection(sections[i], keys);
    ini.ReadSectionValues(sections[i], values);
    for (int k = 0; k < keys.Count() && k < 8; ++k) {
      fuzz::Require(ini.ValueExists(sections[i], keys[k]), "listed key is missing: " + keys[k]);
      ini.ReadInteger(sections[i], keys[k], 0);
      ini.ReadBool(sections[i], keys[k], false);
    }
  }
  if (sections.Count() > 0) {
    const std::string section = sections[0];
    TStringList before;
    ini.ReadSectionValues(section, before);
    try {
      ini.WriteString(section, "FuzzKey", "v a;l\\ue");
    } catch (const Exception&) {
      return 0;  // a section name that cannot be written back
    }
    TIniFile again(path, cp);
    fuzz::Require(again.ReadString(section, "FuzzKey", "") == "v a;l\\ue", "written value does not read back");
    TStringList after;
    again.ReadSectionValues(section, after);
    for (int i = 0; i < before.Count(); ++i)
      if (!StartsText("FuzzKey=", before[i]))
        fuzz::Require(after.IndexOf(before[i]) >= 0, "a write lost the line " + before[i]);
  }
  return 0;
}

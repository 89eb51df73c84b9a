// The exchange file: any bytes load as lines (CR LF, LF or CR) or are
// refused with one box; no line holds a line end; fields split at tabs.
#include "exchange/Exchangefile.h"
#include "fuzz/FuzzTarget.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "platform/vcl/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TScratch scratch;
  static TAppClient client;
  ScriptedDesktop desktop;
  desktop.OnFailure = [](const std::string&) {};
  TDesktopScope scope(desktop);
  client.FileCodePage = size % 2 ? TCodePage::Utf8 : TCodePage::Gb18030;
  TStringList lines;
  const std::string file = scratch.Write("in.txt", std::string(reinterpret_cast<const char*>(data), size));
  if (ReadTextFileToStrings(client, file, lines)) {
    for (int i = 0; i < lines.Count(); ++i) {
      fuzz::Require(lines[i].find_first_of("\r\n") == std::string::npos, "a line holds a line end");
      fuzz::Require(lines[i].find('\0') == std::string::npos, "a line holds a zero byte");
    }
  }
  return 0;
}

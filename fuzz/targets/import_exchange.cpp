// A whole exchange import: the first byte of the input chooses one of the
// eight imports, the rest is its file, imported into a fresh demo database,
// which must stay sound.
#include "entry/Exports.h"
#include "fuzz/FuzzDb.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ScriptedDesktop.h"

MVTL_COMMAND(Dict_DWZDImp);
MVTL_COMMAND(Dict_LBZDImp);
MVTL_COMMAND(Dict_DeptZDImp);
MVTL_COMMAND(Dict_DWSBImp);
MVTL_COMMAND(Dict_DWLBImp);
MVTL_COMMAND(Dict_DeptConRptImp);
MVTL_COMMAND(Dict_DGImp);
MVTL_COMMAND(Dict_FXImp);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TFuzzDb db;
  static const TCommand imports[] = {Dict_DWZDImp, Dict_LBZDImp, Dict_DeptZDImp, Dict_DWSBImp,
                                     Dict_DWLBImp, Dict_DeptConRptImp, Dict_DGImp, Dict_FXImp};
  if (size == 0) return 0;
  TAppClient& client = db.Fresh();
  client.FileCodePage = size % 3 ? TCodePage::Gb18030 : TCodePage::Utf8;
  const std::string file =
      db.Files().Write("in.txt", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  ScriptedDesktop desktop;
  desktop.OnFailure = [](const std::string&) {};
  TDesktopScope scope(desktop);
  desktop.Open({file});
  for (int i = 0; i < 4; ++i) desktop.Box(IDOK);
  TApplication host("host");
  THostParam param{};
  param.HostApp = &host;
  param.AppClient = &client;
  imports[data[0] % 8](&param);
  db.CheckInvariants();
  return 0;
}

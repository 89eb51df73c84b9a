// A whole formula import: a fuzzed formula submission (description, then
// data file) imported with every unit and report picked, the kind taken from
// the input's size (3 to 9), every question answered alike (continue,
// continue without asking, or stop), into a fresh demo database, which must
// stay sound.
#include "entry/Exports.h"
#include "fuzz/FuzzDb.h"
#include "platform/HostParam.h"
#include "platform/havix/CaObject.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "tests/support/PickerGesture.h"

MVTL_COMMAND(MVTL_DIYEXPIMP);
MVTL_COMMAND(MVTL_MASTERADDGSIMP);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TFuzzDb db;
  TAppClient& client = db.Fresh();
  client.FileCodePage = size % 3 ? TCodePage::Gb18030 : TCodePage::Utf8;
  const std::vector<std::string> parts = fuzz::SplitInput(data, size, 2);
  const std::string inf = db.Files().Write("u.inf", parts[0]);
  db.Files().Write("u.dat", parts[1]);
  ScriptedDesktop desktop;
  desktop.OnFailure = [](const std::string&) {};
  TDesktopScope scope(desktop);
  PickEveryUnitAndReport(desktop, "wGSJS", {inf});
  for (int i = 0; i < 8; ++i) desktop.Choice(1 + static_cast<int>(size / 7 % 3));  // continue, continue always, stop
  desktop.OnForm("wBBZR50Result", [](TUser& user) { user.Click("btnClose"); });
  TApplication host("host");
  TCaObject converter;
  THostParam param{};
  param.HostApp = &host;
  param.AppClient = &client;
  param.ReportObject = &converter;
  param.Kind = 3 + static_cast<int>(size % 7);
  (param.Kind == 9 ? MVTL_MASTERADDGSIMP : MVTL_DIYEXPIMP)(&param);
  db.CheckInvariants();
  return 0;
}

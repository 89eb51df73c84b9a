// A person in a submission picker (the receive dialog "wSBJS" or the formula
// picker "wGSJS") chooses the description files, ticks every unit and every
// report, and confirms. Free of the test framework, so the fuzz targets use
// it too.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/ScriptedDesktop.h"

inline void PickEveryUnitAndReport(ScriptedDesktop& desktop, const std::string& window,
                                   std::vector<std::string> files) {
  desktop.OnForm(window, [](TUser& user) {
    user.Click("btnSelFile");
    user.Tick("cbAllDW");
    user.Tick("cbAllBB");
    user.Click("btnOK");
  });
  desktop.Open(std::move(files));
}

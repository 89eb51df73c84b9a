// What the consolidation commands' tests share: the command-test base (a demo
// database on each backend, the English texts, a scripted desktop, the
// host's application object with a window of its own, and the record the
// host passes) and the gestures on the selection dialog.
#pragma once

#include "entry/Exports.h"
#include "tests/support/CommandTest.h"
#include "tests/support/GridSelection.h"

MVTL_COMMAND(MVTL_Count);
MVTL_COMMAND(MVTL_GetTCParam);
MVTL_COMMAND(MVTL_DeleteDWSJ);
MVTL_COMMAND(MVTL_DeleteDeptSJ);
MVTL_COMMAND(MVTL_RedirectCount);

class ConsolidationTest : public CommandTest {};

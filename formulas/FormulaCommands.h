// The bodies of the formula commands: the two imports (picker, importer, log
// window) and the three deletions of stored formulas of units, categories
// and departments.
#pragma once

#include <cstdint>

class TCommandFrame;

// MVTL_DIYEXPIMP: kinds 3 to 8.
std::int32_t RunDIYEXPIMP(TCommandFrame& frame);
// MVTL_MASTERADDGSIMP: kinds 3 to 9.
std::int32_t RunMASTERADDGSIMP(TCommandFrame& frame);

// MVTL_DeleteDWEXP (Kind 3 HZDWGS, 4 HZDWJY), MVTL_DeleteHZEXP (5 HZLBGS,
// 6 HZLBJY), MVTL_DeleteDeptEXP (7 HZBMGS, 8 HZBMJY). Another kind does
// nothing and shows nothing.
std::int32_t RunDeleteDWEXP(TCommandFrame& frame);
std::int32_t RunDeleteHZEXP(TCommandFrame& frame);
std::int32_t RunDeleteDeptEXP(TCommandFrame& frame);

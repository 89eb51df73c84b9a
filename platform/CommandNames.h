// The names of the 35 commands the library exports, for the host and the tests.
#pragma once

#include <array>
#include <string_view>

// Holds the command names as a compile-time table of string views over literals, so reading it
// allocates nothing. The size is written out: an extra name fails to compile, but one too few
// leaves an empty view at the end, so size and list change together.
inline constexpr std::array<std::string_view, 35> kCommandNames = {
    "MVTL_Count",       "MVTL_GetTCParam",    "MVTL_DeleteDWSJ",  "MVTL_DeleteDeptSJ",
    "MVTL_RedirectCount", "MVTL_SBJC",        "MVTL_SBJS",        "MVTL_JS50",
    "MVTL_SBCX",        "MVTL_UNITDATASTATU", "MVTL_SINK",        "Dict_DWZD",
    "Dict_DeptZD",      "Dict_LBZD",          "Dict_DWZDExp",     "Dict_LBZDExp",
    "Dict_DeptZDExp",   "Dict_DWSBExp",       "Dict_DWLBExp",     "Dict_DeptConRptExp",
    "Dict_DGExp",       "Dict_FXExp",         "Dict_DWZDImp",     "Dict_LBZDImp",
    "Dict_DeptZDImp",   "Dict_DWSBImp",       "Dict_DWLBImp",     "Dict_DeptConRptImp",
    "Dict_DGImp",       "Dict_FXImp",         "MVTL_DIYEXPIMP",   "MVTL_MASTERADDGSIMP",
    "MVTL_DeleteDWEXP", "MVTL_DeleteHZEXP",   "MVTL_DeleteDeptEXP"};

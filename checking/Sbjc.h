// MVTL_SBJC: the data check over the stored data of units and reports the
// user picks, for the working period, under a progress window.
#pragma once

#include <cstdint>

class TCommandFrame;

std::int32_t RunSBJC(TCommandFrame& frame);

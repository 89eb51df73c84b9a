// MVTL_Count: the consolidation run over the owners and report-table entries
// chosen in the host's selection dialog, with an optional second pass that
// reopens, recalculates and saves every resulting report through the host's
// report object.
#pragma once

#include <cstdint>

class TCommandFrame;

// The body; always 0.
std::int32_t RunCount(TCommandFrame& frame);

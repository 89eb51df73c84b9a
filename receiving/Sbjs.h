// The body of MVTL_SBJS: receive units' submitted report data.
#pragma once

#include <cstdint>

class TCommandFrame;

std::int32_t RunSBJS(TCommandFrame& frame);

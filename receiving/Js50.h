// The body of MVTL_JS50: receive unit or category data files of the earlier
// versions through the three-step wizard.
#pragma once

#include <cstdint>

class TCommandFrame;

std::int32_t RunJS50(TCommandFrame& frame);

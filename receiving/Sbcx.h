// The body of MVTL_SBCX (also exported as MVTL_UNITDATASTATU): the
// submission-status query.
#pragma once

#include <cstdint>

class TCommandFrame;

std::int32_t RunSBCX(TCommandFrame& frame);

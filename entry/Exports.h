// Export attributes of the library's commands and components.
#pragma once

#include <cstdint>

#include "platform/HostParam.h"

#define MVTL_API __attribute__((visibility("default")))

#define MVTL_COMMAND(name) extern "C" MVTL_API std::int32_t MVTL_CALL name(THostParam* param)

// Export attributes of the library's commands and components.
#pragma once

#include <cstdint>

#include "platform/HostParam.h"

#ifdef _WIN32
#define MVTL_API __declspec(dllexport)
#else
#define MVTL_API __attribute__((visibility("default")))
#endif

#define MVTL_COMMAND(name) extern "C" MVTL_API std::int32_t MVTL_CALL name(THostParam* param)

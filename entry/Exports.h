// Export attributes of the library's commands and components.
#pragma once

#include <cstdint>

#define MVTL_API __attribute__((visibility("default")))
#if defined(_WIN32) && !defined(_WIN64)
#define MVTL_CALL __stdcall
#else
#define MVTL_CALL
#endif

struct THostParam;

#define MVTL_COMMAND(name) extern "C" MVTL_API std::int32_t MVTL_CALL name(THostParam* param)

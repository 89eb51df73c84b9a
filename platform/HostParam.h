// THostParam: the record the host fills and passes to every command. One
// machine word per slot, in the order of the host's record; the library reads
// nothing after Kind and writes nothing into it.
#pragma once

#include <cstddef>
#include <cstdint>

class TApplication;
class TAppClient;
class TOpenLbTabDailog;

// Every object the host passes through ReportObject (report objects, formula
// converters) derives from this base, so a command can test its type.
class THostObject {
 public:
  virtual ~THostObject() = default;
};

struct THostParam {
  TApplication* HostApp;
  TAppClient* AppClient;
  void* Unused1;
  void* Unused2;
  void* Unused3;
  void* Unused4;
  TOpenLbTabDailog* OpenTabDlg;  // MVTL_Count only
  THostObject* ReportObject;
  char* ResultBuf;        // at least 1025 bytes, MVTL_GetTCParam only
  void* Unused5;
  void* Unused6;
  void* Unused7;
  std::intptr_t Kind;     // an int in the host's record, widened to the slot
};

static_assert(sizeof(void*) == sizeof(std::intptr_t));
static_assert(offsetof(THostParam, HostApp) == 0 * sizeof(void*));
static_assert(offsetof(THostParam, AppClient) == 1 * sizeof(void*));
static_assert(offsetof(THostParam, OpenTabDlg) == 6 * sizeof(void*));
static_assert(offsetof(THostParam, ReportObject) == 7 * sizeof(void*));
static_assert(offsetof(THostParam, ResultBuf) == 8 * sizeof(void*));
static_assert(offsetof(THostParam, Kind) == 12 * sizeof(void*));
static_assert(sizeof(THostParam) == 13 * sizeof(void*));

inline constexpr std::size_t kResultBufChars = 1024;  // then one terminating zero

// Every command removes its argument from the stack itself on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
#define MVTL_CALL __stdcall
#else
#define MVTL_CALL
#endif

// An exported command, as the host resolves it by name.
using TCommand = std::int32_t(MVTL_CALL*)(THostParam*);

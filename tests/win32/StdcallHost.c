/* A host that knows nothing of the library but its record layout and the
 * names of two commands: it loads the module, calls MVTL_SINK and MVTL_SBJS
 * through pointers of the commands' calling convention and prints each
 * result. On 32-bit Windows it also prints how far the stack pointer moved
 * across each call, which is 0 when the callee removed its argument. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef _WIN32
#include <windows.h>
#define CALLCONV __stdcall
#else
#include <dlfcn.h>
#define CALLCONV
#endif

/* The host's record: twelve pointer slots, then Kind in a slot of its own. */
struct HostParam {
  void* HostApp;
  void* AppClient;
  void* Unused[4];
  void* OpenTabDlg;
  void* ReportObject;
  char* ResultBuf;
  void* Unused2[3];
  intptr_t Kind;
};

typedef int32_t(CALLCONV* Command)(struct HostParam*);

#if defined(_WIN32) && !defined(_WIN64)
/* Pushes the argument, calls, and measures ESP afterwards against ESP before
 * the push; the stack is put back either way so a faulty callee is reported
 * rather than crashing the host. */
static int32_t Call(Command command, struct HostParam* param, long* moved) {
  int32_t result;
  long delta;
  __asm__ volatile(
      "movl %%esp, %%esi\n\t"
      "pushl %[param]\n\t"
      "call *%[command]\n\t"
      "movl %%esp, %%ecx\n\t"
      "subl %%esi, %%ecx\n\t"
      "movl %%esi, %%esp\n\t"
      : "=a"(result), "=c"(delta)
      : [param] "r"(param), [command] "r"(command)
      : "esi", "edx", "memory", "cc");
  *moved = delta;
  return result;
}
#else
static int32_t Call(Command command, struct HostParam* param, long* moved) {
  *moved = 0;
  return command(param);
}
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
#ifdef _WIN32
  /* The modules it needs are found beside it, wherever this host runs. */
  HMODULE module = LoadLibraryExA(argv[1], NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
#else
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
#endif
  if (!module) {
    fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  const char* const names[] = {"MVTL_SINK", "MVTL_SBJS"};
  int failed = 0;
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
#ifdef _WIN32
    Command command = (Command)(void*)GetProcAddress(module, names[i]);
#else
    Command command = (Command)dlsym(module, names[i]);
#endif
    if (!command) {
      printf("%s missing\n", names[i]);
      failed = 1;
      continue;
    }
    /* No application and no client: a command returns its normal result at once. */
    struct HostParam param = {0};
    long moved = 0;
    const int32_t result = Call(command, &param, &moved);
    /* The sink's result carries no meaning; only its stack is checked. */
    if (i == 0)
      printf("%s stack %ld\n", names[i], moved);
    else
      printf("%s result %ld stack %ld\n", names[i], (long)result, moved);
    if (moved != 0) failed = 1;
  }
#ifdef _WIN32
  FreeLibrary(module);
#else
  dlclose(module);
#endif
  return failed;
}

/*
 * Opens a file either through the object Desktop() returns or, in SystemShellOpen, directly
 * through the operating system, with separate bodies for Windows and for other platforms.
 */
#include "platform/vcl/Shell.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "platform/vcl/Desktop.h"
#include "platform/vcl/Encoding.h"

bool ShellOpenFile(THandle owner, const std::string& path) { return Desktop().ShellOpen(owner, path); }

#ifdef _WIN32

bool SystemShellOpen(const std::string& path) {
  if (path.empty()) return false;
  const std::wstring file = WideFromUtf8(path);
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // Values above 32 mean success.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

#else

extern char** environ;

bool SystemShellOpen(const std::string& path) {
  if (path.empty()) return false;
  std::string program = "xdg-open";
  std::string argument = path;
  // posix_spawnp takes an array of char* ended by null, hence the writable string copies above.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the file to the viewer and exits; reap it so no zombie stays.
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit status is valid only after a normal exit, so an opener killed by a signal gives
  // false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif

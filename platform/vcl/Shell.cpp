#include "platform/vcl/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/vcl/Desktop.h"

extern char** environ;

bool ShellOpenFile(THandle owner, const std::string& path) { return Desktop().ShellOpen(owner, path); }

bool SpawnXdgOpen(const std::string& path) {
  if (path.empty()) return false;
  std::string program = "xdg-open";
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the file to the viewer and exits; reap it so no zombie stays.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

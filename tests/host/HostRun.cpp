#include "tests/host/HostRun.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>

namespace {

#ifdef _WIN32
// cmd.exe: each word in double quotes (the tests' words hold none), the whole
// line in one more pair, which cmd takes off.
std::string Quoted(const std::string& word) { return "\"" + word + "\""; }
const std::string kHost = std::filesystem::path(MVTL_BINARY_DIR "/bin/mvtl.exe").make_preferred().string();
#else
std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
const std::string kHost = MVTL_BINARY_DIR "/bin/mvtl";
#endif

}  // namespace

THostRun RunHost(const std::vector<std::string>& args) {
  std::string command = Quoted(kHost);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " 2>&1";
  THostRun run;
#ifdef _WIN32
  FILE* pipe = _popen(("\"" + command + "\"").c_str(), "rb");
#else
  FILE* pipe = popen(command.c_str(), "r");
#endif
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Output.append(buffer, n);
#ifdef _WIN32
  run.Status = _pclose(pipe);
  // The program's text output ends its lines in CR LF here.
  for (size_t at = 0; (at = run.Output.find("\r\n", at)) != std::string::npos;) run.Output.erase(at, 1);
#else
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return run;
}

#include "tests/host/HostRun.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"

namespace {

#ifdef _WIN32
// cmd.exe: each word in double quotes (the tests' words hold none), the whole
// line in one more pair, which cmd takes off.
std::string Quoted(const std::string& word) { return "\"" + word + "\""; }
// With its drive, since a test may start the host after a change of drive.
const std::string kHost =
    Utf8FromPath(std::filesystem::absolute(std::filesystem::path(MVTL_BINARY_DIR "/bin/mvtl.exe")).make_preferred());
#else
std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
const std::string kHost = MVTL_BINARY_DIR "/bin/mvtl";
#endif

}  // namespace

std::string ShellQuoted(const std::string& word) { return Quoted(word); }

THostRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool errors,
                    const std::string& folder) {
  std::string command = Quoted(program);
#ifdef _WIN32
  if (!folder.empty()) command = "cd /d " + Quoted(folder) + " && " + command;
#else
  if (!folder.empty()) command = "cd " + Quoted(folder) + " && " + command;
#endif
  for (const std::string& a : args) command += " " + Quoted(a);
#ifdef _WIN32
  command += errors ? " 2>&1" : " 2>NUL";
#else
  command += errors ? " 2>&1" : " 2>/dev/null";
#endif
  THostRun run;
#ifdef _WIN32
  FILE* pipe = _wpopen(WideFromUtf8("\"" + command + "\"").c_str(), L"rb");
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

THostRun RunHost(const std::vector<std::string>& args, bool errors, const std::string& folder) {
  return RunProgram(kHost, args, errors, folder);
}

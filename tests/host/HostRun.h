// Runs the host program `mvtl` of this build as a user would, from a shell.
#pragma once

#include <string>
#include <vector>

struct THostRun {
  int Status = -1;
  std::string Output;  // standard output and error together
};

// Runs `program` from a shell with its arguments taken literally.
THostRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool errors = true,
                    const std::string& folder = "");
// errors: standard error joins the output, else it is dropped. folder: where
// the host starts (empty: here).
THostRun RunHost(const std::vector<std::string>& args, bool errors = true, const std::string& folder = "");

// A word as the shell that RunHost starts takes it literally.
std::string ShellQuoted(const std::string& word);

// Runs the host program `mvtl` of this build as a user would, from a shell.
#pragma once

#include <string>
#include <vector>

struct THostRun {
  int Status = -1;
  std::string Output;  // standard output and error together
};

THostRun RunHost(const std::vector<std::string>& args);

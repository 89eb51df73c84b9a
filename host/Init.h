// mvtl init: creates a consolidation database for a working year.
//   mvtl init --db PATH --year YYYY [--current YYYY] [--demo]
//   mvtl init --pg CONNSTR --year YYYY [--current YYYY] [--demo]
// The year's tables carry the year as suffix when it is before the current
// year (default: the machine's year, or the working year when later), so a
// past year can be added next to the current one by running init again.
#pragma once

#include <string>
#include <vector>

// args: what follows "init". Returns the process exit code; messages go to
// standard error.
int RunInit(const std::vector<std::string>& args);

// mvtl init: creates a consolidation database, adds a past year's tables to
// it, or opens a new year in it.
//   mvtl init --db PATH --year YYYY [--current YYYY] [--demo]
//   mvtl init --pg CONNSTR --year YYYY [--current YYYY] [--demo]
// A new database's newest year (the one whose tables carry no suffix) is
// --current, or the working year when that is later; it is recorded in the
// database. On an existing database a year before the newest gets its
// suffixed tables, and a later year is opened: the newest year's tables
// take its suffix and the new year starts with the set-up that carries over.
// --current records the newest year of a database made before it was kept.
#pragma once

#include <string>
#include <vector>

// args: what follows "init". Returns the process exit code; messages go to
// standard error.
int RunInit(const std::vector<std::string>& args);

// What mvtl tells a clerk about each command of the library: one line on
// what it does for the head office, its windows, and an answer file that
// runs it, mostly on the demo database (mvtl init --demo).
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct TCommandGuide {
  std::string Name;
  std::string About;      // one line
  std::string Windows;    // one window a line: its name, then what it is for
  std::string Options;    // what the example's run adds to --db, --year, --period and --user
  bool NewDatabase;       // the example imports into a database without the demo group
  std::string Example;    // an answer file; the files it names lie in the folder mvtl starts in
  std::string InputName;  // a file the example reads, and what it may hold
  std::string Input;
};

// The databases the examples run on, and how they are made.
inline constexpr const char* kGuideDemoDb = "demo.db";
inline constexpr const char* kGuideNewDb = "new.db";

// In the order of the library's command table.
const std::vector<TCommandGuide>& CommandGuides();
// nullptr for a name that is no command.
const TCommandGuide* FindCommandGuide(const std::string& name);
void PrintCommandGuide(const TCommandGuide& guide, std::ostream& out);

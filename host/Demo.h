// mvtl demo: the main job from a clean start. Creates the demo database,
// writes a month of demo submission packages, receives them with MVTL_SBJS
// through an answer file (every description, unit and report, data check on)
// and prints the receive log and the path of the check report; then receives
// the units' pushed data and fetches from a unit's own database the same way.
//   mvtl demo [--dir DIR] [--lib PATH] [--language ID]
#pragma once

#include <string>
#include <vector>

int RunDemo(const std::vector<std::string>& args);

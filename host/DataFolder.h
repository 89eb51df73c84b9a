// Where the host finds its data (the language files): beside the program in
// the installed layout, "<prefix>/bin/mvtl" with "<prefix>/share/mosvantrel",
// which an unpacked Windows package has too; else the data folder of the
// source tree the program was built from, so a build runs where it was made.
#pragma once

#include <string>

// The folder, without a trailing separator.
std::string DataFolder();

// Where mvtl finds what it ships, relative to its own folder, the same in
// the build tree, in an installed prefix and in the Windows zip, wherever
// they were moved: the data (the language folder "lang", the samples) in
// share/mosvantrel beside the program's bin folder, and the library.
#pragma once

#include <string>

// The data folder, with its trailing separator.
std::string DataFolder();
// The library: beside the program when it is there (the build tree,
// Windows), else in the prefix's library folder.
std::string DefaultLibraryPath();

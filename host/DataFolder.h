// Where mvtl finds its data (the language folder "lang"): the folder
// share/mosvantrel beside the program's bin folder, the same in the build
// tree, in an installed prefix and in the Windows zip, wherever it was moved.
#pragma once

#include <string>

// The data folder, with its trailing separator.
std::string DataFolder();

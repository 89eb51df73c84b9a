// The shell's "open" of a file.
#pragma once

#include <string>

#include "platform/vcl/System.h"

// Asks the desktop to open the file with the program associated with its
// type (ShellExecute "open"); true when it was handed on.
bool ShellOpenFile(THandle owner, const std::string& path);

// For a desktop with a person in front of it: starts `xdg-open path`
// with the path as one argument (no shell), without waiting for it.
// False when the program could not be started.
bool SpawnXdgOpen(const std::string& path);

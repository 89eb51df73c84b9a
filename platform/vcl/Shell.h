// The shell's "open" of a file.
#pragma once

#include <string>

#include "platform/vcl/System.h"

// Asks the desktop to open the file with the program associated with its
// type (ShellExecute "open"); true when it was handed on.
bool ShellOpenFile(THandle owner, const std::string& path);

// For a desktop with a person in front of it: hands the file to the system's
// own opener, without waiting for the program it starts (Windows: the shell's
// "open" verb, no parameters, no working folder, a normal window, no owner;
// elsewhere `xdg-open path` with the path as one argument, no shell).
// False when the request could not be handed on.
bool SystemShellOpen(const std::string& path);

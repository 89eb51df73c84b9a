// The library's own application object (distinct from the host's HostApp).
// Every library form and message box goes through it; each command lends it
// the host's window handle for the length of the call.
#pragma once

#include "platform/vcl/Application.h"

TApplication& LibraryApplication();

// The form layouts of the selection dialogs, compiled in from the *.dfm files
// of this folder; nullptr for an unknown name.
#pragma once

const char* grelmFormLayout(const char* name);

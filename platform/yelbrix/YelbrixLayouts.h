// The form layouts of this folder's windows, compiled in from its *.dfm
// files; nullptr for an unknown name.
#pragma once

const char* yelbrixFormLayout(const char* name);

// Registers TwwDbTreeView and Tww_DicHelp for form layouts (idempotent).
// Done when the platform library loads; callable again at no cost.
void RegisterYelbrixComponentClasses();

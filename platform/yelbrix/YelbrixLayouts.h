// The form layouts of this folder's windows, compiled in from its *.dfm
// files; nullptr for an unknown name.
#pragma once

const char* yelbrixFormLayout(const char* name);

// Registers TwwDbTreeView and Tww_DicHelp for form layouts (idempotent). A
// form whose layout names either calls it before LoadLayout.
void RegisterYelbrixComponentClasses();

// The library's form layouts, compiled in from the *.dfm files beside each
// form: the text of "<name>.dfm", or nullptr when there is none.
#pragma once

const char* LibraryFormLayout(const char* name);

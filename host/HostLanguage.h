// The host's language component: a TMultLang on the language folder, in the
// language asked for. Choosing a language writes the choice into the folder,
// so when one is asked for, the host works on a private copy of the folder
// and the shipped files stay as they are.
#pragma once

#include <memory>
#include <string>

#include "lang/Multlang.h"

class THostLanguage {
 public:
  // folder: the language folder; languageId: empty keeps the folder's choice.
  // Raises std::runtime_error with Problem's text.
  THostLanguage(const std::string& folder, const std::string& languageId);
  // Why the folder cannot give the texts of that language (no such language,
  // no text file for it), or "" when it can: texts are never left blank.
  static std::string Problem(const std::string& folder, const std::string& languageId);
  ~THostLanguage();
  THostLanguage(const THostLanguage&) = delete;
  THostLanguage& operator=(const THostLanguage&) = delete;

  TMultLang& Lang() { return *FLang; }

 private:
  std::string FCopy;  // the private copy, removed with the object
  std::unique_ptr<TMultLang> FLang;
};

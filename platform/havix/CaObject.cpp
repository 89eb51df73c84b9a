#include "platform/havix/CaObject.h"

#include "platform/havix/Formula.h"

void TCaObject::SetWGS(const std::string& formula) {
  try {
    ConvertedText = NormalizeFormula(formula);
  } catch (...) {
    // Only an allocation can fail here; the text is then taken as given.
    ConvertedText = formula;
  }
}

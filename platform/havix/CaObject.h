// TCaObject: the formula converter the host passes to the formula imports.
//
// The importer sets the report it converts for (ConvReportDate,
// ConvReportCode, ConvState) and then calls SetWGS once per formula text.
// SetWGS always overwrites ConvertedText with the formula's surface form
// (NormalizeFormula: trimmed, cell references upper-cased) and never throws,
// so a formula from a unit's file can never stop an import here; whether it
// computes is decided when the report is calculated.
#pragma once

#include <string>

#include "platform/HostParam.h"

class TCaObject : public THostObject {
 public:
  std::string ConvReportDate;
  std::string ConvReportCode;
  int ConvState = 0;
  std::string ConvertedText;

  void SetWGS(const std::string& formula);
};

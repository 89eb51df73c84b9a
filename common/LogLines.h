// The line layout shared by the receive log and the formula-import log:
// a title, a rule of 61 "-", then per report the owner code, five blanks, the
// report code (plus, for some writers, the amount-unit code), blanks up to a
// width counted on the report code alone (12 after a success, 18 after a
// failure) and the status text.
#pragma once

#include <string>

inline constexpr int kLogSuccessWidth = 12;
inline constexpr int kLogFailureWidth = 18;

std::string LogRuleLine();

std::string LogLine(const std::string& ownerCode, const std::string& reportCode, const std::string& reportSuffix,
                    const std::string& status, bool succeeded);

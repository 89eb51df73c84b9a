#include "common/LogLines.h"

#include "platform/vcl/Encoding.h"

std::string LogRuleLine() { return std::string(61, '-'); }

std::string LogLine(const std::string& ownerCode, const std::string& reportCode, const std::string& reportSuffix,
                    const std::string& status, bool succeeded) {
  int width = succeeded ? kLogSuccessWidth : kLogFailureWidth;
  // Display width, so codes with CJK characters line up as in the code page.
  int blanks = width - DisplayWidth(reportCode);
  return ownerCode + std::string(5, ' ') + reportCode + reportSuffix + std::string(blanks > 0 ? blanks : 0, ' ') +
         status;
}

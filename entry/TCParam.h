// MVTL_GetTCParam: the consolidation parameters. The user chooses units and
// reports; the units the user may consolidate become a temporary category,
// the server consolidates every chosen report for it, and the host gets the
// "{*}"-separated result text in ResultBuf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TCommandFrame;

// One chosen report of the result text.
struct TTCReport {
  std::string Code;  // BBZD_BH
  std::string Id;    // BBZD_ORDE
  std::string Name;  // BBZD_MC
};

// Per report, six fields: category, report code, id, name, report date and
// the unit list; fields and groups alike joined by "{*}".
std::string TCParamResult(const std::string& category, const std::vector<TTCReport>& reports,
                          const std::string& reportDate, const std::string& unitList);

// Copies `text` with its terminating zero into a buffer of kResultBufChars + 1
// bytes. A text longer than kResultBufChars is not cut: the buffer gets the
// empty text and false is returned.
bool WriteResultBuf(char* buffer, const std::string& text);

// The body: 0 when the result text was written, 4096 otherwise.
std::int32_t RunGetTCParam(TCommandFrame& frame);

// The sixteen dictionary exchange commands: eight exports, each one dataset of
// TDictDM written through ExportDatasetToTextFile, and eight imports, each a
// file read whole and merged or appended into its dataset(s), which are sent
// to the server after the last line.
//
// The changes of one import are one unit of work: every dataset's changes
// are applied inside one transaction of the client, and a single change the
// server refuses (or a failed commit) stores nothing of the file. Each body
// returns 0 when done and 4096 when cancelled, refused or failed.
#pragma once

#include <cstdint>

class TCommandFrame;

std::int32_t RunDictDWZDExp(TCommandFrame& frame);
std::int32_t RunDictLBZDExp(TCommandFrame& frame);
std::int32_t RunDictDeptZDExp(TCommandFrame& frame);
std::int32_t RunDictDWSBExp(TCommandFrame& frame);
std::int32_t RunDictDWLBExp(TCommandFrame& frame);
std::int32_t RunDictDeptConRptExp(TCommandFrame& frame);
std::int32_t RunDictDGExp(TCommandFrame& frame);
std::int32_t RunDictFXExp(TCommandFrame& frame);

std::int32_t RunDictDWZDImp(TCommandFrame& frame);
std::int32_t RunDictLBZDImp(TCommandFrame& frame);
std::int32_t RunDictDeptZDImp(TCommandFrame& frame);
std::int32_t RunDictDWSBImp(TCommandFrame& frame);
std::int32_t RunDictDWLBImp(TCommandFrame& frame);
std::int32_t RunDictDeptConRptImp(TCommandFrame& frame);
std::int32_t RunDictDGImp(TCommandFrame& frame);
std::int32_t RunDictFXImp(TCommandFrame& frame);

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

std::int32_t DictDWZDExp(TCommandFrame& frame);
std::int32_t DictLBZDExp(TCommandFrame& frame);
std::int32_t DictDeptZDExp(TCommandFrame& frame);
std::int32_t DictDWSBExp(TCommandFrame& frame);
std::int32_t DictDWLBExp(TCommandFrame& frame);
std::int32_t DictDeptConRptExp(TCommandFrame& frame);
std::int32_t DictDGExp(TCommandFrame& frame);
std::int32_t DictFXExp(TCommandFrame& frame);

std::int32_t DictDWZDImp(TCommandFrame& frame);
std::int32_t DictLBZDImp(TCommandFrame& frame);
std::int32_t DictDeptZDImp(TCommandFrame& frame);
std::int32_t DictDWSBImp(TCommandFrame& frame);
std::int32_t DictDWLBImp(TCommandFrame& frame);
std::int32_t DictDeptConRptImp(TCommandFrame& frame);
std::int32_t DictDGImp(TCommandFrame& frame);
std::int32_t DictFXImp(TCommandFrame& frame);

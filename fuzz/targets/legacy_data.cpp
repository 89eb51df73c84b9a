// The earlier-version data file: a header line and records of six
// comma-separated, optionally quoted fields, in either code page (the
// input's size chooses). Every record reads; column letters never give a
// negative column; a coordinate maps without overflow for any floating
// blocks the file's numbers describe.
#include <climits>

#include "fuzz/FuzzTarget.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/SysUtils.h"
#include "receiving/Importunitdata50.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TScratch scratch;
  static TAppClient client;
  client.FileCodePage = size % 2 ? TCodePage::Utf8 : TCodePage::Gb18030;
  TImportUnitData reader;
  reader.SetAppClient(&client);
  reader.SetFileName(scratch.Write("20260101.03a", std::string(reinterpret_cast<const char*>(data), size)));
  if (!reader.OpenFile()) return 0;
  std::vector<DFormat> fields(6);
  std::vector<TImportUnitData::TBlock> blocks;
  for (int records = 0; reader.ReadRecord(fields) && records < 1000; ++records) {
    const std::string& cell = fields[1].FieldValue;
    std::size_t digits = 0;
    while (digits < cell.size() && (cell[digits] == ' ' || (cell[digits] >= '0' && cell[digits] <= '9'))) ++digits;
    const int column = TImportUnitData::ColumnNumber(cell.substr(digits));
    fuzz::Require(column >= 0, "column letters give a negative column: " + cell);
    int base = 0, offset = 0, count = 0;
    if (!TryStrToInt(Trim(cell.substr(0, digits)), base)) continue;
    TryStrToInt(fields[2].FieldValue, offset);
    if (TryStrToInt(fields[3].FieldValue, count) && count >= 0 && blocks.size() < 8) {
      const int start = blocks.empty() ? base : blocks.back().second;
      if (start <= INT_MAX - count - 1) blocks.emplace_back(start, start + count + 1);
    }
    TImportUnitData::MappedCoordinate(base, offset, blocks);
  }
  reader.CloseFile();
  return 0;
}

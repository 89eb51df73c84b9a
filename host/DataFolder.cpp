#include "host/DataFolder.h"

#include "platform/vcl/Module.h"
#include "platform/vcl/Paths.h"

std::string DataFolder() {
  return IncludeTrailingPathDelimiter(AbsolutePath(ProgramFolder() + "../share/mosvantrel"));
}

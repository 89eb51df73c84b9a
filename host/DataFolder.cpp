#include "host/DataFolder.h"

#include "platform/vcl/Module.h"
#include "platform/vcl/Paths.h"

std::string DataFolder() { return IncludeTrailingPathDelimiter(AbsolutePath(ProgramFolder() + MVTL_DATA_FROM_BIN)); }

std::string DefaultLibraryPath() {
  const std::string beside = ProgramFolder() + MVTL_LIBRARY_FILE;
  if (FileExists(beside)) return beside;
  const std::string installed = IncludeTrailingPathDelimiter(AbsolutePath(ProgramFolder() + MVTL_LIB_FROM_BIN)) + MVTL_LIBRARY_FILE;
  return FileExists(installed) ? installed : beside;
}

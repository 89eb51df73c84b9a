/*
 * Prefers the installed data folder if it has a lang folder, else the compiled-in MVTL_DATA_DIR.
 */
#include "host/DataFolder.h"

#include "platform/vcl/Module.h"
#include "platform/vcl/Paths.h"

std::string DataFolder() {
  const std::string installed = ProgramFolder() + "../share/mosvantrel";
  // Normalizing turns "/usr/bin/../share/mosvantrel" into "/usr/share/mosvantrel".
  if (DirectoryExists(installed + "/lang")) return Utf8FromPath(PathFromUtf8(installed).lexically_normal());
  return MVTL_DATA_DIR;
}

// A folder of its own under the system's temporary folder, for the files a
// test writes; removed with everything in it when the helper ends.
//
//   TTempFolder folder{"mvtl-exchange"};
//   std::ofstream(folder.Path() / "in.txt") << "...";
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/vcl/Paths.h"

class TTempFolder {
 public:
  explicit TTempFolder(const std::string& prefix) : FPath(CreateTempFolder(prefix)) {}
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

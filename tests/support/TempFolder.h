// A folder of its own under the system's temporary folder, for the files a
// test writes; removed with everything in it when the helper ends. The folder
// a test sees is named in Chinese, as a clerk's folders are, so every path
// the tests hand on must survive the system's code page.
//
//   TTempFolder folder{"mvtl-exchange"};
//   std::ofstream(folder.Path() / "in.txt") << "...";
//   Import(Utf8FromPath(folder.Path() / "in.txt"));
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/vcl/Paths.h"

class TTempFolder {
 public:
  explicit TTempFolder(const std::string& prefix)
      : FRoot(PathFromUtf8(CreateTempFolder(prefix))), FPath(FRoot / PathFromUtf8("中文目录")) {
    std::filesystem::create_directory(FPath);
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FRoot, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FRoot;
  std::filesystem::path FPath;
};

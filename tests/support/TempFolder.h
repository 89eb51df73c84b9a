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
#include <fstream>
#include <iterator>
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
  // The folder as UTF-8 text with its trailing separator, for the calls that
  // take text paths, and files written and read in it.
  std::string Folder() const { return Utf8FromPath(FPath) + "/"; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(FPath / PathFromUtf8(name), std::ios::binary) << bytes;
    return Folder() + name;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(FPath / PathFromUtf8(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path FRoot;
  std::filesystem::path FPath;
};

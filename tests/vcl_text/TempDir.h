// A fresh directory per test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/vcl/Paths.h"

// The object owns its folder from constructor to destructor, so it has to outlive whatever still
// uses the files in it.
class TempDir {
 public:
  TempDir() {
    path_ = CreateTempFolder("mvtl_text") + "/";
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Folder with its trailing '/'.
  const std::string& Path() const { return path_; }

  std::string Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed when the statement ends, so the bytes are on disk before the
    // path is returned. Binary mode keeps CR LF as given.
    std::ofstream(path_ + name, std::ios::binary) << bytes;
    return path_ + name;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

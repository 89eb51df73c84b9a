/*
 * Gives the fuzz targets a check that aborts, a splitter for inputs of several files, and a
 * temporary folder that lives as long as its TScratch.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/vcl/Paths.h"

namespace fuzz {

void Require(bool condition, const std::string& message) {
  if (condition) return;
  std::fprintf(stderr, "fuzz target: %s\n", message.c_str());
  std::abort();
}

std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t parts) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string separator = "\n@@@@\n";
  std::vector<std::string> out;
  std::size_t start = 0;
  // Stops one short of parts, so later separators stay in the last part: with parts 2, a, b and c
  // between separators give "a" and the rest uncut.
  while (out.size() + 1 < parts) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string::npos) break;
    out.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  out.push_back(text.substr(std::min(start, text.size())));
  out.resize(parts);
  return out;
}

TScratch::TScratch() {
  FPath = CreateTempFolder("mvtl-fuzz");
}

TScratch::~TScratch() {
  // With an error code remove_all reports failure without throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(FPath, ec);
}

std::string TScratch::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = (FPath / name).string();
  // The temporary stream closes at the end of this statement, before the path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

void TScratch::Clear() const {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FPath, ec)) std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzz

// What the fuzz targets share. Each target defines LLVMFuzzerTestOneInput;
// under MVTL_FUZZ it is linked into a libFuzzer program, otherwise against
// ReplayMain.cpp, which runs it once per file of a corpus folder.
//
// A target must never crash, leak or trip a sanitizer on any input; where the
// reader has a property worth holding (a number reads back as itself, an
// import leaves the database sound) the target checks it with Require, which
// aborts, so the fuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Aborts with the message when the condition fails.
void Require(bool condition, const std::string& message);

// The input cut into `parts` files at lines of "@@@@" (missing parts empty),
// for targets that read several files at once.
std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t parts);

// A folder of its own, emptied for every input and removed at the end.
class TScratch {
 public:
  TScratch();
  ~TScratch();
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // Writes the bytes to `name` in the folder; returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Removes everything in the folder.
  void Clear() const;

 private:
  std::filesystem::path FPath;
};

}  // namespace fuzz

/*
 * Splits and joins path texts, queries and changes files and folders, and looks names up in a
 * folder without regard to letter case. The splitting functions work on the text alone: NameStart
 * finds where the last element begins, ExtStart builds on it, and the Extract and Change functions
 * cut at those two positions. The functions that touch the disk convert the text with PathFromUtf8
 * first and mostly report failure as false or "" through an error_code; CreateTempFolder throws
 * instead. IsBareFileName guards the look-up, so a name with a folder part is never joined to the
 * folder.
 */
#include "platform/vcl/Paths.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/System.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Either slash separates; the colon of a drive ends one too ("C:name").
constexpr char kDelimiter = '\\';
constexpr const char* kNameEnds = "/\\:";
#else
constexpr char kDelimiter = '/';
constexpr const char* kNameEnds = "/";
#endif

bool IsDelimiter(char c) { return c == kDelimiter || c == '/'; }

// With '/' as the separator, "a/b.c" gives 2, "b.c" gives 0 and "a/" gives 2, the length, so the
// name part is then empty.
size_t NameStart(const std::string& path) {
  const size_t end = path.find_last_of(kNameEnds);
  return end == std::string::npos ? 0 : end + 1;
}

// A dot before the last element belongs to a folder: in "a.b/c" the dot is at 1 and the name
// starts at 4, so there is no extension. A leading dot does count: ".cfg" is all extension.
size_t ExtStart(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < NameStart(path) ? std::string::npos : dot;
}

}  // namespace

fs::path PathFromUtf8(const std::string& utf8) {
  // The char8_t text tells fs::path that the bytes are UTF-8; a plain char string would be read in
  // the system's narrow encoding.
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8FromPath(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
#ifdef _WIN32
  return _wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

std::string ExtractFilePath(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path)); }

std::string ExtractFileExt(const std::string& path) {
  const size_t dot = ExtStart(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t dot = ExtStart(path);
  // ext is appended as it stands, so the caller supplies the dot: "a.b/c" with ".txt" gives
  // "a.b/c.txt", and an empty ext just strips the old one.
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  return path.empty() || IsDelimiter(path.back()) ? path : path + kDelimiter;
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  // A single "/" is kept, since cutting it would turn the root into the empty path. Only one
  // separator is removed.
  return path.size() > 1 && IsDelimiter(path.back()) ? path.substr(0, path.size() - 1) : path;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(PathFromUtf8(path), ec);
  return !path.empty() && fs::exists(st) && !fs::is_directory(st);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(PathFromUtf8(path), ec);
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  // fs::remove would also delete an empty folder; the FileExists test keeps this to
  // non-directories.
  return FileExists(path) && fs::remove(PathFromUtf8(path), ec);
}

std::string GetCurrentDir() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : Utf8FromPath(cwd);
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  // "." names the folder itself.
  return ExcludeTrailingPathDelimiter(Utf8FromPath(fs::absolute(PathFromUtf8(path)).lexically_normal()));
}

bool SetCurrentDir(const std::string& path) {
  std::error_code ec;
  if (path.empty()) return false;
  fs::current_path(PathFromUtf8(path), ec);
  return !ec;
}

// The length 2 keeps the NUL in the searched set; a plain literal would end before it. The
// backslash is refused on every system, though on Linux NameStart does not split at it.
bool IsBareFileName(const std::string& name) {
  // On Windows a colon would name a drive ("C:x") or a stream of a file.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(kNameEnds) == std::string::npos &&
         name.find_first_of(std::string("\\\0", 2)) == std::string::npos;
}

std::string FindFileCaseInsensitive(const std::string& folder, const std::string& name) {
  if (!IsBareFileName(name)) return "";
  const std::string dir = IncludeTrailingPathDelimiter(folder);
  if (FileExists(dir + name)) return name;
  std::error_code ec;
  std::string best;
  // An empty folder text is listed as ".". A folder that cannot be opened sets ec and gives an
  // empty loop, so the result is "".
  for (const fs::directory_entry& entry : fs::directory_iterator(PathFromUtf8(dir.empty() ? "." : dir), ec)) {
    const std::string candidate = Utf8FromPath(entry.path().filename());
    // The listing order is unspecified, so the smallest match is kept to make the result
    // repeatable: of "Readme.txt" and "README.TXT" the second wins, as 'E' sorts before 'e'.
    if (SameText(candidate, name) && FileExists(dir + candidate) && (best.empty() || candidate < best)) best = candidate;
  }
  return best;
}

std::string ResolveFileInFolder(const std::string& folder, const std::string& name) {
  const std::string found = FindFileCaseInsensitive(folder, name);
  return found.empty() ? std::string() : IncludeTrailingPathDelimiter(folder) + found;
}

bool IsReadOnlyFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(PathFromUtf8(path), ec);
  // A missing or unreadable entry counts as not read-only.
  if (ec || !fs::exists(st)) return false;
  // On Windows the read-only attribute is the mode without write bits.
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((st.permissions() & write) == fs::perms::none) return true;
#ifdef _WIN32
  return false;
#else
  // Some write bit is set here, but perhaps not for this process, as with another user's file of
  // mode 0644.
  return ::access(path.c_str(), W_OK) != 0;
#endif
}

std::string CreateTempFolder(const std::string& prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) throw Exception("No temporary folder: " + ec.message());
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = base / PathFromUtf8(prefix + "-" + std::to_string(random() % 1000000000));
    // create_directory returns false without an error when the folder exists, so a taken name
    // leads to another number, up to 100 attempts.
    if (fs::create_directory(folder, ec)) return Utf8FromPath(folder);
  }
  throw Exception("Cannot create a folder under " + Utf8FromPath(base));
}

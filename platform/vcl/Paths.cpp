#include "platform/vcl/Paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/System.h"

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

size_t NameStart(const std::string& path) {
  const size_t end = path.find_last_of(kNameEnds);
  return end == std::string::npos ? 0 : end + 1;
}

size_t ExtStart(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < NameStart(path) ? std::string::npos : dot;
}

}  // namespace

std::string ExtractFilePath(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path)); }

std::string ExtractFileExt(const std::string& path) {
  const size_t dot = ExtStart(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t dot = ExtStart(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  return path.empty() || IsDelimiter(path.back()) ? path : path + kDelimiter;
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  return path.size() > 1 && IsDelimiter(path.back()) ? path.substr(0, path.size() - 1) : path;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) { return FileExists(path) && ::unlink(path.c_str()) == 0; }

std::string GetCurrentDir() {
  std::unique_ptr<char, void (*)(void*)> cwd(::getcwd(nullptr, 0), &std::free);
  return cwd ? std::string(cwd.get()) : std::string();
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
  if (absolute.size() > 1 && IsDelimiter(absolute.back())) absolute.pop_back();  // "." names the folder itself
  return absolute;
}

bool SetCurrentDir(const std::string& path) { return !path.empty() && ::chdir(path.c_str()) == 0; }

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
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), &::closedir);
  if (!d) return "";
  std::string best;
  while (const dirent* entry = ::readdir(d.get())) {
    const std::string candidate = entry->d_name;
    if (SameText(candidate, name) && FileExists(dir + candidate) && (best.empty() || candidate < best)) best = candidate;
  }
  return best;
}

std::string ResolveFileInFolder(const std::string& folder, const std::string& name) {
  const std::string found = FindFileCaseInsensitive(folder, name);
  return found.empty() ? std::string() : IncludeTrailingPathDelimiter(folder) + found;
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string CreateTempFolder(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) throw Exception("No temporary folder: " + ec.message());
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder = base / (prefix + "-" + std::to_string(random() % 1000000000));
    if (std::filesystem::create_directory(folder, ec)) return folder.string();
  }
  throw Exception("Cannot create a folder under " + base.string());
}

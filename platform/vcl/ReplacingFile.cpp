/*
 * Writes new content into a temporary beside the target and renames it over the target on Commit.
 * The constructor chooses between the temporary and writing in place, and an empty FTemporary
 * marks the second case for the later steps. The first error is kept in FError, makes further
 * writes fail and stops Commit from moving anything. Commit and the destructor both end in
 * Discard, which closes what is still open and removes a temporary that was not moved.
 */
#include "platform/vcl/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/vcl/Paths.h"
#include "platform/vcl/System.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/vcl/Encoding.h"
#endif

#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace fs = std::filesystem;

namespace {

// The temporary, created exclusively ("wbx" is not known to every C runtime).
int CreateExclusively(const std::string& path) {
#ifdef _WIN32
  return ::_wopen(WideFromUtf8(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
#endif
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  fs::remove(PathFromUtf8(path), ec);
}

bool MoveOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
  if (MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  // Commit takes the cause of a failed move from errno, so the Windows error is translated into
  // it.
  errno = GetLastError() == ERROR_ACCESS_DENIED || GetLastError() == ERROR_SHARING_VIOLATION ? EACCES : EIO;
  return false;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

TReplacingFile::TReplacingFile(const std::string& target) : FTarget(target) {
  std::error_code ec;
  if (fs::is_symlink(PathFromUtf8(FTarget), ec)) {
    // Resolving the link first puts the temporary in the real file's folder and lets the move
    // replace that file rather than the link.
    const fs::path real = fs::weakly_canonical(PathFromUtf8(FTarget), ec);
    if (!ec) FTarget = Utf8FromPath(real);
  }
  const fs::file_status status = fs::status(PathFromUtf8(FTarget), ec);
  const bool exists = !ec && fs::exists(status);
  if (exists && !fs::is_regular_file(status)) {
    FFile = OpenFile(FTarget, "wb");
  } else if (exists && IsReadOnlyFile(FTarget)) {
    errno = EACCES;  // moving a file over it would replace it all the same
  } else {
    // Only a taken name is worth another try: if "a.txt.1.tmp" exists, "a.txt.2.tmp" follows.
    // Other errors stop the loop at once, so errno still names the cause below.
    for (int n = 1; !FFile && n <= 100; ++n) {
      FTemporary = FTarget + "." + std::to_string(n) + ".tmp";
      const int fd = CreateExclusively(FTemporary);
      if (fd < 0 && errno != EEXIST) break;
      if (fd >= 0 && !(FFile = ::fdopen(fd, "wb"))) {
        // Closing and removing may overwrite errno, so the value from fdopen is saved first.
        const int error = errno;
        ::close(fd);
        RemoveFile(FTemporary);
        errno = error;
        break;
      }
    }
    if (!FFile) FTemporary.clear();
  }
  if (!FFile) {
    FError = errno;
    throw EFCreateError("Cannot create file \"" + target + "\"", FError);
  }
  // Each write request reaches the system at once, so a failure is seen at
  // the write that hit it.
  std::setvbuf(FFile, nullptr, _IONBF, 0);
#ifndef _WIN32
  // The new file got its mode from 0666 and the umask; this gives it the old file's bits, so a
  // 0600 file stays private. The mask 07777 drops the file type from st_mode.
  struct stat old;
  if (exists && !FTemporary.empty() && ::stat(FTarget.c_str(), &old) == 0)
    (void)::fchmod(fileno(FFile), old.st_mode & 07777);
#endif
}

TReplacingFile::~TReplacingFile() {
  if (!FDone) Discard();
}

void TReplacingFile::Discard() {
  if (FFile) std::fclose(FFile);
  FFile = nullptr;
  // The file is closed before this, since Windows refuses to delete a file held open in this way.
  if (!FTemporary.empty()) RemoveFile(FTemporary);
  FDone = true;
}

bool TReplacingFile::Write(const std::string& bytes) {
  // After one failed write the content has a gap, so later writes are refused and the first error
  // number stays.
  if (!FFile || FError) return false;
  if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), FFile) == bytes.size()) return true;
  FError = errno ? errno : EIO;
  return false;
}

bool TReplacingFile::Commit() {
  if (FDone || !FFile) return false;
  bool ok = FError == 0 && std::fflush(FFile) == 0;
#ifndef _WIN32
  // The data reaches the disk before the name points at it, so a crash
  // leaves the old file or the new one, never an empty one.
  if (ok && !FTemporary.empty() && ::fsync(fileno(FFile)) != 0) ok = false;
#endif
  if (!ok && !FError) FError = errno ? errno : EIO;
  // Closed even after a failure, and before the move, because closing can itself report a write
  // error.
  const bool closed = std::fclose(FFile) == 0;
  FFile = nullptr;
  if (ok && !closed) {
    ok = false;
    FError = errno ? errno : EIO;
  }
  if (ok && !FTemporary.empty() && !MoveOver(FTemporary, FTarget)) {
    ok = false;
    FError = errno ? errno : EIO;
  }
  // The temporary now bears the target's name; clearing the field keeps Discard from trying to
  // remove it.
  if (ok) FTemporary.clear();
  Discard();
  return ok;
}

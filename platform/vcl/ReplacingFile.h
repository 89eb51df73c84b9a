// A file written beside the one it replaces and moved over it only when
// complete, so a write that fails half-way (a full disk, a lost share, an
// error in the caller) leaves the old file exactly as it was. The caller
// makes one per file it writes and ends it with Commit; one that dies without
// a successful Commit takes its temporary with it.
//
// Rules:
// - The temporary is "<target>.<n>.tmp" in the target's folder, created
//   exclusively, so the move never crosses a file system.
// - A symbolic link is followed: the file it names is replaced, the link kept.
// - A target that exists but is not a regular file (a device, a pipe) cannot
//   be replaced: it is written in place.
// - A replaced file keeps its permission bits; a read-only one (IsReadOnlyFile)
//   is refused, as writing into it would be.
// - Failures keep the system's error number (Error()), for a message that
//   names the cause.
#pragma once

#include <cstdio>
#include <string>

class TReplacingFile {
 public:
  // Opens the temporary; raises EFCreateError naming the target when it cannot.
  explicit TReplacingFile(const std::string& target);
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  // False when the bytes could not all be written (see Error()).
  bool Write(const std::string& bytes);
  // Flushes the temporary to the disk and moves it over the target; false
  // (see Error()) when any of it failed, the target then being as it was.
  bool Commit();
  int Error() const { return FError; }

 private:
  void Discard();

  std::string FTarget, FTemporary;  // FTemporary empty: written in place
  std::FILE* FFile = nullptr;
  int FError = 0;
  bool FDone = false;
};

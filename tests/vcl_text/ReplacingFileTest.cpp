// Files written beside their target and moved over it only when complete.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/ReplacingFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::size_t Entries(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(PathFromUtf8(folder))) ++n;
  return n;
}

TEST(ReplacingFile, TheOldFileStaysUntilTheNewOneIsComplete) {
  TTempFolder dir("mvtl-text");
  const std::string target = dir.Write("report.txt", "old");
  fs::permissions(PathFromUtf8(target), fs::perms(0640));
  {
    TReplacingFile file(target);
    ASSERT_TRUE(file.Write("new "));
    EXPECT_EQ(dir.Read("report.txt"), "old");  // not yet
  }  // given up: the old file is as it was, the temporary gone
  EXPECT_EQ(dir.Read("report.txt"), "old");
  EXPECT_EQ(Entries(dir.Folder()), 1u);

  TReplacingFile file(target);
  ASSERT_TRUE(file.Write("new "));
  ASSERT_TRUE(file.Write("text"));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(dir.Read("report.txt"), "new text");
  EXPECT_EQ(Entries(dir.Folder()), 1u);
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
  EXPECT_FALSE(file.Commit());  // once only
}

#ifndef _WIN32  // symbolic links need privileges there
TEST(ReplacingFile, ALinkKeepsPointingAtTheReplacedFile) {
  TTempFolder dir("mvtl-text");
  const std::string real = dir.Write("real.txt", "old");
  fs::create_symlink(real, dir.Folder() + "link.txt");
  WriteFileBytes(dir.Folder() + "link.txt", "new");
  EXPECT_TRUE(fs::is_symlink(dir.Folder() + "link.txt"));
  EXPECT_EQ(dir.Read("real.txt"), "new");
  EXPECT_EQ(Entries(dir.Folder()), 2u);
}
#endif

TEST(ReplacingFile, FailuresKeepTheirCause) {
  TTempFolder dir("mvtl-text");
  std::vector<std::pair<std::string, int>> cases = {{dir.Folder() + "no-such-folder/x.txt", ENOENT}};
#ifndef _WIN32
  const std::string readOnly = dir.Write("read-only.txt", "kept");
  fs::permissions(PathFromUtf8(readOnly), fs::perms(0444));
  cases.push_back({readOnly, EACCES});
#endif
  for (const auto& [path, error] : cases) {
    try {
      TReplacingFile file(path);
      ADD_FAILURE() << "created " << path;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.ErrorCode(), error) << path;
    }
  }
#ifndef _WIN32
  EXPECT_EQ(dir.Read("read-only.txt"), "kept");
  EXPECT_EQ(Entries(dir.Folder()), 1u);
  // A device is written in place; a full one says so.
  fs::create_symlink("/dev/full", dir.Folder() + "full.txt");
  TReplacingFile full(dir.Folder() + "full.txt");
  EXPECT_FALSE(full.Write(std::string(100, 'x')) && full.Commit());
  EXPECT_EQ(full.Error(), ENOSPC);
  try {
    WriteFileBytes(dir.Folder() + "full.txt", "x");
    FAIL() << "written";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.ErrorCode(), ENOSPC);
  }
#endif
}

}  // namespace

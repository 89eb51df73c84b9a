/*
 * Checks the path helpers: taking names apart, judging whether a name is bare, finding a file
 * whatever its letter case, and the basic questions and actions on files and folders. The first
 * two tests work on strings alone, while the others use a temporary folder with real files. Some
 * expected results differ on Windows, where backslashes and drive letters separate parts of a path
 * and the file system ignores case, so the tables are built per platform.
 */
#include "platform/vcl/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

TEST(Paths, SplittingAndChangingNames) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
    const char* changed;  // ChangeFileExt(path, ".dat")
  };
  // The folder keeps its last delimiter, so folder and name joined give the path again. An
  // extension is looked for in the name alone, from its last dot: the dot in "/a.b/file" belongs
  // to the folder, so ".dat" is added at the end.
  const Case cases[] = {
      {"/in/pkg/unit.inf", "/in/pkg/", "unit.inf", ".inf", "/in/pkg/unit.dat"},
      {"unit.INF", "", "unit.INF", ".INF", "unit.dat"},
      {"/a.b/file", "/a.b/", "file", "", "/a.b/file.dat"},
      {"/in/x.tar.gz", "/in/", "x.tar.gz", ".gz", "/in/x.tar.dat"},
      {"/in/", "/in/", "", "", "/in/.dat"},
      {"", "", "", "", ".dat"},
#ifdef _WIN32
      {"C:\\in\\unit.inf", "C:\\in\\", "unit.inf", ".inf", "C:\\in\\unit.dat"},
      {"C:\\in/pkg\\u.inf", "C:\\in/pkg\\", "u.inf", ".inf", "C:\\in/pkg\\u.dat"},
      {"C:unit.inf", "C:", "unit.inf", ".inf", "C:unit.dat"},
      {"\\\\server\\share\\x.y.z", "\\\\server\\share\\", "x.y.z", ".z", "\\\\server\\share\\x.y.dat"},
      {"C:\\a.b\\file", "C:\\a.b\\", "file", "", "C:\\a.b\\file.dat"},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(ChangeFileExt(c.path, ".dat"), c.changed) << c.path;
  }
  EXPECT_EQ(IncludeTrailingPathDelimiter("/lang/"), "/lang/");
  // An empty folder means a relative path. Adding a delimiter would turn it into the root, and for
  // the same reason the lone "/" below keeps its own.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/lang/"), "/lang");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
#ifdef _WIN32
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\lang"), "C:\\lang\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\lang\\"), "C:\\lang\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\lang\\"), "C:\\lang");
#else
  EXPECT_EQ(IncludeTrailingPathDelimiter("/lang"), "/lang/");
#endif
}

TEST(Paths, BareFileNames) {
  struct Case {
    std::string name;
    bool bare;
  };
  // Backslashes and drive letters are refused on every platform, while "..data" is an ordinary
  // name. The name with a zero byte is given its length of 3, since a plain literal would end at
  // the zero and pass as "a".
  const Case cases[] = {
      {"DATA.TXT", true},
      {"..data", true},
      {"a b.dat", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../x", false},
      {"sub/x", false},
      {"/etc/passwd", false},
      {"..\\x", false},
      {"C:\\x", false},
      {std::string("a\0b", 3), false},
#ifdef _WIN32
      {"C:x", false},       // the current folder of drive C
      {"a.txt:s", false},   // a stream of a.txt
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(IsBareFileName(c.name), c.bare) << c.name;
}

TEST(Paths, CaseInsensitiveLookUpPrefersTheExactNameAndStaysInTheFolder) {
  TTempFolder dir("mvtl-text");
  dir.Write("DATA.TXT", "1");
#ifndef _WIN32
  dir.Write("Data.txt", "2");  // a second name only where letter case tells names apart
#endif
  dir.Write("other.dat", "3");
  std::filesystem::create_directory(dir.Path() / "Sub");
  // A file beside the folder, which a name may not reach by climbing out.
  std::ofstream(dir.Path().parent_path() / "secret.txt") << "x";

  struct Case {
    std::string name;
    const char* found;
  };
  // An empty result means not found. "data.txt" matches both files but neither exactly, and
  // DATA.TXT comes first because capitals sort before small letters in byte order.
  const Case cases[] = {
#ifdef _WIN32
      // The system itself finds a name in any letter case.
      {"data.txt", "data.txt"},
      {"OTHER.DAT", "OTHER.DAT"},
      {"C:other.dat", ""},
      {"..\\secret.txt", ""},
#else
      {"Data.txt", "Data.txt"},   // exact name wins
      {"data.txt", "DATA.TXT"},   // first match in byte order
      {"OTHER.DAT", "other.dat"},
#endif
      {"sub", ""},                // a directory is no file
      {"missing.txt", ""},
      {"../secret.txt", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFileCaseInsensitive(dir.Folder(), c.name), c.found) << c.name;

  // The folder is passed without its last delimiter to show that ResolveFileInFolder puts one in
  // before the name.
  const std::string folderNoSlash = dir.Folder().substr(0, dir.Folder().size() - 1);
#ifdef _WIN32
  const std::string found = "other.DAT";
#else
  const std::string found = "other.dat";
#endif
  EXPECT_EQ(ResolveFileInFolder(folderNoSlash, "other.DAT"), IncludeTrailingPathDelimiter(folderNoSlash) + found);
  EXPECT_EQ(ResolveFileInFolder(folderNoSlash, "none"), "");
}

TEST(Paths, FilesDirectoriesAndTheCurrentDirectory) {
  TTempFolder dir("mvtl-text");
  const std::string file = dir.Write("f.txt", "x");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir.Folder()));
  EXPECT_TRUE(DirectoryExists(dir.Folder()));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_FALSE(FileExists(""));

  EXPECT_FALSE(IsReadOnlyFile(file));
  std::filesystem::permissions(PathFromUtf8(file), std::filesystem::perms(0444));
  EXPECT_TRUE(IsReadOnlyFile(file));  // judged from the mode bits even for root
  EXPECT_FALSE(IsReadOnlyFile(dir.Folder() + "missing"));
  // Write permission is given back before the file is deleted below.
  std::filesystem::permissions(PathFromUtf8(file), std::filesystem::perms(0644));  // Windows deletes no read-only file

  // The current directory belongs to the whole process, so it is remembered here and put back
  // before the temporary folder goes away and other tests run.
  const std::string before = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir.Folder()));
  // The system may report the folder with symbolic links resolved, so the expected path is made
  // canonical before the comparison.
  EXPECT_EQ(IncludeTrailingPathDelimiter(GetCurrentDir()),
            IncludeTrailingPathDelimiter(Utf8FromPath(std::filesystem::canonical(dir.Path()))));
  EXPECT_TRUE(FileExists("f.txt"));
  ASSERT_TRUE(SetCurrentDir(before));
  EXPECT_FALSE(SetCurrentDir(dir.Folder() + "nope"));

  EXPECT_TRUE(DeleteFile(file));
  // The file is gone after the first call, and deleting it again returns false and does not throw.
  EXPECT_FALSE(DeleteFile(file));
}

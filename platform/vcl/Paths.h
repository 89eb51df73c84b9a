// Path helpers of the class-library stand-in. The separator is '/'; on
// Windows it is '\\', '/' separates too and a drive's colon ends a folder part.
//
// Rules:
// - ExtractFilePath keeps the trailing separator ("" for a bare name);
//   ExtractFileExt includes the dot and looks only at the last path element.
// - IncludeTrailingPathDelimiter leaves an empty text empty, so a folder of
//   "" (the current directory) never turns into the root.
// - A bare file name names a file inside a given folder and nothing else: it is
//   non-empty, holds no '/', '\\' or NUL (nor ':' on Windows), and is not "." or "..". Names taken
//   from files are checked with it before they are joined to a folder.
// - Case-insensitive look-up compares ASCII letters only, since packages made
//   on Windows differ from the disk in letter case; the exact name wins.
// - A file is read-only when no write bit of its mode is set or the process
//   may not write it; tests run as root, so the mode bits decide there.
// - Paths are UTF-8 text. Every file operation hands them to the system
//   through PathFromUtf8 or OpenFile: on Windows that is the wide API, never
//   the ANSI code page, so Chinese folder names work whatever the code page.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// A UTF-8 path as the system's path type, and back.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);
// std::fopen of a UTF-8 path.
std::FILE* OpenFile(const std::string& path, const char* mode);

std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);

bool FileExists(const std::string& path);       // exists and is not a directory
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
std::string GetCurrentDir();
// The path taken from the current folder now, normalised, without a trailing
// separator ("" stays ""): what a program keeps of a path it was given before
// anything it runs changes the current folder.
std::string AbsolutePath(const std::string& path);
bool SetCurrentDir(const std::string& path);

bool IsBareFileName(const std::string& name);
// The name of the file in the folder: `name` itself when it exists, else the
// first (in byte order) case-insensitive match, else "". "" too when name is not bare.
std::string FindFileCaseInsensitive(const std::string& folder, const std::string& name);
// The same, as the full path folder + found name, or "".
std::string ResolveFileInFolder(const std::string& folder, const std::string& name);

bool IsReadOnlyFile(const std::string& path);

// Creates a new, empty folder "<prefix>-<random digits>" under the system's
// temporary folder and returns its path; a name already taken is never
// reused. Raises Exception when none can be made.
std::string CreateTempFolder(const std::string& prefix);

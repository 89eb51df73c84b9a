#include "platform/vcl/Module.h"

#include <filesystem>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"

// After our own headers: the system's macros would rename names in them.
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifdef _WIN32

TModule::TModule(const std::string& path) {
  // A module named by its folder finds the modules it needs beside it, in
  // that folder, whatever folder the program runs in; the altered search
  // takes an absolute path only.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(PathFromUtf8(path), ec);
  if (path.find_first_of("/\\") != std::string::npos && !ec)
    FHandle = LoadLibraryExW(full.wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  else
    FHandle = LoadLibraryW(WideFromUtf8(path).c_str());
  if (!FHandle) FError = "error " + std::to_string(GetLastError());
}

TModule::~TModule() {
  if (FHandle) FreeLibrary(static_cast<HMODULE>(FHandle));
}

void* TModule::Symbol(const std::string& name) const {
  if (!FHandle) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(FHandle), name.c_str()));
}

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles until it
    // fits.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return ExtractFilePath(Utf8FromWide(path));
}

#else

TModule::TModule(const std::string& path) {
  // RTLD_NOW makes unresolved functions fail here rather than at a later call.
  FHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) FError = dlerror();
}

TModule::~TModule() {
  // Pointers obtained from Symbol must not be used after this.
  if (FHandle) dlclose(FHandle);
}

void* TModule::Symbol(const std::string& name) const { return FHandle ? dlsym(FHandle, name.c_str()) : nullptr; }

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : IncludeTrailingPathDelimiter(Utf8FromPath(self.parent_path()));
}

#endif

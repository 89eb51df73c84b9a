// A dynamic library loaded at run time, its functions looked up by their
// exported names, unloaded with the object (dlopen on Linux, LoadLibraryW on
// Windows).
#pragma once

#include <string>

// The library module's file name on this system.
#ifdef _WIN32
inline constexpr const char* kLibraryFileName = "Mosvantrel.dll";
#else
inline constexpr const char* kLibraryFileName = "libMosvantrel.so";
#endif

class TModule {
 public:
  // Loads the file; Loaded() tells whether it worked and Error() why not.
  explicit TModule(const std::string& path);
  ~TModule();
  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  bool Loaded() const { return FHandle != nullptr; }
  const std::string& Error() const { return FError; }
  // The exported function of that name, or nullptr.
  void* Symbol(const std::string& name) const;

 private:
  void* FHandle = nullptr;
  std::string FError;
};

// The folder of the running program, with its trailing separator.
std::string ProgramFolder();

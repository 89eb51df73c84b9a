// mvtl: the host program. It creates the host's application object, loads
// libMosvantrel.so, resolves a command by name and calls it with a THostParam.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/CommandNames.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"

namespace {

using TCommand = std::int32_t (*)(THostParam*);

std::string DefaultLibraryPath() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "libMosvantrel.so").string();
}

int Usage() {
  std::cerr << "usage: mvtl commands [--lib PATH]\n"
               "       mvtl run NAME [--lib PATH]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  std::string libPath = DefaultLibraryPath();
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--lib") libPath = args[i + 1];

  void* lib = dlopen(libPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::cerr << "mvtl: cannot load " << libPath << ": " << dlerror() << "\n";
    return 1;
  }
  int rc = 0;
  if (args[0] == "commands") {
    for (auto name : kCommandNames)
      std::cout << name << (dlsym(lib, std::string(name).c_str()) ? "" : "  (missing)") << "\n";
  } else if (args[0] == "run" && args.size() >= 2) {
    auto command = reinterpret_cast<TCommand>(dlsym(lib, args[1].c_str()));
    if (!command) {
      std::cerr << "mvtl: no command " << args[1] << "\n";
      rc = 1;
    } else {
      THostParam param{};
      param.HostApp = &PlatformApplication();
      std::cout << "result " << command(&param) << "\n";
    }
  } else {
    rc = Usage();
  }
  dlclose(lib);
  return rc;
}

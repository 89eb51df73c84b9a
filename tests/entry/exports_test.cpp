// The built module exports exactly the 35 commands and the two components.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/CommandNames.h"
#include "platform/HostParam.h"

namespace {

// Loads the built shared library and checks its dynamic symbols from both sides: dlsym must find
// each name in kCommandNames, and nm must list nothing besides those commands and symbols of two
// components. The last test calls the resolved commands with a zeroed parameter record. The two
// tests that load the library each open their own Library, whose destructor closes the handle when
// the test ends.
std::string LibraryPath() { return std::string(MVTL_BINARY_DIR) + "/bin/libMosvantrel.so"; }

using TCommand = std::int32_t (*)(THostParam*);

struct Library {
  // RTLD_NOW binds undefined functions at load, so an unresolved one gives a null handle here
  // instead of ending a later call.
  void* handle = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ~Library() {
    if (handle) dlclose(handle);
  }
};

}  // namespace

TEST(Exports, EveryCommandResolvesByItsUndecoratedName) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();
  for (auto name : kCommandNames) EXPECT_NE(dlsym(lib.handle, std::string(name).c_str()), nullptr) << name;
}

TEST(Exports, NothingElseLeavesTheModule) {
  const std::string cmd = "nm -D --defined-only --demangle " + LibraryPath();
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> commands(kCommandNames.begin(), kCommandNames.end());
  char line[4096];
  int seen = 0;
  while (fgets(line, sizeof line, pipe)) {
    std::string s(line);
    // fgets keeps the line end, and with it no name would match the set.
    s.erase(s.find_last_not_of("\r\n") + 1);
    // "<address> <type> <name>"
    const auto second = s.find(' ', s.find(' ') + 1);
    // A demangled name can hold blanks itself, so all text after the second blank is taken.
    const std::string name = s.substr(second + 1);
    if (commands.count(name)) {
      ++seen;
      continue;
    }
    const bool component = name.find("TDlgMtLBZD") != std::string::npos ||
                           name.find("TMultLang") != std::string::npos;
    EXPECT_TRUE(component) << "unexpected export: " << name;
  }
  pclose(pipe);
  EXPECT_EQ(seen, 35);
}

TEST(Exports, CommandsWithoutAClientTouchNothing) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr);
  THostParam param{};
  for (auto name : kCommandNames) {
    auto command = reinterpret_cast<TCommand>(dlsym(lib.handle, std::string(name).c_str()));
    ASSERT_NE(command, nullptr);
    if (name == "MVTL_SINK") continue;
    const std::int32_t result = command(&param);
    EXPECT_TRUE(result == 0 || result == 4096) << name;
  }
  // MVTL_SINK reads nothing, not even the pointer.
  auto sink = reinterpret_cast<TCommand>(dlsym(lib.handle, "MVTL_SINK"));
  // Reading through address 1 would crash the test process.
  sink(reinterpret_cast<THostParam*>(0x1));
}

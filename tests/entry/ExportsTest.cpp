// The built module exports exactly the 35 commands and the two components.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/CommandNames.h"
#include "platform/HostParam.h"
#include "platform/vcl/Module.h"

// The header a host in C includes, apart from the platform's record.
namespace c_host {
#include "include/mosvantrel.h"
}

namespace {

// A full path makes the loader take the module just built and not search its library folders for
// one of the same name.
std::string LibraryPath() { return std::string(MVTL_BINARY_DIR) + "/bin/" + kLibraryFileName; }

}  // namespace

// The layout checks run at compile time, so a record that differs stops the build before any test
// runs. The command list is compared at run time.
TEST(Exports, TheCHeaderHasTheRecordsLayoutAndEveryCommand) {
  using C = c_host::THostParam;
  // Equal size alone would miss two swapped fields, so the offsets are compared too.
  static_assert(sizeof(C) == sizeof(THostParam));
  static_assert(offsetof(C, HostApp) == offsetof(THostParam, HostApp));
  static_assert(offsetof(C, AppClient) == offsetof(THostParam, AppClient));
  static_assert(offsetof(C, OpenTabDlg) == offsetof(THostParam, OpenTabDlg));
  static_assert(offsetof(C, ReportObject) == offsetof(THostParam, ReportObject));
  static_assert(offsetof(C, ResultBuf) == offsetof(THostParam, ResultBuf));
  static_assert(offsetof(C, Kind) == offsetof(THostParam, Kind));
  static_assert(MVTL_RESULT_BUF_CHARS == kResultBufChars);
// Turns each command of the header's list into a quoted string followed by a comma; the comma
// after the last one is allowed in an initializer list.
#define MVTL_NAME(name) #name,
  const std::vector<std::string> declared = {MVTL_EACH_COMMAND(MVTL_NAME)};
#undef MVTL_NAME
  // Vectors compare element by element, so the header must also keep the order of kCommandNames.
  EXPECT_EQ(declared, std::vector<std::string>(kCommandNames.begin(), kCommandNames.end()));
}

TEST(Exports, EveryCommandResolvesByItsUndecoratedName) {
  const TModule lib(LibraryPath());
  ASSERT_TRUE(lib.Loaded()) << lib.Error();
  for (auto name : kCommandNames) EXPECT_NE(lib.Symbol(std::string(name)), nullptr) << name;
}

// The Windows build reads its DLL's export table in scripts/windows.sh.
#ifndef _WIN32
TEST(Exports, NothingElseLeavesTheModule) {
  // The options list the dynamic symbols, leave out those the module merely imports, and print C++
  // names in readable form.
  const std::string cmd = "nm -D --defined-only --demangle " + LibraryPath();
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> commands(kCommandNames.begin(), kCommandNames.end());
  char line[4096];
  int seen = 0;
  while (fgets(line, sizeof line, pipe)) {
    std::string s(line);
    // For a line of nothing but line ends the search gives npos, and npos + 1 is 0, so the whole
    // line is erased.
    s.erase(s.find_last_not_of("\r\n") + 1);
    // "<address> <type> <name>"
    const auto second = s.find(' ', s.find(' ') + 1);
    // Cutting after the second space keeps a demangled name whole even if it has spaces itself, as
    // "vtable for TMultLang" does.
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
  // Also catches an nm that could not run: popen still gives a pipe, no line names a command and
  // the count stays 0.
  EXPECT_EQ(seen, 35);
}
#endif

// The language component is the platform's; a host reaches its entry points
// through the library module all the same (on Windows, as forwarders).
TEST(Exports, TheLanguageComponentIsReachedThroughTheModule) {
  const TModule lib(LibraryPath());
  ASSERT_TRUE(lib.Loaded()) << lib.Error();
  const std::string text = "RKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE";
  // These are mangled names, which include the parameter types, so a changed signature of an entry
  // point fails here even if its plain name stays.
  const std::vector<std::string> names = {"_ZN9TMultLangC1EP10TComponent",
                                          "_ZN9TMultLang7SetPathE" + text,
                                          "_ZN9TMultLang14SetProjectNameE" + text,
                                          "_ZN9TMultLang7SetLangEP5TFormiii",
                                          "_ZN9TMultLang7GetLangE" + text + "S7_S7_S7_S7_S7_S7_S7_",
                                          "_ZTV9TMultLang"};
  for (const std::string& name : names) EXPECT_NE(lib.Symbol(name), nullptr) << name;
}

TEST(Exports, CommandsWithoutAClientTouchNothing) {
  const TModule lib(LibraryPath());
  ASSERT_TRUE(lib.Loaded()) << lib.Error();
  // Value initialization zeroes the record, so each command meets null pointers and must return 0
  // or 4096 without using them.
  THostParam param{};
  for (auto name : kCommandNames) {
    auto command = reinterpret_cast<TCommand>(lib.Symbol(std::string(name)));
    ASSERT_NE(command, nullptr);
    if (name == "MVTL_SINK") continue;
    const std::int32_t result = command(&param);
    EXPECT_TRUE(result == 0 || result == 4096) << name;
  }
  // MVTL_SINK reads nothing, not even the pointer.
  auto sink = reinterpret_cast<TCommand>(lib.Symbol("MVTL_SINK"));
  // Address 0x1 is not readable, so any access through the pointer would crash the test.
  sink(reinterpret_cast<THostParam*>(0x1));
}

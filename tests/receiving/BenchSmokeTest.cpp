// The receive benchmark at its small size, as a smoke run: it must receive
// every generated cell. Its times are printed, never judged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The benchmarks are built on Linux only.
#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

TEST(ReceiveBenchmark, SmallSizeReceivesEveryCell) {
  const std::string bench = MVTL_BINARY_DIR "/bin/bench_receive";
  if (!std::filesystem::exists(bench)) GTEST_SKIP() << "benchmarks not built";
  std::vector<std::string> args = {bench, "--size", "small"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, bench.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

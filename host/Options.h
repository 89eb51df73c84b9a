// The options of one verb of mvtl, read with getopt_long: "--name VALUE" or
// "--name=VALUE", flags, and -h/--help. An unknown option or a missing value
// is a usage error; a path option is made absolute as soon as it is read, so
// a command that changes the current folder cannot move it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// The exit status of mvtl, the same for every verb.
enum TExitStatus {
  kExitOk = 0,       // done, and every scripted answer was used
  kExitFailed = 1,   // the command or the verb failed
  kExitUsage = 2,    // the command line is wrong
  kExitAnswers = 3,  // the answer file does not fit the windows shown
};

class TOptions {
 public:
  // synopsis: what follows "usage: " ("mvtl init (--db PATH | --pg CONNSTR) ...");
  // about: one line on what the verb does.
  TOptions(std::string synopsis, std::string about);

  TOptions& Value(const std::string& name, const std::string& meta, const std::string& help, std::string& target);
  TOptions& Path(const std::string& name, const std::string& meta, const std::string& help, std::string& target);
  TOptions& Flag(const std::string& name, const std::string& help, bool& target);

  // Reads args (the words after the verb); words that are no options go to
  // `words`. False when the caller must stop with `status`: after the help
  // (printed on standard output, status 0) or a usage error (the message and
  // the usage line on standard error, status 2).
  bool Parse(const std::vector<std::string>& args, std::vector<std::string>& words, int& status) const;

  void PrintUsage(std::ostream& out) const;
  void PrintHelp(std::ostream& out) const;

 private:
  struct TOption {
    std::string Name, Meta, Help;
    std::string* Text = nullptr;
    bool* Set = nullptr;
    bool IsPath = false;
  };
  std::string FSynopsis, FAbout;
  std::vector<TOption> FOptions;
};

// Prints "mvtl: message" and the usage line on standard error; returns 2.
int UsageError(const TOptions& options, const std::string& message);

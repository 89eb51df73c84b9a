/*
 * Turns a verb's table of options into getopt_long's form, reads the words and stores each value
 * straight into the caller's variable. Value, Path and Flag add rows that hold the target's
 * address, so the targets must outlive the parser's use. Parse walks the words left to right and
 * stops at help or at the first error; targets set before that point keep their new values. The
 * same rows feed the help text.
 */
#include "host/Options.h"

#include <getopt.h>

#include <iostream>

#include "platform/vcl/Paths.h"

namespace {

constexpr int kFirstLong = 256;  // getopt_long's value of our first option; below are short options
constexpr size_t kHelpColumn = 26;

}  // namespace

TOptions::TOptions(std::string synopsis, std::string about) : FSynopsis(std::move(synopsis)), FAbout(std::move(about)) {}

TOptions& TOptions::Value(const std::string& name, const std::string& meta, const std::string& help, std::string& target) {
  FOptions.push_back({name, meta, help, &target, nullptr, false});
  return *this;
}

TOptions& TOptions::Path(const std::string& name, const std::string& meta, const std::string& help, std::string& target) {
  FOptions.push_back({name, meta, help, &target, nullptr, true});
  return *this;
}

TOptions& TOptions::Flag(const std::string& name, const std::string& help, bool& target) {
  FOptions.push_back({name, "", help, nullptr, &target, false});
  return *this;
}

bool TOptions::Parse(const std::vector<std::string>& args, std::vector<std::string>& words, int& status) const {
  // getopt_long skips the first element as the program's name, so one is put in front. The argv
  // pointers point into these strings, so storage must not grow once they are taken.
  std::vector<std::string> storage = {"mvtl"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<option> longOptions;
  for (size_t i = 0; i < FOptions.size(); ++i)
    longOptions.push_back({FOptions[i].Name.c_str(), FOptions[i].Text ? required_argument : no_argument, nullptr,
                           kFirstLong + static_cast<int>(i)});
  // Help returns 'h' in its long form too, so "--help" and "-h" share one branch below.
  longOptions.push_back({"help", no_argument, nullptr, 'h'});
  longOptions.push_back({nullptr, 0, nullptr, 0});

  // The parser keeps its place in globals: start it afresh, and let it be silent.
  optind = 0;
  opterr = 0;
  const int argc = static_cast<int>(storage.size());
  for (int c; (c = getopt_long(argc, argv.data(), ":h", longOptions.data(), nullptr)) != -1;) {
    // On an error the word in question is the last one read.
    const std::string word = c == ':' || c == '?' ? argv[static_cast<size_t>(optind - 1)] : "";
    if (c == 'h') {
      PrintHelp(std::cout);
      status = kExitOk;
      return false;
    }
    if (c == ':' || c == '?') {
      // A flag given a value is a missing value to some getopt_long and an unknown option to others.
      const std::string name = word.substr(0, word.find('='));
      bool flag = false;
      for (const TOption& o : FOptions) flag = flag || (o.Set && "--" + o.Name == name);
      // With a flag named gui, "--gui=1" gives the name "--gui", which differs from the word, so
      // the message is that it takes no value. A bad short option is named from optopt, because
      // inside a cluster such as "-xh" optind has not moved on yet.
      status = UsageError(*this, flag && name != word ? name + " takes no value"
                                 : c == ':'           ? word + " needs a value"
                                                      : "unknown option " + (optopt ? "-" + std::string(1, char(optopt)) : word));
      return false;
    }
    // The returned value less 256 is the row's index: 257 is the second option added.
    const TOption& o = FOptions[static_cast<size_t>(c - kFirstLong)];
    if (o.Set) *o.Set = true;
    else *o.Text = o.IsPath ? AbsolutePath(optarg) : std::string(optarg);
  }
  // Words that are no options were moved behind them.
  words.assign(argv.begin() + optind, argv.end() - 1);
  return true;
}

void TOptions::PrintUsage(std::ostream& out) const { out << "usage: " << FSynopsis << "\n"; }

void TOptions::PrintHelp(std::ostream& out) const {
  PrintUsage(out);
  out << FAbout << "\n\noptions:\n";
  auto line = [&out](const std::string& left, const std::string& help) {
    out << "  " << left;
    // A left part of 24 characters or more would reach column 26, so its help goes on the next
    // line at that column.
    if (left.size() + 2 >= kHelpColumn) out << "\n" << std::string(kHelpColumn, ' ');
    else out << std::string(kHelpColumn - 2 - left.size(), ' ');
    out << help << "\n";
  };
  for (const TOption& o : FOptions) line("--" + o.Name + (o.Meta.empty() ? "" : " " + o.Meta), o.Help);
  line("-h, --help", "this help");
}

int UsageError(const TOptions& options, const std::string& message) {
  std::cerr << "mvtl: " << message << "\n";
  options.PrintUsage(std::cerr);
  return kExitUsage;
}

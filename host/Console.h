// The program's arguments and console as UTF-8 text on every system. On
// Windows the arguments are taken from the wide command line (the narrow one
// is in the ANSI code page, which cannot hold every Chinese folder name), and
// while a TConsole lives, standard output, error and input that are a console
// are written and read as UTF-16 (WriteConsoleW, ReadConsoleW), so Chinese
// texts show and arrive as typed whatever the console's code page. Output
// into a file or a pipe stays the UTF-8 bytes. Elsewhere both are plain.
#pragma once

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

// The arguments after the program's name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

class TConsole {
 public:
  TConsole();
  ~TConsole();
  TConsole(const TConsole&) = delete;
  TConsole& operator=(const TConsole&) = delete;

 private:
  std::unique_ptr<std::streambuf> FOut, FErr, FIn;
  std::streambuf* FPreviousOut = nullptr;
  std::streambuf* FPreviousErr = nullptr;
  std::streambuf* FPreviousIn = nullptr;
};

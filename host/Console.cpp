/*
 * Replaces the stream buffers of std::cout, std::cerr and std::cin with ones that convert between
 * UTF-8 and the Windows console's UTF-16, so the rest of the program just uses the standard
 * streams. TConsole installs a buffer only where the handle is a real console and puts the earlier
 * one back when destroyed. Both directions hold back a character that has arrived only in part
 * until the rest comes. Outside Windows the arguments are copied and TConsole does nothing.
 */
#include "host/Console.h"

#include <iostream>

#include "platform/vcl/Encoding.h"

// After our own headers: the system's macros would rename names in them.
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#ifdef _WIN32

namespace {

// GetConsoleMode fails for files and pipes, which is how redirected streams are told apart and
// left alone.
bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// Bytes at the end that begin a UTF-8 character not yet complete.
size_t IncompleteTail(const std::string& s) {
  // Three bytes are enough, since an unfinished character of at most four bytes has at most three
  // of them. A text ending in E4 B8 skips the continuation byte B8, finds the lead E4 that needs 3
  // bytes but has 2, and gives 2; with AD added, it gives 0.
  for (size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    const unsigned char b = static_cast<unsigned char>(s[s.size() - back]);
    if ((b & 0xC0) == 0x80) continue;
    const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return need > back ? back : 0;
  }
  return 0;
}

// Sets no put area, so every character reaches overflow or xsputn and gathers in FPending until a
// newline, a long text or a flush.
class TConsoleOut : public std::streambuf {
 public:
  explicit TConsoleOut(HANDLE handle) : FHandle(handle) {}
  ~TConsoleOut() override { Flush(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    FPending += traits_type::to_char_type(c);
    if (c == '\n') Flush();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    FPending.append(s, static_cast<size_t>(n));
    // Text without a newline, such as a prompt, waits here until the stream is flushed.
    if (FPending.find('\n') != std::string::npos || FPending.size() > 4096) Flush();
    return n;
  }
  int sync() override {
    Flush();
    return 0;
  }

 private:
  void Flush() {
    // Converting half a character would garble it, so its bytes stay in FPending for the next
    // write.
    const size_t whole = FPending.size() - IncompleteTail(FPending);
    const std::wstring wide = WideFromUtf8(FPending.substr(0, whole));
    DWORD written;
    if (!wide.empty()) WriteConsoleW(FHandle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    FPending.erase(0, whole);
  }

  HANDLE FHandle;
  std::string FPending;
};

class TConsoleIn : public std::streambuf {
 public:
  explicit TConsoleIn(HANDLE handle) : FHandle(handle) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    FBytes.clear();
    // A read can leave nothing to deliver, being only a carriage return or half a character. The
    // loop then reads again, because an empty get area here would be taken for a character.
    while (FBytes.empty()) {
      wchar_t buffer[512];
      DWORD read = 0;
      if (!ReadConsoleW(FHandle, buffer, 512, &read, nullptr) || read == 0) return traits_type::eof();
      std::wstring wide = FHalf + std::wstring(buffer, read);
      FHalf.clear();
      if (wide[0] == 0x1A) return traits_type::eof();  // Ctrl+Z ends the input
      // A character beyond the BMP may come as two reads of its halves.
      if (wide.back() >= 0xD800 && wide.back() <= 0xDBFF) {
        // For U+20000, D840 is kept here and put before the DC00 of the next read, so the pair
        // converts as one character.
        FHalf = wide.back();
        wide.pop_back();
      }
      FBytes = Utf8FromWide(WithoutCarriageReturns(wide));
    }
    // The get area points into FBytes, which must therefore stay unchanged until all of it is
    // read.
    setg(FBytes.data(), FBytes.data(), FBytes.data() + FBytes.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  static std::wstring WithoutCarriageReturns(const std::wstring& wide) {
    std::wstring out;
    for (const wchar_t c : wide)
      if (c != L'\r') out += c;
    return out;
  }

  HANDLE FHandle;
  std::wstring FHalf;
  std::string FBytes;
};

}  // namespace

// The parameters are ignored in favour of the wide command line. If that cannot be split, the
// result is empty.
std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

TConsole::TConsole() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE),
               in = GetStdHandle(STD_INPUT_HANDLE);
  if (IsConsole(out)) {
    // Sends out what the old buffer still holds, so that it appears before anything written
    // through the new one.
    std::cout.flush();
    FOut = std::make_unique<TConsoleOut>(out);
    FPreviousOut = std::cout.rdbuf(FOut.get());
  }
  if (IsConsole(err)) {
    FErr = std::make_unique<TConsoleOut>(err);
    FPreviousErr = std::cerr.rdbuf(FErr.get());
  }
  if (IsConsole(in)) {
    FIn = std::make_unique<TConsoleIn>(in);
    FPreviousIn = std::cin.rdbuf(FIn.get());
  }
}

// The streams must let go of the buffers before the members owning them are destroyed. The flush
// comes first, while the console buffers are still attached.
TConsole::~TConsole() {
  std::cout.flush();
  std::cerr.flush();
  if (FPreviousOut) std::cout.rdbuf(FPreviousOut);
  if (FPreviousErr) std::cerr.rdbuf(FPreviousErr);
  if (FPreviousIn) std::cin.rdbuf(FPreviousIn);
}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

TConsole::TConsole() = default;
TConsole::~TConsole() = default;

#endif

// Basic types of the class-library stand-in: handles, key and shift codes, and
// the exception classes every layer raises.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

using THandle = std::uintptr_t;  // a window handle; 0 means none
using Word = std::uint16_t;

// Shift state of a key or mouse event, as a bit set.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssLeft = 8;
inline constexpr TShiftState ssRight = 16;

// Virtual key codes used by the forms.
inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
inline constexpr Word VK_F1 = 0x70;

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// Message box flags and answers (the Windows values, so callers can combine them).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONSTOP = 0x10;   // error
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;  // exclamation
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_BUTTONS_MASK = 0x0F;
inline constexpr unsigned MB_ICON_MASK = 0xF0;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The class library's exception: a message a person can read.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Silent abort: unwinds like any exception but is never shown to the user.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// Raised by datasets for a misuse such as an unknown field or a failed post.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// Raised when a file cannot be opened for reading; the message names the file.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// Raised when a file cannot be created or written; the message names the
// file, ErrorCode() holds the system's error number when one is known.
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const std::string& message, int code = 0) : Exception(message), FCode(code) {}
  int ErrorCode() const { return FCode; }

 private:
  int FCode;
};

// Raised when a text is not a valid number or a number cannot be written.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Raises the silent abort.
[[noreturn]] inline void Abort() { throw EAbort(); }

#pragma once
// The small part of the runtime library the editor's documents use: error classes,
// checked formatting and the case-insensitive compares.
#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class EListError : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// A file could not be opened for reading.
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A file could not be created or opened for writing (read-only file, missing folder).
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// Writing failed after the file was opened, or a document refuses to be written.
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// printf-style formatting into a string; the format must be a literal of the caller.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

std::string IntToStr(int value);
// The whole text as a decimal integer (optional sign, optional 0x hex); def otherwise.
int StrToIntDef(const std::string& text, int def);
bool TryStrToInt(const std::string& text, int& value);

// ASCII case-insensitive compares (the runtime library's stricmp family).
int StrIComp(const char* a, const char* b);
bool SameTextAscii(const std::string& a, const std::string& b);

// Case-insensitive compares of the user's text: ASCII and the Latin-1 letters fold.
int AnsiCompareText(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);

std::string LowerCase(const std::string& s);

}  // namespace vcl

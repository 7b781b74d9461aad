#pragma once
// A language text used as a printf format with several arguments. Each conversion must take
// the argument in its place (an integer, a double or a text); a text whose conversions do not
// fit (a wrong kind, more conversions than arguments, a '*' width) is returned as it stands.
#include <initializer_list>
#include <span>
#include <string>

#include "core/TextHelpers.h"

struct FormatArg {
  FormatArg(int v) : kind(FormatArgKind::Int), i(v) {}    // NOLINT(google-explicit-constructor)
  FormatArg(long v) : kind(FormatArgKind::Int), i(v) {}   // NOLINT(google-explicit-constructor)
  FormatArg(double v) : kind(FormatArgKind::Double), d(v) {}  // NOLINT(google-explicit-constructor)
  FormatArg(const char* v) : kind(FormatArgKind::String), s(v ? v : "") {}  // NOLINT(google-explicit-constructor)

  FormatArgKind kind;
  long i = 0;
  double d = 0.0;
  const char* s = "";
};

// True when every conversion of the format fits the argument in its place.
bool IsFormatForArgs(const char* format, std::span<const FormatArg> args);
inline bool IsFormatForArgs(const char* format, std::initializer_list<FormatArg> args) {
  return IsFormatForArgs(format, std::span<const FormatArg>(args.begin(), args.size()));
}
// The formatted text; the format itself when it does not fit; empty for no format.
std::string FormatCheckedArgs(const char* format, std::span<const FormatArg> args);
inline std::string FormatCheckedArgs(const char* format, std::initializer_list<FormatArg> args) {
  return FormatCheckedArgs(format, std::span<const FormatArg>(args.begin(), args.size()));
}

/*
 * Fills a printf-style text from typed arguments without handing the whole text to printf. The
 * format is scanned into a list of conversions, each is checked against the argument at the same
 * position, and only if all fit is the result built, alternating literal stretches with
 * conversions printed one at a time. A text that fails the check comes back unchanged, so its "%%"
 * stays doubled too.
 */
#include "core/FormatArgs.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One conversion: where it starts and ends in the format, and its letter.
struct Conversion {
  size_t begin;
  size_t end;  // one past the conversion letter
  char letter;
  bool isLong;
};

// The conversions of the format in order; false when one cannot be read.
bool ScanConversions(const char* format, std::vector<Conversion>& out) {
  // For "%-5.2f" the loops pass '-', 5 and .2, leaving 'f' as the letter. Whatever stands there is
  // taken unjudged: '*' or a second 'l' becomes the letter, and Fits then refuses it.
  const size_t n = std::strlen(format);
  for (size_t p = 0; p < n; ++p) {
    if (format[p] != '%') continue;
    const size_t begin = p++;
    if (p < n && format[p] == '%') continue;
    while (p < n && std::strchr("-+ #0", format[p])) ++p;
    while (p < n && format[p] >= '0' && format[p] <= '9') ++p;
    if (p < n && format[p] == '.') {
      ++p;
      while (p < n && format[p] >= '0' && format[p] <= '9') ++p;
    }
    bool isLong = false;
    if (p < n && format[p] == 'l') {
      isLong = true;
      ++p;
    }
    // The text ended inside a conversion, as in "50%", so there is no letter to record.
    if (p >= n) return false;
    out.push_back({begin, p + 1, format[p], isLong});
  }
  return true;
}

// An 'l' is accepted for integers only, since FormatOne passes those as long.
bool Fits(const Conversion& c, FormatArgKind kind) {
  switch (kind) {
    case FormatArgKind::Int:
      return std::strchr("diuxX", c.letter) != nullptr;
    case FormatArgKind::Double:
      return !c.isLong && std::strchr("fFeEgG", c.letter) != nullptr;
    case FormatArgKind::String:
      return !c.isLong && c.letter == 's';
  }
  return false;
}

// The literal text between conversions, with "%%" turned into '%'.
void AppendLiteral(std::string& out, const char* text, size_t begin, size_t end) {
  for (size_t p = begin; p < end; ++p) {
    out += text[p];
    if (text[p] == '%' && p + 1 < end && text[p + 1] == '%') ++p;
  }
}

// One checked conversion with its argument, measured first so nothing is cut.
std::string FormatOne(const char* conversion, const FormatArg& arg) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  auto print = [&](char* buffer, size_t size) {
    switch (arg.kind) {
      case FormatArgKind::Int:
        return std::snprintf(buffer, size, conversion, arg.i);
      case FormatArgKind::Double:
        return std::snprintf(buffer, size, conversion, arg.d);
      case FormatArgKind::String:
        return std::snprintf(buffer, size, conversion, arg.s);
    }
    return -1;
  };
#pragma GCC diagnostic pop
  // With no buffer, snprintf only returns the length; the extra byte below holds its terminating
  // zero and is cut off again.
  const int n = print(nullptr, 0);
  if (n < 0) return {};
  std::string piece(static_cast<size_t>(n) + 1, '\0');
  print(piece.data(), piece.size());
  piece.resize(static_cast<size_t>(n));
  return piece;
}

}  // namespace

bool IsFormatForArgs(const char* format, std::span<const FormatArg> args) {
  if (!format) return false;
  std::vector<Conversion> conversions;
  if (!ScanConversions(format, conversions) || conversions.size() > args.size()) return false;
  auto arg = args.begin();
  for (const Conversion& c : conversions)
    if (!Fits(c, (arg++)->kind)) return false;
  return true;
}

std::string FormatCheckedArgs(const char* format, std::span<const FormatArg> args) {
  if (!format) return {};
  // Surplus arguments are ignored, but after this check each conversion has one, so the loop can
  // advance arg without testing for the end.
  if (!IsFormatForArgs(format, args)) return format;
  std::vector<Conversion> conversions;
  ScanConversions(format, conversions);
  std::string out;
  size_t at = 0;
  auto arg = args.begin();
  for (const Conversion& c : conversions) {
    AppendLiteral(out, format, at, c.begin);
    // Each checked conversion is formatted on its own; integers always as long.
    std::string conversion(format + c.begin, c.end - c.begin);
    // FormatArg holds integers as long, so "%5d" becomes "%5ld" to match what snprintf receives.
    if (arg->kind == FormatArgKind::Int && !c.isLong) conversion.insert(conversion.size() - 1, 1, 'l');
    out += FormatOne(conversion.c_str(), *arg);
    at = c.end;
    ++arg;
  }
  AppendLiteral(out, format, at, std::strlen(format));
  return out;
}

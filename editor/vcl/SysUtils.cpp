/*
 * Helpers for checked formatting, strict integer parsing and text compares without regard to case,
 * none of which keep state between calls. Both compare families run through one template that
 * takes the folding function as its parameter, so they differ only in which letters count as
 * equal. The template works on explicit lengths: the std::string callers compare embedded zero
 * bytes too, while StrIComp stops at the terminator.
 */
#include "vcl/SysUtils.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace vcl {

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // Measuring uses up the copy, because a va_list cannot be walked twice; args stays fresh for the
  // writing pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    // vsnprintf also writes a terminator, so the buffer is one byte longer than the text until the
    // last resize. An empty result or a formatting error (n <= 0) gives an empty string.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

std::string IntToStr(int value) { return std::to_string(value); }

// Leading blanks are skipped but trailing ones refuse the text, and value is left untouched on
// failure. The sign comes before the base prefix: "-$10" gives -16, and "0x" without digits is
// refused.
bool TryStrToInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  long long acc = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    acc = acc * base + d;
    // Checked after each digit, so acc cannot overflow. One past INT_MAX passes here to let
    // "-2147483648" through; without the sign, the range check below refuses it.
    if (acc > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (neg) acc = -acc;
  if (acc > INT_MAX || acc < INT_MIN) return false;
  value = static_cast<int>(acc);
  return true;
}

int StrToIntDef(const std::string& text, int def) {
  int v;
  return TryStrToInt(text, v) ? v : def;
}

namespace {
unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
unsigned char FoldLatin1(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // 0xC4 folds to 0xE4. 0xD7 is the multiplication sign amid the capitals; folding it would make
  // it equal to the division sign, 0xF7.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}
template <unsigned char (*Fold)(unsigned char)>
int CompareFolded(const char* a, size_t na, const char* b, size_t nb) {
  const size_t n = na < nb ? na : nb;
  for (size_t i = 0; i < n; ++i) {
    const int ca = Fold(static_cast<unsigned char>(a[i]));
    const int cb = Fold(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  // With an equal common part the shorter text sorts first: "ab" against "ABC" gives -1.
  return na < nb ? -1 : (na > nb ? 1 : 0);
}
}  // namespace

int StrIComp(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  return CompareFolded<FoldAscii>(a, std::char_traits<char>::length(a), b, std::char_traits<char>::length(b));
}

bool SameTextAscii(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CompareFolded<FoldAscii>(a.data(), a.size(), b.data(), b.size()) == 0;
}

int AnsiCompareText(const std::string& a, const std::string& b) {
  return CompareFolded<FoldLatin1>(a.data(), a.size(), b.data(), b.size());
}

bool AnsiSameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

std::string LowerCase(const std::string& s) {
  std::string r = s;
  for (auto& c : r) c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace vcl

#include "core/Token.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/KeywordTable.h"

Token::Token(uint32_t tokenId, const char* tokenText) : id(tokenId) { SetText(tokenText); }

void Token::SetText(const char* tokenText) {
  if (!tokenText) {
    text[0] = '\0';
    return;
  }
  size_t n = strnlen(tokenText, kMaxText);
  std::memcpy(text, tokenText, n);
  text[n] = '\0';
}

size_t FormatIntText(int32_t value, char* out) {
  const auto r = std::to_chars(out, out + Token::kMaxText, value);
  *r.ptr = '\0';
  return static_cast<size_t>(r.ptr - out);
}

size_t FormatFloatText(double value, char* out) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // The game's numbers are floats: a float times 10000 is exact in a double (24 + 14 bits), so
  // rounding that to a whole number, a half to the even one, gives the four decimals fixed
  // notation gives, without its general conversion.
  if (const double magnitude = std::fabs(value);
      magnitude < 1e9 && static_cast<double>(static_cast<float>(value)) == value) {
    const double scaled = magnitude * 10000.0;
    // Below 1e13: the signed conversions are single instructions.
    auto units = static_cast<int64_t>(scaled);
    const double rest = scaled - static_cast<double>(units);
    units += rest > 0.5 || (rest == 0.5 && (units & 1));
    char* p = out;
    *p = '-';
    p += std::signbit(value);
    // Below 1e9 the whole part fits 32 bits; most have one or two digits.
    const auto whole = static_cast<uint32_t>(static_cast<uint64_t>(units) / 10000);
    const auto decimals = static_cast<uint32_t>(static_cast<uint64_t>(units) - uint64_t{whole} * 10000);
    if (whole < 10) {
      *p++ = static_cast<char>('0' + whole);
    } else if (whole < 100) {
      std::memcpy(p, kPairs + 2 * whole, 2);
      p += 2;
    } else {
      p = std::to_chars(p, p + 12, whole).ptr;
    }
    p[0] = '.';
    std::memcpy(p + 1, kPairs + 2 * (decimals / 100), 2);
    std::memcpy(p + 3, kPairs + 2 * (decimals % 100), 2);
    p[5] = '\0';
    return static_cast<size_t>(p + 5 - out);
  }
  // Fixed notation with a precision is defined as printf's; printf keeps the spelling
  // of infinities and NaNs.
  if (std::isfinite(value)) {
    const auto r = std::to_chars(out, out + Token::kMaxText, value, std::chars_format::fixed, 4);
    if (r.ec == std::errc()) {
      *r.ptr = '\0';
      return static_cast<size_t>(r.ptr - out);
    }
  }
  const int n = std::snprintf(out, Token::kMaxText + 1, "%.4f", value);
  return n < 0 ? 0 : std::min(static_cast<size_t>(n), static_cast<size_t>(Token::kMaxText));
}

Token Token::FromInt(int32_t value) {
  Token t;
  t.id = TOK_NUMBER;
  FormatIntText(value, t.text);
  return t;
}

Token Token::FromFloat(double value) {
  Token t;
  t.id = TOK_FLOAT;
  FormatFloatText(value, t.text);
  return t;
}

Token Token::FromBool(int value) { return Token(TOK_BOOL, value ? "yes" : "no"); }

Token Token::FromString(const char* tokenText) { return Token(TOK_NAME, tokenText); }

const char* TokenText(uint32_t id) {
  switch (id) {
    case TOK_EQUALS: return "=";
    case TOK_QUOTE: return "\"";
    case TOK_OPEN_BRACE: return "{";
    case TOK_CLOSE_BRACE: return "}";
    case TOK_OPEN_PAREN: return "(";
    case TOK_CLOSE_PAREN: return ")";
    case TOK_COMMA: return ",";
    case TOK_COMMENT: return "#";
    case TOK_DIRECTIVE: return "\xA4";
    case TOK_LINE_END: return "\n";
    case TOK_INDENT: return "    ";
    case TOK_BLANK: return " ";
    default: return KeywordName(id);
  }
}

/*
 * Turns values into tokens and token ids back into text. The factory functions set an id and let
 * the two formatters write straight into the token's own buffer, so a number has the same spelling
 * whether it comes from a Token or from a direct formatter call. Text stays zero-ended and within
 * Token::kMaxText characters.
 */
#include "core/Token.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/FloatText.h"
#include "core/KeywordTable.h"

Token::Token(uint32_t tokenId, const char* tokenText) : id(tokenId) { SetText(tokenText); }

void Token::SetText(const char* tokenText) {
  if (!tokenText) {
    text[0] = '\0';
    return;
  }
  // The bounded length leaves room for the zero: a text of 600 characters gives n = 511, and the
  // zero lands in the last byte of the array.
  size_t n = strnlen(tokenText, kMaxText);
  std::memcpy(text, tokenText, n);
  text[n] = '\0';
}

size_t FormatIntText(int32_t value, char* out) {
  // to_chars writes no terminator. Its result needs no check, as the longest value, -2147483648,
  // takes 11 characters.
  const auto r = std::to_chars(out, out + Token::kMaxText, value);
  *r.ptr = '\0';
  return static_cast<size_t>(r.ptr - out);
}

size_t FormatFloatText(double value, char* out) {
  // The game's numbers are floats: those take the short conversion (the magnitude first, so
  // that no double beyond a float's range is narrowed).
  if (std::fabs(value) < 1e9 && static_cast<double>(static_cast<float>(value)) == value)
    if (const size_t n = FormatShortFloatText(static_cast<float>(value), out)) {
      // A length of 0 from the short conversion means no text was made, and the slower ways below
      // take over.
      out[n] = '\0';
      return n;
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
  // Infinities and NaNs end here. snprintf returns the length it wanted, so the result is held to
  // what the buffer can contain.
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
    // Ids without a fixed spelling, numbers and names among them, are left to the keyword table.
    default: return KeywordName(id);
  }
}

#include "core/Token.h"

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

Token Token::FromInt(int32_t value) {
  Token t;
  t.id = TOK_NUMBER;
  std::snprintf(t.text, sizeof t.text, "%d", value);
  return t;
}

Token Token::FromFloat(double value) {
  Token t;
  t.id = TOK_FLOAT;
  std::snprintf(t.text, sizeof t.text, "%.4f", value);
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

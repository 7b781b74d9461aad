#pragma once
// One token of a script-language file: a numeric id and the text as it stood in the
// file. Readers dispatch on the id; writers emit the text.
#include <cstddef>
#include <cstdint>

// Token ids that are not keywords (keywords are 11..1241, see KeywordIds.h).
enum TokenId : uint32_t {
  TOK_NONE = 0,
  TOK_EQUALS = 1,
  TOK_QUOTE = 2,
  TOK_OPEN_BRACE = 3,
  TOK_CLOSE_BRACE = 4,
  TOK_OPEN_PAREN = 5,
  TOK_CLOSE_PAREN = 6,
  TOK_COMMA = 8,
  TOK_COMMENT = 9,
  TOK_DIRECTIVE = 10,
  TOK_NUMBER = 1229,
  TOK_FLOAT = 1230,
  TOK_BOOL = 1231,
  TOK_NAME = 1232,
  TOK_LINE_END = 1233,
  TOK_INDENT = 1234,
  TOK_BLANK = 1235,
  TOK_END = 1242,
};

struct Token {
  static constexpr int kMaxText = 511;

  uint32_t id = TOK_NONE;
  char text[kMaxText + 1];

  Token() { text[0] = '\0'; }
  Token(uint32_t tokenId, const char* tokenText);
  // Copies only the text in use: readers copy tokens on every assignment.
  Token(const Token& other) : id(other.id) { SetText(other.text); }
  Token& operator=(const Token& other) {
    if (this != &other) {
      id = other.id;
      SetText(other.text);
    }
    return *this;
  }

  // Copies at most kMaxText characters; a longer text is cut.
  void SetText(const char* tokenText);

  static Token FromInt(int32_t value);
  static Token FromFloat(double value);  // four decimals: 1.5 -> "1.5000"
  static Token FromBool(int value);      // "yes" for any non-zero value
  static Token FromString(const char* tokenText);
};

// A keyword as the writers spell it, to be matched at a reader's position by its bytes alone
// (ScriptFile::PeekWrittenAssignment).
struct WrittenKey {
  WrittenKey() = default;
  explicit WrittenKey(uint32_t keyword);
  uint32_t id = 0;
  uint32_t length = 0;  // 0: matches nothing
  char text[32] = {};
};

// The texts of FromInt ("%d") and FromFloat ("%.4f") written into `out`, which holds a
// token's text (Token::kMaxText + 1 bytes); the length written.
size_t FormatIntText(int32_t value, char* out);
size_t FormatFloatText(double value, char* out);

// The text a writer puts into a file for a token id: the fixed texts of punctuation and
// layout tokens, else the keyword's name; null for an id that has neither.
const char* TokenText(uint32_t id);

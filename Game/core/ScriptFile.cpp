#include "core/ScriptFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/KeywordTable.h"
#include "core/Log.h"
#include "platform/PathResolver.h"
#include "shell/Shell.h"
#include "ui/UserSettings.h"

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr unsigned char kDirectiveMark = 0xA4;

struct CharTables {
  std::array<uint8_t, 256> cls{};
  std::array<bool, 256> space{};
  std::array<bool, 256> word{};  // neither white space nor of a class of its own
  constexpr CharTables() {
    cls['='] = TOK_EQUALS;
    cls['"'] = TOK_QUOTE;
    cls['{'] = TOK_OPEN_BRACE;
    cls['}'] = TOK_CLOSE_BRACE;
    cls['('] = TOK_OPEN_PAREN;
    cls[')'] = TOK_CLOSE_PAREN;
    cls[','] = TOK_COMMA;
    cls['#'] = cls[';'] = cls['!'] = TOK_COMMENT;
    cls[kDirectiveMark] = TOK_DIRECTIVE;
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) space[c] = true;
    for (int c = 0; c < 256; ++c) word[c] = !space[c] && cls[c] == TOK_NONE;
  }
};
constexpr CharTables kChars;


FILE* OpenDataFile(const std::string& name, bool forWriting) {
  auto host = forWriting ? platform::ResolveForWrite(name) : platform::ResolveExisting(name);
  if (!host) return nullptr;
  // Binary: the reader folds CR LF itself and the writer puts out plain line feeds.
  return std::fopen(host->c_str(), forWriting ? "wb" : "rb");
}

void CopyPath(char (&dest)[256], const std::string& src) { std::snprintf(dest, sizeof dest, "%s", src.c_str()); }

}  // namespace

uint32_t CharClass(unsigned char c) { return kChars.cls[c]; }

uint32_t ClassifyWord(const char* text, size_t length) {
  // Every keyword has a letter, so a word of digits, points and minus signs is a
  // number without a keyword lookup.
  bool number = true;
  for (size_t i = 0; i < length && number; ++i) {
    char c = text[i];
    number = (c >= '0' && c <= '9') || c == '.' || c == '-';
  }
  if (number) return TOK_NUMBER;
  uint32_t id = FindKeyword(text, length);
  return id ? id : TOK_NAME;
}

ScriptFile::ScriptFile(const char* name, const char* mode) {
  if (!name) name = "";
  bool forWriting = mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a'));
  if (ModFolder[0]) {
    std::string modPath = std::string(ModFolder) + "\\" + name;
    CopyPath(path, modPath);
    file = OpenDataFile(modPath, forWriting);
  }
  if (!file) {
    CopyPath(path, name);
    file = OpenDataFile(name, forWriting);
  }
  if (!file) ReportCriticalError("Couldn't open file:%s\n", name);
  if (file && !forWriting) buffer_ = std::make_unique<unsigned char[]>(kBufferSize);
}

ScriptFile::~ScriptFile() {
  if (file) std::fclose(file);
}

bool ScriptFile::Fill() {
  if (!file || !buffer_) return false;
  length_ = std::fread(buffer_.get(), 1, kBufferSize, file);
  pos_ = 0;
  return length_ > 0;
}

// One byte of the file, a CR LF pair folded into one line feed, or EOF.
inline int ScriptFile::GetChar() {
  if (pos_ == length_ && !Fill()) return EOF;
  int c = buffer_[pos_++];
  if (c == '\r') {
    if (pos_ == length_ && !Fill()) return c;
    if (buffer_[pos_] == '\n') {
      ++pos_;
      return '\n';
    }
  }
  return c;
}

uint32_t ScriptFile::EndOfInput() {
  ended_ = true;
  current.id = TOK_END;
  current.text[0] = '\0';
  return 0;
}

const Token& ScriptFile::Peek() {
  if (!peeked) {
    lastResult = Scan();
    if (lastResult == 0) current.id = TOK_END;
    peeked = 1;
  }
  return current;
}

uint32_t ScriptFile::Next() {
  if (peeked) {
    peeked = 0;
    return lastResult;
  }
  return Scan();
}

uint32_t ScriptFile::ClassifyWord() const { return ::ClassifyWord(current.text, std::strlen(current.text)); }

uint32_t ScriptFile::Scan() {
  // Once the input has ended (also by a directive that ends it) it stays ended.
  if (ended_ || !file) return EndOfInput();
  char* text = current.text;
  for (;;) {
    // White space, straight from the buffer; a CR LF pair counts once, by its LF.
    for (;;) {
      if (pos_ == length_ && !Fill()) return EndOfInput();
      unsigned char c = buffer_[pos_];
      if (!kChars.space[c]) break;
      ++pos_;
      if (c == '\n') ++line;
    }

    unsigned char first = buffer_[pos_++];
    uint32_t cls = kChars.cls[first];
    current.id = cls;
    text[0] = static_cast<char>(first);
    text[1] = '\0';

    switch (cls) {
      case TOK_COMMENT:
        for (;;) {
          if (pos_ == length_ && !Fill()) return EndOfInput();
          const void* lf = std::memchr(buffer_.get() + pos_, '\n', length_ - pos_);
          if (lf) {
            pos_ = static_cast<size_t>(static_cast<const unsigned char*>(lf) - buffer_.get()) + 1;
            break;
          }
          pos_ = length_;
        }
        ++line;
        continue;

      case TOK_DIRECTIVE:
        if (!Directive()) return EndOfInput();
        continue;

      case TOK_QUOTE: {
        // No escapes; line feeds inside belong to the text. Long strings are cut.
        size_t n = 0;
        int c;
        while ((c = GetChar()) != EOF && c != '"')
          if (n < Token::kMaxText) text[n++] = static_cast<char>(c);
        text[n] = '\0';
        current.id = TOK_NAME;
        return 1;
      }

      case TOK_NONE: {
        // The word runs to white space or a character of its own class; long words are
        // cut at the token's size and the rest is passed over.
        size_t n = 1;
        for (;;) {
          if (pos_ == length_ && !Fill()) break;
          const unsigned char* p = buffer_.get() + pos_;
          const unsigned char* end = buffer_.get() + length_;
          const unsigned char* start = p;
          while (p < end && kChars.word[*p]) ++p;
          size_t run = static_cast<size_t>(p - start);
          size_t take = std::min(run, static_cast<size_t>(Token::kMaxText) - n);
          std::memcpy(text + n, start, take);
          n += take;
          pos_ += run;
          if (p < end) break;
        }
        text[n] = '\0';
        // A line end after the word is taken with it; a punctuation mark is the next token.
        if (pos_ < length_) {
          unsigned char c = buffer_[pos_];
          if (kChars.space[c]) {
            ++pos_;
            if (c == '\n') {
              ++line;
            } else if (c == '\r') {
              if (pos_ < length_ || Fill()) {
                if (buffer_[pos_] == '\n') {
                  ++pos_;
                  ++line;
                }
              }
            }
          }
        }
        current.id = ::ClassifyWord(text, n);
        return 1;
      }

      default:
        return 1;
    }
  }
}

bool ScriptFile::Directive() {
  char directive[kMaxDirective + 1];
  size_t n = 0;
  int c;
  while ((c = GetChar()) != '\n') {
    if (c == EOF) return false;
    if (n < kMaxDirective) directive[n++] = static_cast<char>(c);
  }
  directive[n] = '\0';
  if (n < 2) return false;
  ++line;

  if (directive[0] == 'I') {
    const char* blank = std::strchr(directive, ' ');
    if (!blank) return false;
    skipping = (TheUserSettings && TheUserSettings->GetOptionStatus(blank + 1)) ? 1 : 0;
  } else if (directive[0] == 'E' || directive[1] == 'L') {
    skipping = skipping ? 0 : 1;
  }

  if (skipping) {
    do {
      c = GetChar();
      if (c == EOF) return false;
      if (c == '\n') ++line;
    } while (c != kDirectiveMark);
  }
  return true;
}

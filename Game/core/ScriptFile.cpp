#include "core/ScriptFile.h"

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
  }
};
constexpr CharTables kChars;

inline bool IsSpace(int c) { return kChars.space[static_cast<unsigned char>(c)]; }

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
  if (uint32_t id = FindKeyword(text, length)) return id;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return TOK_NAME;
  }
  return TOK_NUMBER;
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
    int c;
    do {
      c = GetChar();
      if (c == '\n') ++line;
    } while (c != EOF && IsSpace(c));
    if (c == EOF) return EndOfInput();

    uint32_t cls = kChars.cls[c];
    current.id = cls;
    text[0] = static_cast<char>(c);
    text[1] = '\0';

    switch (cls) {
      case TOK_COMMENT:
        do c = GetChar();
        while (c != EOF && c != '\n');
        if (c == EOF) return EndOfInput();
        ++line;
        continue;

      case TOK_DIRECTIVE:
        if (!Directive()) return EndOfInput();
        continue;

      case TOK_QUOTE: {
        // No escapes; line feeds inside belong to the text. Long strings are cut.
        size_t n = 0;
        while ((c = GetChar()) != EOF && c != '"')
          if (n < Token::kMaxText) text[n++] = static_cast<char>(c);
        text[n] = '\0';
        current.id = TOK_NAME;
        return 1;
      }

      case TOK_NONE: {
        size_t n = 1;
        for (;;) {
          c = GetChar();
          if (c == EOF) break;
          if (kChars.space[c]) {
            if (c == '\n') ++line;
            break;
          }
          if (kChars.cls[c] != TOK_NONE) {
            // Only CR and LF come out of GetChar other than as the byte just read, and
            // neither has a class, so stepping back one byte returns this character.
            --pos_;
            break;
          }
          if (n < Token::kMaxText) text[n++] = static_cast<char>(c);
        }
        text[n] = '\0';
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

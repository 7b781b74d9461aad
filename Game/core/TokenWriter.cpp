/*
 * Puts tokens into a script file as text, with the spacing decided by the id. WriteToken and
 * WriteIndent both go through WriteTokenText, so the rules for blanks and line ends are kept in
 * one place.
 */
#include "core/TokenWriter.h"

#include <algorithm>
#include <cstring>

#include "core/ScriptFile.h"

int32_t WriteTokenText(ScriptFileRef& file, uint32_t id, const char* text, size_t length) {
  if (!file.file || !file.file->file) return -2;
  ScriptFile& out = *file.file;
  // The passed text is ignored for a line end; the file's own crlf setting picks the bytes.
  if (id == TOK_LINE_END) return out.crlf ? out.Put("\r\n", 2) : out.Put("\n", 1);
  // Numbers and yes/no values lie just below TOK_NAME and so still get their blank.
  const bool alone = id == TOK_QUOTE || (id >= TOK_NAME && id <= TOK_BLANK);
  if (int32_t r = out.Put(text, std::min(length, static_cast<size_t>(Token::kMaxText)))) return r;
  return alone ? 0 : out.Put(" ", 1);
}

int32_t WriteToken(ScriptFileRef& file, const Token& token) {
  return WriteTokenText(file, token.id, token.text, std::strlen(token.text));
}

int32_t WriteIndent(ScriptFileRef& file, const Token& token, int count) {
  if (!file.file || !file.file->file) return -2;
  const size_t length = std::strlen(token.text);
  for (int i = 0; i < count; ++i)
    if (int32_t r = WriteTokenText(file, token.id, token.text, length)) return r;
  return 0;
}

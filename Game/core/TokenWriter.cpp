#include "core/TokenWriter.h"

#include <cstring>

#include "core/ScriptFile.h"

int32_t WriteToken(ScriptFileRef& file, const Token& token) {
  if (!file.file || !file.file->file) return -2;
  ScriptFile& out = *file.file;
  if (token.id == TOK_LINE_END) return out.crlf ? out.Put("\r\n", 2) : out.Put("\n", 1);
  bool alone = token.id == TOK_QUOTE || (token.id >= TOK_NAME && token.id <= TOK_BLANK);
  if (int32_t r = out.Put(token.text, std::strlen(token.text))) return r;
  return alone ? 0 : out.Put(" ", 1);
}

int32_t WriteIndent(ScriptFileRef& file, const Token& token, int count) {
  if (!file.file || !file.file->file) return -2;
  for (int i = 0; i < count; ++i)
    if (int32_t r = WriteToken(file, token)) return r;
  return 0;
}

#include "core/TokenWriter.h"

#include <cstdio>

#include "core/ScriptFile.h"

int32_t WriteToken(ScriptFileRef& file, const Token& token) {
  if (!file.file || !file.file->file) return -2;
  bool alone = token.id == TOK_QUOTE || (token.id >= TOK_NAME && token.id <= TOK_BLANK);
  int written = std::fprintf(file.file->file, alone ? "%s" : "%s ", token.text);
  return written < 0 ? -2 : 0;
}

int32_t WriteIndent(ScriptFileRef& file, const Token& token, int count) {
  if (!file.file || !file.file->file) return -2;
  for (int i = 0; i < count; ++i)
    if (int32_t r = WriteToken(file, token)) return r;
  return 0;
}

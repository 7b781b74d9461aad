#pragma once
// Writing tokens of the script language: every token's text is followed by one blank,
// except quotes, names and the layout tokens, which are written alone.
#include <cstddef>
#include <cstdint>

#include "core/Token.h"

struct ScriptFileRef;

// 0, or -2 when the file has no stream or the write fails.
int32_t WriteToken(ScriptFileRef& file, const Token& token);
// The same for a token given as its id and text, without building a Token; the text is
// cut at a token's size as a Token would cut it.
int32_t WriteTokenText(ScriptFileRef& file, uint32_t id, const char* text, size_t length);
// The token `count` times; stops at the first failure.
int32_t WriteIndent(ScriptFileRef& file, const Token& token, int count);

#include "core/ScriptReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CountryTagLookup.h"
#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"

namespace {

[[noreturn]] void ExitWithFailure(const char*) { std::exit(1); }

ParseErrorExit g_parseErrorExit = nullptr;

constexpr char kEqualsText[16] = {'='};

}  // namespace

// Number tokens are mostly short runs of digits; those are read here, anything else (and
// any value that could leave 64 bits) goes to atoi, whose result the short path matches.
int32_t TextToInt(const char* text) {
  const char* p = text;
  const bool negative = *p == '-';
  p += negative;
  if (*text != '-' && static_cast<unsigned>(*text - '0') > 9) return std::atoi(text);
  int64_t v = 0;
  for (int digits = 0; static_cast<unsigned>(*p - '0') <= 9; ++p) {
    if (++digits > 18) return std::atoi(text);
    v = v * 10 + (*p - '0');
  }
  return static_cast<int32_t>(negative ? -v : v);
}

namespace {

// Peeks, or shows the end of input when there is no file at all.
uint32_t PeekId(ScriptFile* file) { return file ? file->Peek().id : TOK_END; }

// Takes a comma after a value; true when there was one.
bool SkipComma(ScriptFile* file) {
  if (PeekId(file) != TOK_COMMA) return false;
  file->Next();
  return true;
}

// Plain unsigned numbers one blank apart, taken straight from the file, and a comma after
// them as the list readers take it; store() is called for each. False when there were none.
template <class Store>
bool TakeNumberRun(ScriptFile* file, Store store) {
  if (!file || file->peeked) return false;
  int32_t values[256];
  bool taken = false;
  while (const size_t n = file->TakeNumbers(values, std::size(values))) {
    for (size_t i = 0; i < n; ++i) store(values[i]);
    taken = true;
  }
  if (taken) SkipComma(file);
  return taken;
}

// The shared loop of the number-list readers: store() is called for each number.
template <class Store>
int32_t ReadNumbers(ScriptFile* file, Store store) {
  for (;;) {
    uint32_t id = PeekId(file);
    if (id == TOK_CLOSE_BRACE) {
      file->Next();
      return 0;
    }
    bool progressed = false;
    if (id == TOK_NUMBER) {
      file->Next();
      store(file->current.text);
      progressed = true;
    }
    progressed |= SkipComma(file);
    if (!progressed) return -2;
  }
}

}  // namespace

void SetParseErrorExit(ParseErrorExit handler) { g_parseErrorExit = handler; }

int32_t ScriptReader::ReadAssignment() {
  if (!file) return -1;
  // Most assignments of a saved game are in the writers' form and read without the tokenizer.
  if (file->TakeWrittenAssignment(key, value)) {
    op.id = TOK_EQUALS;
    std::memcpy(op.text, kEqualsText, sizeof kEqualsText);
    return 1;
  }
  // The key. Read straight when nothing was peeked, and left as Peek leaves it when it is
  // a closing brace or the end: one pass through the tokenizer's state instead of two.
  if (file->peeked) {
    const uint32_t id = file->current.id;
    if (id == TOK_CLOSE_BRACE) return 0;
    if (id == TOK_END) return -1;
    file->peeked = 0;
    if (!file->lastResult) return -1;
  } else {
    const uint32_t r = file->Next();
    if (!r) file->current.id = TOK_END;
    const uint32_t id = file->current.id;
    if (id == TOK_CLOSE_BRACE || id == TOK_END) {
      file->lastResult = r;
      file->peeked = 1;
      return id == TOK_CLOSE_BRACE ? 0 : -1;
    }
  }
  file->CopyCurrent(key);
  if (!file->Next()) return -1;
  if (file->current.id != TOK_EQUALS) return -2;
  // The text of '=' as the tokenizer leaves it, without reading it back.
  op.id = TOK_EQUALS;
  std::memcpy(op.text, kEqualsText, sizeof kEqualsText);
  if (!file->Next()) return -1;
  file->CopyCurrent(value);
  return 1;
}

size_t ScriptReader::TakeWrittenWholeNumbers(const WrittenKey* keys, size_t count, int32_t* values) {
  return file ? file->TakeWrittenWholeNumbers(keys, count, values) : 0;
}

bool ScriptReader::TakeWrittenInt(uint32_t* keyId, int32_t* number, const WrittenKey* due) {
  if (!file) return false;
  file->PassBlanks();
  // The key due with a whole number, the common case, read in one go.
  if (due) {
    if (const size_t n = file->PeekWrittenWholeNumber(*due, number)) {
      *keyId = due->id;
      file->Skip(n);
      return true;
    }
  }
  const char* text;
  size_t keyLength;
  size_t n = due ? file->PeekWrittenAssignment(*due, &text, &keyLength) : 0;
  if (n != 0)
    *keyId = due->id;
  else
    n = file->PeekPlainAssignment(&text, &keyLength, keyId);
  if (n == 0) return false;
  const char* value = text + keyLength + 3;
  // Quoted texts and numbers with a point go the long way.
  for (const char* c = value; c < text + n; ++c)
    if (*c == '"' || *c == '.') return false;
  if (*keyId == 0) *keyId = TOK_NAME;
  *number = TextToInt(value);
  file->Skip(n);
  return true;
}

int32_t ScriptReader::ReadIntList(List<int32_t>& list) {
  const auto store = [&](int32_t v) {
    if (v != 0 || !list.Contains(0)) list.AddTail(v);
  };
  TakeNumberRun(file, store);
  return ReadNumbers(file, [&](const char* text) {
    store(TextToInt(text));
    TakeNumberRun(file, store);
  });
}

int32_t ScriptReader::ReadShortList(List<int16_t>& list) {
  return ReadNumbers(file, [&](const char* text) {
    auto v = static_cast<int16_t>(TextToInt(text));
    if (v != 0 || !list.Contains(0)) list.AddTail(v);
  });
}

int32_t ScriptReader::ReadFloatArray(float* out, size_t capacity) {
  size_t n = 0;
  return ReadNumbers(file, [&](const char* text) {
    if (out && n < capacity) out[n] = static_cast<float>(std::atof(text));
    ++n;
  });
}

int32_t ScriptReader::ReadFloatList(List<float>& list) {
  return ReadNumbers(file, [&](const char* text) { list.AddTail(static_cast<float>(std::atof(text))); });
}

int32_t ScriptReader::ReadTagList(List<uint32_t>& list, std::vector<std::string>* unknown) {
  for (;;) {
    uint32_t id = PeekId(file);
    if (id == TOK_CLOSE_BRACE) {
      file->Next();
      return 0;
    }
    if (id == TOK_END) return -2;
    file->Next();
    if (file->current.id != TOK_NAME) continue;
    const uint32_t country = CountryIndexOfTag(file->current.text);
    list.AddTail(country);
    if (country == 0 && unknown) unknown->emplace_back(file->current.text);
  }
}

int32_t ScriptReader::ReadIdList(uint16_t type, List<TypedId>& list) {
  for (;;) {
    uint32_t id = PeekId(file);
    if (id == TOK_CLOSE_BRACE) {
      file->Next();
      return 0;
    }
    if (id != TOK_NUMBER) return -2;
    file->Next();
    int32_t n = TextToInt(file->current.text);
    if (n < 0) return -2;
    list.AddTailId(TypedId(type, static_cast<uint32_t>(n)));
    if (!TakeNumberRun(file, [&](int32_t v) { list.AddTailId(TypedId(type, static_cast<uint32_t>(v))); }))
      SkipComma(file);
  }
}

int32_t ScriptReader::ReadDatedValues(uint16_t type, List<DatedId>& list) {
  GameDate date;
  for (;;) {
    uint32_t id = PeekId(file);
    if (id == TOK_CLOSE_BRACE) {
      file->Next();
      return 0;
    }
    // Each pair starts with the date's own block.
    if (id != TOK_OPEN_BRACE) return -2;
    file->Next();
    if (int32_t r = Date::Load(date, *this)) return r;
    if (PeekId(file) != TOK_NUMBER) return -2;
    file->Next();
    int32_t n = TextToInt(file->current.text);
    if (n < 0) return -2;
    list.AddTail(DatedId{date, TypedId(type, static_cast<uint32_t>(n))});
    SkipComma(file);
  }
}

void FormatParseError(const ScriptReader& reader, const char* context, char* out, size_t size) {
  std::snprintf(out, size, "ERROR : (%s) '%s %s %s' Line = %d file = %s", context ? context : "", reader.key.text,
                reader.op.text, reader.value.text, reader.file ? static_cast<int>(reader.file->line + 1) : 0,
                reader.file ? reader.file->path : "");
}

bool SkipBlock(ScriptFile* file) {
  if (!file) return false;
  for (int depth = 1; depth > 0;) {
    if (file->Peek().id == TOK_END) return false;
    file->Next();
    if (file->current.id == TOK_OPEN_BRACE) ++depth;
    if (file->current.id == TOK_CLOSE_BRACE) --depth;
  }
  return true;
}

ScriptBlockNode* SaveEmptyBlock() { return new ScriptBlockNode; }

ScriptBlockNode* SaveDatedBlock(const GameDate& date) {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_date, Date::Save(date)));
  return block;
}

int32_t ScriptReader::NextInBlock(CutBlock cut) {
  for (;;) {
    const int32_t r = ReadAssignment();
    if (r == 1) return 1;
    const int32_t end = EndOfBlock(r);
    if (end == 0) return 0;
    if (end == -1) return cut == CutBlock::Fail ? -1 : 0;
  }
}

int32_t ScriptReader::NextInFile() {
  for (;;) {
    const int32_t r = ReadAssignment();
    if (r == 1 || r == -1) return r;
    // A stray closing brace is taken so it is never read again; -2 took its tokens already.
    if (r == 0) file->Next();
  }
}

int32_t ScriptReader::EndOfBlock(int32_t result) {
  uint32_t next = PeekId(file);
  if (next == TOK_CLOSE_BRACE) {
    file->Next();
    return 0;
  }
  if (result == -1 || next == TOK_END) return -1;
  return 1;
}

void ScriptReader::ReportParseError(const char* context) {
  // Room for the context, three full tokens and a full path: nothing is cut.
  char message[3 * (Token::kMaxText + 1) + 1024];
  FormatParseError(*this, context, message, sizeof message);
  if (fromAnotherMachine) throw ScriptTextRefused(message);
  // Passed as an argument, never as a format: token texts may hold '%'.
  ReportCriticalError("%s", message);
  SaveDebugLog("%s\n", message);
  if (g_parseErrorExit) g_parseErrorExit(message);
  // A status of 0 would tell the caller that loading went well.
  ExitWithFailure(message);
}

#include "core/TextDatabase.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/DataPath.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/UserSettings.h"

TextDatabase TheTextDatabase;

const char* const TextDatabase::kFiles[kFileCount] = {
    "config\\modtext.csv",        "config\\text.csv",         "config\\zuzuziredev.csv",
    "config\\Vintreltext.csv",    "config\\messages.csv",     "config\\models.csv",
    "config\\tutorial.csv",       "config\\event_text.csv",   "config\\province_names.csv",
    "config\\tech_names.csv",     "config\\unit_names.csv",   "config\\world_names.csv",
    "config\\scenario_text.csv",  "config\\extra_text.csv",   "config\\new_text.csv",
};

namespace {

const char kUnknownText[] = "UNKNOWN STRING WANTED\n";

constexpr size_t kTextBlockBytes = 64 * 1024;

// Each backslash-n becomes CR LF, in place; the length stays the same.
void SetLineBreaks(char* text) {
  for (char* p = text; p[0] && p[1]; ++p) {
    if (p[0] == '\\' && p[1] == 'n') {
      p[0] = '\r';
      p[1] = '\n';
      ++p;
    }
  }
}

bool IsCommentKey(const char* key) { return key[0] == '#' || key[0] == '\0' || key[1] == '\0'; }

}  // namespace

char* TextDatabase::CopyText(const char* text, size_t length) {
  const size_t need = length + 1;
  if (textBlocks.empty() || textBlocks.back().size - blockUsed < need) {
    const size_t size = std::max(need, kTextBlockBytes);
    textBlocks.push_back({std::make_unique_for_overwrite<char[]>(size), size});
    blockUsed = 0;
  }
  char* copy = textBlocks.back().bytes.get() + blockUsed;
  blockUsed += need;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

bool TextDatabase::OwnsText(const char* value) const {
  const auto at = reinterpret_cast<uintptr_t>(value);
  for (const TextBlock& block : textBlocks) {
    const auto begin = reinterpret_cast<uintptr_t>(block.bytes.get());
    if (at >= begin && at < begin + block.size) return true;
  }
  return false;
}

void TextDatabase::ClearAll() {
  ResourceDictionary<char>::ClearAll();
  textBlocks.clear();
  blockUsed = 0;
}

bool TextDatabase::LoadAll(uint32_t language) {
  ClearAll();
  BeginBulk();
  failedFile = "";
  for (int i = 0; i < kFileCount; ++i)
    if (LoadFile(kFiles[i], language) == 0 && i == kMainFile) failedFile = kFiles[i];
  Insert("AI_EVENT", CopyText("AI_EVENT", 8));
  Insert("AI Loaded", CopyText("AI_EVENT", 8));
  Build();
  if (language == 0 && TheUserSettings) {
    bool english = std::strcmp(GetText("NO"), "No") == 0 && std::strcmp(GetText("JANUARY"), "January") == 0;
    TheUserSettings->alternativeUpperCase = english ? 0 : 1;
  }
  return !*failedFile;
}

int32_t TextDatabase::LoadFile(const char* path, uint32_t language) {
  if (!DataFileExists(path)) return 0;
  // A column past the last one would read nothing sensible: take the first.
  if (language >= kLanguageCount) language = 0;
  ExcelFile table(path);
  if (!table.IsOpen()) return 0;
  int32_t count = 0;

  char key[kMaxKey + 1];
  std::vector<char> text(kMaxText + 1);
  for (;;) {
    if (!table.ReadString(key)) break;
    if (CompareNoCase(key, "#EOF") == 0) break;
    bool lineEnded = table.AtLineStart();
    if (IsCommentKey(key)) {
      if (!lineEnded && !table.SkipLines(1)) break;
      continue;
    }
    for (const char* p = key; *p; ++p)
      if (*p == ' ') ReportCriticalError("ERROR in language file, token '%s'\n", key);

    // The columns of this line only: a short line gives empty texts rather than
    // taking fields of the next one.
    text[0] = '\0';
    bool atEnd = false;
    for (uint32_t column = 0; column < kLanguageCount && !lineEnded; ++column) {
      bool wanted = column == language;
      if (!table.ReadString(wanted ? text.data() : nullptr, wanted ? text.size() : 0)) {
        atEnd = true;
        break;
      }
      lineEnded = table.AtLineStart();
    }
    char* copy = CopyText(text.data(), std::strlen(text.data()));
    SetLineBreaks(copy);
    Insert(key, copy);
    ++count;
    if (atEnd) break;
    if (!lineEnded && !table.SkipLines(1)) break;
  }
  return count;
}

const char* TextDatabase::GetText(const char* key) const {
  if (const char* text = Find(key)) return text;
  DebugTrace("Unable to find string for key: %s\n", key);
  return kUnknownText;
}

const char* GetText(const char* key) { return TheTextDatabase.GetText(key); }

const char* GetTextOrKey(const char* key) {
  const char* text = GetText(key);
  return std::strcmp(text, kUnknownText) == 0 ? key : text;
}

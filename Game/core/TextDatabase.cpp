#include "core/TextDatabase.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/UserSettings.h"
#include "platform/FileSystem.h"

#include <sys/stat.h>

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

constexpr char kNoText[] = "";

struct TableField {
  const char* begin = kNoText;
  const char* end = kNoText;
  size_t size() const { return static_cast<size_t>(end - begin); }
};

// A field as a C string cut to room (terminator included).
void CopyField(const TableField& field, char* out, size_t room) {
  const size_t length = std::min(field.size(), room - 1);
  std::memcpy(out, field.begin, length);
  out[length] = '\0';
}

// The rest of an open file in one heap block, starting with room for that many bytes.
std::unique_ptr<char[]> ReadWhole(std::FILE* file, size_t room, size_t& size) {
  size = 0;
  auto bytes = std::make_unique_for_overwrite<char[]>(room);
  for (;;) {
    if (size == room) {
      auto larger = std::make_unique_for_overwrite<char[]>(room * 2);
      std::memcpy(larger.get(), bytes.get(), size);
      bytes = std::move(larger);
      room *= 2;
    }
    const size_t got = std::fread(bytes.get() + size, 1, room - size, file);
    size += got;
    if (got == 0) break;
  }
  return bytes;
}

// The table at a data path read whole, or null when it is not a plain file or reading failed.
// Read rather than mapped: the copy lands in heap pages already in use, where a fresh mapping
// takes a fault for every page on its first walk.
std::unique_ptr<char[]> ReadTableFile(const std::string& path, size_t& size) {
  std::unique_ptr<char[]> bytes;
  std::FILE* file = platform::OpenDataFile(path, "rb");
  if (!file) return bytes;
  struct stat st;
  if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) {
    bytes = ReadWhole(file, static_cast<size_t>(st.st_size) + 1, size);
    if (std::ferror(file)) bytes.reset();
  }
  std::fclose(file);
  return bytes;
}

}  // namespace

// A language table read whole, then walked field by field as ExcelFile walks it in text mode:
// a field ends at ';' or at a line end, LF or CR LF; a CR before anything else is text.
class LanguageTable {
 public:
  // Opens what ExcelFile would open (mod folder first, the same prompt when nothing opens);
  // mappedCopy is the first of name's data paths that exists, mapped when it could be.
  LanguageTable(const char* name, platform::MappedDataFile mappedCopy, TextDatabase& database)
      : mapped(std::move(mappedCopy)) {
    if (mapped.IsOpen()) {
      // The first existing copy mapped, so it is also the first that opens. Its pages come
      // from the file cache, mapped at once: nothing is zeroed or copied.
      open = true;
      at = reinterpret_cast<const char*>(mapped.Data());
      end = at + mapped.Size();
    } else {
      std::FILE* file = OpenDataFile(name, "r");
      if (!file) {
        database.Prompt("excel file not found\n");
        return;
      }
      open = true;
      ReadAll(file);
      std::fclose(file);
    }
    if (!at) at = end = kNoText;
    FindLineEnd();
  }

  // The first of name's data paths that exists, read whole.
  LanguageTable(std::unique_ptr<char[]> readCopy, size_t size) : bytes(std::move(readCopy)), open(true) {
    at = bytes.get();
    end = at + size;
    FindLineEnd();
  }

  bool IsOpen() const { return open; }
  // True when the last field read ended a line (or nothing was read yet).
  bool AtLineStart() const { return atLineStart; }

  // The next field; false when the file ended in it (the field holds what was there).
  bool Next(TableField& field) {
    if (at > lineEnd) FindLineEnd();
    field.begin = at;
    if (const void* semi = std::memchr(at, ';', static_cast<size_t>(lineEnd - at))) {
      field.end = static_cast<const char*>(semi);
      at = field.end + 1;
      atLineStart = false;
      return true;
    }
    if (lineEnd == end) {
      field.end = at = end;
      return false;
    }
    field.end = lineEnd;
    if (field.end > field.begin && field.end[-1] == '\r') --field.end;
    at = lineEnd + 1;
    atLineStart = true;
    return true;
  }

  // Past the next line end; false when the file ends first.
  bool SkipLine() {
    if (at > lineEnd) FindLineEnd();
    if (lineEnd == end) {
      at = end;
      return false;
    }
    at = lineEnd + 1;
    atLineStart = true;
    return true;
  }

 private:
  void ReadAll(std::FILE* file) {
    size_t size = 0;
    bytes = ReadWhole(file, 64 * 1024, size);
    at = bytes.get();
    end = at + size;
  }

  void FindLineEnd() {
    const void* lf = at < end ? std::memchr(at, '\n', static_cast<size_t>(end - at)) : nullptr;
    lineEnd = lf ? static_cast<const char*>(lf) : end;
  }

  platform::MappedDataFile mapped;
  std::unique_ptr<char[]> bytes;
  bool open = false;
  bool atLineStart = true;
  const char* at = nullptr;
  const char* end = nullptr;
  const char* lineEnd = nullptr;  // the next LF at or after at, or end
};

void TextDatabase::ClearAll() {
  ResourceDictionary<char>::ClearAll();
  textBlocks.Clear();
}

bool TextDatabase::LoadAll(uint32_t language) {
  FoundTables tables;
  FindTables(tables);
  const bool loaded = ReadTables(tables, language, nullptr);
  FinishLoad(language);
  return loaded;
}

void TextDatabase::FindTables(FoundTables& tables) {
  // Every table is found and read first: their lines give the room for the records at once.
  tables.lines = 0;
  for (int i = 0; i < kFileCount; ++i) {
    tables.found[i] = FindDataPath(kFiles[i]);
    if (!tables.found[i]) continue;
    tables.bytes[i] = ReadTableFile(*tables.found[i], tables.sizes[i]);
    if (!tables.bytes[i]) {
      tables.mapped[i] = platform::MappedDataFile(*tables.found[i]);
      tables.sizes[i] = tables.mapped[i].Size();
    }
    const char* bytes =
        tables.bytes[i] ? tables.bytes[i].get() : reinterpret_cast<const char*>(tables.mapped[i].Data());
    if (bytes) tables.lines += static_cast<size_t>(std::count(bytes, bytes + tables.sizes[i], '\n')) + 1;
  }
}

bool TextDatabase::ReadTables(FoundTables& tables, uint32_t language, std::vector<std::string>* prompts) {
  ClearAll();
  BeginBulk();
  failedFile = "";
  heldPrompts = prompts;
  ReservePending(tables.lines + 2);
  for (int i = 0; i < kFileCount; ++i) {
    if (!tables.found[i]) continue;
    LanguageTable table = tables.bytes[i] ? LanguageTable(std::move(tables.bytes[i]), tables.sizes[i])
                                          : LanguageTable(kFiles[i], std::move(tables.mapped[i]), *this);
    if (ReadTable(table, language) == 0 && i == kMainFile) failedFile = kFiles[i];
  }
  heldPrompts = nullptr;
  if (!tables.found[kMainFile]) failedFile = kFiles[kMainFile];
  Insert("AI_EVENT", textBlocks.Copy("AI_EVENT", 8));
  Insert("AI Loaded", textBlocks.Copy("AI_EVENT", 8));
  Build();
  return !*failedFile;
}

void TextDatabase::FinishLoad(uint32_t language) {
  if (language == 0 && TheUserSettings) {
    bool english = std::strcmp(GetText("NO"), "No") == 0 && std::strcmp(GetText("JANUARY"), "January") == 0;
    TheUserSettings->alternativeUpperCase = english ? 0 : 1;
  }
}

void TextDatabase::Prompt(std::string text) {
  if (heldPrompts)
    heldPrompts->push_back(std::move(text));
  else
    ReportCriticalError("%s", text.c_str());
}

int32_t TextDatabase::LoadFile(const char* path, uint32_t language) {
  const std::optional<std::string> found = FindDataPath(path);
  if (!found) return 0;
  LanguageTable table(path, platform::MappedDataFile(*found), *this);
  return ReadTable(table, language);
}

int32_t TextDatabase::ReadTable(LanguageTable& table, uint32_t language) {
  // A column past the last one would read nothing sensible: take the first.
  if (language >= kLanguageCount) language = 0;
  if (!table.IsOpen()) return 0;
  int32_t count = 0;

  char key[kMaxKey + 1];
  TableField field;
  for (;;) {
    if (!table.Next(field)) break;
    CopyField(field, key, sizeof key);
    if (CompareNoCase(key, "#EOF") == 0) break;
    bool lineEnded = table.AtLineStart();
    if (IsCommentKey(key)) {
      if (!lineEnded && !table.SkipLine()) break;
      continue;
    }
    for (const char* p = key; *p; ++p)
      if (*p == ' ') Prompt("ERROR in language file, token '" + std::string(key) + "'\n");

    // The columns of this line only: a short line gives empty texts rather than
    // taking fields of the next one.
    TableField text;
    bool atEnd = false;
    for (uint32_t column = 0; column <= language && !lineEnded; ++column) {
      const bool read = table.Next(field);
      if (column == language) text = field;
      if (!read) {
        atEnd = true;
        break;
      }
      lineEnded = table.AtLineStart();
    }
    // The wanted text as a C string, cut to its room: up to its first zero byte.
    size_t length = std::min(text.size(), kMaxText);
    if (const void* zero = std::memchr(text.begin, '\0', length)) length = static_cast<const char*>(zero) - text.begin;
    char* copy = textBlocks.Copy(text.begin, length);
    SetLineBreaks(copy);
    Insert(key, copy);
    ++count;
    if (atEnd) break;
    // The columns after the wanted one only lead to the line's end.
    if (!lineEnded && !table.SkipLine()) break;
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

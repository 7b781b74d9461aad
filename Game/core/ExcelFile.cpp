/*
 * Reads and writes tables over a single stdio stream. The typed readers take their text from
 * ReadField, which takes its characters from NextChar, so line ends and over-long fields are
 * handled alike for all of them. A failed open leaves file null, and reading a field or writing
 * then returns false. The list of unique names at the end is independent of the tables.
 */
#include "core/ExcelFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"

ExcelFile::ExcelFile(const char* name) : ExcelFile(name, "r", true) {}

ExcelFile::ExcelFile(const char* name, const char* mode) : ExcelFile(name, mode, true) {}

ExcelFile::ExcelFile(const char* name, const char* mode, bool modFolderFirst) : useModFolder(modFolderFirst) {
  Open(name, mode);
}

ExcelFile::~ExcelFile() {
  if (file) std::fclose(file);
}

void ExcelFile::Open(const char* name, const char* mode) {
  // A 'b' in the mode turns off the joining of CR LF in NextChar.
  textMode = std::strchr(mode, 'b') == nullptr;
  atLineStart = true;
  if (!name) name = "";
  // useModFolder is fixed by the constructor before this runs, so Reopen searches in the same way.
  file = OpenDataFile(name, mode, nullptr, kMaxDataPath, useModFolder);
  if (!file) ReportCriticalError("excel file not found\n");
}

void ExcelFile::Reopen(const char* name) {
  if (file) std::fclose(file);
  file = nullptr;
  Open(name, "r");
}

// Needs an open stream: the callers check file first.
int ExcelFile::NextChar() {
  // A table is read by one thread: no lock per character.
  int c = getc_unlocked(file);
  // Text mode: a CR LF pair is one line end, as on the systems the tables come from.
  if (c == '\r' && textMode) {
    int next = getc_unlocked(file);
    if (next == '\n') return '\n';
    // A lone CR is returned as it is, and the character read after it goes back for the next call.
    if (next != EOF) std::ungetc(next, file);
  }
  return c;
}

// Takes one field and its separator from the stream: 12;;7 and a line end give "12", "" and "7".
// Text that meets the end of the file before a separator is stored in out but returns false, so
// the number readers leave their result unchanged.
bool ExcelFile::ReadField(char* out, size_t outSize) {
  size_t len = 0;
  auto terminate = [&] {
    if (out && outSize > 0) out[len] = '\0';
  };
  if (!file) {
    terminate();
    return false;
  }
  for (;;) {
    int c = NextChar();
    if (c == EOF) {
      terminate();
      return false;
    }
    if (c == ';' || c == '\n') {
      atLineStart = c == '\n';
      terminate();
      return true;
    }
    // Bytes past the caller's room are read and dropped: the field is cut.
    if (out && len + 1 < outSize) out[len++] = static_cast<char>(c);
  }
}

bool ExcelFile::SkipFields(int count) {
  // A line end counts as a separator here too, so a count beyond the rest of the line runs on into
  // the next one.
  for (int i = 0; i < count; ++i)
    if (!ReadField(nullptr, 0)) return false;
  return true;
}

bool ExcelFile::SkipLines(int count) {
  for (int i = 0; i < count; ++i) {
    if (!file) return false;
    int c;
    do {
      c = NextChar();
      if (c == EOF) return false;
    } while (c != '\n');
    atLineStart = true;
  }
  return true;
}

bool ExcelFile::ReadInt(int& out) {
  char buf[kMaxNumberField + 1];
  // An empty field or one without a number gives 0 and still succeeds.
  if (!ReadField(buf, sizeof buf)) return false;
  out = std::atoi(buf);
  return true;
}

bool ExcelFile::ReadShort(uint16_t& out) {
  char buf[kMaxNumberField + 1];
  if (!ReadField(buf, sizeof buf)) return false;
  // Keeps the low 16 bits: 65537 gives 1 and -1 gives 65535.
  out = static_cast<uint16_t>(std::atoi(buf));
  return true;
}

bool ExcelFile::ReadDouble(double& out) {
  char buf[kMaxNumberField + 1];
  if (!ReadField(buf, sizeof buf)) return false;
  out = std::atof(buf);
  return true;
}

bool ExcelFile::ReadFloat(float& out) {
  char buf[kMaxNumberField + 1];
  if (!ReadField(buf, sizeof buf)) return false;
  out = static_cast<float>(std::atof(buf));
  return true;
}

bool ExcelFile::ReadString(char* out, size_t outSize) { return ReadField(out, outSize); }

bool ExcelFile::Rewind() {
  if (!file) return false;
  atLineStart = true;
  // A successful fseek also clears the end-of-file mark, so reading can begin again after a full
  // pass.
  return std::fseek(file, 0, SEEK_SET) == 0;
}

bool ExcelFile::Flush() {
  if (file) std::fflush(file);
  return true;
}

// Leaves the stream at its start, so the caller's place is lost. A last line without a line end is
// not counted: a, LF, b gives 1.
uint32_t ExcelFile::CountLines() {
  if (!Rewind()) return 0;
  uint32_t lines = 0;
  for (int c; (c = NextChar()) != EOF;)
    if (c == '\n') ++lines;
  Rewind();
  return lines;
}

namespace {
// Traces a failed write; a missing stream arrives as false too, because && then skips the output
// call.
bool WriteResult(bool ok) {
  if (!ok) DebugTrace(" Excel file write failed! ");
  return ok;
}
}  // namespace

bool ExcelFile::WriteText(const char* text) { return WriteResult(file && std::fprintf(file, "%s", text) >= 0); }
bool ExcelFile::WriteInt(int value) { return WriteResult(file && std::fprintf(file, "%d", value) >= 0); }
bool ExcelFile::WriteSeparator() { return WriteResult(file && std::fputc(';', file) != EOF); }
bool ExcelFile::WriteLineEnd() { return WriteResult(file && std::fputc('\n', file) != EOF); }

bool PlainExcelFile::ReadDouble(double& out) {
  char buf[kMaxNumberField + 1];
  if (!ReadField(buf, sizeof buf)) return false;
  out = std::strtod(buf, nullptr);
  return true;
}

bool PlainExcelFile::ReadFloat(float& out) {
  char buf[kMaxNumberField + 1];
  if (!ReadField(buf, sizeof buf)) return false;
  out = static_cast<float>(std::strtod(buf, nullptr));
  return true;
}

bool PlainExcelFile::ReadChar(char& out) {
  // Room for one character and the terminator: ReadField drops the rest, and an empty field puts
  // the terminator in buf[0].
  char buf[2];
  if (!ReadField(buf, sizeof buf)) return false;
  out = buf[0];
  return true;
}

namespace {

std::vector<std::string>& UniqueNames() {
  static std::vector<std::string> names;
  return names;
}
uint32_t g_uniqueNameRepeats = 0;

// Equal lengths are required first, so one index serves both strings. The casts keep bytes above
// 127 from reaching tolower as negative numbers, which it does not accept.
bool EqualNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Adding GER, ger and FRA leaves two names and one repeat; the spelling added first is kept.
void AddUniqueName(const char* name) {
  auto& names = UniqueNames();
  for (const auto& n : names) {
    if (EqualNoCase(n, name)) {
      ++g_uniqueNameRepeats;
      return;
    }
  }
  names.emplace_back(name);
}

uint32_t GetUniqueNameRepeats() { return g_uniqueNameRepeats; }
size_t GetUniqueNameCount() { return UniqueNames().size(); }

#pragma once
// Semicolon-separated table files. A field ends at ';' or at a line end (LF or CR LF);
// there is no quoting. Callers walk the file field by field and know how many fields
// a line has; line ends are not enforced.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class ExcelFile {
 public:
  // Opens the mod folder's copy first, then the plain name. When neither opens the
  // critical-error prompt shows "excel file not found" and the object has no stream.
  explicit ExcelFile(const char* name);
  ExcelFile(const char* name, const char* mode);
  virtual ~ExcelFile();
  ExcelFile(const ExcelFile&) = delete;
  ExcelFile& operator=(const ExcelFile&) = delete;

  void Reopen(const char* name);
  bool IsOpen() const { return file != nullptr; }

  // Each reader returns false at the end of the file.
  bool SkipFields(int count);
  bool SkipLines(int count);
  bool ReadInt(int& out);
  bool ReadShort(uint16_t& out);
  bool ReadDouble(double& out);
  bool ReadFloat(float& out);
  // Copies the next field into out, cut to fit outSize (terminator included).
  bool ReadString(char* out, size_t outSize);
  template <size_t N>
  bool ReadString(char (&out)[N]) {
    return ReadString(out, N);
  }
  bool Rewind();
  bool Flush();
  uint32_t CountLines();
  // True when the last field read ended a line (or nothing was read yet).
  bool AtLineStart() const { return atLineStart; }

  bool WriteText(const char* text);
  bool WriteInt(int value);
  bool WriteSeparator();
  bool WriteLineEnd();

  static constexpr size_t kMaxNumberField = 999;
  static constexpr size_t kMaxPath = 1024;

 protected:
  ExcelFile(const char* name, const char* mode, bool useModFolder);
  void Open(const char* name, const char* mode);
  // Reads one field into out (cut to outSize - 1 bytes); false at the end of the file.
  bool ReadField(char* out, size_t outSize);
  int NextChar();

  std::FILE* file = nullptr;
  bool textMode = true;
  bool useModFolder = true;
  bool atLineStart = true;
};

// The same reader without the mod-folder lookup.
class PlainExcelFile : private ExcelFile {
 public:
  explicit PlainExcelFile(const char* name) : ExcelFile(name, "r", false) {}
  PlainExcelFile(const char* name, const char* mode) : ExcelFile(name, mode, false) {}

  using ExcelFile::Flush;
  using ExcelFile::IsOpen;
  using ExcelFile::ReadInt;
  using ExcelFile::ReadString;
  using ExcelFile::Rewind;
  using ExcelFile::SkipFields;
  bool ReadDouble(double& out);
  bool ReadFloat(float& out);
  // The first character of the next field; 0 for an empty field.
  bool ReadChar(char& out);
};

// A program-wide list of names: adds a name it does not hold yet (compared without
// regard to case) and otherwise counts one more repeat.
void AddUniqueName(const char* name);
uint32_t GetUniqueNameRepeats();
size_t GetUniqueNameCount();

#pragma once
// Binary files of the data folder. A failure never stops the program: it sets the
// object's failed flag and the program-wide FileErrorFlag, so a loader can run a long
// series of reads and test once at the end.
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Set by every failure of any File; cleared only by TestAndClearGlobalError.
extern uint8_t FileErrorFlag;
bool TestAndClearGlobalError();

class File {
 public:
  File() = default;
  explicit File(const char* name);
  File(const char* name, const char* mode);
  virtual ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens for binary reading (mod folder first); returns the new failed state.
  bool Open(const char* name);

  bool Read(void* buffer, uint32_t count);
  bool Read(void* buffer, uint32_t itemSize, uint32_t itemCount);
  bool Write(const void* buffer, uint32_t count);
  bool Write(const void* buffer, uint32_t itemSize, uint32_t itemCount);
  bool Seek(int32_t offset);
  bool SeekRelative(int32_t offset);
  bool SeekEnd(int32_t offset);
  int32_t Tell();
  uint32_t TestAndClearError();

  // Reads bytes up to and including a zero byte; with no buffer they are skipped.
  // Bytes that do not fit the buffer are read and dropped. Returns the bytes read,
  // the zero included.
  uint32_t ReadString(char* buffer, size_t bufferSize);
  template <size_t N>
  uint32_t ReadString(char (&buffer)[N]) {
    return ReadString(buffer, N);
  }
  // As ReadString, but a CR or LF ends the line as well (and is stored as the zero).
  uint32_t ReadLine(char* buffer, size_t bufferSize);
  template <size_t N>
  uint32_t ReadLine(char (&buffer)[N]) {
    return ReadLine(buffer, N);
  }

  // A heap copy of path (delete[] it), or null when path is empty.
  char* DuplicatePath() const;

  static constexpr size_t kPathSize = 100;
  static constexpr size_t kMessageSize = 200;

  uint32_t position = 0;
  char path[kPathSize] = "";
  std::FILE* stream = nullptr;
  char message[kMessageSize] = "";
  uint32_t size = 0;
  uint8_t failed = 0;

 private:
  void OpenWithMode(const char* name, const char* mode);
  void Fail(const char* format);
  void FindSize();
  uint32_t ReadText(char* buffer, size_t bufferSize, bool stopAtLineEnd);
};

// True when the file opens from the mod folder or under its plain name.
bool FileExists(const char* name);

// The number of entries matching a wildcard pattern; 0 when none.
int32_t CountFiles(const char* pattern);

// The name of the match at index (from 0, in name order), cut to outSize; without
// keepExtension its last four characters are dropped. Reports "File not found!" when
// there is no such match.
char* GetNthFileName(char* out, size_t outSize, const char* pattern, int32_t index, bool keepExtension);
template <size_t N>
char* GetNthFileName(char (&out)[N], const char* pattern, int32_t index, bool keepExtension) {
  return GetNthFileName(out, N, pattern, index, keepExtension);
}

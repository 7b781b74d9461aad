/*
 * Wraps a stdio stream with a tracked position, a size and a failure state that lasts. Opening
 * goes through OpenDataFile, records the path used and finds the size. Later failures go through
 * Fail, and reads and writes then refuse to run until failed is cleared or another file is opened.
 * The free functions at the end test for, count and name files without keeping one open.
 */
#include "core/File.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/MessagePump.h"
#include "platform/FileSystem.h"

// Separate from the failed field of each File: clearing one leaves the other as it was.
uint8_t FileErrorFlag = 0;

namespace {

// The size of a plain file just opened for reading, from the system: what seeking to its end
// would tell, without the seeks (and the read the first seek makes). Nothing for anything else.
bool PlainFileSize(std::FILE* stream, const char* mode, long* size) {
  // For other modes the caller falls back to FindSize, which seeks to the end.
  if (!mode || mode[0] != 'r') return false;
  struct stat st;
  // st_size tells the length of the contents only for a regular file, so pipes and devices are
  // left to FindSize.
  if (fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *size = static_cast<long>(st.st_size);
  return true;
}

}  // namespace

bool TestAndClearGlobalError() {
  if (!FileErrorFlag) return false;
  FileErrorFlag = 0;
  return true;
}

File::File(const char* name) { Open(name); }

File::File(const char* name, const char* mode) { OpenWithMode(name, mode); }

File::~File() {
  if (stream) std::fclose(stream);
  stream = nullptr;
  // Runs for each File destroyed, even one that never held a stream.
  PumpPendingMessage();
}

void File::OpenWithMode(const char* name, const char* mode) {
  position = 0;
  size = 0;
  // Set until the stream is open, so the early return below leaves an object that refuses reads
  // and writes.
  failed = 1;
  if (!name) name = "";
  std::string opened;
  // The path field sets the room: a candidate of 100 characters or more is not tried, as path
  // could not hold it with its terminator.
  stream = OpenDataFile(name, mode, &opened, sizeof path);
  // The path opened, or the name asked for; a name that does not fit is left out, not cut.
  if (!stream) opened = std::strlen(name) < sizeof path ? name : "";
  // Fits in both cases, since the opened path was held to this room and the requested name was
  // measured above. The extra byte is the terminator.
  std::memcpy(path, opened.c_str(), opened.size() + 1);
  if (!stream) {
    FileErrorFlag = 1;
    return;
  }
  // Cleared before the size is found, because FindSize takes a set flag to mean that its own seek
  // failed.
  failed = 0;
  if (long end = 0; PlainFileSize(stream, mode, &end)) {
    // The highest value is refused as well, since it marks a size that could not be found.
    if (static_cast<unsigned long>(end) >= 0xFFFFFFFFu) {
      // The size field cannot hold it; a size that wrapped would under-allocate.
      Fail(" File %s is too large!\n");
      size = 0xFFFFFFFFu;
    } else {
      size = static_cast<uint32_t>(end);
    }
    // A stream just opened stands at its start.
    position = 0;
    return;
  }
  FindSize();
}

// True means failure here, the reverse of Read and Write. The object can be reused: the old stream
// is closed first.
bool File::Open(const char* name) {
  if (stream) std::fclose(stream);
  stream = nullptr;
  OpenWithMode(name, "rb");
  return failed != 0;
}

void File::Fail(const char* format) {
  // The format must hold a single %s, which receives path; a long message is cut to the buffer.
  std::snprintf(message, sizeof message, format, path);
  DebugTrace("%s", message);
  failed = 1;
  FileErrorFlag = 1;
}

void File::FindSize() {
  if (std::fseek(stream, 0, SEEK_END) != 0) Fail(" Error seeking in file %s!\n");
  if (failed) {
    size = 0xFFFFFFFFu;
  } else {
    long end = std::ftell(stream);
    if (end < 0) {
      Fail("Could not return current file position in file %s!\n");
      size = 0xFFFFFFFFu;
    } else if (static_cast<unsigned long>(end) >= 0xFFFFFFFFu) {
      // The size field cannot hold it; a size that wrapped would under-allocate.
      Fail(" File %s is too large!\n");
      size = 0xFFFFFFFFu;
    } else {
      size = static_cast<uint32_t>(end);
    }
  }
  if (std::fseek(stream, 0, SEEK_SET) == 0)
    position = 0;
  else
    Fail(" Error seeking in file %s!\n");
}

bool File::Read(void* buffer, uint32_t count) {
  if (failed || !stream) return false;
  // A short read fails as a whole: position stays, though the stream may have advanced and part of
  // the buffer may be filled.
  if (std::fread(buffer, 1, count, stream) != count) {
    Fail(" Error reading file %s!\n");
    return false;
  }
  position += count;
  return true;
}

bool File::Read(void* buffer, uint32_t itemSize, uint32_t itemCount) {
  if (failed || !stream) return false;
  // Multiplied in 64 bits so that the product cannot wrap: 65536 items of 65536 bytes would give 0
  // in 32 bits and pass as an empty read.
  uint64_t count = static_cast<uint64_t>(itemSize) * itemCount;
  if (count > 0xFFFFFFFFu) {
    Fail(" Error reading file %s!\n");
    return false;
  }
  return Read(buffer, static_cast<uint32_t>(count));
}

bool File::Write(const void* buffer, uint32_t count) {
  if (failed || !stream) return false;
  if (std::fwrite(buffer, 1, count, stream) != count) {
    Fail(" Error writing file %s!\n");
    return false;
  }
  position += count;
  return true;
}

bool File::Write(const void* buffer, uint32_t itemSize, uint32_t itemCount) {
  if (failed || !stream) return false;
  uint64_t count = static_cast<uint64_t>(itemSize) * itemCount;
  if (count > 0xFFFFFFFFu) {
    Fail(" Error writing file %s!\n");
    return false;
  }
  return Write(buffer, static_cast<uint32_t>(count));
}

bool File::Seek(int32_t offset) {
  // Runs even when failed is set and does not clear it, so reading on after an error also takes a
  // TestAndClearError.
  if (!stream || std::fseek(stream, offset, SEEK_SET) != 0) {
    Fail(" Error seeking in file %s!\n");
    return false;
  }
  position = static_cast<uint32_t>(offset);
  return true;
}

bool File::SeekRelative(int32_t offset) {
  if (!stream || std::fseek(stream, offset, SEEK_CUR) != 0) {
    Fail(" Error seeking in file %s!\n");
    return false;
  }
  // A negative offset moves back by unsigned wrapping: from 10, an offset of -3 gives 7.
  position += static_cast<uint32_t>(offset);
  return true;
}

bool File::SeekEnd(int32_t offset) {
  if (!stream || std::fseek(stream, offset, SEEK_END) != 0) {
    Fail(" Error seeking in file %s!\n");
    return false;
  }
  position = size - static_cast<uint32_t>(offset);
  return true;
}

int32_t File::Tell() {
  if (failed || !stream) return -1;
  long at = std::ftell(stream);
  if (at < 0) {
    Fail("Could not return current file position in file %s!\n");
    return -1;
  }
  return static_cast<int32_t>(at);
}

uint32_t File::TestAndClearError() {
  if (!failed) return 0;
  failed = 0;
  return 1;
}

// The count returned covers the bytes taken from the stream, not those stored: HELLO and its zero,
// read into a buffer of 4, return 6 and store HEL.
uint32_t File::ReadText(char* buffer, size_t bufferSize, bool stopAtLineEnd) {
  // A buffer of size 0 has no room even for the terminator, so it is treated as absent.
  if (buffer && bufferSize == 0) buffer = nullptr;
  if (failed || !stream) {
    if (buffer) buffer[0] = '\0';
    // The same result as for an empty string, so only the failed flag tells the two apart.
    return 1;
  }
  uint32_t count = 0;
  size_t stored = 0;
  for (;;) {
    int c = std::fgetc(stream);
    if (c == EOF) {
      position += count;
      if (buffer) buffer[stored] = '\0';
      // Running out of file before a terminator is a failure, but the text so far is kept and the
      // terminator is counted as if present: 3 bytes return 4.
      Fail(" Error reading file %s!\n");
      return count + 1;
    }
    ++count;
    // With stopAtLineEnd a CR LF pair ends two lines: the LF gives an empty one on the next call.
    if (c == 0 || (stopAtLineEnd && (c == '\r' || c == '\n'))) break;
    // Bytes past the caller's room are read and dropped.
    if (buffer && stored + 1 < bufferSize) buffer[stored++] = static_cast<char>(c);
  }
  position += count;
  if (buffer) buffer[stored] = '\0';
  return count;
}

uint32_t File::ReadString(char* buffer, size_t bufferSize) { return ReadText(buffer, bufferSize, false); }

uint32_t File::ReadLine(char* buffer, size_t bufferSize) { return ReadText(buffer, bufferSize, true); }

char* File::DuplicatePath() const {
  size_t n = std::strlen(path);
  if (n == 0) return nullptr;
  char* copy = new char[n + 1];
  std::memcpy(copy, path, n + 1);
  return copy;
}

// Exists for the game when it can be read, as the game will read it.
bool FileExists(const char* name) {
  // Uses the path size of File as the room, so a path too long for File does not count as
  // existing.
  std::FILE* f = name ? OpenDataFile(name, "rb", nullptr, File::kPathSize) : nullptr;
  if (!f) return false;
  std::fclose(f);
  return true;
}

int32_t CountFiles(const char* pattern) { return static_cast<int32_t>(platform::FindMatchingFiles(pattern).size()); }

char* GetNthFileName(char* out, size_t outSize, const char* pattern, int32_t index, bool keepExtension) {
  if (!out || outSize == 0) return out;
  out[0] = '\0';
  std::vector<std::string> names = platform::FindMatchingFiles(pattern);
  if (names.empty()) {
    ReportCriticalError("File not found!");
    return out;
  }
  // A negative index gives the first match. With 3 matches, index 4 reports twice and returns the
  // third name.
  size_t at = index < 0 ? 0 : static_cast<size_t>(index);
  // One report for every step past the last match; the last match is returned.
  for (size_t i = names.size(); i <= at; ++i) ReportCriticalError("File not found!");
  const std::string& name = names[std::min(at, names.size() - 1)];
  size_t len = name.size();
  // Four characters are dropped whatever they are: map.txt gives map, and a name shorter than four
  // becomes empty.
  if (!keepExtension) len = len >= 4 ? len - 4 : 0;
  len = std::min(len, outSize - 1);
  std::memcpy(out, name.data(), len);
  out[len] = '\0';
  return out;
}

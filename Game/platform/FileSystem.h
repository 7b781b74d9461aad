#pragma once
// Files of the data folder: opening, removing, time stamps and wildcard search. Every
// path is a data path (backslashes or slashes, any case) resolved by PathResolver.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens a data path with a C stdio mode. Reading modes ("r", "rb", "r+") need an
// existing file; the others create missing files in existing folders. Null when the
// path is not confined, names a folder, or the file cannot be opened.
std::FILE* OpenDataFile(std::string_view path, const char* mode);

// A data file's bytes mapped read-only, without a copy: for large tables read once and kept.
// Not open when the path does not resolve to a plain file that can be mapped; an empty file
// is open with no bytes.
class MappedDataFile {
 public:
  MappedDataFile() = default;
  explicit MappedDataFile(std::string_view path);
  ~MappedDataFile();
  MappedDataFile(MappedDataFile&& other) noexcept;
  MappedDataFile& operator=(MappedDataFile&& other) noexcept;
  MappedDataFile(const MappedDataFile&) = delete;
  MappedDataFile& operator=(const MappedDataFile&) = delete;

  bool IsOpen() const { return open_; }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  void Release();
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool open_ = false;
};

// Deletes a data file; false when it did not exist or could not be deleted.
bool RemoveDataFile(std::string_view path);

// Renames a host file over another, as std::rename does, in one step: the target is the old
// file or the new one, never neither. The old file's pages and blocks are released by a
// worker afterwards, not by the caller: a saved game replaces megabytes of the last one.
// False when the rename failed (both files are left as they were).
bool ReplaceHostFile(const std::string& from, const std::string& to);

// The last modification time of a data file in whole seconds, or nothing.
std::optional<int64_t> GetModificationTime(std::string_view path);

// The names (without folder) of the entries of one folder whose names match the last
// component of the pattern, compared without regard to case; '*' and '?' are wildcards
// and "*.*" matches every name. Sorted by name so every run numbers them the same way.
std::vector<std::string> FindMatchingFiles(std::string_view pattern);

// Attribute bits of a found entry, with the numbers the game's file search uses: a folder
// is a directory, a plain file is an archive; a name starting with '.' is hidden and
// loses the archive bit.
inline constexpr uint32_t kFileAttributeHidden = 0x02;
inline constexpr uint32_t kFileAttributeDirectory = 0x10;
inline constexpr uint32_t kFileAttributeArchive = 0x20;

struct FoundFile {
  std::string name;
  uint32_t attributes = 0;
};

// FindMatchingFiles with each entry's attributes; other kinds of entries have none.
std::vector<FoundFile> FindFiles(std::string_view pattern);

}  // namespace platform

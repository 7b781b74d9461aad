/*
 * Turns data paths into host paths through PathResolver, then opens, maps, deletes, dates or lists
 * what they name with stdio and POSIX calls. Failures come back as null, false, an empty optional
 * or list, or a mapping that is not open. A wildcard search splits its pattern at the last
 * separator, reads that one folder, filters the names with MatchWildcard and sorts them with
 * LessNoCase. ReplaceHostFile takes host paths and resolves nothing.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/PathResolver.h"

namespace platform {
namespace {

bool IsReadingMode(const char* mode) { return mode && mode[0] == 'r'; }

// The cast keeps bytes above 127 from reaching tolower as negative numbers, for which it is
// undefined.
int LowerByte(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// Wildcard match without regard to case; '*' runs over any bytes, '?' is one byte.
bool MatchWildcard(std::string_view pattern, std::string_view name) {
  // starP and starN remember the last '*' and where its run ends in the name; a mismatch goes back
  // there and lets the star take one more byte. With "*ab" and "aab", the first 'a' matches, 'b'
  // fails against the second 'a', the star takes one byte, and "ab" then matches the rest.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || LowerByte(pattern[p]) == LowerByte(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int d = LowerByte(a[i]) - LowerByte(b[i]);
    if (d != 0) return d < 0;
  }
  // A name that is the start of another sorts first. Names that differ only in case fall through
  // to a plain byte comparison, so their order does not depend on the folder's.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

std::FILE* OpenDataFile(std::string_view path, const char* mode) {
  std::optional<std::string> host;
  std::FILE* file = nullptr;
  if (IsReadingMode(mode)) {
    bool checked = true;
    host = ResolveForOpen(path, &checked);
    if (host) file = std::fopen(host->c_str(), mode);
    // A second try with ResolveExisting is made only if the first open failed and checked came
    // back false.
    if (!file && !checked) {
      host = ResolveExisting(path);
      if (host) file = std::fopen(host->c_str(), mode);
    }
  } else {
    host = ResolveForWrite(path);
    if (host) file = std::fopen(host->c_str(), mode);
  }
  if (!host) return nullptr;
  // A folder opens for reading on this system, with a size of its own: it is no file.
  struct stat st;
  if (file && (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode))) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

MappedDataFile::MappedDataFile(std::string_view path) {
  bool checked = true;
  auto host = ResolveForOpen(path, &checked);
  int fd = host ? ::open(host->c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0 && !checked) {
    host = ResolveExisting(path);
    if (host) fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    size_ = static_cast<size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file counts as open with a null Data().
    if (size_ == 0) {
      open_ = true;
    } else {
      // Pages come straight from the file cache: nothing is zeroed or copied.
      void* at = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (at != MAP_FAILED) {
        // The mapping outlives the descriptor closed below, so only Release has to undo it.
        data_ = static_cast<const uint8_t*>(at);
        open_ = true;
      } else {
        size_ = 0;
      }
    }
  }
  ::close(fd);
}

MappedDataFile::~MappedDataFile() { Release(); }

MappedDataFile::MappedDataFile(MappedDataFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      open_(std::exchange(other.open_, false)) {}

MappedDataFile& MappedDataFile::operator=(MappedDataFile&& other) noexcept {
  if (this != &other) {
    // The mapping held so far must go first, or its address would be lost and never unmapped.
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    open_ = std::exchange(other.open_, false);
  }
  return *this;
}

void MappedDataFile::Release() {
  if (data_) munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

bool RemoveDataFile(std::string_view path) {
  auto host = ResolveExisting(path);
  if (!host) return false;
  bool removed = std::remove(host->c_str()) == 0;
  ClearPathCache();
  return removed;
}

bool ReplaceHostFile(const std::string& from, const std::string& to) {
  // Held open, the old file outlives its last name: the rename only unlinks it, and the last
  // close frees it. Not blocking: a pipe of that name would wait for a writer.
  const int old = ::open(to.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  const bool renamed = std::rename(from.c_str(), to.c_str()) == 0;
  // Without a descriptor there is nothing to hold back or close, as when the target did not exist
  // yet.
  if (old < 0) return renamed;
  if (renamed) {
    try {
      std::thread([old] { ::close(old); }).detach();
      return true;
    } catch (const std::system_error&) {
      // No thread to spare: the caller frees it.
    }
  }
  ::close(old);
  return renamed;
}

std::optional<int64_t> GetModificationTime(std::string_view path) {
  auto host = ResolveExisting(path);
  if (!host) return std::nullopt;
  struct stat st;
  if (stat(host->c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtime);
}

std::vector<FoundFile> FindFiles(std::string_view pattern) {
  std::vector<FoundFile> found;
  // "save\*.sav" gives the folder "save" and the mask "*.sav"; without a separator the data root
  // is searched. A pattern ending in a separator has an empty mask and finds nothing.
  size_t cut = pattern.find_last_of("\\/");
  std::string_view folder = cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut);
  std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  // Matched literally, "*.*" would miss names without a dot.
  if (mask == "*.*") mask = "*";
  if (mask.empty()) return found;

  std::optional<std::string> dir = folder.empty() ? std::optional<std::string>(GetDataRoot()) : ResolveExisting(folder);
  if (!dir) return found;
  for (const FolderEntry& e : ReadFolder(*dir)) {
    if (!MatchWildcard(mask, e.name)) continue;
    uint32_t attributes = e.directory ? kFileAttributeDirectory : (e.regular ? kFileAttributeArchive : 0);
    // A plain ".cfg" goes from 0x20 to 0x02 and a folder ".tmp" from 0x10 to 0x12; an entry that
    // is neither keeps 0 despite its dot.
    if (e.name[0] == '.' && attributes != 0) attributes = (attributes & ~kFileAttributeArchive) | kFileAttributeHidden;
    found.push_back({e.name, attributes});
  }
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return LessNoCase(a.name, b.name); });
  return found;
}

std::vector<std::string> FindMatchingFiles(std::string_view pattern) {
  std::vector<std::string> names;
  for (FoundFile& f : FindFiles(pattern)) names.push_back(std::move(f.name));
  return names;
}

}  // namespace platform

/*
 * Serves file requests whose paths may have backslashes and differ in letter case from the names
 * on a POSIX disk. HostPath translates such a path before the system calls, while error messages
 * keep the caller's spelling. Reading and writing throw on failure; the queries and mode changes
 * answer with false or -1. Callers get the object in force from FileSystem(), which SetFileSystem
 * can exchange.
 */
#include "vcl/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vcl/SysUtils.h"

namespace vcl {

namespace {

TFileSystem g_default;
// Never null: SetFileSystem puts the default back when given a null.
TFileSystem* g_current = &g_default;
// Atomic, so that writes in several threads of the process get different temporary names.
std::atomic<unsigned> g_tempCounter{0};

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case; name itself when none.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  // An exact name wins, which also spares the directory scan and settles the case where two
  // entries differ only in case.
  if (name == "." || name == ".." || Exists(dir + "/" + name)) return name;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = ::readdir(d)) {
    if (SameTextAscii(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

// Rebuilds the path piece by piece, so "Gfx\Map" becomes "gfx/map" if the disk has it so. Pieces
// with no match stay as written, which lets paths of files yet to be created through. Doubled
// separators collapse.
std::string TFileSystem::HostPath(const std::string& path) {
  std::string p = path;
  for (auto& c : p)
    if (c == '\\') c = '/';
  std::string out = (!p.empty() && p[0] == '/') ? "/" : "";
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    if (j > i) {
      // Each piece is looked up in the folder already matched, so earlier corrections carry over.
      const std::string match = MatchEntry(out.empty() ? "." : out, p.substr(i, j - i));
      if (!out.empty() && out.back() != '/') out += '/';
      out += match;
    }
    i = j + 1;
  }
  if (!p.empty() && p.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out.empty() ? p : out;
}

std::string TFileSystem::ReadFile(const std::string& path) {
  uint64_t size = 0;
  // SIZE_MAX as the count stands for the whole file.
  return ReadHead(path, SIZE_MAX, size);
}

std::string TFileSystem::ReadHead(const std::string& path, size_t count, uint64_t& size) {
  const std::string host = HostPath(path);
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  // Opening a folder for reading succeeds on POSIX, so it has to be refused separately.
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw EFOpenError(
        Format("Cannot open file \"%s\". %s", path.c_str(), std::strerror(errno ? errno : EISDIR)));
  }
  size = static_cast<uint64_t>(st.st_size);
  std::string data;
  char buf[65536];
  while (data.size() < count) {
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, count - data.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before close, which may change errno.
      const int err = errno;
      ::close(fd);
      throw EFOpenError(Format("Cannot read file \"%s\". %s", path.c_str(), std::strerror(err)));
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // For a whole read the bytes received count, as the file may have changed since fstat.
  if (count == SIZE_MAX) size = data.size();
  return data;
}

// Writes a temporary file beside the target and renames it over the old one, so a failed write
// leaves the old contents and readers never meet a half-written file.
void TFileSystem::WriteFile(const std::string& path, const std::string& data) {
  const std::string host = HostPath(path);
  struct stat st;
  mode_t mode = 0666;
  if (::stat(host.c_str(), &st) == 0) {
    // Renaming asks for rights on the folder, not on the old file, so a read-only target has to be
    // refused here.
    if (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
      throw EFCreateError(Format("Cannot create file \"%s\". Access is denied", path.c_str()));
    mode = st.st_mode & 07777;
  }
  const std::string temp =
      Format("%s.%d.%u.tmp", host.c_str(), static_cast<int>(::getpid()), g_tempCounter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0)
    throw EFCreateError(Format("Cannot create file \"%s\". %s", path.c_str(), std::strerror(errno)));
  // The umask trims the mode given to open; this restores the replaced file's bits. A new file
  // keeps the trimmed mode.
  if (mode != 0666) ::fchmod(fd, mode);
  size_t done = 0;
  int err = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so the final name is not given to data that failed to reach the
  // disk.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temp.c_str(), host.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    throw EWriteError(Format("Cannot write file \"%s\". %s", path.c_str(), std::strerror(err)));
  }
}

// Removing write permission takes it from everybody, granting it gives it to the owner alone: 0664
// becomes 0444, then 0644. Leaving out kPermRead does not take reading away.
int TFileSystem::Chmod(const std::string& path, int mode) {
  const std::string host = HostPath(path);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return -1;
  mode_t m = st.st_mode & 07777;
  if (mode & kPermWrite)
    m |= S_IWUSR;
  else
    m &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
  if (mode & kPermRead) m |= S_IRUSR;
  return ::chmod(host.c_str(), m) == 0 ? 0 : -1;
}

bool TFileSystem::IsReadOnly(const std::string& path) {
  // Looks at the owner's write bit, not at what this process may do; a missing file is not
  // read-only.
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

int TFileSystem::RegularFileMode(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link gives -1 even if it leads to a regular file.
  if (::lstat(HostPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

bool TFileSystem::IsInsideFolder(const std::string& path, const std::string& folder) {
  char file[PATH_MAX];
  char root[PATH_MAX];
  const std::string rootPath = folder.empty() ? std::string(".") : HostPath(folder);
  // Resolves links and "..", which requires both paths to exist.
  if (!::realpath(HostPath(path).c_str(), file) || !::realpath(rootPath.c_str(), root)) return false;
  std::string prefix = root;
  // The closing slash keeps "/data/mods2" from passing as inside "/data/mods"; the folder itself
  // is not inside either.
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  return std::string(file).compare(0, prefix.size(), prefix) == 0;
}

int TFileSystem::SetMode(const std::string& path, int mode) {
  return ::chmod(HostPath(path).c_str(), static_cast<mode_t>(mode & 07777)) == 0 ? 0 : -1;
}

bool TFileSystem::FileExists(const std::string& path) {
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool TFileSystem::DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool TFileSystem::CreateDir(const std::string& path) {
  // Creates one level only, and is false for a folder that already exists.
  return ::mkdir(HostPath(path).c_str(), 0777) == 0;
}

std::vector<std::string> TFileSystem::FindFiles(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> names;
  const std::string host = HostPath(folder);
  DIR* d = ::opendir(host.empty() ? "." : host.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() < suffix.size() || !SameTextAscii(name.substr(name.size() - suffix.size()), suffix))
      continue;
    struct stat st;
    if (::stat((host + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(d);
  // readdir promises no order; sorting by bytes makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

TFileSystem& FileSystem() { return *g_current; }

// Returns the previous object so that the caller can put it back; neither is freed here.
TFileSystem* SetFileSystem(TFileSystem* fs) {
  TFileSystem* old = g_current;
  g_current = fs ? fs : &g_default;
  return old;
}

}  // namespace vcl

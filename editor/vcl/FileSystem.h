#pragma once
// Every file access of the editor's documents goes through one file-system object, so
// that the read-only handling does not depend on who runs the program (root ignores
// permission bits) and tests can put faults in its way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

// Permission words of the runtime library's chmod.
constexpr int kPermRead = 0x100;
constexpr int kPermWrite = 0x080;

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;
  // The whole file; raises EFOpenError when it cannot be read.
  virtual std::string ReadFile(const std::string& path);
  // At most count bytes from the start of the file, and the file's whole size in size;
  // raises EFOpenError when it cannot be read.
  virtual std::string ReadHead(const std::string& path, size_t count, uint64_t& size);
  // Replaces the file with data, never leaving a partial file behind: the bytes go to a
  // temporary file beside it, which then takes its place. Raises EFCreateError when the
  // file is flagged read-only or cannot be created, EWriteError when writing fails.
  virtual void WriteFile(const std::string& path, const std::string& data);
  // kPermRead | kPermWrite makes the file writable, kPermRead alone read-only.
  // 0 on success, -1 when the file does not exist or cannot be changed.
  virtual int Chmod(const std::string& path, int mode);
  // The file exists and is flagged read-only (no owner write permission).
  virtual bool IsReadOnly(const std::string& path);
  // The permission bits of a regular file; -1 for a symbolic link, a folder or a missing file.
  virtual int RegularFileMode(const std::string& path);
  // The existing file lies under folder once both are resolved (links, "..", letter case).
  virtual bool IsInsideFolder(const std::string& path, const std::string& folder);
  // Puts back bits that RegularFileMode gave. 0 on success, -1 otherwise.
  virtual int SetMode(const std::string& path, int mode);
  virtual bool FileExists(const std::string& path);
  virtual bool DirectoryExists(const std::string& path);
  // Makes one folder level under an existing one; true when it was made.
  virtual bool CreateDir(const std::string& path);
  // The names of the files in folder whose name ends in suffix (letter case ignored),
  // sorted, so that every search lists them in the same order; none for a missing folder.
  virtual std::vector<std::string> FindFiles(const std::string& folder, const std::string& suffix);

  // The host path of a path written as the data files write it: '\' separates like '/',
  // and every existing component is matched without regard to case.
  static std::string HostPath(const std::string& path);
};

// The file system in use; the default one works on the real files.
TFileSystem& FileSystem();
// Installs fs (null: the default) and returns the one it replaces.
TFileSystem* SetFileSystem(TFileSystem* fs);

}  // namespace vcl

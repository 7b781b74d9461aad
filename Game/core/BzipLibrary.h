#pragma once
// Compresses a saved game (base + ".kqg") into an archive beside it (base + ".bz2") and
// back, for the transfer to the clients of a multiplayer game. The compression library
// is bound at run time; the game does not link it.
#include <cstdint>

#include "platform/SharedLibrary.h"

// The library's entry points, shared by every BzipLibrary and kept after it is freed.
struct BzipEntryPoints {
  using VersionFn = const char* (*)();
  using OpenFn = void* (*)(const char* path, const char* mode);
  using DOpenFn = void* (*)(int fd, const char* mode);
  using ReadFn = int (*)(void* file, void* buffer, int length);
  using WriteFn = int (*)(void* file, void* buffer, int length);
  using FlushFn = int (*)(void* file);
  using CloseFn = void (*)(void* file);
  using ErrorFn = const char* (*)(void* file, int* errorNumber);

  VersionFn bzlibVersion = nullptr;
  OpenFn bzopen = nullptr;
  DOpenFn bzdopen = nullptr;
  ReadFn bzread = nullptr;
  WriteFn bzwrite = nullptr;
  FlushFn bzflush = nullptr;
  CloseFn bzclose = nullptr;
  ErrorFn bzerror = nullptr;
};
extern BzipEntryPoints BzipEntries;

class BzipLibrary {
 public:
  static constexpr const char* kLibraryName = "libbz2.so.1.0";
  static constexpr int kBlockSize = 4096;
  static constexpr int kNameSize = 260;  // base name plus extension

  BzipLibrary() = default;
  virtual ~BzipLibrary();
  BzipLibrary(const BzipLibrary&) = delete;
  BzipLibrary& operator=(const BzipLibrary&) = delete;

  // Binds the library; true once it is bound. A library without all eight entry
  // points is refused.
  bool Load(const char* libraryName = kLibraryName);
  // Writes base.bz2 from base.kqg. With reuse, an archive at least as new as the save
  // is kept as it is.
  bool CompressFile(const char* base, bool reuse);
  // Writes base.kqg from base.bz2 and deletes the archive. An archive that unpacks to more
  // than maxSize bytes fails, and what it had written is removed.
  bool DecompressFile(const char* base, uint64_t maxSize = UINT64_MAX);
  // True when the archive is at least as new as the source (whole seconds).
  bool IsArchiveCurrent(const char* archive, const char* source);

  uint32_t loaded = 0;
  // The handle of the bound library (open while loaded is 1).
  platform::SharedLibrary libraryHandle;
  int compressionLevel = 9;

 private:
  // Reads the archive through; true when it is whole and holds expectedSize bytes.
  bool VerifyArchive(const char* archive, uint64_t expectedSize);
};

/*
 * Binds the bzip2 library at run time and uses it to pack a save into an archive and unpack it
 * again. Load must succeed before either direction is used, since both call through the shared
 * BzipEntries table. Data flows in blocks of kBlockSize between a data file and the compressed
 * stream, and CompressFile reads its result back through VerifyArchive before reporting success.
 */
#include "core/BzipLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/PathResolver.h"

BzipEntryPoints BzipEntries;

namespace {

// base + extension into a name buffer; false when the base is too long for it.
bool MakeName(char (&out)[BzipLibrary::kNameSize], const char* base, const char* extension) {
  int n = std::snprintf(out, sizeof out, "%s%s", base, extension);
  // snprintf returns the length it wanted to write, so a cut name shows as a value of at least the
  // buffer size. With 260 bytes and a four-character extension, the base may have up to 255
  // characters.
  return n >= 0 && static_cast<size_t>(n) < sizeof out;
}

void ReportOpenFailure(const char* name, int error) {
  std::printf("can't open [%s]\n", name);
  std::fprintf(stderr, "reason: %s\n", std::strerror(error));
}

// The compression library opens files by host path; ours are data paths.
void* OpenArchive(const char* archive, const char* mode, bool forWrite) {
  auto host = forWrite ? platform::ResolveForWrite(archive) : platform::ResolveExisting(archive);
  if (!host) return nullptr;
  return BzipEntries.bzopen(host->c_str(), mode);
}

}  // namespace

BzipLibrary::~BzipLibrary() {
  if (loaded == 1) {
    libraryHandle.Close();
    loaded = 0;
  }
}

bool BzipLibrary::Load(const char* libraryName) {
  // Once bound, a further call succeeds without looking at libraryName.
  if (loaded == 1) return true;
  if (!libraryHandle.Open(libraryName)) {
    std::fprintf(stderr, "Can't load %s\n", libraryName);
    return false;
  }
  // Looked up into a copy first: a refused library must not leave its addresses in
  // the entry points that a loaded one still uses.
  BzipEntryPoints e;
  e.bzlibVersion = reinterpret_cast<BzipEntryPoints::VersionFn>(libraryHandle.Find("BZ2_bzlibVersion"));
  e.bzopen = reinterpret_cast<BzipEntryPoints::OpenFn>(libraryHandle.Find("BZ2_bzopen"));
  e.bzdopen = reinterpret_cast<BzipEntryPoints::DOpenFn>(libraryHandle.Find("BZ2_bzdopen"));
  e.bzread = reinterpret_cast<BzipEntryPoints::ReadFn>(libraryHandle.Find("BZ2_bzread"));
  e.bzwrite = reinterpret_cast<BzipEntryPoints::WriteFn>(libraryHandle.Find("BZ2_bzwrite"));
  e.bzflush = reinterpret_cast<BzipEntryPoints::FlushFn>(libraryHandle.Find("BZ2_bzflush"));
  e.bzclose = reinterpret_cast<BzipEntryPoints::CloseFn>(libraryHandle.Find("BZ2_bzclose"));
  e.bzerror = reinterpret_cast<BzipEntryPoints::ErrorFn>(libraryHandle.Find("BZ2_bzerror"));
  if (!e.bzlibVersion || !e.bzopen || !e.bzdopen || !e.bzread || !e.bzwrite || !e.bzflush || !e.bzclose ||
      !e.bzerror) {
    std::fprintf(stderr, "GetProcAddress failed.\n");
    libraryHandle.Close();
    return false;
  }
  BzipEntries = e;
  loaded = 1;
  return true;
}

bool BzipLibrary::IsArchiveCurrent(const char* archive, const char* source) {
  auto archiveTime = platform::GetModificationTime(archive);
  // A missing archive or source counts as not current, so CompressFile goes on to build the
  // archive or to report the missing save.
  if (!archiveTime) return false;
  auto sourceTime = platform::GetModificationTime(source);
  if (!sourceTime) return false;
  return *archiveTime >= *sourceTime;
}

bool BzipLibrary::CompressFile(const char* base, bool reuse) {
  char source[kNameSize], archive[kNameSize];
  if (!MakeName(source, base, ".kqg") || !MakeName(archive, base, ".bz2")) return false;
  if (reuse) {
    if (IsArchiveCurrent(archive, source)) return true;
    platform::RemoveDataFile(archive);
  }
  // Cleared so that a failed open that sets no errno is reported as ENOENT and not with a stale
  // error.
  errno = 0;
  std::FILE* in = platform::OpenDataFile(source, "rb");
  if (!in) {
    ReportOpenFailure(source, errno ? errno : ENOENT);
    return false;
  }
  // The level has to be a single digit in the mode string: 0 becomes 1, 12 becomes 9, and the
  // default gives "w9".
  int level = compressionLevel < 1 ? 1 : compressionLevel > 9 ? 9 : compressionLevel;
  const char mode[3] = {'w', static_cast<char>('0' + level), '\0'};
  void* out = OpenArchive(archive, mode, true);
  if (!out) {
    std::printf("can't bz2openstream\n");
    std::fclose(in);
    return false;
  }
  char block[kBlockSize];
  uint64_t total = 0;
  bool ok = true;
  for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) {
    // A short write counts as a failure just as an error does.
    if (BzipEntries.bzwrite(out, block, static_cast<int>(n)) != static_cast<int>(n)) {
      ok = false;
      break;
    }
    total += n;
  }
  // fread returns 0 for a read error as well as at the end of the file; only ferror tells them
  // apart.
  if (std::ferror(in)) ok = false;
  BzipEntries.bzclose(out);
  std::fclose(in);
  // Closing the stream writes its last block but reports no failure: read the archive
  // back so a short or damaged one is never taken for success.
  if (ok) ok = VerifyArchive(archive, total);
  // The source is kept in either case; only a failed archive is removed.
  if (!ok) platform::RemoveDataFile(archive);
  return ok;
}

bool BzipLibrary::DecompressFile(const char* base, uint64_t maxSize) {
  char archive[kNameSize], target[kNameSize];
  if (!MakeName(archive, base, ".bz2") || !MakeName(target, base, ".kqg")) return false;
  errno = 0;
  std::FILE* out = platform::OpenDataFile(target, "wb");
  if (!out) {
    ReportOpenFailure(target, errno ? errno : ENOENT);
    return false;
  }
  void* in = OpenArchive(archive, "rb", false);
  if (!in) {
    std::printf("can't bz2openstream\n");
    std::fclose(out);
    return false;
  }
  char block[kBlockSize];
  bool ok = true, tooLarge = false;
  uint64_t total = 0;
  for (;;) {
    int n = BzipEntries.bzread(in, block, sizeof block);
    if (n == 0) break;
    total += n > 0 ? static_cast<uint64_t>(n) : 0;
    // Tested before the block is written, so the target never grows past the limit. With maxSize
    // 10000 the third full block brings the total to 12288 and is refused, leaving 8192 bytes
    // handed to fwrite.
    tooLarge = total > maxSize;
    // A damaged or truncated archive is a failure, not an early end.
    if (n < 0 || tooLarge || std::fwrite(block, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
      ok = false;
      break;
    }
  }
  BzipEntries.bzclose(in);
  // fclose writes out what is still buffered, so a full disk may show only here.
  if (std::fclose(out) != 0) ok = false;
  if (tooLarge) platform::RemoveDataFile(target);
  if (!ok) return false;
  // Reached only after the whole save has been written and closed; on a failure the archive is
  // kept.
  platform::RemoveDataFile(archive);
  return true;
}

// Decompresses the archive without storing anything. Comparing the total as well catches a stream
// that ends cleanly but holds fewer bytes than were read from the save.
bool BzipLibrary::VerifyArchive(const char* archive, uint64_t expectedSize) {
  void* in = OpenArchive(archive, "rb", false);
  if (!in) return false;
  char block[kBlockSize];
  uint64_t total = 0;
  bool ok = true;
  for (;;) {
    int n = BzipEntries.bzread(in, block, sizeof block);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      break;
    }
    total += static_cast<uint64_t>(n);
  }
  BzipEntries.bzclose(in);
  return ok && total == expectedSize;
}

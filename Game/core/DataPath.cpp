/*
 * Turns a data file name into an ordered list of candidate paths and tries them in turn, so
 * finding, resolving and opening agree on which copy comes first. DataPathCandidates does the
 * checks for all three lookups, which differ only in what they do with a path. ModFolder is read
 * at each call, so a lookup made before it is filled tries only the plain name.
 */
#include "core/DataPath.h"

#include "platform/FileSystem.h"
#include "platform/PathResolver.h"

char ModFolder[256] = "";
char ModPrefix[256] = "";

std::vector<std::string> DataPathCandidates(std::string_view name, size_t room, bool modFirst) {
  std::vector<std::string> candidates;
  // Checked before the mod folder goes in front: "mod\..\x" or "mod\/x" must not pass.
  if (!platform::IsConfinedPath(name)) return candidates;
  auto add = [&](std::string path) {
    // Strictly less, because room counts the terminator: with a room of 100, a path of 99
    // characters passes and one of 100 is dropped.
    if (path.size() < room && platform::IsConfinedPath(path)) candidates.push_back(std::move(path));
  };
  if (modFirst && ModFolder[0]) add(ModDataPath(name));
  add(std::string(name));
  return candidates;
}

std::optional<std::string> FindDataPath(std::string_view name, size_t room) {
  for (std::string& path : DataPathCandidates(name, room))
    if (platform::ResolveExisting(path)) return std::move(path);
  return std::nullopt;
}

std::optional<std::string> ResolveDataFile(std::string_view name, size_t room) {
  for (const std::string& path : DataPathCandidates(name, room))
    if (auto host = platform::ResolveExisting(path)) return host;
  return std::nullopt;
}

std::FILE* OpenDataFile(std::string_view name, const char* mode, std::string* opened, size_t room,
                        bool modFirst) {
  for (std::string& path : DataPathCandidates(name, room, modFirst)) {
    // Opening is itself the test, so a mod copy that fails to open gives way to the plain file.
    if (std::FILE* file = platform::OpenDataFile(path, mode)) {
      if (opened) *opened = std::move(path);
      return file;
    }
  }
  return nullptr;
}

std::string ModDataPath(std::string_view name) {
  std::string path(ModFolder);
  if (path.empty()) return std::string(name);
  if (!name.empty()) {
    path += '\\';
    path += name;
  }
  return path;
}

int32_t DataFileSum(const char* name) {
  std::FILE* f = OpenDataFile(name, "rb");
  if (!f) return 0;
  // Unsigned arithmetic: the sum wraps like the 32-bit register it always was.
  uint32_t sum = 0;
  // Large reads, unbuffered: the bytes go straight into ours.
  std::setvbuf(f, nullptr, _IONBF, 0);
  unsigned char buffer[64 * 1024];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // The bytes are unsigned, so FF and 02 add up to 257, not 1.
    for (size_t i = 0; i < n; ++i) sum += buffer[i];
  }
  std::fclose(f);
  return static_cast<int32_t>(sum);
}

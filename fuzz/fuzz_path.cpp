// The path resolver on arbitrary paths: whatever it resolves lies inside the data folder,
// holds no zero byte and no ".." component.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "GameData.h"
#include "platform/PathResolver.h"

namespace {

void CheckInside(const std::optional<std::string>& host, const std::string& root) {
  if (!host) return;
  if (host->compare(0, root.size(), root) != 0) std::abort();
  if (host->find('\0') != std::string::npos) std::abort();
  const std::string rest = host->substr(root.size());
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    if (rest.compare(start, end - start, "..") == 0) std::abort();
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = fuzzsupport::DataFolder();
  static const bool made = [] {
    // A few folders and files to match against, in other cases than the paths ask.
    fuzzsupport::WriteDataFile("Config.txt", reinterpret_cast<const uint8_t*>("x"), 1);
    return true;
  }();
  (void)made;
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const bool confined = platform::IsConfinedPath(path);
  const auto existing = platform::ResolveExisting(path);
  CheckInside(existing, root);
  // Only a confined path resolves; resolving for writing creates nothing.
  if (!confined && existing) std::abort();
  const auto forWrite = platform::ResolveForWrite(path);
  if (!confined && forWrite) std::abort();
  CheckInside(forWrite, root);
  return 0;
}

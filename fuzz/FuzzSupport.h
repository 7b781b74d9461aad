#pragma once
// What the file-reading fuzz targets share: a private folder and the input written as one
// file of it. The game's targets make it the data folder (GameData.h).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>


namespace fuzzsupport {

// The target's own folder, made on first use.
inline const std::string& WorkFolder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/qor_fuzz.XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) std::abort();
    return std::string(made);
  }();
  return dir;
}

// Writes the bytes as the data file name (no folders) and returns its host path.
inline std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
  const std::string path = WorkFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

}  // namespace fuzzsupport

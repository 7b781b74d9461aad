#pragma once
// Small data folders for the people viewers: the sample's world, tables written by the
// test, and portraits of a chosen size.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/SampleFolder.h"

namespace peopletest {

namespace fs = std::filesystem;

inline void Put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// An 8-bit bitmap of w x h with a grey palette.
inline std::string Bmp(int w, int h) {
  const int stride = (w + 3) & ~3;
  const uint32_t offset = 14 + 40 + 256 * 4;
  const uint32_t size = offset + static_cast<uint32_t>(stride * h);
  std::string b;
  auto u16 = [&](uint32_t v) { b += static_cast<char>(v & 255); b += static_cast<char>(v >> 8 & 255); };
  auto u32 = [&](uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
  b += "BM";
  u32(size); u32(0); u32(offset);
  u32(40); u32(static_cast<uint32_t>(w)); u32(static_cast<uint32_t>(h)); u16(1); u16(8); u32(0);
  u32(static_cast<uint32_t>(stride * h)); u32(2835); u32(2835); u32(256); u32(0);
  for (int i = 0; i < 256; ++i) { b += static_cast<char>(i); b += static_cast<char>(i); b += static_cast<char>(i); b += '\0'; }
  b.append(static_cast<size_t>(stride * h), '\x10');
  return b;
}

inline fs::path Folder(const std::string& tag) { return edtest::CopySample(tag); }

// A tag's row in a viewer's country list; -1 when absent.
inline int CountryIndex(const std::vector<std::string>& countries, const std::string& tag) {
  for (size_t i = 0; i < countries.size(); ++i)
    if (countries[i] == tag) return static_cast<int>(i);
  return -1;
}

// The folder as the models take it.
inline std::string Root(const fs::path& dir) { return dir.string() + "/"; }

}  // namespace peopletest

/*
 * Maps game-style paths onto a host folder and writes the generated files there. Every write first
 * resolves its path through a shared spelling map, then creates the parent folders, and is
 * recorded as written only once the data went out without an error.
 */
#include "DataFolder.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sample {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Repeated, leading and trailing separators yield no empty parts, so a rooted path is still placed
// below the root.
std::vector<std::string> Split(std::string_view path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

DataFolder::DataFolder(std::string root) : root_(std::move(root)) {
  std::filesystem::create_directories(root_);
}

std::string DataFolder::HostRelative(std::string_view gamePath, bool lastIsFolder) {
  const auto parts = Split(gamePath);
  if (parts.empty()) throw std::runtime_error("empty data path");
  std::string rel;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == "." || parts[i] == "..") throw std::runtime_error("data path leaves the folder");
    std::string candidate = rel.empty() ? parts[i] : rel + "/" + parts[i];
    const bool folder = lastIsFolder || i + 1 < parts.size();
    // The first spelling wins. After "gfx\map\a.bmp", the path "GFX\Map\b.bmp" resolves to
    // "gfx/map/b.bmp".
    auto [it, inserted] = spelling_.emplace(Lower(candidate), candidate);
    // Folders may vary in case, but a file may not: the second would silently replace the first.
    // Writing the same spelling again is allowed and overwrites.
    if (!inserted && !folder && it->second != candidate)
      throw std::runtime_error("two files differ only in case: " + candidate);
    rel = it->second;
  }
  return rel;
}

void DataFolder::MakeFolder(std::string_view gamePath) {
  std::filesystem::create_directories(std::filesystem::path(root_) / HostRelative(gamePath, true));
}

void DataFolder::Write(std::string_view gamePath, const Bytes& bytes) {
  const auto path = std::filesystem::path(root_) / HostRelative(gamePath, false);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  written_.emplace_back(gamePath);
}

void DataFolder::WriteText(std::string_view gamePath, std::string_view text) {
  Write(gamePath, Bytes(text.begin(), text.end()));
}

}  // namespace sample

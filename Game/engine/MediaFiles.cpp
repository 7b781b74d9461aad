/*
 * Resolves a data path to a host file and reads it whole or line by line; both readers clear their
 * output first, so a failed open leaves it empty.
 */
#include "engine/MediaFiles.h"

#include <fstream>
#include <iterator>

#include "platform/PathResolver.h"

std::optional<std::string> FindMediaFile(const char* path) {
  if (!path) return std::nullopt;
  auto host = platform::FindDataFile(path, "");
  if (!host) return std::nullopt;
  // Opened only as a test; the readers open the file again themselves.
  std::ifstream in(*host, std::ios::binary);
  if (!in) return std::nullopt;
  return host;
}

bool ReadMediaFile(const char* path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  auto host = FindMediaFile(path);
  if (!host) return false;
  std::ifstream in(*host, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool ReadMediaLines(const char* path, std::vector<std::string>& lines) {
  lines.clear();
  auto host = FindMediaFile(path);
  if (!host) return false;
  std::ifstream in(*host, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode keeps the CR of a CR LF pair, so it is removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

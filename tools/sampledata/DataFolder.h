#pragma once
// The output folder of the generator. Paths are given as the game spells them
// (backslashes, mixed case); folders that differ only in case share one spelling on
// disk, since the game resolves every component without regard to case.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sample {

using Bytes = std::vector<std::uint8_t>;

// Little-endian byte building for binary formats.
struct ByteWriter {
  Bytes bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Tag(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(tag[i]));
  }
  void Append(const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
  void PatchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
  }
};

class DataFolder {
 public:
  explicit DataFolder(std::string root);

  void Write(std::string_view gamePath, const Bytes& bytes);
  void WriteText(std::string_view gamePath, std::string_view text);
  void MakeFolder(std::string_view gamePath);

  const std::string& Root() const { return root_; }
  // Every file written so far, as the game spells it, in writing order.
  const std::vector<std::string>& Written() const { return written_; }

 private:
  // The host path below the root, with every folder in its first spelling.
  std::string HostRelative(std::string_view gamePath, bool lastIsFolder);

  std::string root_;
  std::map<std::string, std::string> spelling_;  // lower-case relative path -> on-disk spelling
  std::vector<std::string> written_;
};

}  // namespace sample

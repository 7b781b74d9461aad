/*
 * Checks the leading bytes of a bitmap against the size of the whole file and extracts its
 * dimensions. ReadBitmapInfo is the case where all bytes are at hand. The output is written only
 * after the last check, so a false result leaves the caller's info as it was.
 */
#include "vcl/Bitmap.h"

#include <cstdint>

namespace vcl {

namespace {
// Assembles little-endian bytes; the casts keep a byte such as 0xFF from being sign-extended. The
// caller must have checked the length.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
}  // namespace

bool ReadBitmapInfo(const std::string& b, TBitmapInfo& info) { return ReadBitmapHeader(b, b.size(), info); }

bool ReadBitmapHeader(const std::string& b, uint64_t fileSize, TBitmapInfo& info) {
  constexpr size_t kFileHeader = 14;
  if (fileSize < b.size()) return false;
  if (b.size() < kFileHeader + 12 || b[0] != 'B' || b[1] != 'M') return false;
  const uint64_t dataOffset = U32(b, 10);
  const uint32_t headerSize = U32(b, 14);
  int64_t width, height;
  uint32_t bits, compression = 0;
  if (headerSize == 12) {
    width = U16(b, 18);
    height = static_cast<int16_t>(U16(b, 20));
    bits = U16(b, 24);
  } else if (headerSize >= 40 && headerSize <= 124 && b.size() >= kFileHeader + 40) {
    width = static_cast<int32_t>(U32(b, 18));
    height = static_cast<int32_t>(U32(b, 22));
    bits = U16(b, 28);
    compression = U32(b, 30);
  } else {
    return false;
  }
  // Held in 64 bits, so even the smallest 32-bit value can be negated.
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Also keeps the subtraction below from wrapping.
  if (dataOffset < kFileHeader + headerSize || dataOffset > fileSize) return false;
  // Uncompressed rows are padded to four bytes; compressed data only has to be there.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  // Ten pixels of 24 bits take (240 + 31) / 32 * 4 = 32 bytes a row, so five rows need 160.
  const uint64_t need = (compression == 0 || compression == 3) ? stride * static_cast<uint64_t>(height) : 1;
  if (fileSize - dataOffset < need) return false;
  info.Width = static_cast<int>(width);
  info.Height = static_cast<int>(height);
  info.BitCount = static_cast<int>(bits);
  return true;
}

}  // namespace vcl

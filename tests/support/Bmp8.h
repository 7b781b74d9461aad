#pragma once
// Small picture files for tests that read bitmaps.
#include <cstdint>
#include <string>

namespace qortest {

inline void PutLE(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// An uncompressed 8-bit BMP of w x h, every pixel `fill`, palette entry i = colours(i).
inline std::string Bmp8(int32_t w, int32_t h, uint8_t fill, uint8_t red, uint8_t green, uint8_t blue) {
  const int32_t row = (w + 3) & ~3;
  std::string out = "BM";
  PutLE(out, 14 + 40 + 1024 + row * h, 4);
  PutLE(out, 0, 4);
  PutLE(out, 14 + 40 + 1024, 4);
  PutLE(out, 40, 4), PutLE(out, w, 4), PutLE(out, h, 4), PutLE(out, 1, 2), PutLE(out, 8, 2);
  PutLE(out, 0, 4), PutLE(out, row * h, 4), PutLE(out, 2835, 4), PutLE(out, 2835, 4), PutLE(out, 256, 4),
      PutLE(out, 0, 4);
  for (int i = 0; i < 256; ++i) {
    const bool mine = i == fill;
    out.push_back(static_cast<char>(mine ? blue : i)), out.push_back(static_cast<char>(mine ? green : i));
    out.push_back(static_cast<char>(mine ? red : i)), out.push_back(0);
  }
  out.append(static_cast<size_t>(row) * h, static_cast<char>(fill));
  return out;
}

}  // namespace qortest

#pragma once
// The header of a Windows bitmap file, read without a picture library: enough to know a
// picture's size and whether a file is one at all.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vcl {

struct TBitmapInfo {
  int Width = 0;
  int Height = 0;  // always positive; top-down files too
  int BitCount = 0;
};

// False for bytes that are no bitmap: a wrong signature, an unknown header, a size of 0,
// or pixel data the bytes are too short to hold.
bool ReadBitmapInfo(const std::string& bytes, TBitmapInfo& info);
// The same from the file's first kBitmapHeadBytes bytes (fewer when the file is shorter)
// and the file's whole size, which must hold the pixel data the header announces.
inline constexpr size_t kBitmapHeadBytes = 54;
bool ReadBitmapHeader(const std::string& head, uint64_t fileSize, TBitmapInfo& info);

}  // namespace vcl

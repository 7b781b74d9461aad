#pragma once
// The header of a Windows bitmap file, read without a picture library: enough to know a
// picture's size and whether a file is one at all.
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

}  // namespace vcl

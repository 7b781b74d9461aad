// The bitmap reader on arbitrary bytes: headers, rows and run-length streams must never
// read or write outside their buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/CImage.h"
#include "engine/ImageFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FileBytes file(data, data + size);
  BitmapInfoHeader info;
  if (!ImageFileReader::ReadHeaders(file, info)) return 0;
  // Keep each run small; the size limits themselves are checked by the reader.
  if (int64_t(info.width) * info.height > (int64_t{1} << 22)) return 0;
  ImageFileReader reader;
  const int32_t pitch = ((info.bitsPerPixel == 8 ? 1 : 2) * info.width + 7) & ~7;
  std::vector<uint8_t> dest(size_t(pitch) * info.height);
  if (!reader.ReadPixels(file, dest.data(), pitch, dest.size())) return 0;
  if (info.bitsPerPixel == 8 && info.width <= 512) {
    CImage image(info.width, info.height, 8, kMemorySystem);
    for (int32_t y = 0; y < info.height; ++y)
      for (int32_t x = 0; x < info.width; ++x) image.surface[size_t(y) * image.pitch + x] = dest[size_t(y) * pitch + x];
    image.MakeRleFrames(1 + dest[0] % 4);
    CImage target(64, 64, 16, kMemorySystem);
    image.zoomShift = dest.back() % 3;
    image.BlitAt(int32_t(dest[0]) - 32, int32_t(dest.back()) - 32, &target);
  }
  return 0;
}

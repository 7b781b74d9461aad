#include "engine/ImageFileReader.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "core/File.h"
#include "engine/Display.h"

bool ReadDataFileBytes(const char* path, FileBytes& bytes) {
  bytes.clear();
  if (!path) return false;
  File file(path);
  if (file.failed || file.size == UINT32_MAX || file.size > kMaxBitmapBytes + (size_t{64} << 10)) return false;
  bytes.resize(file.size);
  if (file.size > 0 && !file.Read(bytes.data(), file.size)) {
    bytes.clear();
    return false;
  }
  return true;
}

namespace {

// A cursor over the file's bytes; every read is checked against the end.
struct ByteReader {
  const FileBytes& bytes;
  size_t pos = 0;
  bool Read(void* out, size_t count) {
    if (count > bytes.size() || pos > bytes.size() - count) return false;
    std::memcpy(out, bytes.data() + pos, count);
    pos += count;
    return true;
  }
  bool ReadByte(uint8_t& b) { return Read(&b, 1); }
};

#if defined(__x86_64__) || defined(__i386__)
// Four pixels where the processor shuffles bytes: each pixel's three bytes widened to a 32-bit
// lane (blue low), the same shifts and masks as the loop below on the four lanes at once, and the
// low halves of the lanes kept (the first eight bytes of the result).
template <bool k565>
__attribute__((target("ssse3"))) inline __m128i ConvertFourBgr(const uint8_t* from) {
  const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i lowHalves = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), widen);
  const __m128i r = _mm_and_si128(_mm_srli_epi32(v, k565 ? 8 : 9), _mm_set1_epi32(k565 ? 0xF800 : 0x7C00));
  const __m128i g = _mm_and_si128(_mm_srli_epi32(v, k565 ? 5 : 6), _mm_set1_epi32(k565 ? 0x07E0 : 0x03E0));
  const __m128i b = _mm_and_si128(_mm_srli_epi32(v, 3), _mm_set1_epi32(0x001F));
  return _mm_shuffle_epi8(_mm_or_si128(_mm_or_si128(r, g), b), lowHalves);
}

// Eight pixels a step; returns how many it converted, the rest are the loop's. Each 16-byte read
// stays inside the row: a step starts only with ten pixels left.
template <bool k565>
__attribute__((target("ssse3"))) int32_t ConvertBgrBlocks(const uint8_t* bgr, uint8_t* dest, int32_t width) {
  int32_t x = 0;
  for (; x + 10 <= width; x += 8) {
    const __m128i low = ConvertFourBgr<k565>(bgr + 3 * x), high = ConvertFourBgr<k565>(bgr + 3 * x + 12);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 2 * x), _mm_unpacklo_epi64(low, high));
  }
  return x;
}

bool CanShuffleBytes() {
  static const bool can = __builtin_cpu_supports("ssse3");
  return can;
}
#endif

// A row of blue-green-red pixels in the display's 16-bit format, low byte first: what
// RgbTo16 gives for each pixel, with the format looked up once per row.
template <bool k565>
void ConvertBgrRowAs(const uint8_t* bgr, uint8_t* dest, int32_t width) {
  int32_t x = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (CanShuffleBytes()) {
    x = ConvertBgrBlocks<k565>(bgr, dest, width);
    bgr += 3 * x;
    dest += 2 * x;
  }
#endif
  for (; x < width; ++x, bgr += 3, dest += 2) {
    const uint32_t blue = bgr[0], green = bgr[1], red = bgr[2];
    const uint32_t p = k565 ? ((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3)
                            : ((red & 0xF8) << 7) | ((green & 0xF8) << 2) | (blue >> 3);
    dest[0] = static_cast<uint8_t>(p & 0xFF);
    dest[1] = static_cast<uint8_t>(p >> 8);
  }
}

void ConvertBgrRow(const uint8_t* bgr, uint8_t* dest, int32_t width) {
  switch (Display::pixelFormat) {
    case kFormat565: return ConvertBgrRowAs<true>(bgr, dest, width);
    case kFormat555: return ConvertBgrRowAs<false>(bgr, dest, width);
    default: std::memset(dest, 0, static_cast<size_t>(width) * 2);
  }
}

}  // namespace

ImageFileReader::ImageFileReader() = default;

ImageFileReader::ImageFileReader(const char* path) { Load(path); }

ImageFileReader::ImageFileReader(int32_t w, int32_t h, int32_t bits) {
  bytesPerPixel = bits == 8 ? 1 : 2;
  bitsPerPixel = bits == 8 ? 8 : 16;
  colorCount = bits == 8 ? 256 : 65536;
  if (w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) return;
  width = w;
  height = h;
  pitch = (width * bytesPerPixel + 7) & ~7;
  if (!AllocatePixels(static_cast<size_t>(pitch) * height)) width = height = pitch = 0;
}

ImageFileReader::~ImageFileReader() = default;

uint8_t* ImageFileReader::GetPixelAddress(int32_t x, int32_t y) {
  uint8_t* base = Lock();
  if (!base) return nullptr;
  return base + static_cast<ptrdiff_t>(x) * bytesPerPixel + static_cast<ptrdiff_t>(y) * pitch;
}

uint8_t* ImageFileReader::Lock() { return pixels; }

void ImageFileReader::Unlock() {}

bool ImageFileReader::AllocatePixels(size_t size) {
  FreePixels();
  if (size == 0 || size > kMaxBitmapBytes) return false;
  buffer.reset(new (std::nothrow) uint8_t[size + 7]());
  if (!buffer) return false;
  auto addr = reinterpret_cast<uintptr_t>(buffer.get());
  pixels = buffer.get() + ((8 - (addr & 7)) & 7);
  pixelBytes = size;
  return true;
}

void ImageFileReader::FreePixels() {
  buffer.reset();
  pixels = nullptr;
  pixelBytes = 0;
}

int32_t ImageFileReader::FileRowSize(int32_t bits, int32_t w) {
  switch (bits) {
    case 1: return ((w + 31) / 32) * 4;  // whole 32-bit words of packed bits
    case 8: return (w + 3) & ~3;
    case 16: return (2 * w + 3) & ~3;
    case 24: return (3 * w + 3) & ~3;
    default: return 0;
  }
}

bool ImageFileReader::ReadHeaders(const FileBytes& file, BitmapInfoHeader& info) {
  ByteReader in{file};
  BitmapFileHeader header;
  if (!in.Read(&header, sizeof header) || header.signature != kBitmapSignature) return false;
  if (!in.Read(&info, sizeof info)) return false;
  // Top-down (negative height) and empty pictures are refused, as are depths and
  // compressions the game does not use.
  if (info.headerSize < sizeof(BitmapInfoHeader)) return false;
  if (info.width <= 0 || info.height <= 0 || info.width > kMaxBitmapSide || info.height > kMaxBitmapSide)
    return false;
  const int32_t bits = info.bitsPerPixel;
  if (bits != 1 && bits != 8 && bits != 16 && bits != 24) return false;
  if (info.compression > 1 || (info.compression == 1 && bits != 8)) return false;
  if (header.pixelOffset < sizeof(BitmapFileHeader) + sizeof(BitmapInfoHeader) ||
      header.pixelOffset > file.size())
    return false;
  const size_t bytesPerPixel = bits == 24 || bits == 16 ? 2 : 1;
  if (static_cast<size_t>(info.width) * info.height * bytesPerPixel > kMaxBitmapBytes) return false;
  const size_t data = file.size() - header.pixelOffset;
  if (info.compression == 0) {
    const size_t rows = static_cast<size_t>(FileRowSize(bits, info.width)) * info.height;
    if (rows > data) return false;
  } else if (static_cast<size_t>(info.width) * info.height * 2 > data * 255) {
    // A two-byte run fills at most 255 pixels: fewer bytes cannot fill the picture.
    return false;
  }
  return true;
}

bool ImageFileReader::Load(const char* path) {
  width = height = pitch = 0;
  FileBytes file;
  if (!ReadDataFileBytes(path, file)) return false;
  return LoadBytes(file);
}

bool ImageFileReader::LoadBytes(const FileBytes& file) {
  width = height = pitch = 0;
  BitmapInfoHeader info;
  if (!ReadHeaders(file, info)) return false;
  if (info.bitsPerPixel == 24) {
    bytesPerPixel = 2;
  } else {
    bytesPerPixel = info.bitsPerPixel < 8 ? 1 : info.bitsPerPixel / 8;
  }
  int32_t p = (bytesPerPixel * info.width + 7) & ~7;
  if (info.bitsPerPixel == 1) p /= 8;
  if (!AllocatePixels(static_cast<size_t>(p) * info.height)) return false;
  pitch = p;
  return ReadPixels(file, pixels, pitch, pixelBytes);
}

bool ImageFileReader::Reload(const char* path) {
  FreePixels();
  return Load(path);
}

bool ImageFileReader::ReadPixels(const FileBytes& file, uint8_t* destination, int32_t destPitch,
                                 size_t destinationSize) {
  BitmapInfoHeader info;
  if (!ReadHeaders(file, info)) return false;
  BitmapFileHeader header;
  std::memcpy(&header, file.data(), sizeof header);

  const int32_t bits = info.bitsPerPixel;
  if (bits == 1) {
    bytesPerPixel = 1;
    bitsPerPixel = 1;
  } else if (bits == 8) {
    bytesPerPixel = 1;
    bitsPerPixel = 8;
  } else {
    bytesPerPixel = 2;
    bitsPerPixel = 16;
  }
  width = info.width;
  height = info.height;
  colorCount = static_cast<int32_t>(info.coloursUsed);
  fileRowSize = FileRowSize(bits, width);
  if (destPitch == -1) {
    if (pitch == 0) pitch = fileRowSize;
  } else {
    pitch = destPitch;
  }

  // The destination must hold every row the header describes.
  const size_t rowBytes = bits == 1 ? static_cast<size_t>(width + 7) / 8 : static_cast<size_t>(width) * bytesPerPixel;
  if (!destination || pitch <= 0 || static_cast<size_t>(pitch) < rowBytes) return false;
  if (destinationSize < static_cast<size_t>(height - 1) * pitch + rowBytes) return false;
  // Rows of the file may carry more padding than the destination row has room for.
  const size_t copyBytes = std::min({static_cast<size_t>(fileRowSize), static_cast<size_t>(pitch),
                                     destinationSize - static_cast<size_t>(height - 1) * pitch});

  ByteReader in{file, header.pixelOffset};
  if (info.compression == 0) {
    const size_t rowSize = static_cast<size_t>(fileRowSize);
    for (int32_t r = 0; r < height; ++r) {
      uint8_t* dest = destination + static_cast<size_t>(height - 1 - r) * pitch;
      // The rows are read straight from the file's bytes, each checked against the end.
      if (rowSize > file.size() || in.pos > file.size() - rowSize) return false;
      const uint8_t* row = file.data() + in.pos;
      in.pos += rowSize;
      if (bits == 24) {
        ConvertBgrRow(row, dest, width);
      } else {
        std::memcpy(dest, row, copyBytes);
      }
    }
    return true;
  }

  // 8-bit run-length stream. Codes that would leave the picture are not written.
  int32_t col = 0, r = 0;
  auto put = [&](uint8_t value) {
    if (col >= 0 && col < width && r < height) destination[static_cast<size_t>(height - 1 - r) * pitch + col] = value;
    ++col;
  };
  for (;;) {
    uint8_t count, value;
    if (!in.ReadByte(count) || !in.ReadByte(value)) return false;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(value);
    } else if (value == 0) {
      col = 0;
      ++r;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      uint8_t dx, dy;
      if (!in.ReadByte(dx) || !in.ReadByte(dy)) return false;
      col += dx;
      r += dy;
    } else {
      for (int i = 0; i < value; ++i) {
        uint8_t b;
        if (!in.ReadByte(b)) return false;
        put(b);
      }
      if (value & 1) {
        uint8_t pad;
        if (!in.ReadByte(pad)) return false;
      }
    }
    // Past the last row nothing more can be written: the picture is complete.
    if (r >= height) return true;
  }
}

bool ImageFileReader::ReadFile(const char* path, uint8_t* destination, int32_t destPitch, size_t destinationSize) {
  FileBytes file;
  if (!ReadDataFileBytes(path, file)) return false;
  return ReadPixels(file, destination, destPitch, destinationSize);
}

int32_t ImageFileReader::ReadColourTable(const char* path, uint8_t entries[256][4]) {
  FileBytes file;
  if (!ReadDataFileBytes(path, file)) return 0;
  ByteReader in{file};
  BitmapFileHeader header;
  BitmapInfoHeader info;
  if (!in.Read(&header, sizeof header) || header.signature != kBitmapSignature) return 0;
  if (!in.Read(&info, sizeof info) || info.headerSize < sizeof info) return 0;
  in.pos += info.headerSize - sizeof info;
  uint8_t table[256][4];
  if (in.pos > file.size() || !in.Read(table, sizeof table)) return 0;
  std::memcpy(entries, table, sizeof table);
  return 256;
}

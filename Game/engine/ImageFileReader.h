#pragma once
// A plain-memory bitmap that reads BMP files (1, 8, 16 and 24 bits, uncompressed or
// 8-bit run-length); the base of every image.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#pragma pack(push, 1)
struct BitmapFileHeader {
  uint16_t signature;
  uint32_t fileSize;
  uint32_t reserved;
  uint32_t pixelOffset;
};
struct BitmapInfoHeader {
  uint32_t headerSize;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bitsPerPixel;
  uint32_t compression;
  uint32_t imageSize;
  int32_t xPixelsPerMetre;
  int32_t yPixelsPerMetre;
  uint32_t coloursUsed;
  uint32_t coloursImportant;
};
#pragma pack(pop)
static_assert(sizeof(BitmapFileHeader) == 14);
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(offsetof(BitmapInfoHeader, bitsPerPixel) == 14);
static_assert(offsetof(BitmapInfoHeader, coloursUsed) == 32);

inline constexpr uint16_t kBitmapSignature = 19778;  // "BM"
// Larger pictures than this are refused before anything is allocated.
inline constexpr int32_t kMaxBitmapSide = 32768;
inline constexpr size_t kMaxBitmapBytes = size_t{512} << 20;

// The whole content of a data file.
using FileBytes = std::vector<uint8_t>;

// Reads a data file (mod folder first) into memory; false when it cannot be read.
bool ReadDataFileBytes(const char* path, FileBytes& bytes);

class ImageFileReader {
 public:
  ImageFileReader();
  explicit ImageFileReader(const char* path);
  ImageFileReader(int32_t width, int32_t height, int32_t bits);
  virtual ~ImageFileReader();
  ImageFileReader(const ImageFileReader&) = delete;
  ImageFileReader& operator=(const ImageFileReader&) = delete;

  virtual uint8_t* GetPixelAddress(int32_t x, int32_t y);
  virtual uint8_t* Lock();
  virtual void Unlock();

  bool Load(const char* path);
  // As Load, from a file's bytes already read.
  bool LoadBytes(const FileBytes& file);
  bool Reload(const char* path);
  // Reads and checks the two headers. Every field the reader relies on is checked
  // against the file, so a lying header is refused here: uncompressed rows must all be in
  // the file, and run-length data must hold at least one two-byte run per 255 pixels.
  static bool ReadHeaders(const FileBytes& file, BitmapInfoHeader& info);
  // Reads the rows into destination (destinationSize bytes, rows pitch apart; -1 = the
  // image's own pitch), bottom row of the file first into the last destination row.
  bool ReadPixels(const FileBytes& file, uint8_t* destination, int32_t pitch, size_t destinationSize);
  bool ReadFile(const char* path, uint8_t* destination, int32_t pitch, size_t destinationSize);
  // Reads 256 colour-table entries (blue, green, red, reserved); 256, or 0 on failure.
  static int32_t ReadColourTable(const char* path, uint8_t entries[256][4]);
  void FreePixels();

  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerPixel = 0;
  int32_t bitsPerPixel = 0;
  int32_t colorCount = 0;
  int32_t pitch = 0;
  std::unique_ptr<uint8_t[]> buffer;
  uint8_t* pixels = nullptr;
  // Bytes usable from pixels on.
  size_t pixelBytes = 0;
  int32_t fileRowSize = 0;

 protected:
  // Allocates size bytes aligned to 8, cleared; false when too large.
  bool AllocatePixels(size_t size);
  static int32_t FileRowSize(int32_t bits, int32_t width);
};

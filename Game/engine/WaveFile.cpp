/*
 * Walks the chunks of a RIFF image in order and stops as soon as both the format and the samples
 * have been seen, so anything after them is not examined. The result points into the caller's
 * buffer, which must outlive it.
 */
#include "engine/WaveFile.h"

#include <cstring>

namespace {

// The top byte is widened first, since shifting a byte of 128 or more by 24 would not fit a signed
// int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool ParseWave(const uint8_t* file, size_t size, WaveData& out) {
  out = WaveData{};
  if (!file || size < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0)
    return false;
  // Chunks may not start at or past the end the RIFF length gives, nor past the file.
  uint64_t end = 8 + uint64_t(U32(file + 4));
  if (end > size) end = size;
  bool haveFormat = false, haveData = false;
  uint64_t pos = 12;
  while (pos < end) {
    if (pos + 8 > size) return false;
    const uint8_t* chunk = file + pos;
    const uint32_t chunkSize = U32(chunk + 4);
    // The 64-bit position keeps this sum from wrapping, even with a chunk size near 4 GB.
    if (pos + 8 + chunkSize > size) return false;
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 14) return false;
      platform::WaveFormat& f = out.format;
      f.formatTag = U16(body);
      f.channels = U16(body + 2);
      f.samplesPerSec = U32(body + 4);
      f.avgBytesPerSec = U32(body + 8);
      f.blockAlign = U16(body + 12);
      // The 14-byte form has no sample size: it follows from the block size.
      if (chunkSize >= 16)
        f.bitsPerSample = U16(body + 14);
      else if (f.channels)
        f.bitsPerSample = static_cast<uint16_t>(f.blockAlign * 8 / f.channels);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      out.samples = body;
      out.length = chunkSize;
      haveData = true;
    }
    if (haveFormat && haveData) return platform::IsPlayableFormat(out.format);
    // Chunks are padded to an even length: a 5-byte body advances by 8 + 5 + 1 = 14.
    pos += 8 + uint64_t(chunkSize) + (chunkSize & 1);
  }
  return false;
}

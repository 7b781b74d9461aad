/*
 * Builds WAVE files in memory and writes them to disk. The chunk builders append little-endian
 * fields to Bytes, and Wave joins the chunks behind a RIFF header. The declared chunk sizes can be
 * made to differ from the real ones.
 */
#pragma once
// Small RIFF WAVE images for the sound tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wavetest {

struct Bytes {
  std::vector<uint8_t> b;
  // Copies exactly four characters, so a shorter tag needs its space, as in "fmt ".
  Bytes& Tag(const char* t) {
    b.insert(b.end(), t, t + 4);
    return *this;
  }
  Bytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& U16(uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Bytes& Raw(size_t n, uint8_t value = 0) {
    b.insert(b.end(), n, value);
    return *this;
  }
};

// A 16-bit mono PCM wave: "RIFF", then the chunks given, with the RIFF length of what follows.
inline Bytes FormatChunk(uint32_t size = 16, uint32_t rate = 22050) {
  Bytes c;
  c.Tag("fmt ").U32(size).U16(1).U16(1).U32(rate).U32(rate * 2).U16(2);
  // A size under 16 leaves out the bits per sample, and one over 16 is filled up with zeros.
  if (size >= 16) c.U16(16);
  if (size > 16) c.Raw(size - 16);
  return c;
}
inline Bytes DataChunk(uint32_t samples, uint32_t declared = 0xFFFFFFFF) {
  Bytes c;
  // 0xFFFFFFFF stands for the true length, two bytes a sample; another value changes only the
  // declared size.
  c.Tag("data").U32(declared == 0xFFFFFFFF ? samples * 2 : declared).Raw(samples * 2, 0x11);
  return c;
}
inline Bytes Wave(std::initializer_list<Bytes> chunks) {
  Bytes body;
  body.Tag("WAVE");
  for (const Bytes& c : chunks) body.b.insert(body.b.end(), c.b.begin(), c.b.end());
  Bytes w;
  // The length leaves out the tag and itself: 100 samples give 4 + 24 + 208 = 236, in a file of
  // 244 bytes.
  w.Tag("RIFF").U32(static_cast<uint32_t>(body.b.size()));
  w.b.insert(w.b.end(), body.b.begin(), body.b.end());
  return w;
}
inline Bytes GoodWave(uint32_t samples = 100) { return Wave({FormatChunk(), DataChunk(samples)}); }

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wavetest

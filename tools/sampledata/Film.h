#pragma once
// Short films as AVI files with uncompressed 24-bit frames and, optionally, a sound track of
// 16-bit PCM interleaved with them: small, exact and the same on every machine.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "DataFolder.h"

namespace sample {

struct FilmFrame {
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, top row first, red first
};

// Signed 16-bit samples, one channel, at the given rate; none for a silent film.
struct FilmSound {
  std::uint32_t rate = 22050;
  std::vector<std::int16_t> samples;
};

inline Bytes EncodeAvi(std::uint32_t width, std::uint32_t height, std::uint32_t fps,
                       const std::vector<FilmFrame>& frames, const FilmSound& sound = {}) {
  const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
  const std::uint32_t frameBytes = rowBytes * height;
  const auto count = static_cast<std::uint32_t>(frames.size());
  const bool audible = !sound.samples.empty();
  const auto soundCount = static_cast<std::uint32_t>(sound.samples.size());
  ByteWriter w;
  w.Tag("RIFF");
  const std::size_t riffSize = w.bytes.size();
  w.U32(0);
  w.Tag("AVI ");

  w.Tag("LIST");
  const std::size_t hdrlSize = w.bytes.size();
  w.U32(0);
  w.Tag("hdrl");
  w.Tag("avih");
  w.U32(56);
  w.U32(1000000 / fps);
  w.U32(frameBytes * fps + (audible ? sound.rate * 2 : 0));
  w.U32(0);
  w.U32(0x10 | (audible ? 0x100 : 0));  // has an index; interleaved
  w.U32(count);
  w.U32(0);
  w.U32(audible ? 2 : 1);
  w.U32(frameBytes);
  w.U32(width);
  w.U32(height);
  for (int i = 0; i < 4; ++i) w.U32(0);

  w.Tag("LIST");
  w.U32(4 + 8 + 56 + 8 + 40);
  w.Tag("strl");
  w.Tag("strh");
  w.U32(56);
  w.Tag("vids");
  w.Tag("DIB ");
  w.U32(0);
  w.U16(0);
  w.U16(0);
  w.U32(0);
  w.U32(1);
  w.U32(fps);
  w.U32(0);
  w.U32(count);
  w.U32(frameBytes);
  w.U32(0xFFFFFFFFu);
  w.U32(0);
  w.U16(0);
  w.U16(0);
  w.U16(static_cast<std::uint16_t>(width));
  w.U16(static_cast<std::uint16_t>(height));
  w.Tag("strf");
  w.U32(40);
  w.U32(40);
  w.U32(width);
  w.U32(height);  // rows bottom-up
  w.U16(1);
  w.U16(24);
  w.U32(0);
  w.U32(frameBytes);
  for (int i = 0; i < 4; ++i) w.U32(0);

  if (audible) {
    w.Tag("LIST");
    w.U32(4 + 8 + 56 + 8 + 18);
    w.Tag("strl");
    w.Tag("strh");
    w.U32(56);
    w.Tag("auds");
    w.U32(0);
    w.U32(0);
    w.U16(0);
    w.U16(0);
    w.U32(0);
    w.U32(1);  // one sample per unit
    w.U32(sound.rate);
    w.U32(0);
    w.U32(soundCount);
    w.U32(sound.rate * 2);
    w.U32(0xFFFFFFFFu);
    w.U32(2);
    for (int i = 0; i < 4; ++i) w.U16(0);
    w.Tag("strf");
    w.U32(18);
    w.U16(1);  // integer PCM
    w.U16(1);
    w.U32(sound.rate);
    w.U32(sound.rate * 2);
    w.U16(2);
    w.U16(16);
    w.U16(0);
  }
  w.PatchU32(hdrlSize, static_cast<std::uint32_t>(w.bytes.size() - hdrlSize - 4));

  w.Tag("LIST");
  const std::size_t moviSize = w.bytes.size();
  w.U32(0);
  const std::size_t moviStart = w.bytes.size();
  w.Tag("movi");
  struct IndexEntry {
    bool sound;
    std::uint32_t offset, size;
  };
  std::vector<IndexEntry> index;
  std::uint32_t soundAt = 0;
  for (std::uint32_t n = 0; n < count; ++n) {
    const FilmFrame& f = frames[n];
    index.push_back({false, static_cast<std::uint32_t>(w.bytes.size() - moviStart), frameBytes});
    w.Tag("00db");
    w.U32(frameBytes);
    for (std::uint32_t y = height; y-- > 0;) {
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::size_t at = (std::size_t(y) * width + x) * 3;
        w.U8(f.rgb[at + 2]);  // stored blue, green, red
        w.U8(f.rgb[at + 1]);
        w.U8(f.rgb[at]);
      }
      for (std::uint32_t p = width * 3; p < rowBytes; ++p) w.U8(0);
    }
    // The sound of this frame's time, the rest with the last frame.
    if (!audible) continue;
    const std::uint32_t soundEnd =
        n + 1 == count ? soundCount : std::min(soundCount, static_cast<std::uint32_t>(
                                                               std::uint64_t{n + 1} * sound.rate / fps));
    if (soundEnd <= soundAt) continue;
    const std::uint32_t bytes = (soundEnd - soundAt) * 2;
    index.push_back({true, static_cast<std::uint32_t>(w.bytes.size() - moviStart), bytes});
    w.Tag("01wb");
    w.U32(bytes);
    for (; soundAt < soundEnd; ++soundAt) w.U16(static_cast<std::uint16_t>(sound.samples[soundAt]));
  }
  w.PatchU32(moviSize, static_cast<std::uint32_t>(w.bytes.size() - moviSize - 4));

  w.Tag("idx1");
  w.U32(static_cast<std::uint32_t>(index.size() * 16));
  for (const IndexEntry& e : index) {
    if (e.sound)
      w.Tag("01wb");
    else
      w.Tag("00db");
    w.U32(0x10);  // key frame
    w.U32(e.offset);
    w.U32(e.size);
  }
  w.PatchU32(riffSize, static_cast<std::uint32_t>(w.bytes.size() - 8));
  return std::move(w.bytes);
}

}  // namespace sample

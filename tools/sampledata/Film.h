/*
 * Builds the whole film in memory in one forward pass: headers, then the pictures, then an index
 * of them. A chunk whose length is not yet known gets a zero size that is patched once its content
 * is written, so the order of the writes is the layout of the file.
 */
#pragma once
// Short films as AVI files with uncompressed 24-bit frames: small, exact and the same
// on every machine.
#include <cstdint>
#include <vector>

#include "DataFolder.h"

namespace sample {

struct FilmFrame {
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, top row first, red first
};

// Needs fps above zero, as it divides by it, and width * height * 3 bytes in each frame's rgb.
inline Bytes EncodeAvi(std::uint32_t width, std::uint32_t height, std::uint32_t fps,
                       const std::vector<FilmFrame>& frames) {
  // Rows are padded to a multiple of four bytes: width 3 gives 9 bytes, stored as 12; width 160
  // gives 480 and needs no padding.
  const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
  const std::uint32_t frameBytes = rowBytes * height;
  const auto count = static_cast<std::uint32_t>(frames.size());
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
  w.U32(frameBytes * fps);
  w.U32(0);
  w.U32(0x10);  // has an index
  w.U32(count);
  w.U32(0);
  w.U32(1);
  w.U32(frameBytes);
  w.U32(width);
  w.U32(height);
  for (int i = 0; i < 4; ++i) w.U32(0);

  w.Tag("LIST");
  // Known beforehand, so not patched: the list's tag, then two chunks with 8-byte headers, 116 in
  // all.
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
  w.PatchU32(hdrlSize, static_cast<std::uint32_t>(w.bytes.size() - hdrlSize - 4));

  w.Tag("LIST");
  const std::size_t moviSize = w.bytes.size();
  w.U32(0);
  const std::size_t moviStart = w.bytes.size();
  w.Tag("movi");
  std::vector<std::uint32_t> offsets;
  for (const FilmFrame& f : frames) {
    // Counted from the "movi" tag, not from the start of the file, so the first frame is at 4.
    offsets.push_back(static_cast<std::uint32_t>(w.bytes.size() - moviStart));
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
  }
  w.PatchU32(moviSize, static_cast<std::uint32_t>(w.bytes.size() - moviSize - 4));

  w.Tag("idx1");
  w.U32(count * 16);
  for (std::uint32_t off : offsets) {
    w.Tag("00db");
    w.U32(0x10);  // key frame
    w.U32(off);
    w.U32(frameBytes);
  }
  // Leaves out the first tag and the size field itself.
  w.PatchU32(riffSize, static_cast<std::uint32_t>(w.bytes.size() - 8));
  return std::move(w.bytes);
}

}  // namespace sample

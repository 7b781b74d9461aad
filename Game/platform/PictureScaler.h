#pragma once
// Puts the game's 16-bit picture into a window's own pixels, at a rectangle of any size: pixel
// for pixel where the sizes agree, else filtered between the four nearest picture pixels (as a
// texture drawn with linear filtering). Only the output pixels a changed part of the picture
// reaches are written, so a frame that changed a little costs a little.
#include <cstdint>
#include <vector>

#include "platform/DisplayBackend.h"

namespace platform {

// A window's pixels: 2 or 4 bytes each, with the bits of each channel side by side.
struct OutputPixels {
  int bytesPerPixel = 4;
  uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF;
};

class PictureScaler {
 public:
  // Whether the output's pixels are of a kind this class writes (2 or 4 bytes, channels of at
  // most 8 bits).
  static bool CanWrite(const OutputPixels& out);

  // What goes where: the picture's masks and size, the output's pixels and the rectangle the
  // picture fills there. Tables are made again only when something differs from the last call.
  // False (and nothing set) for an output it cannot write or an empty picture or target.
  bool Configure(PixelMasks picture, int pictureWidth, int pictureHeight, const OutputPixels& out,
                 const DisplayRect& target);

  // The output rectangle whose pixels depend on the changed part of the picture: inside the
  // target, empty when the part is.
  DisplayRect OutputRect(const DisplayRect& changed) const;

  // Writes the output rectangle (inside the target) from the picture; out points at the output's
  // pixel (0, 0), rows outPitch bytes apart. Returns the part of it whose pixels were not already
  // what they became (empty when the output showed that part already). At the picture's own
  // size, an output that a Put filled whole is taken to hold what the Puts made of the picture
  // until another output, another set-up or Forget: only the picture's changed pixels are
  // looked at then.
  DisplayRect Put(const uint16_t* pixels, int pitchBytes, const DisplayRect& outputRect, uint8_t* out, int outPitch);
  // The output's pixels may have changed behind the Puts' back (a window shown again).
  void Forget() { shownValid_ = false; }

  const DisplayRect& Target() const { return target_; }
  // An output pixel of a colour given as 8-bit red, green and blue.
  uint32_t Pack(uint32_t rgb) const;

 private:
  // One output column or row: the two picture columns (rows) it lies between and the weight of
  // the second, in 256ths.
  struct Tap {
    int32_t first, second;
    uint32_t weight;
  };
  static std::vector<Tap> Taps(int pictureSize, int outputSize);
  bool Scaled() const;
  void PutPlain(const uint16_t* pixels, int pitchBytes, const DisplayRect& r, uint8_t* out, int outPitch,
                DisplayRect& differs);
  void PutScaled(const uint16_t* pixels, int pitchBytes, const DisplayRect& r, uint8_t* out, int outPitch,
                 DisplayRect& differs);
  // Picture row y filtered across the output columns [left, right) of the target, kept in one
  // of two rows so that neighbouring output rows share the work.
  const uint32_t* FilteredRow(const uint16_t* pixels, int pitchBytes, int32_t y, int32_t left, int32_t right);

  PixelMasks picture_{};
  OutputPixels out_{};
  int pictureWidth_ = 0, pictureHeight_ = 0;
  DisplayRect target_{};
  bool configured_ = false;
  // Every picture pixel as 8-bit red, green, blue (0x00RRGGBB), and as an output pixel.
  std::vector<uint32_t> rgb_, outputOf_;
  bool outputIsRgb_ = false;
  bool sameAsPicture_ = false;
  int shift_[3] = {}, keep_[3] = {};
  std::vector<Tap> columns_, rows_;
  // The two filtered rows: which picture row each holds, over which columns.
  std::vector<uint32_t> filtered_[2];
  int32_t filteredRow_[2] = {-1, -1};
  int32_t filteredLeft_[2] = {}, filteredRight_[2] = {};
  int nextSlot_ = 0;
  // Each output column's weight once for each of its four bytes.
  std::vector<uint16_t> byteWeights_;
  // The picture as the output shows it, when shownValid_, for the output at shownOut_.
  std::vector<uint16_t> shown_;
  const uint8_t* shownOut_ = nullptr;
  int shownPitch_ = 0;
  bool shownValid_ = false;
  // A row of the picture as colours, the two colours of each output column, and a row of
  // output made before it is stored.
  std::vector<uint32_t> rowIn_, pairFirst_, pairSecond_, rowOut_, rowPacked_;
};

}  // namespace platform

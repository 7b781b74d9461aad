#include "platform/PictureScaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {
namespace {

// The lowest set bit and the number of bits of a mask whose bits lie side by side; false for
// an empty or broken mask.
bool MaskBits(uint32_t mask, int& shift, int& bits) {
  if (mask == 0) return false;
  shift = std::countr_zero(mask);
  bits = std::popcount(mask);
  return (mask >> shift) == (uint32_t{1} << bits) - 1;
}

// A channel of n bits widened to 8 by repeating its bits, so that full stays full.
uint32_t Widen(uint32_t v, int n) {
  uint32_t r = 0;
  int bits = 0;
  while (bits < 8) {
    r = (r << n) | v;
    bits += n;
  }
  return (r >> (bits - 8)) & 0xFF;
}

// Between two 0x00RRGGBB colours, w 256ths of the way to the second, rounded.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = (((a & 0x00FF00FF) * v + (b & 0x00FF00FF) * w + 0x00800080) >> 8) & 0x00FF00FF;
  const uint32_t g = (((a & 0x0000FF00) * v + (b & 0x0000FF00) * w + 0x00008000) >> 8) & 0x0000FF00;
  return rb | g;
}

}  // namespace

bool PictureScaler::CanWrite(const OutputPixels& out) {
  if (out.bytesPerPixel != 2 && out.bytesPerPixel != 4) return false;
  const uint64_t room = out.bytesPerPixel == 2 ? 0xFFFFu : 0xFFFFFFFFu;
  for (uint32_t mask : {out.red, out.green, out.blue}) {
    int shift = 0, bits = 0;
    if (!MaskBits(mask, shift, bits) || bits > 8 || mask > room) return false;
  }
  return true;
}

std::vector<PictureScaler::Tap> PictureScaler::Taps(int pictureSize, int outputSize) {
  std::vector<Tap> taps(static_cast<size_t>(outputSize));
  for (int i = 0; i < outputSize; ++i) {
    // The picture position of the output pixel's centre, in 256ths, less half a pixel.
    const int64_t at = (int64_t{2 * i + 1} * pictureSize * 256) / (int64_t{2} * outputSize) - 128;
    Tap& t = taps[static_cast<size_t>(i)];
    if (at <= 0) {
      t = {0, 0, 0};
    } else if ((at >> 8) >= pictureSize - 1) {
      t = {pictureSize - 1, pictureSize - 1, 0};
    } else {
      t.first = static_cast<int32_t>(at >> 8);
      t.second = t.first + 1;
      t.weight = static_cast<uint32_t>(at & 0xFF);
    }
  }
  return taps;
}

bool PictureScaler::Configure(PixelMasks picture, int pictureWidth, int pictureHeight, const OutputPixels& out,
                              const DisplayRect& target) {
  const int targetW = target.right - target.left, targetH = target.bottom - target.top;
  int ps[3], pb[3];
  if (!CanWrite(out) || pictureWidth <= 0 || pictureHeight <= 0 || targetW <= 0 || targetH <= 0 ||
      !MaskBits(picture.red, ps[0], pb[0]) || !MaskBits(picture.green, ps[1], pb[1]) ||
      !MaskBits(picture.blue, ps[2], pb[2]))
    return false;
  const bool newPicture = !configured_ || picture.red != picture_.red || picture.green != picture_.green ||
                          picture.blue != picture_.blue;
  const bool newOutput = newPicture || out.bytesPerPixel != out_.bytesPerPixel || out.red != out_.red ||
                         out.green != out_.green || out.blue != out_.blue;
  const bool newSize = !configured_ || pictureWidth != pictureWidth_ || pictureHeight != pictureHeight_ ||
                       targetW != target_.right - target_.left || targetH != target_.bottom - target_.top;
  if (newPicture) {
    rgb_.resize(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
      const uint32_t r = Widen((p & picture.red) >> ps[0], pb[0]);
      const uint32_t g = Widen((p & picture.green) >> ps[1], pb[1]);
      const uint32_t b = Widen((p & picture.blue) >> ps[2], pb[2]);
      rgb_[p] = (r << 16) | (g << 8) | b;
    }
  }
  picture_ = picture;
  out_ = out;
  if (newOutput) {
    const uint32_t masks[3] = {out.red, out.green, out.blue};
    for (int c = 0; c < 3; ++c) MaskBits(masks[c], shift_[c], keep_[c]);
    outputIsRgb_ = out.bytesPerPixel == 4 && out.red == 0x00FF0000 && out.green == 0x0000FF00 && out.blue == 0xFF;
    sameAsPicture_ = out.bytesPerPixel == 2 && out.red == picture.red && out.green == picture.green &&
                     out.blue == picture.blue;
    outputOf_.resize(65536);
    for (uint32_t p = 0; p < 65536; ++p) outputOf_[p] = Pack(rgb_[p]);
  }
  if (newSize) {
    columns_ = Taps(pictureWidth, targetW);
    rows_ = Taps(pictureHeight, targetH);
  }
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  target_ = target;
  configured_ = true;
  return true;
}

uint32_t PictureScaler::Pack(uint32_t rgb) const {
  if (outputIsRgb_) return rgb;
  const uint32_t channel[3] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
  uint32_t v = 0;
  for (int c = 0; c < 3; ++c) v |= (channel[c] >> (8 - keep_[c])) << shift_[c];
  return v;
}

bool PictureScaler::Scaled() const {
  return target_.right - target_.left != pictureWidth_ || target_.bottom - target_.top != pictureHeight_;
}

DisplayRect PictureScaler::OutputRect(const DisplayRect& changed) const {
  if (!configured_) return {};
  const int32_t left = std::max(changed.left, 0), top = std::max(changed.top, 0);
  const int32_t right = std::min(changed.right, pictureWidth_), bottom = std::min(changed.bottom, pictureHeight_);
  if (left >= right || top >= bottom) return {};
  if (!Scaled())
    return {target_.left + left, target_.top + top, target_.left + right, target_.top + bottom};
  // The output pixels that draw on a changed picture pixel: both tables grow along the output.
  auto span = [](const std::vector<Tap>& taps, int32_t from, int32_t to, int32_t& first, int32_t& end) {
    first = static_cast<int32_t>(
        std::partition_point(taps.begin(), taps.end(), [from](const Tap& t) { return t.second < from; }) -
        taps.begin());
    end = static_cast<int32_t>(
        std::partition_point(taps.begin(), taps.end(), [to](const Tap& t) { return t.first < to; }) - taps.begin());
  };
  int32_t x0, x1, y0, y1;
  span(columns_, left, right, x0, x1);
  span(rows_, top, bottom, y0, y1);
  if (x0 >= x1 || y0 >= y1) return {};
  return {target_.left + x0, target_.top + y0, target_.left + x1, target_.top + y1};
}

namespace {

// Stores a row of output pixels where they differ from what is there; widens the box by the
// columns and the row of those that did.
template <typename Pixel, typename Value>
void StoreRow(Pixel* to, int32_t w, int32_t x0, int32_t y, Value value, DisplayRect& differs) {
  int32_t first = -1, last = -1;
  for (int32_t x = 0; x < w; ++x) {
    const auto v = static_cast<Pixel>(value(x));
    if (to[x] != v) {
      if (first < 0) first = x;
      last = x;
      to[x] = v;
    }
  }
  if (first < 0) return;
  if (differs.left >= differs.right) {
    differs = {x0 + first, y, x0 + last + 1, y + 1};
    return;
  }
  differs.left = std::min(differs.left, x0 + first);
  differs.right = std::max(differs.right, x0 + last + 1);
  differs.bottom = y + 1;
}

}  // namespace

DisplayRect PictureScaler::Put(const uint16_t* pixels, int pitchBytes, const DisplayRect& r, uint8_t* out,
                               int outPitch) {
  DisplayRect differs;
  if (!configured_ || !pixels || !out) return differs;
  const DisplayRect inside{std::max(r.left, target_.left), std::max(r.top, target_.top),
                           std::min(r.right, target_.right), std::min(r.bottom, target_.bottom)};
  if (inside.left >= inside.right || inside.top >= inside.bottom) return differs;
  if (Scaled())
    PutScaled(pixels, pitchBytes, inside, out, outPitch, differs);
  else
    PutPlain(pixels, pitchBytes, inside, out, outPitch, differs);
  return differs;
}

void PictureScaler::PutPlain(const uint16_t* pixels, int pitchBytes, const DisplayRect& r, uint8_t* out,
                             int outPitch, DisplayRect& differs) const {
  const int32_t w = r.right - r.left;
  const int32_t sx = r.left - target_.left;
  const uint32_t* table = outputOf_.data();
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const auto* from = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                         static_cast<size_t>(y - target_.top) * pitchBytes) +
                       sx;
    uint8_t* row = out + static_cast<size_t>(y) * outPitch;
    if (sameAsPicture_) {
      StoreRow(reinterpret_cast<uint16_t*>(row) + r.left, w, r.left, y, [from](int32_t x) { return from[x]; },
               differs);
    } else if (out_.bytesPerPixel == 4) {
      StoreRow(reinterpret_cast<uint32_t*>(row) + r.left, w, r.left, y,
               [from, table](int32_t x) { return table[from[x]]; }, differs);
    } else {
      StoreRow(reinterpret_cast<uint16_t*>(row) + r.left, w, r.left, y,
               [from, table](int32_t x) { return table[from[x]]; }, differs);
    }
  }
}

const uint32_t* PictureScaler::FilteredRow(const uint16_t* pixels, int pitchBytes, int32_t y, int32_t left,
                                           int32_t right) {
  for (int k = 0; k < 2; ++k)
    if (filteredRow_[k] == y && filteredLeft_[k] == left && filteredRight_[k] == right) {
      nextSlot_ = 1 - k;
      return filtered_[k].data();
    }
  const int k = nextSlot_;
  nextSlot_ = 1 - k;
  std::vector<uint32_t>& row = filtered_[k];
  row.resize(static_cast<size_t>(right - left));
  const auto* from =
      reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitchBytes);
  const uint32_t* rgb = rgb_.data();
  const Tap* taps = columns_.data();
  for (int32_t i = left; i < right; ++i) {
    const Tap& t = taps[i];
    row[static_cast<size_t>(i - left)] = Mix(rgb[from[t.first]], rgb[from[t.second]], t.weight);
  }
  filteredRow_[k] = y;
  filteredLeft_[k] = left;
  filteredRight_[k] = right;
  return row.data();
}

void PictureScaler::PutScaled(const uint16_t* pixels, int pitchBytes, const DisplayRect& r, uint8_t* out,
                              int outPitch, DisplayRect& differs) {
  // The picture changed since the last call: nothing filtered before holds.
  filteredRow_[0] = filteredRow_[1] = -1;
  const int32_t left = r.left - target_.left, right = r.right - target_.left;
  const int32_t w = right - left;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const Tap& t = rows_[static_cast<size_t>(y - target_.top)];
    const uint32_t* a = FilteredRow(pixels, pitchBytes, t.first, left, right);
    const uint32_t* b = t.weight ? FilteredRow(pixels, pitchBytes, t.second, left, right) : a;
    uint8_t* row = out + static_cast<size_t>(y) * outPitch;
    const uint32_t weight = t.weight;
    if (out_.bytesPerPixel == 4 && outputIsRgb_) {
      StoreRow(reinterpret_cast<uint32_t*>(row) + r.left, w, r.left, y,
               [a, b, weight](int32_t x) { return Mix(a[x], b[x], weight); }, differs);
    } else if (out_.bytesPerPixel == 4) {
      StoreRow(reinterpret_cast<uint32_t*>(row) + r.left, w, r.left, y,
               [this, a, b, weight](int32_t x) { return Pack(Mix(a[x], b[x], weight)); }, differs);
    } else {
      StoreRow(reinterpret_cast<uint16_t*>(row) + r.left, w, r.left, y,
               [this, a, b, weight](int32_t x) { return Pack(Mix(a[x], b[x], weight)); }, differs);
    }
  }
}

}  // namespace platform

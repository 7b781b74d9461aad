/*
 * Converts 16-bit picture pixels to a window's pixel layout and writes them into the target
 * rectangle, one to one or blended from neighbours when the sizes differ. Configure has to succeed
 * first: it builds the colour tables, the channel shifts and the blend positions that the other
 * steps read. A changed picture area is turned into output pixels by OutputRect, and Put clips
 * such a rectangle and takes the plain or the scaled path. Both paths prepare one row at a time
 * and end in StoreRow, which writes the differing stretch and grows the box that Put returns. The
 * working rows are members, so one object can serve only one Put at a time.
 */
#include "platform/PictureScaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {
namespace {

// The lowest set bit and the number of bits of a mask whose bits lie side by side; false for
// an empty or broken mask.
bool MaskBits(uint32_t mask, int& shift, int& bits) {
  // Zero has no lowest set bit: the count below would be 32, and shifting a 32-bit mask by that
  // much is undefined.
  if (mask == 0) return false;
  shift = std::countr_zero(mask);
  bits = std::popcount(mask);
  // 0x07E0 has shift 5 and 6 bits, and shifted down it is 63 = 2^6 - 1, so it passes; 0x0500 has
  // shift 8 and 2 bits, but 5 is not 3. The 1 is 64 bits wide because a full 32-bit mask shifts it
  // by 32.
  return (mask >> shift) == (uint64_t{1} << bits) - 1;
}

// A channel of n bits widened to 8 by repeating its bits, so that full stays full.
uint32_t Widen(uint32_t v, int n) {
  uint32_t r = 0;
  int bits = 0;
  // With 5 bits, 16 becomes 16 * 32 + 16 = 528 after two rounds (10 bits), and dropping the 2
  // surplus bits leaves 132; 31 becomes 1023 and then 255.
  while (bits < 8) {
    r = (r << n) | v;
    bits += n;
  }
  return (r >> (bits - 8)) & 0xFF;
}

}  // namespace

bool PictureScaler::CanWrite(const OutputPixels& out) {
  if (out.bytesPerPixel != 2 && out.bytesPerPixel != 4) return false;
  const uint64_t room = out.bytesPerPixel == 2 ? 0xFFFFu : 0xFFFFFFFFu;
  for (uint32_t mask : {out.red, out.green, out.blue}) {
    int shift = 0, bits = 0;
    // Pack shifts an 8-bit channel right by 8 minus the mask's width, so a wider mask would make
    // that shift negative. For 2-byte pixels the mask must also lie in the low 16 bits, since the
    // rest is cut off when the pixel is stored.
    if (!MaskBits(mask, shift, bits) || bits > 8 || mask > room) return false;
  }
  return true;
}

// Two picture pixels over four output pixels give positions -64, 64, 192 and 320. The first and
// last fall on the edges; the middle two lie between pixels 0 and 1 with weights 64 and 192.
std::vector<PictureScaler::Tap> PictureScaler::Taps(int pictureSize, int outputSize) {
  std::vector<Tap> taps(static_cast<size_t>(outputSize));
  for (int i = 0; i < outputSize; ++i) {
    // The picture position of the output pixel's centre, in 256ths, less half a pixel.
    const int64_t at = (int64_t{2 * i + 1} * pictureSize * 256) / (int64_t{2} * outputSize) - 128;
    Tap& t = taps[static_cast<size_t>(i)];
    // Centres beyond the outermost picture centres take the edge pixel with weight 0, which keeps
    // second within the picture for the code that indexes by it. Neither first nor second ever
    // falls along the output; OutputRect's searches and FilteredRow's column range depend on that.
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

// All the checks come before the first member is changed, so a refused call leaves the earlier
// set-up usable. The comparisons with the old members must likewise stay ahead of the assignments
// that replace them.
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
  // The table of output pixels is made from rgb_, so new picture masks force it to be rebuilt even
  // when the output is the same.
  const bool newOutput = newPicture || out.bytesPerPixel != out_.bytesPerPixel || out.red != out_.red ||
                         out.green != out_.green || out.blue != out_.blue;
  const bool newSize = !configured_ || pictureWidth != pictureWidth_ || pictureHeight != pictureHeight_ ||
                       targetW != target_.right - target_.left || targetH != target_.bottom - target_.top;
  if (newPicture) {
    rgb_.resize(65536);
    // One entry for each value a 16-bit pixel can have, so a look-up with any picture pixel stays
    // in range.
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
    // Pack reads shift_, keep_ and outputIsRgb_, so these must be set before the table below is
    // filled through it.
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
    // The blend in FilteredRow runs over bytes, not pixels, so column i's weight is stored at
    // entries 4i to 4i + 3.
    byteWeights_.resize(columns_.size() * 4);
    for (size_t i = 0; i < byteWeights_.size(); ++i) byteWeights_[i] = static_cast<uint16_t>(columns_[i / 4].weight);
  }
  // A target that only moved keeps its tables, but the output no longer shows the picture at the
  // new place, so the next plain Put must not skip pixels on the strength of shown_.
  if (newOutput || newSize || target.left != target_.left || target.top != target_.top) shownValid_ = false;
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  target_ = target;
  configured_ = true;
  return true;
}

// Keeps the top bits of each channel without rounding: with a 5-bit red at bit 11, red 132 becomes
// 16 and lands as 0x8000. That undoes Widen, so an unblended colour returns to its own value when
// the widths agree. Bits outside the three masks stay 0.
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
    // The first output pixel whose second tap reaches the changed part, and then the first whose
    // first tap lies past it. With the taps of 2 pixels over 4, a change in column 1 gives 1 to 4,
    // because output columns 1 and 2 blend it in.
    first = static_cast<int32_t>(
        std::partition_point(taps.begin(), taps.end(), [from](const Tap& t) { return t.second < from; }) -
        taps.begin());
    end = static_cast<int32_t>(
        std::partition_point(taps.begin(), taps.end(), [to](const Tap& t) { return t.first < to; }) - taps.begin());
  };
  int32_t x0, x1, y0, y1;
  span(columns_, left, right, x0, x1);
  span(rows_, top, bottom, y0, y1);
  // When the picture is shrunk a lot, some of its pixels lie between two neighbouring taps and are
  // drawn nowhere; a change in those alone ends here.
  if (x0 >= x1 || y0 >= y1) return {};
  return {target_.left + x0, target_.top + y0, target_.left + x1, target_.top + y1};
}

namespace {

// Stores a row of output pixels where they differ from what is there; widens the box by the
// columns and the row of those that did.
void StoreRow(uint8_t* to, const uint8_t* row, int32_t w, int bytesPerPixel, int32_t x0, int32_t y,
              DisplayRect& differs) {
  // Compares eight bytes at a time from both ends and copies what lies between the first and the
  // last difference. Equal pixels inside that stretch are rewritten too. memcpy does the loads
  // because the rows need not be aligned to 8 bytes.
  const size_t bytes = static_cast<size_t>(w) * bytesPerPixel;
  const auto load = [](const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  size_t first = 0;
  while (first + 8 <= bytes && load(to + first) == load(row + first)) first += 8;
  while (first < bytes && to[first] == row[first]) ++first;
  if (first == bytes) return;
  size_t last = bytes;
  while (last >= first + 8 && load(to + last - 8) == load(row + last - 8)) last -= 8;
  while (to[last - 1] == row[last - 1]) --last;
  // The differences were found by byte, but the box counts pixels: with 4-byte pixels, bytes 6 to
  // 7 widen to 4 to 8. The end cannot pass the row, whose length is a whole number of pixels.
  first -= first % bytesPerPixel;
  last += (bytesPerPixel - last % bytesPerPixel) % bytesPerPixel;
  std::memcpy(to + first, row + first, last - first);
  const int32_t left = x0 + static_cast<int32_t>(first / bytesPerPixel);
  const int32_t right = x0 + static_cast<int32_t>(last / bytesPerPixel);
  // An empty box means no row has differed yet, so this row sets the top. Later rows only move the
  // bottom, which is right only while rows are stored from top to bottom.
  if (differs.left >= differs.right) {
    differs = {left, y, right, y + 1};
    return;
  }
  differs.left = std::min(differs.left, left);
  differs.right = std::max(differs.right, right);
  differs.bottom = y + 1;
}

// Between two rows of 0x00RRGGBB colours, w 256ths of the way to the second, channel by channel
// and rounded, in a form the compiler does many at a time.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int32_t n) {
  const auto* pa = reinterpret_cast<const uint8_t*>(a);
  const auto* pb = reinterpret_cast<const uint8_t*>(b);
  auto* po = reinterpret_cast<uint8_t*>(out);
  const auto wb = static_cast<uint16_t>(w), wa = static_cast<uint16_t>(256 - w);
  // The largest sum is 255 * 256 + 128 = 65408, which still fits 16 bits. For 0 and 200 with w =
  // 64 it is 12928, giving 50. The unused top byte is 0 in both rows and stays 0.
  for (int32_t i = 0; i < n * 4; ++i)
    po[i] = static_cast<uint8_t>(static_cast<uint16_t>(pa[i] * wa + pb[i] * wb + 128) >> 8);
}

}  // namespace

// pixels points at the picture's own pixel (0, 0), not at the part to draw, while r and out are in
// output coordinates; both paths subtract the target's corner to get from one to the other.
DisplayRect PictureScaler::Put(const uint16_t* pixels, int pitchBytes, const DisplayRect& r, uint8_t* out,
                               int outPitch) {
  DisplayRect differs;
  if (!configured_ || !pixels || !out) return differs;
  const DisplayRect inside{std::max(r.left, target_.left), std::max(r.top, target_.top),
                           std::min(r.right, target_.right), std::min(r.bottom, target_.bottom)};
  if (inside.left >= inside.right || inside.top >= inside.bottom) return differs;
  // Sized in 32-bit units after clipping, so the same buffer has room for a row of either pixel
  // size.
  rowOut_.resize(static_cast<size_t>(inside.right - inside.left));
  if (Scaled())
    PutScaled(pixels, pitchBytes, inside, out, outPitch, differs);
  else
    PutPlain(pixels, pitchBytes, inside, out, outPitch, differs);
  return differs;
}

void PictureScaler::PutPlain(const uint16_t* pixels, int pitchBytes, const DisplayRect& r, uint8_t* out,
                             int outPitch, DisplayRect& differs) {
  const int32_t w = r.right - r.left;
  const int32_t sx = r.left - target_.left;
  const int bpp = out_.bytesPerPixel;
  const uint32_t* table = outputOf_.data();
  uint32_t* row32 = rowOut_.data();
  auto* row16 = reinterpret_cast<uint16_t*>(row32);
  // Where the output holds the picture as it was, only the changed pixels of each row are put:
  // a frame that changed a little costs a little, without reading the output.
  const bool known = shownValid_ && out == shownOut_ && outPitch == shownPitch_;
  shown_.resize(static_cast<size_t>(pictureWidth_) * pictureHeight_);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const auto* from = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                         static_cast<size_t>(y - target_.top) * pitchBytes) +
                       sx;
    uint16_t* was = shown_.data() + static_cast<size_t>(y - target_.top) * pictureWidth_ + sx;
    // The stretch [a, b) of the row is what gets converted and stored; it stays the whole width
    // when the output's contents are not known.
    int32_t a = 0, b = w;
    if (known) {
      const auto load = [](const uint16_t* p) {
        uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
      };
      while (a + 4 <= b && load(from + a) == load(was + a)) a += 4;
      while (a < b && from[a] == was[a]) ++a;
      // Leaving here for an unchanged row also guarantees that pixel a differs, which is what
      // stops the backward loop below without a bounds check.
      if (a == b) continue;
      while (b - 4 >= a && load(from + b - 4) == load(was + b - 4)) b -= 4;
      while (from[b - 1] == was[b - 1]) --b;
    }
    // With identical pixel layouts the picture's own bytes are stored directly and no table is
    // needed.
    const uint8_t* made = reinterpret_cast<const uint8_t*>(from + a);
    if (sameAsPicture_) {
    } else if (bpp == 4) {
      for (int32_t x = a; x < b; ++x) row32[x - a] = table[from[x]];
      made = reinterpret_cast<const uint8_t*>(row32);
    } else {
      for (int32_t x = a; x < b; ++x) row16[x - a] = static_cast<uint16_t>(table[from[x]]);
      made = reinterpret_cast<const uint8_t*>(row16);
    }
    StoreRow(out + static_cast<size_t>(y) * outPitch + static_cast<size_t>(r.left + a) * bpp, made, b - a, bpp,
             r.left + a, y, differs);
    // Pixels outside [a, b) already matched the copy, so afterwards shown_ equals the picture
    // across this row of the rectangle.
    std::memcpy(was + a, from + a, static_cast<size_t>(b - a) * sizeof(uint16_t));
  }
  // A partial Put says nothing about the rest of the output, so only one that covers the whole
  // target makes the copy valid.
  if (!known && r.left == target_.left && r.top == target_.top && r.right == target_.right &&
      r.bottom == target_.bottom) {
    shownValid_ = true;
    shownOut_ = out;
    shownPitch_ = outPitch;
  }
}

const uint32_t* PictureScaler::FilteredRow(const uint16_t* pixels, int pitchBytes, int32_t y, int32_t left,
                                           int32_t right) {
  // A hit also points nextSlot_ at the other slot. PutScaled still holds the first row's pointer
  // when it asks for the second, so the second must not land in the same slot. Going from rows 0
  // and 1 to rows 1 and 2, row 1 is found and row 2 replaces row 0.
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
  const Tap* taps = columns_.data();
  // The picture's columns these output columns draw on, as colours, once each.
  const int32_t base = taps[left].first, end = taps[right - 1].second + 1;
  // Taps do not fall along the output, so the first column's first and the last column's second
  // bound the picture columns needed. Converting each once saves repeated look-ups when enlarging,
  // where many output columns share a pixel.
  rowIn_.resize(static_cast<size_t>(end - base));
  const uint32_t* rgb = rgb_.data();
  for (int32_t c = base; c < end; ++c) rowIn_[static_cast<size_t>(c - base)] = rgb[from[c]];
  const uint32_t* in = rowIn_.data() - base;
  // Each output column's two colours side by side, then mixed channel by channel with the
  // column's weight (repeated for its four bytes), many at a time.
  const int32_t n = right - left;
  pairFirst_.resize(static_cast<size_t>(n));
  pairSecond_.resize(static_cast<size_t>(n));
  uint32_t* a = pairFirst_.data();
  uint32_t* b = pairSecond_.data();
  for (int32_t i = 0; i < n; ++i) {
    const Tap& t = taps[left + i];
    a[i] = in[t.first];
    b[i] = in[t.second];
  }
  const auto* pa = reinterpret_cast<const uint8_t*>(a);
  const auto* pb = reinterpret_cast<const uint8_t*>(b);
  const uint16_t* weights = byteWeights_.data() + static_cast<size_t>(left) * 4;
  auto* po = reinterpret_cast<uint8_t*>(row.data());
  for (int32_t j = 0; j < n * 4; ++j)
    po[j] = static_cast<uint8_t>(
        static_cast<uint16_t>(pa[j] * static_cast<uint16_t>(256 - weights[j]) + pb[j] * weights[j] + 128) >> 8);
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
  const int bpp = out_.bytesPerPixel;
  uint32_t* mixed = rowOut_.data();
  rowPacked_.resize(static_cast<size_t>(w));
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const Tap& t = rows_[static_cast<size_t>(y - target_.top)];
    const uint32_t* a = FilteredRow(pixels, pitchBytes, t.first, left, right);
    const uint32_t* colours = a;
    // With weight 0 the first row is the result as it stands, so the second is neither filtered
    // nor mixed; this covers the rows at the picture's top and bottom edges.
    if (t.weight) {
      MixRows(a, FilteredRow(pixels, pitchBytes, t.second, left, right), t.weight, mixed, w);
      colours = mixed;
    }
    const uint8_t* made = reinterpret_cast<const uint8_t*>(colours);
    if (!outputIsRgb_) {
      // Packing goes to its own buffer because colours may point into a cached filtered row, which
      // the next output row may use again. Blended colours need not be picture colours, so Pack is
      // called per pixel instead of using outputOf_.
      uint32_t* packed = rowPacked_.data();
      if (bpp == 4) {
        for (int32_t x = 0; x < w; ++x) packed[x] = Pack(colours[x]);
      } else {
        auto* packed16 = reinterpret_cast<uint16_t*>(packed);
        for (int32_t x = 0; x < w; ++x) packed16[x] = static_cast<uint16_t>(Pack(colours[x]));
      }
      made = reinterpret_cast<const uint8_t*>(packed);
    }
    StoreRow(out + static_cast<size_t>(y) * outPitch + static_cast<size_t>(r.left) * bpp, made, w, bpp, r.left, y,
             differs);
  }
}

}  // namespace platform

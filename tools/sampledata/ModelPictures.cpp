// Our own pictures of the unit models: a silhouette of the service (a tank, an aircraft, a
// ship) on a plain field, one stripe per generation, and a red top edge on a country's own.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "UnitModels.h"
#include "military/DivisionTypes.h"

namespace sample {

namespace {

enum Service { kLand, kAir, kNaval };
enum : std::uint8_t { kField = 230, kLandColour = 1, kAirColour = 2, kNavalColour = 3, kStripe = 4, kOwn = 5, kSea = 6,
                      kSky = 7 };

Palette PicturePalette() {
  Palette p{};
  for (int i = 0; i < 256; ++i)
    p[static_cast<size_t>(i)] = Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
  p[kLandColour] = {96, 112, 64};
  p[kAirColour] = {88, 96, 120};
  p[kNavalColour] = {72, 80, 96};
  p[kStripe] = {200, 184, 120};
  p[kOwn] = {168, 40, 32};
  p[kSea] = {112, 144, 176};
  p[kSky] = {184, 204, 224};
  return p;
}

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t fill) : w_(width), h_(height), px_(static_cast<size_t>(width * height), fill) {}
  // A box in hundredths of the picture, so one drawing serves every size.
  void Box(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    for (int y = y0 * h_ / 100; y < y1 * h_ / 100; ++y)
      for (int x = x0 * w_ / 100; x < x1 * w_ / 100; ++x) Set(x, y, colour);
  }
  // A hull narrowing towards the bottom: width shrinks from x0..x1 at y0 by inset at y1.
  void Hull(int x0, int x1, int y0, int y1, int inset, std::uint8_t colour) {
    const int top = y0 * h_ / 100, bottom = y1 * h_ / 100;
    for (int y = top; y < bottom; ++y) {
      const int in = bottom > top ? inset * w_ / 100 * (y - top) / (bottom - top) : 0;
      for (int x = x0 * w_ / 100 + in; x < x1 * w_ / 100 - in; ++x) Set(x, y, colour);
    }
  }
  void Set(int x, int y, std::uint8_t colour) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y * w_ + x)] = colour;
  }
  Bytes Encode() const { return EncodeBmp8(w_, h_, px_, PicturePalette()); }
  int Width() const { return w_; }
  int Height() const { return h_; }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

Bytes Silhouette(int width, int height, Service service, int generation, bool own) {
  Canvas c(width, height, service == kAir ? kSky : kField);
  switch (service) {
    case kLand:  // hull on tracks, turret and gun
      c.Box(10, 55, 90, 80, kLandColour);
      c.Box(14, 80, 86, 88, 40);
      c.Box(32, 38, 62, 55, kLandColour);
      c.Box(62, 43, 92, 48, kLandColour);
      break;
    case kAir:  // fuselage, wings and tail
      c.Box(10, 45, 88, 55, kAirColour);
      c.Box(40, 20, 52, 80, kAirColour);
      c.Box(10, 32, 16, 68, kAirColour);
      c.Box(88, 47, 94, 53, kAirColour);
      break;
    case kNaval:  // sea, hull, superstructure and funnel
      c.Box(0, 78, 100, 100, kSea);
      c.Hull(6, 94, 60, 80, 6, kNavalColour);
      c.Box(36, 42, 62, 60, kNavalColour);
      c.Box(46, 28, 52, 42, kNavalColour);
      break;
  }
  const int step = std::max(2, c.Width() / 16);
  for (int g = 0; g <= generation; ++g)
    for (int y = c.Height() - c.Height() / 8; y < c.Height() - 1; ++y)
      for (int x = 2 + g * step; x < 2 + g * step + step / 2; ++x) c.Set(x, y, kStripe);
  if (own)
    for (int y = 0; y < std::max(2, c.Height() / 20); ++y)
      for (int x = 0; x < c.Width(); ++x) c.Set(x, y, kOwn);
  return c.Encode();
}

Service DivisionService(int32_t type) { return IsLandDivisionType(type) ? kLand : (type <= 20 ? kAir : kNaval); }

// Brigade illustrations are numbered from 1: the carrier air group and escorts fly, the
// ships' attachments sail, the rest march.
Service BrigadeService(int32_t number) { return number <= 13 ? kLand : (number <= 15 ? kAir : kNaval); }

std::string Numbers(int32_t a, int b) { return std::to_string(a) + "_" + std::to_string(b) + ".bmp"; }

}  // namespace

// The game spells the small pictures in capitals; the editor finds them all the same.
void WriteModelPictures(DataFolder& out) {
  const std::string dir = "gfx\\interface\\models\\";
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    for (int g = 0; g < ModelGenerations(t); ++g)
      out.Write(dir + "MODEL_" + Numbers(t, g), Silhouette(44, 44, DivisionService(t), g, false));
    out.Write(dir + "ill_div_" + Numbers(t, 0), Silhouette(192, 104, DivisionService(t), 0, false));
  }
  for (int32_t b = 1; b < kBrigadeTypeCount; ++b)
    out.Write(dir + "ill_bri_" + Numbers(b, 0), Silhouette(96, 56, BrigadeService(b), 0, false));
  // Germany's own armour: a picture of model 2, and illustrations of models 0 and 2 only, so
  // model 1 falls back to model 0 and model 3 to model 2. Britain's own first infantry.
  out.Write(dir + "GER_MODEL_" + Numbers(5, 2), Silhouette(44, 44, kLand, 2, true));
  for (int g : {0, 2}) out.Write(dir + "ill_div_GER_" + Numbers(5, g), Silhouette(192, 104, kLand, g, true));
  out.Write(dir + "ENG_MODEL_" + Numbers(0, 0), Silhouette(44, 44, kLand, 0, true));
  out.Write(dir + "ill_div_ENG_" + Numbers(0, 0), Silhouette(192, 104, kLand, 0, true));
}

}  // namespace sample

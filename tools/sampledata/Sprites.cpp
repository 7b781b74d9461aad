// Procedural unit figures: soldiers, vehicles, ships and aircraft drawn from a few shapes
// turned to the eight compass directions, four frames each.
#include "Sprites.h"

#include <cmath>
#include <string>
#include <vector>

#include "Bitmap.h"

namespace sample {

namespace {

// Figures sit in square cells of this size with their frames side by side, so a bitmap is 128 by
// 32 pixels. The distances in Ink and the origin in SpriteBlock are written out for a 32-pixel
// cell and do not follow this constant.
constexpr int kCell = 32;
constexpr int kFrames = 4;
constexpr double kPi = 3.14159265358979323846;

enum Shape { kSoldier, kVehicle, kShip, kAircraft };
// The values are palette indices that FigurePalette fills with colours. kClear stays 0 because
// that slot holds the key colour, and the list runs on to kBlood at 15, well below the named
// colours that start at 251.
enum Ink : std::uint8_t {
  kClear = 0, kOutline = 2, kBody, kBodyLight, kSkin, kMetal, kMetalLight, kHull, kDeck, kWing,
  kFlash, kFlashOuter, kGerBody, kGerLight, kBlood
};

// Ink tests the position in this list as a number (1 walks, 2 fires, 3 dies) and kSpeeds is read
// with the same index, so both lists keep one order.
const char* const kActions[] = {"stand", "walk", "fire", "die"};
// Clockwise from north, because DrawFigure turns the index into an angle at 45 degrees a step.
const char* const kDirections[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};
const int kSpeeds[] = {25, 10, 8, 15};

struct TypeShape {
  const char* name;
  Shape shape;
};
const TypeShape kTypes[] = {
    {"infantry", kSoldier}, {"cavalry", kSoldier}, {"motorized", kVehicle}, {"mechanized", kVehicle},
    {"l_panzer", kVehicle}, {"panzer", kVehicle}, {"paratrooper", kSoldier}, {"marine", kSoldier},
    {"bergsjaeger", kSoldier}, {"militia", kSoldier}, {"garrison", kSoldier}, {"hq", kSoldier},
    {"fighter", kAircraft}, {"escort", kAircraft}, {"interceptor", kAircraft}, {"bomber", kAircraft},
    {"tactical", kAircraft}, {"cas", kAircraft}, {"naval", kAircraft}, {"transportplane", kAircraft},
    {"battleship", kShip}, {"heavy_cruiser", kShip}, {"battlecruiser", kShip}, {"light_cruiser", kShip},
    {"destroyer", kShip}, {"carrier", kShip}, {"submarine", kShip}, {"transport", kShip},
    {"rocket", kVehicle}, {"nuclear_submarine", kShip}, {"escort_carrier", kShip}};
// Indexed by Shape, so it keeps the order of that enum.
const char* const kShapeNames[] = {"soldier", "vehicle", "ship", "aircraft"};

Palette FigurePalette() {
  Palette p{};
  p[0] = kKey;
  p[1] = {40, 40, 40};
  p[kOutline] = {24, 24, 20};
  p[kBody] = {86, 104, 62};
  p[kBodyLight] = {128, 150, 92};
  p[kSkin] = {222, 182, 140};
  p[kMetal] = {70, 74, 78};
  p[kMetalLight] = {140, 146, 150};
  p[kHull] = {108, 116, 126};
  p[kDeck] = {170, 150, 110};
  p[kWing] = {150, 160, 170};
  p[kFlash] = {255, 240, 120};
  p[kFlashOuter] = {255, 150, 40};
  p[kGerBody] = {92, 96, 100};
  p[kGerLight] = {150, 154, 158};
  p[kBlood] = {150, 30, 24};
  // The named colours every palette of ours holds exactly.
  const Rgb named[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int i = 0; i < 5; ++i) p[static_cast<std::size_t>(251 + i)] = named[i];
  return p;
}

// One figure's ink at a point of its own frame: u runs forward (the way it faces), v to its
// right, both in pixels from the cell centre.
std::uint8_t Ink(Shape shape, int action, int frame, double u, double v, bool grey) {
  // The first test that hits decides the ink, so a part tested earlier lies on top of the later
  // ones. Grey changes only these two inks; outline and metal are shared.
  const std::uint8_t body = grey ? std::uint8_t{kGerBody} : std::uint8_t{kBody};
  const std::uint8_t light = grey ? std::uint8_t{kGerLight} : std::uint8_t{kBodyLight};
  auto in = [](double a, double b, double ra, double rb) { return (a * a) / (ra * ra) + (b * b) / (rb * rb) <= 1; };
  // A quarter turn a frame: the sine gives 0, 1, 0, -1, so the walking cycle joins up with its
  // start.
  const double phase = frame * kPi / 2;
  if (action == 3) {
    // Dying: the figure sinks and shrinks frame by frame.
    const double k = 1.0 + frame * 0.35;
    // Stretching the coordinates shrinks the picture. In frame 3 the factor is 2.05, so a part 10
    // pixels out appears at about 4.9; frame 0 keeps the full size.
    u *= k;
    v *= k;
    if (frame >= 2 && in(u + 2, v - 3, 5, 3)) return kBlood;
  }
  // The flash shows in frames 0 and 2. It comes before the shape so that it covers the front of
  // the figure, and the small core comes before the larger ring, which would otherwise hide it.
  if (action == 2 && frame % 2 == 0 && in(u - 13, v, 3, 3)) return kFlash;
  if (action == 2 && frame % 2 == 0 && in(u - 12, v, 4.5, 4.5)) return kFlashOuter;
  switch (shape) {
    case kSoldier: {
      const double stride = action == 1 ? 3 * std::sin(phase) : 0;
      if (in(u - 1, v, 3, 3)) return kSkin;                            // head
      // A second ellipse, one pixel smaller, leaves a one-pixel outline around the fill.
      if (in(u + 2, v, 5, 7)) return in(u + 2, v, 4, 6) ? body : std::uint8_t{kOutline};  // shoulders
      // The boots move against each other: in frame 1 of a walk the right one is centred at u = 7
      // and the left one at 1, partly under the shoulders tested above.
      if (in(u - 4 - stride, v - 4, 2, 1.5) || in(u - 4 + stride, v + 4, 2, 1.5)) return kOutline;  // boots
      if (u > 0 && u < 9 && v > 5 && v < 7) return kMetal;             // rifle
      if (u > 4 && u < 6 && v > -6 && v < -4) return light;
      return kClear;
    }
    case kVehicle: {
      const double bounce = action == 1 ? 0.5 * std::sin(phase) : 0;
      // The barrel reaches to 14 in the frames with a flash and to 12 in the two between, which
      // looks like recoil.
      if (u > 0 && u < 14 + (action == 2 ? -2 * (frame % 2) : 0) && std::abs(v) < 1.2) return kMetal;  // gun
      if (in(u + 1, v, 5, 4.5)) return in(u + 1, v, 4, 3.5) ? light : std::uint8_t{kOutline};   // turret
      if (std::abs(u + bounce) < 10 && std::abs(v) < 8) {
        // The tracks are bands two pixels long. Adding 20 keeps the sum positive, so truncation
        // works alike on both sides of the centre. Walking shifts the sum by one band a frame: at
        // u = 0.5 frame 0 gives 20 / 2, even and outline, and frame 1 gives 22 / 2, odd and metal.
        if (std::abs(v) > 6) return ((static_cast<int>(u + 20 + frame * (action == 1 ? 2 : 0)) / 2) % 2) ? kMetal : kOutline;
        return std::abs(u) > 9 || std::abs(v) > 5.3 ? std::uint8_t{kOutline} : body;
      }
      return kClear;
    }
    case kShip: {
      // The hull tapers: its front edge lies at 13 on the centre line and at 5 where v is 5.
      const double bow = 13 - std::abs(v) * 1.6;
      if (u < bow && u > -12 && std::abs(v) < 5.5) {
        if (in(u + 1, v, 4, 2.5)) return kMetalLight;               // superstructure
        if (u > 4 && u < 9 && std::abs(v) < 0.8) return kMetal;     // forward gun
        return std::abs(v) > 4.4 || u > bow - 1.2 ? kOutline : kHull;
      }
      if (action == 1 && u < -12 && u > -15 - frame && std::abs(v) < 2) return kDeck;  // wake
      return kClear;
    }
    case kAircraft: {
      const double roll = action == 1 ? 0.8 * std::sin(phase) : 0;
      if (in(u, v, 13, 2.5)) return in(u, v, 12, 1.6) ? kWing : kOutline;          // fuselage
      if (u > -3 && u < 3 && std::abs(v) < 13 + roll) return std::abs(v) > 12 + roll ? kOutline : kWing;  // wings
      if (u > -12 && u < -9 && std::abs(v) < 5) return kMetal;                    // tail
      if (u > 12 && u < 14 && std::abs(v) < 4 && frame % 2 == 0) return kMetalLight;  // propeller
      return kClear;
    }
  }
  return kClear;
}

Bytes DrawFigure(Shape shape, int action, int direction, bool grey) {
  const int w = kCell * kFrames, h = kCell;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h, kClear);
  // Compass direction to the screen's forward vector (y down).
  const double heading = (90.0 - direction * 45.0) * kPi / 180.0;
  const double fx = std::cos(heading), fy = -std::sin(heading);
  for (int f = 0; f < kFrames; ++f) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // The half pixel measures from pixel centres, so the offsets run evenly from -15.5 to
        // 15.5.
        const double dx = x + 0.5 - kCell / 2.0, dy = y + 0.5 - kCell / 2.0;
        // Projects the offset onto the forward vector and its right-hand perpendicular. Facing
        // north, (fx, fy) is (0, -1), so u is -dy and v is dx.
        const double u = dx * fx + dy * fy;
        const double v = -dx * fy + dy * fx;
        px[static_cast<std::size_t>(y) * w + f * kCell + x] = Ink(shape, action, f, u, v, grey);
      }
    }
  }
  return EncodeBmp8(w, h, px, FigurePalette());
}

std::string SpriteBlock(const std::string& bitmap, int action) {
  return "sprite = {\n\tbitmap = " + bitmap + "\n\tframes = " + std::to_string(kFrames) +
         "\n\tspeed = " + std::to_string(kSpeeds[action]) + "\n\torigin = { x = 16 y = 24 }\n\tpalette = figures.bmp\n}\n";
}

// 256 colours from the edge of the band (0) to its middle and back (255 at the far edge).
Palette BandPalette(Rgb colour, double brightness) {
  Palette p{};
  for (int i = 0; i < 256; ++i) {
    // The sine is 0 at both ends and about 1 in the middle. At brightness 0.7 the colour is
    // therefore scaled by 0.315 at the edges and by 0.7 in the middle.
    const double across = std::sin(kPi * i / 255.0);
    p[static_cast<std::size_t>(i)] = Scale(colour, brightness * (0.45 + 0.55 * across));
  }
  return p;
}

}  // namespace

void WriteSprites(DataFolder& out) {
  const Palette figures = FigurePalette();
  // Each of the 16 by 16 pixels has its own index, so the picture shows its whole palette once.
  // The band files below reuse these pixels and differ in palette alone.
  std::vector<std::uint8_t> swatch(256);
  for (int i = 0; i < 256; ++i) swatch[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  out.Write("gfx\\palette\\figures.bmp", EncodeBmp8(16, 16, swatch, figures));

  for (int s = 0; s < 4; ++s)
    for (int a = 0; a < 4; ++a)
      for (int d = 0; d < 8; ++d)
        out.Write(std::string("gfx\\map\\units\\bmp\\") + kShapeNames[s] + "_" + kActions[a] + "_" + kDirections[d] +
                      ".bmp",
                  DrawFigure(static_cast<Shape>(s), a, d, false));
  // The 31 types share the bitmaps of their shapes: these 992 files only name a picture, so a new
  // type of a known shape needs just an entry in kTypes.
  for (const TypeShape& t : kTypes)
    for (int a = 0; a < 4; ++a)
      for (int d = 0; d < 8; ++d)
        out.WriteText(std::string("gfx\\map\\units\\t-") + t.name + ".a-" + kActions[a] + ".d-" + kDirections[d] + ".spr",
                      SpriteBlock(std::string(kShapeNames[t.shape]) + "_" + kActions[a] + "_" + kDirections[d] + ".bmp", a));
  // Standing or firing in place faces no way in particular: the southward picture. A set
  // without a type is the building site's figure.
  for (const TypeShape& t : kTypes)
    for (int a : {0, 2})
      out.WriteText(std::string("gfx\\map\\units\\t-") + t.name + ".a-" + kActions[a] + ".spr",
                    SpriteBlock(std::string(kShapeNames[t.shape]) + "_" + kActions[a] + "_s.bmp", a));
  out.WriteText("gfx\\map\\units\\site.a-stand.spr", SpriteBlock("vehicle_stand_s.bmp", 0));
  // The German armour at level 2 in its own grey, the key parts in another order and case.
  for (int a = 0; a < 4; ++a)
    for (int d = 0; d < 8; ++d) {
      const std::string bitmap = std::string("vehicle_ger_") + kActions[a] + "_" + kDirections[d] + ".bmp";
      out.Write("gfx\\map\\units\\bmp\\" + bitmap, DrawFigure(kVehicle, a, d, true));
      out.WriteText(std::string("gfx\\map\\units\\L-2.D-") + kDirections[d] + ".A-" + kActions[a] + ".C-GER.T-panzer.spr",
                    SpriteBlock(bitmap, a));
    }

  struct Kind {
    const char* name;
    Rgb colour;
  };
  const Kind kinds[] = {{"move", {60, 200, 80}}, {"attack", {230, 50, 40}}, {"retreat", {240, 200, 40}},
                        {"support", {60, 120, 240}}};
  for (const Kind& k : kinds) {
    out.Write(std::string("gfx\\palette\\") + k.name + "_dark.bmp", EncodeBmp8(16, 16, swatch, BandPalette(k.colour, 0.7)));
    out.Write(std::string("gfx\\palette\\") + k.name + "_light.bmp",
              EncodeBmp8(16, 16, swatch, BandPalette(Mix(k.colour, {255, 255, 255}, 0.45), 1.0)));
  }
}

}  // namespace sample

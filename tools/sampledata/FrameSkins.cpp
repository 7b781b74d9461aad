#include "FrameSkins.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// A flat picture with a lighter rim, so its edges show on screen.
Canvas Plate(int w, int h, Rgb fill) {
  Canvas c(w, h, fill);
  c.FillRect(0, h - 2, w, 2, Scale(fill, 1.5));
  return c;
}

// The top bar in a skin's colour: the stocks' strip with its rim, the band below it a shade
// darker, and the date's plate.
Canvas TopBar(int w, Rgb fill) {
  Canvas c(w, kTopBarHeight, Scale(fill, 0.75));
  c.FillRect(0, 0, w, kTopStripHeight, fill);
  c.FillRect(0, kTopStripHeight - 2, w, 2, Scale(fill, 1.5));
  c.FillRect(kDatePlateLeft, kDatePlateTop, kDatePlateRight - kDatePlateLeft, kDatePlateBottom - kDatePlateTop,
             Scale(kDatePlateColour, 0.6));
  c.FillRect(kDatePlateLeft + 1, kDatePlateTop + 1, kDatePlateRight - kDatePlateLeft - 2,
             kDatePlateBottom - kDatePlateTop - 2, kDatePlateColour);
  return c;
}

}  // namespace

void WriteFrameSkins(DataFolder& out) {
  constexpr int kWidth = 1024, kHeight = 768;
  Save(out, "gfx\\interface\\topbar_plate.bmp", Plate(176, kTopStripHeight, kTopBarPlateColour));
  const std::string base = "gfx\\skins\\default\\";
  Save(out, base + "topbar.bmp", TopBar(kWidth, kDefaultTopBarColour));
  Save(out, base + "sidebar_A.bmp", Canvas(224, kHeight - kTopBarHeight, kDefaultSidebarColour));
  Save(out, base + "fullscreen.bmp", Canvas(kWidth, kHeight - kTopBarHeight, {24, 32, 40}));
  // Germany's skin has only its top bar: the rest falls back to the default skin.
  Save(out, "gfx\\skins\\GER\\topbar.bmp", TopBar(kWidth, kGermanTopBarColour));
}

std::vector<std::pair<std::string, std::string>> FrameTexts() {
  return {
      {"GAMESPEED0", "Game speed: slowest"}, {"GAMESPEED1", "Game speed: very slow"},
      {"GAMESPEED2", "Game speed: slow"},    {"GAMESPEED3", "Game speed: normal"},
      {"GAMESPEED4", "Game speed: fast"},    {"GAMESPEED5", "Game speed: very fast"},
      {"GAMESPEED6", "Game speed: fastest"}, {"GAMESPEED7", "Game speed: unlimited"},
  };
}

}  // namespace sample

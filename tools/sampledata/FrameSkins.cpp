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

}  // namespace

void WriteFrameSkins(DataFolder& out) {
  constexpr int kWidth = 1024, kHeight = 768;
  Save(out, "gfx\\interface\\topbar_plate.bmp", Plate(176, kTopBarHeight, {120, 104, 72}));
  const std::string base = "gfx\\skins\\default\\";
  Save(out, base + "topbar.bmp", Plate(kWidth, kTopBarHeight, kDefaultTopBarColour));
  Save(out, base + "sidebar_A.bmp", Canvas(224, kHeight - kTopBarHeight, kDefaultSidebarColour));
  Save(out, base + "fullscreen.bmp", Canvas(kWidth, kHeight - kTopBarHeight, {24, 32, 40}));
  // Germany's skin has only its top bar: the rest falls back to the default skin.
  Save(out, "gfx\\skins\\GER\\topbar.bmp", Plate(kWidth, kTopBarHeight, kGermanTopBarColour));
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

// The single-player set-up screen's pictures and texts.
#include "SetupScreens.h"

#include "Bitmap.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// A plate of brass edged in dark bronze, frames side by side: normal, highlighted, pressed,
// disabled.
Canvas Plate(int w, int h, int frames) {
  Canvas c(w * frames, h);
  const Rgb faces[4] = {{176, 152, 100}, {204, 180, 120}, {150, 128, 84}, {120, 116, 108}};
  for (int f = 0; f < frames; ++f) {
    c.VGradient(f * w, 0, w, h, faces[f % 4], Scale(faces[f % 4], 0.75));
    c.FrameRect(f * w, 0, w, h, {70, 56, 32});
    c.FrameRect(f * w + 1, 1, w - 2, h - 2, Scale(faces[f % 4], 1.2));
  }
  return c;
}

}  // namespace

void WriteSetupScreens(DataFolder& out) {
  // Four stripes and a ring: the flag of games without a country of their own.
  Canvas mp(32, 20);
  const Rgb stripes[4] = {{40, 70, 140}, {200, 200, 200}, {150, 40, 40}, {60, 120, 60}};
  for (int k = 0; k < 4; ++k) mp.FillRect(0, k * 5, 32, 5, stripes[k]);
  mp.Ring(16, 10, 6, 1.5, {240, 210, 80});
  mp.FrameRect(0, 0, 32, 20, {20, 20, 20});
  Save(out, "gfx\\map\\flags\\mp.bmp", mp);

  // The scenario plate: the name on its top band, the panel picture below from y = 16.
  Save(out, "gfx\\interface\\frontend\\plate_scenario.bmp", Plate(200, 96, 4));

  // The country change list's plate.
  Canvas plate(200, 280);
  plate.VGradient(0, 0, 200, 280, {52, 58, 66}, {26, 30, 36});
  plate.FrameRect(0, 0, 200, 280, {132, 114, 74});
  plate.FrameRect(2, 2, 196, 276, {70, 60, 40});
  Save(out, "gfx\\interface\\frontend\\plate.bmp", plate);
}

std::vector<std::pair<std::string, std::string>> SetupScreenTexts() {
  return {
      {"FEBTN_OPTIONS", "OPTIONS"},
      {"FEBTN_START", "START"},
      {"FEBTN_ACCEPT", "ACCEPT"},
      {"FEBTN_BACK", "BACK"},
      {"FEBTN_CANCEL", "CANCEL"},
      {"FESTR_SCENARIOS", "Scenarios"},
      {"FESTR_SAVEDGAMES", "Saved games"},
      {"FESTR_NOSCENARIO", "Choose a scenario or a saved game"},
      {"FESTR_NOCOUNTRY", "Choose a nation by its shield"},
      {"FESTR_CHANGECOUNTRY", "Right-click a shield to play another country"},
      {"FESTR_NOSELECTION", "No country"},
  };
}

std::vector<std::pair<std::string, std::string>> MultiplayerSetupTexts() {
  return {
      {"FESTR_WAITSCENARIO", "Waiting for the host to choose a scenario"},
      {"FESTR_PLAYERS", "Players"},
      {"FEBTN_BAN", "BAN"},
  };
}

}  // namespace sample

#include "MissionWindowData.h"

#include <functional>

#include "Texts.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// The canvas starts out filled with kKey, so whatever draw leaves unpainted keeps that colour.
// draw gets the frame's left edge as x and must add it to its own coordinates.
Canvas Frames(int frameWidth, int height, int count, const std::function<void(Canvas&, int x, int frame)>& draw) {
  Canvas c(frameWidth * count, height, kKey);
  for (int f = 0; f < count; ++f) draw(c, f * frameWidth, f);
  return c;
}

// A button's four frames (normal, highlighted, pressed, disabled) in shades of one colour.
Canvas FlatButton(int w, int h, Rgb face) {
  return Frames(w, h, 4, [&](Canvas& c, int x, int f) {
    // A component of 200 becomes 200, 216, 170 and 120 across the frames. The brightest one used
    // here, 236, rises to about 254.9 and still fits a byte.
    const double shade[] = {1.0, 1.08, 0.85, 0.6};
    c.FillRect(x, 0, w, h, Scale(face, shade[f]));
  });
}

Canvas Flat(int w, int h, Rgb colour) { return Canvas(w, h, colour); }

}  // namespace

void WriteMissionWindowPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  // The unit rows: a plate per speed class, 224 x 40, four button frames each.
  const std::pair<const char*, Rgb> plates[] = {{"plate_unit.bmp", kUnitPlateColour},
                                                {"plate_unit_fast.bmp", kUnitPlateFastColour},
                                                {"plate_unit_faster.bmp", {176, 200, 176}},
                                                {"plate_unit_medium.bmp", kUnitPlateMediumColour},
                                                {"plate_unit_slow.bmp", kUnitPlateSlowColour},
                                                {"plate_unit_slower.bmp", {180, 180, 150}},
                                                {"plate_unit_naval.bmp", {160, 180, 210}}};
  for (const auto& [name, colour] : plates) Save(out, in + name, FlatButton(224, 40, colour));
  Save(out, in + "plate_mission.bmp", FlatButton(136, 18, kMissionButtonColour));
  Save(out, in + "icon_disorganized.bmp", Flat(10, 10, {250, 120, 0}));
  Save(out, in + "prioritized.bmp", Flat(10, 8, {230, 200, 20}));
  Save(out, in + "upgrade.bmp", Flat(10, 8, {40, 120, 220}));
  Save(out, in + "reinforce.bmp", Flat(10, 8, {40, 180, 90}));
  Save(out, in + "general_rank.bmp", Frames(8, 8, 4, [](Canvas& c, int x, int f) {
         c.FillRect(x, 0, 8, 8, {static_cast<std::uint8_t>(80 + 50 * f), 60, 30});
       }));
  // The mission window: its lines, the swatch and the background pieces.
  Save(out, in + "plate_task.bmp", FlatButton(174, 18, kMissionTaskColour));
  Canvas swatch(8, 10, kKey);
  swatch.FrameRect(0, 0, 8, 10, {20, 20, 20});
  Save(out, in + "color.bmp", swatch);
  for (const char* piece : {"bg_mission_top.bmp", "bg_mission_middle.bmp", "bg_mission_bottom.bmp"})
    Save(out, in + piece, Flat(206, 16, kMissionBackgroundColour));
  // The details dialog.
  Save(out, in + "image_air_mission_detail.bmp", Flat(224, 228, kMissionDetailColour));
  Save(out, in + "btn_radio.bmp", FlatButton(12, 12, {70, 70, 80}));
  Save(out, in + "button area\\btn_slider.bmp", FlatButton(8, 16, {110, 90, 60}));
}

std::vector<std::pair<std::string, std::string>> MissionWindowTexts(
    const std::vector<std::pair<std::string, std::string>>& given) {
  // FreshTexts receives this list together with given, and its result is what the caller gets. The
  // %.1f entries need a floating-point argument; in the frequency line %d takes an integer and %%
  // prints a percent sign, so 75 reads "Frequency: 75%".
  return FreshTexts(
      {
          {"MIL_ARMYLIST", "Armies"},
          {"MIL_NAVYLIST", "Fleets"},
          {"MIL_AIRLIST", "Air forces"},
          {"NOTARGETSRANGE", "No target lies within range."},
          {"UIWSL_COMBAT", "The unit is in battle."},
          {"UIWSL_STR", "Strength: %.1f"},
          {"UIWSL_ORG", "Organisation: %.1f"},
          {"DAY_MISSION", "By day"},
          {"NIGHT_MISSION", "By night"},
          {"BOTH_MISSION", "Day and night"},
          {"FREQ_MISSION", "Frequency: %d%%"},
      },
      given);
}

}  // namespace sample

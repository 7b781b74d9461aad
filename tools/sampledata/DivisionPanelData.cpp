/*
 * Draws the division panel's pictures as flat-coloured bitmaps and supplies the texts that go with
 * them. Each picture is painted on a canvas in memory, encoded as a 24-bit BMP and written under
 * the interface folder of the given data folder. Pictures with several states or kinds are strips
 * of equal frames laid side by side, so a frame is found by multiplying its number by the frame
 * width. The texts are independent of the pictures, and the two functions can be called in either
 * order.
 */
#include "DivisionPanelData.h"

#include <stdexcept>

#include "Scenario1936Internal.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// Four frames side by side: normal, highlighted, pressed, disabled.
Canvas FourStates(int w, int h, Rgb face) {
  // The four frames cover the full width, so the canvas's first colour is painted over completely.
  // With w = 36 the strip is 144 pixels wide and the pressed frame starts at x = 72.
  Canvas c(w * 4, h, face);
  // The factors follow the frame order. The brightest channel among the button colours is 200,
  // which becomes 224 when highlighted and still fits a byte; a face above 227 would pass 255 at
  // 1.12.
  const double shade[] = {1.0, 1.12, 0.8, 0.55};
  for (int f = 0; f < 4; ++f) c.FillRect(f * w, 0, w, h, Scale(face, shade[f]));
  return c;
}

}  // namespace

void WriteDivisionPanelPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  Save(out, in + "bg_division.bmp", Canvas(224, 472, kDivisionPanelBackground));
  Save(out, in + "bg_brigade.bmp", Canvas(224, 520, kBrigadePopupBackground));
  Save(out, in + "ill_div_noimage.bmp", Canvas(192, 104, {120, 120, 120}));
  // The naval attachments: 27 frames of 24 x 24, one shade per brigade type.
  Canvas naval(27 * 24, 24, {40, 60, 90});
  // Each square leaves a border of two background pixels within its frame, which keeps neighbours
  // apart: frame 5 begins at x = 120 and its square covers 122 to 141. Red rises by 6 per frame
  // from 60 to 216 at frame 26, so the cast to a byte loses nothing.
  for (int f = 0; f < 27; ++f)
    naval.FillRect(f * 24 + 2, 2, 20, 20, {static_cast<std::uint8_t>(60 + f * 6), 90, 150});
  Save(out, in + "auxiliarybig.bmp", naval);
  // Each button has a face colour of its own, so that a picture can be told from the others by a
  // single pixel.
  const std::pair<const char*, Rgb> buttons[] = {
      {"button_disband.bmp", {180, 50, 50}},  {"button_detach.bmp", {90, 140, 60}},
      {"button_attach.bmp", {60, 150, 110}},  {"button_kills.bmp", {50, 70, 140}},
      {"button_loadnuke.bmp", {200, 170, 40}}, {"button_unloadnuke.bmp", {160, 120, 30}}};
  for (const auto& [name, colour] : buttons) Save(out, in + name, FourStates(36, 36, colour));
}

std::vector<std::pair<std::string, std::string>> DivisionPanelTexts() {
  // DISBAND_IRO is the only format among these texts: its "%.1f" needs a floating-point argument,
  // and an integer passed there would be undefined behaviour in a printf-style call.
  return {
      // the value table
      {"BINFO_STRENGTH", "Strength"},
      {"BINFO_ORG", "Organisation"},
      {"BINFO_MOR", "Morale"},
      {"BINFO_SO", "Softness"},
      {"BINFO_HA", "Hard attack"},
      {"BINFO_SA", "Soft attack"},
      {"BINFO_AA", "Air attack"},
      {"BINFO_DD", "Defensiveness"},
      {"BINFO_TD", "Toughness"},
      {"BINFO_AD", "Air defence"},
      {"BINFO_SP", "Suppression"},
      {"BINFO_MS", "Speed"},
      {"BINFO_SU", "Supplies"},
      {"BINFO_FU", "Fuel"},
      {"BINFO_EXP", "Experience"},
      {"ESE_NAME", "Supply efficiency"},
      {"BINFO_SEA", "Sea attack"},
      {"BINFO_SHOR", "Shore bombardment"},
      {"BINFO_SD", "Sea defence"},
      {"BINFO_RANGE", "Range"},
      {"BINFO_SDC", "Surface detection"},
      {"BINFO_ADC", "Air detection"},
      {"BINFO_SUC", "Sub detection"},
      {"BINFO_SUA", "Sub attack"},
      {"BINFO_SCA", "Convoy attack"},
      {"BINFO_VIS", "Visibility"},
      {"BINFO_FD", "Distance"},
      {"BINFO_STR", "Strategic attack"},
      {"BINFO_NAV", "Naval attack"},
      {"BINFO_SUD", "Surface defence"},
      // the tooltips
      {"DISBAND_IRO", "Disband: %.1f manpower returns"},
      {"DETACH_IRO", "Detach the brigade"},
      {"ATTACH_IRO", "Attach a brigade from the force pool"},
      {"NOSUNK_IRO", "This ship has sunk no ship"},
      {"VIEWSUNK_IRO", "Show the ships this ship sank"},
      {"NONUKES", "No nuclear weapons"},
      {"LOADNUKE", "Load a nuclear weapon"},
      {"UNLOADNUKE", "Unload the nuclear weapon"},
      {"SHIPS_SUNK_BY", "Ships sunk:"},
      {"CLOSE", "Close"},
      {"CONFIRMDISBAND", "Disband the division?"},
  };
}


}  // namespace sample

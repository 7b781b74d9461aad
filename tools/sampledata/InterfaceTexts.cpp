/*
 * Supplies two independent pieces of sample data: a fixed table that pairs text keys with English
 * wording, and a small 16 by 16 picture set pixel by pixel. The table is built afresh on each call
 * and touches no file, while the picture is encoded and written straight to the data folder. The
 * two share no state, so their order does not matter.
 */
#include "InterfaceTexts.h"

#include <cstdint>

#include "Bitmap.h"
#include "Palettes.h"

namespace sample {

// Several values are printf-style templates, so the kind and order of their placeholders matter as
// much as the words: PROV_ORIGOWNED_BY takes the holder, the province and the owner in that order.
// The doubled backslash in AIRBASE_IRO leaves a backslash and an n in the value, not a line break.
std::vector<std::pair<std::string, std::string>> InterfaceTexts() {
  return {
      // the top bar's icons; the others are the event texts' own
      {"RESOURCE_MANPOWER", "Manpower"},
      {"RESOURCE_IC", "Industrial capacity"},
      {"RESOURCE_DISSENT", "Dissent"},
      {"RESOURCE_TC", "Transport capacity"},
      {"MANPOWER_DRO", "Daily IC: %.0f"},
      {"MANPOWER_DC", "Manpower %.0f, growing %.2f a day"},
      {"MANPOWER_IC_USE", "Used for IC: %.1f"},
      {"NUKES_UNKNOWN", "We do not know how to build nuclear bombs."},
      {"NUKES_LOW_CAP", "Our reactors are too weak to build a bomb."},
      {"NUKE_NEXT", "The next bomb is ready on %s."},
      // a rule of the scenario keeps a screen closed
      {"RULES_TEC_DISABLED_IRO", "Research is off"},
      {"RULES_PRO_DISABLED_IRO", "Production is off"},
      {"RULES_DIP_DISABLED_IRO", "Diplomacy is off"},
      {"RULES_INT_DISABLED_IRO", "Intelligence is off"},
      {"RULES_TEC_DISABLED_DRO", "The rules of this scenario do not allow research."},
      {"RULES_PRO_DISABLED_DRO", "The rules of this scenario do not allow production."},
      {"RULES_DIP_DISABLED_DRO", "The rules of this scenario do not allow diplomacy."},
      {"RULES_INT_DISABLED_DRO", "The rules of this scenario do not allow intelligence."},
      {"MINIMAP_DRO", "Click to move the map view here."},
      {"BORDER", "The edge of the world"},
      // the map's provinces
      {"PROV_CONTROLLED_BY", "%s, controlled by %s"},
      {"NATIONAL_PROV_OF", "A national province of %s"},
      {"PROV_ORIGOWNED_BY", "%s holds %s, which belongs to %s"},
      {"ROWN", "Owner: %s"},
      {"ROWNCON", "Controlled by %s, owned by %s"},
      {"CLIMATE", "Climate"},
      {"NHEMIS", "Northern hemisphere"},
      {"SHEMIS", "Southern hemisphere"},
      {"RR_IN_PROV", "Revolt risk in %s: %d%%"},
      {"RANGE_INFO", "%s: %.0f km away, range %.0f km"},
      {"AIRBASE_IRO", "Air base %.0f/%.0f\\n"},
      {"RPPORT", "Port of"},
      {"CHAR_THOUSAND", "k"},
      {"STANDARDGAME_INFO", "Lead your nation through the years of this game."},
  };
}

void WritePositionsEditorPictures(DataFolder& out) {
  // A dark anchor on a transparent ground (index 0).
  constexpr int kSize = 16;
  std::vector<std::uint8_t> px(kSize * kSize, 0);
  const std::uint8_t ink = 2;  // the screen palette's black
  // The shank fills column 7 from row 2 to row 13. The crossbar and the base are centred on it,
  // reaching three and four pixels to each side.
  for (int y = 2; y < 14; ++y) px[static_cast<std::size_t>(y * kSize + 7)] = ink;
  for (int x = 4; x < 11; ++x) px[static_cast<std::size_t>(4 * kSize + x)] = ink;
  for (int x = 3; x < 12; ++x) px[static_cast<std::size_t>(13 * kSize + x)] = ink;
  // The tips sit one row above the ends of the base, at indices 195 and 203.
  px[static_cast<std::size_t>(12 * kSize + 3)] = px[static_cast<std::size_t>(12 * kSize + 11)] = ink;
  out.Write("gfx\\landscape\\anchor.bmp", EncodeBmp8(kSize, kSize, px, ScreenPalette()));
}

}  // namespace sample

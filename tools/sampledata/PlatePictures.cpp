/*
 * Writes the plate, province list and order dialog pictures as plain coloured shapes, and supplies
 * the texts for those screens. WritePlatePictures names each file with its size and colour, and
 * the small helpers build the sheets: Frames calls a drawing function once per frame, FlatButton
 * uses it for the four button states, and Flat gives a single filled picture. Colours that tests
 * search for come from the header's constants, so both sides stay in step. Pictures and texts are
 * independent of each other and can be produced in either order.
 */
#include "PlatePictures.h"

#include <functional>

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// Frames side by side, each drawn by the function at its left edge.
Canvas Frames(int frameWidth, int height, int count, const std::function<void(Canvas&, int x, int frame)>& draw) {
  // The sheet starts in the key colour, so whatever a drawing function leaves unpainted stays
  // key-coloured. The function sees the whole sheet and must stay within its own frame.
  Canvas c(frameWidth * count, height, kKey);
  for (int f = 0; f < count; ++f) draw(c, f * frameWidth, f);
  return c;
}

// A button's four frames (normal, highlighted, pressed, disabled) in shades of one colour.
Canvas FlatButton(int w, int h, Rgb face) {
  // Only frame 0, with factor 1.0, carries the colour as given; a search for a plate's constant
  // finds it there and not in the other states. A red of 200 becomes 224 highlighted, 160 pressed
  // and 110 disabled. The table needs one factor for each of the four frames.
  return Frames(w, h, 4, [&](Canvas& c, int x, int f) {
    const double shade[] = {1.0, 1.12, 0.8, 0.55};
    c.FillRect(x, 0, w, h, Scale(face, shade[f]));
  });
}

Canvas Flat(int w, int h, Rgb colour) {
  Canvas c(w, h, colour);
  return c;
}

}  // namespace

void WritePlatePictures(DataFolder& out) {
  // The prefix is a std::string so that a file name can be appended with +. Paths use backslashes,
  // escaped in the source.
  const std::string in = "gfx\\interface\\";
  // The division plate.
  Save(out, in + "plate_division.bmp", FlatButton(220, 48, kDivisionPlateColour));
  Save(out, in + "plate_division_air.bmp", FlatButton(220, 48, {170, 186, 204}));
  Save(out, in + "auxiliary.bmp", Frames(16, 16, 27, [](Canvas& c, int x, int f) {
         // The red part alone tells the 27 frames apart: 60 in frame 0, 67 in frame 1, up to 242
         // in frame 26. The cast to a byte leaves room for one more step, 249, before the value
         // would wrap. A one-pixel margin in the key colour separates neighbouring squares.
         c.FillRect(x + 1, 1, 14, 14, {static_cast<std::uint8_t>(60 + 7 * f), 90, 150});
       }));
  Save(out, in + "offensive_symbol.bmp", Flat(12, 12, {230, 90, 20}));
  // Builds a meter of 26 frames, each 26 rows high, so the frame count and the height have to
  // change together. Frame 0 lights row 25 alone and frame 25 starts at row 0 and fills the
  // column; no frame is empty.
  auto meter = [](Rgb colour) {
    return Frames(6, 26, 26, [colour](Canvas& c, int x, int f) { c.FillRect(x, 25 - f, 6, f + 1, colour); });
  };
  // This file carries kStrengthMeterColour, while strength_meter.bmp below has a colour of its
  // own. A search for the constant therefore matches here.
  Save(out, in + "mor_meter.bmp", meter(kStrengthMeterColour));
  Save(out, in + "org_meter.bmp", meter(kOrganisationMeterColour));
  Save(out, in + "strength_meter.bmp", meter({120, 120, 40}));
  // Uses the meters' frame size and the same 25 - f, so cap frame f marks the topmost lit row of
  // meter frame f. In frame 10 both start at row 15.
  Save(out, in + "meter_cap.bmp", Frames(6, 26, 26, [](Canvas& c, int x, int f) { c.FillRect(x, 25 - f, 6, 1, {20, 20, 20}); }));
  Save(out, in + "icon_locked.bmp", Flat(12, 12, {90, 90, 100}));
  Save(out, in + "oil_no_oil.bmp", Frames(12, 12, 2, [](Canvas& c, int x, int f) {
         // Both branches name Rgb because bare braces cannot be used as operands of the
         // conditional operator.
         c.FillRect(x, 0, 12, 12, f == 0 ? Rgb{40, 40, 40} : Rgb{220, 30, 30});
       }));
  Save(out, in + "experience_star.bmp", Flat(8, 8, {255, 230, 0}));
  // The neighbour rows and the province plates.
  Save(out, in + "icon_adjacency.bmp", Frames(8, 12, 5, [](Canvas& c, int x, int f) {
         // The frame number indexes this table, so its length must match the count of 5 passed to
         // Frames. The colours fill their frames entirely, with no key-coloured margin.
         const Rgb kinds[] = {{200, 200, 200}, {60, 120, 230}, {20, 60, 160}, {40, 200, 200}, {120, 60, 30}};
         c.FillRect(x, 0, 8, 12, kinds[f]);
       }));
  Save(out, in + "icon_combat.bmp", Flat(10, 10, {240, 40, 40}));
  Save(out, in + "plate_prov.bmp", FlatButton(224, 24, kProvincePlateColour));
  Save(out, in + "icon_prov.bmp", Frames(16, 16, 2, [](Canvas& c, int x, int f) {
         c.FillRect(x + 2, 2, 12, 12, f == 0 ? Rgb{70, 110, 70} : Rgb{150, 70, 150});
       }));
  Save(out, in + "icon_steel.bmp", Flat(12, 12, {130, 130, 150}));
  Save(out, in + "icon_oil.bmp", Flat(12, 12, {20, 20, 20}));
  Save(out, in + "icon_rubber.bmp", Flat(12, 12, {170, 120, 60}));
  Save(out, in + "icon_coal.bmp", Flat(12, 12, {70, 60, 50}));
  Save(out, in + "icon_upgrade.bmp", Flat(12, 12, {250, 160, 40}));
  // Each row pairs a file name with its face colour; the loop below turns it into a four-frame
  // button of 24 x 24.
  const std::pair<const char*, Rgb> sorts[] = {{"button_sort_manpower.bmp", {120, 90, 60}},
                                               {"button_sort_combat.bmp", {160, 50, 50}},
                                               {"button_sort_resources.bmp", {90, 120, 70}},
                                               {"button_sort_alphabetic.bmp", {80, 90, 140}},
                                               {"button_sort_industry.bmp", {140, 110, 40}}};
  for (const auto& [name, colour] : sorts) Save(out, in + name, FlatButton(24, 24, colour));
  // The move and attack order dialog.
  Save(out, in + "attackplatta.bmp", Flat(176, 248, {150, 140, 110}));
  // Day and night share one size and differ only in colour, so the colour is what tells them
  // apart.
  Save(out, in + "day.bmp", Flat(20, 20, kDayColour));
  Save(out, in + "night.bmp", Flat(20, 20, kNightColour));
  Save(out, in + "btn_kryssruta_small.bmp", FlatButton(16, 16, {230, 230, 220}));
  // The folder name contains a space, which is part of the path.
  Save(out, in + "button area\\btn_plus.bmp", FlatButton(20, 20, {90, 160, 90}));
  Save(out, in + "button area\\btn_minus.bmp", FlatButton(20, 20, {160, 90, 90}));
}

// Builds a fresh list on each call and does not check for repeated keys. The placeholders are
// printf conversions, so their number, order and type must match the arguments: OIL_USAGE takes
// two floating-point values, DIW_OFFENSIVE an integer, LOCATED_IN three strings. Each combat value
// has a second entry ending in _DESC with its explanation, so a new value needs both.
std::vector<std::pair<std::string, std::string>> PlateTexts() {
  return {
      // the division plate
      {"OIL_OUT", "Out of fuel!"},
      {"OIL_USAGE", "Fuel: %.2f a day (%.2f at full strength)"},
      {"OIL_USE_EXPLAIN", "Divisions that burn fuel stop when the stock runs dry."},
      {"DIW_OFFENSIVE", "On the offensive for %d more days"},
      {"UIW_STRENGTH", "Strength"},
      {"UIW_STRENGTH_DESC", "The division's men and equipment."},
      {"UIW_ORG", "Organisation"},
      {"UIW_ORG_DESC", "How well the division holds together in battle."},
      {"ORG_REGAIN_IRO", "Daily regain"},
      {"UIW_EXPERIENCE_VALUE", "Experience"},
      {"LOCATED_IN", "%s is part of %s in %s"},
      {"UIW_HARDATTACK", "Hard attack"},
      {"UIW_SOFTATTACK", "Soft attack"},
      {"UIW_AIRATTACK", "Air attack"},
      {"UIW_DEFENCE", "Defensiveness"},
      {"UIW_AIRDEFENCE", "Air defence"},
      {"UIW_SEAATTACK", "Sea attack"},
      {"UIW_SEADEFENCE", "Sea defence"},
      {"UIW_NAVALATTACK", "Naval attack"},
      {"UIW_STRATATTACK", "Strategic attack"},
      {"UIW_SURFACEDEFENCE", "Surface defence"},
      {"UIW_HARDATTACK_DESC", "Attack against armour."},
      {"UIW_SOFTATTACK_DESC", "Attack against infantry."},
      {"UIW_AIRATTACK_DESC", "Attack against aircraft."},
      {"UIW_DEFENCE_DESC", "Defence against ground attack."},
      {"UIW_AIRDEFENCE_DESC", "Defence against air attack."},
      {"UIW_SEAATTACK_DESC", "Attack against ships."},
      {"UIW_SEADEFENCE_DESC", "Defence against ships."},
      {"UIW_NAVALATTACK_DESC", "Attack from the air against ships."},
      {"UIW_STRATATTACK_DESC", "Attack against industry."},
      {"UIW_SURFACEDEFENCE_DESC", "Defence against fire from the ground."},
      // the neighbour rows: S the selected province, N the neighbour, T the crossing
      {"ADJ_NORMAL", "Border with %s"},
      {"ADJ_RIVER", "A river runs between %s and %s"},
      {"ADJ_SEA", "From %s to %s across %s"},
      {"ADJ_CANAL", "From %s to %s through the canal of %s"},
      {"ADJ_IMPASS", "%s cannot be entered from %s"},
      // the province list
      {"PROVLIST", "Provinces"},
      {"PRLI_NAME_IRO", "Sort by name"},
      {"PRLI_UNIT_IRO", "Sort by divisions"},
      {"PRLI_FACT_IRO", "Sort by industry"},
      {"PRLI_COMB_IRO", "Battles first"},
      {"PRLI_RESO_IRO", "Sort by resources"},
      {"PSL_OWNED", "Owned and controlled"},
      {"PSL_CONTROLLED", "Controlled, owned by another country"},
      {"PSL_COMBAT", "A battle is under way here"},
      {"PSL_NODIVS", "Land divisions here"},
      {"PSL_IC", "Industry"},
      // the move and attack order dialog
      {"SYNC_ARRIVAL", "Arrive together"},
  };
}

}  // namespace sample

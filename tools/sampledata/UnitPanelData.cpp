/*
 * Draws placeholder pictures for the unit panel and supplies the texts of its lines and tooltips.
 * Each picture starts as a filled canvas, gets extra rectangles if it has several states, and is
 * encoded as a 24-bit bitmap before it goes to the data folder. Pictures and texts are independent
 * of each other, and the colours that tests search for come from the header's constants.
 */
#include "UnitPanelData.h"

namespace sample {

namespace {

// Joins encoding and writing, so every picture of the panel gets the same format.
void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

Canvas Flat(int w, int h, Rgb colour) { return Canvas(w, h, colour); }

// Four frames side by side: normal, highlighted, pressed, disabled.
Canvas FourStates(int w, int h, Rgb face) {
  // The canvas is four frames wide and each frame is then painted over, so the starting colour
  // does not show. A 36 x 36 button gives a 144 x 36 picture.
  Canvas c(w * 4, h, face);
  // The order is the frame order. A channel of 120 becomes 96 when pressed and about 66 when
  // disabled.
  const double shade[] = {1.0, 1.12, 0.8, 0.55};
  for (int f = 0; f < 4; ++f) c.FillRect(f * w, 0, w, h, Scale(face, shade[f]));
  return c;
}

}  // namespace

void WriteUnitPanelPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  // The background colour is shared with the tests through the header, so it must not be replaced
  // by a literal here.
  Save(out, in + "bg_unit.bmp", Flat(224, 472, kUnitPanelBackground));
  Save(out, in + "bg_unit_extra.bmp", Flat(224, 48, {150, 142, 116}));
  Save(out, in + "plate_task.bmp", FourStates(160, 20, {120, 132, 150}));
  Save(out, in + "hq_symbol.bmp", Flat(12, 12, {230, 200, 40}));
  // Two 12 x 12 frames in one picture: the left half keeps the in-supply colour and the right half
  // is painted over for out of supply.
  Canvas supply(24, 12, kInSupplyColour);
  supply.FillRect(12, 0, 12, 12, kOutOfSupplyColour);
  Save(out, in + "supply_symbol.bmp", supply);
  Save(out, in + "digin.bmp", Flat(12, 12, {120, 90, 50}));
  Save(out, in + "soldiers_on_boat.bmp", Flat(12, 12, {60, 110, 60}));
  Save(out, in + "plane_on_boat.bmp", Flat(12, 12, {90, 120, 180}));
  Save(out, in + "atrition.bmp", Flat(12, 12, {200, 120, 100}));
  // The prioritised, upgrade and reinforce markers are the unit rows' pictures.
  Save(out, in + "icon_disorganized.bmp", Flat(12, 12, {110, 110, 60}));
  // Each button has its own hue, which lets a picture of the panel show which command stands
  // where. The four frames are derived from this one colour.
  const std::pair<const char*, Rgb> buttons[] = {
      {"button_prioritized.bmp", {210, 150, 60}}, {"button_offensive.bmp", {190, 60, 50}},
      {"button_unload.bmp", {60, 120, 190}},      {"button_reorg.bmp", {120, 160, 90}},
      {"button_return.bmp", {150, 110, 170}},     {"button_paratrooper.bmp", {90, 170, 170}},
      {"button_reinforce2.bmp", {170, 80, 110}},  {"button_upgrade.bmp", {70, 170, 130}}};
  for (const auto& [name, colour] : buttons) Save(out, in + name, FourStates(36, 36, colour));
}

// Pairs of a text key and its English text. The placeholders are in printf style, so the number,
// order and kind of the arguments are fixed by whoever formats the text: %s takes a string, %d an
// integer, %.0f and %.1f a floating value, and %% prints one percent sign. With 87.4 the ESE_TXT
// line reads "Supply efficiency 87%". UIW_OFFENSIVE_DELAYED takes three numbers in a row: the
// percentage, the supplies and the fuel. Rewording is free, but reordering or dropping a
// placeholder is not.
std::vector<std::pair<std::string, std::string>> UnitPanelTexts() {
  return {
      // the lines of the panel
      {"MUW_DIV", "%d divisions"},
      {"NUW_DIV", "%d ships"},
      {"AUW_DIV", "%d wings"},
      {"NIWNTP", "%d/%d"},
      {"SUPPLIED_FROM", "Supplied from %s"},
      {"SUPPLY_OUT", "Out of supply"},
      {"UNITBASED", "Based in %s"},
      {"BASED_IN", "Based in %s"},
      {"UNITRANGE", "range %.0f km"},
      {"ESE_TXT", "Supply efficiency %.0f%%"},
      // the tooltips
      {"UIW_OFFENSIVE", "Start an offensive"},
      {"FLEET_COMPOSITION_IRO", "Escorts cover %.0f%% of the fleet"},
      {"FLEET_COMPOSITION_DRO", "Capital ships / escorts"},
      {"TC_IRO_INFO", "%d divisions aboard, room for %d"},
      {"PARANOTRANSPORT", "No transport planes here can carry them."},
      {"PARAMOVING", "Paratroopers on the move cannot board."},
      {"PARAULOCKED", "A locked division cannot board."},
      {"PARACOMBAT", "Paratroopers in battle cannot board."},
      {"PARANOTSUPPLY", "Paratroopers out of supply cannot board."},
      {"PARAOKLOAD", "Board the transport planes."},
      {"SHIPNOTRANSPORT", "No fleet in port can take them aboard."},
      {"SHIPLMOVING", "Troops on the move cannot board."},
      {"SHIPLCOMBAT", "Troops in battle cannot board."},
      {"SHIPOKLOAD", "Board the fleet in port."},
      {"SHIPUNLOADTROOPS", "Unload the troops aboard."},
      {"CAN_REINFORCE_UNIT", "Reinforcements allowed"},
      {"CAN_UPGRADE_UNIT", "Upgrades allowed"},
      {"PRIOICON_IRO", "This unit is prioritised."},
      {"REINFORCEICON_IRO", "This unit gets no reinforcements."},
      {"UPGRADEICON_IRO", "This unit gets no upgrades."},
      {"UIW_ATTRITION", "Attrition %.1f%%"},
      {"UIW_PARATROOP", "Drop the paratroopers"},
      {"UIW_OIL_PROBLEM", "Some divisions are out of fuel."},
      {"UIW_PLANES_ABOARD", "Planes aboard"},
      {"UIW_TROOPS_ABOARD", "Troops aboard"},
      {"UIW_RETURNFORCETOUS", "Take the unit back"},
      {"UIW_RETURNFORCE", "Give the unit back"},
      {"UIW_PRIORITIZED", "Prioritised"},
      {"UIW_PRIORITIZED_DELAYED", "Prioritised units are reinforced and upgraded first."},
      {"UIW_REORG", "Reorganise"},
      {"UIW_REORG_DIS", "Reorganising needs two divisions, a place, readiness and no retreat."},
      {"UIW_REORG_DESC", "Split the unit or move divisions between units."},
      {"UIW_DIGIN", "Dug in: %.0f"},
      {"UIW_HQ", "Headquarters"},
      {"UIW_HQ_DESC", "The headquarters commands the units around it."},
      {"UIW_HQ_INACTIVE", "The headquarters lacks a leader of high enough rank."},
      {"UIW_SUPPLY", "In supply"},
      {"UIW_SUPPLY_DESC", "The unit receives its supplies."},
      {"UIW_OUTOFSUPPLY", "Out of supply"},
      {"UIW_TSTRENGTH", "Total strength and average organisation"},
      {"UIW_TSTRENGTH_DESC", "The divisions' strength summed and their organisation averaged."},
      {"UIW_LEADERBUTTON", "Open the leaders"},
      {"UIW_OFFENSIVE_DELAYED", "An offensive takes %.0f%% more supplies: %.1f supplies and %.1f fuel."},
      {"UIW_OFFENSIVE_NOT_LAND", "Only land units go on the offensive."},
      {"UIW_OFFENSIVE_OOS", "A unit is out of supply."},
      {"UIW_OFFENSIVE_RETREAT", "A unit is retreating."},
      {"UIW_OFFENSIVE_ALREADY", "A division is already on the offensive."},
      {"UIW_OFFENSIVE_NO_SUPPLIES", "%.1f supplies short"},
      {"UIW_OFFENSIVE_NO_FUEL", "%.1f fuel short"},
  };
}

}  // namespace sample

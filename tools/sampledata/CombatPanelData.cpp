/*
 * Writes plain coloured bitmaps for the combat panels and the battle list into gfx\interface, and
 * supplies the texts that go with them. One table ties the two together for the battle modifiers:
 * the picture writer takes its icon names and row positions, the text function its keys and words.
 * Small helpers build single pictures or side-by-side strips, and Save encodes them as 24-bit BMP
 * and hands them to the DataFolder. The two public functions share only constant data, so either
 * can be called first or alone.
 */
#include "CombatPanelData.h"

#include <iterator>

namespace sample {

namespace {

// One row feeds two outputs: icon is the file name that gets written, textKey and text become a
// text entry. The row's position also sets the icon's colour, so inserting or moving a row
// recolours the icons that shift.
struct ModifierPicture {
  const char* textKey;
  const char* icon;
  const char* text;
};
// In the combat panel's table order.
constexpr ModifierPicture kModifiers[] = {
    {"CRB_AMPH", "amph_penalty.bmp", "Landing from the sea"},
    {"CRB_BASE", "base_proximity.bmp", "Close to base"},
    {"CRB_BLI", "Blizzard.bmp", "Blizzard"},
    {"CRB_CARR", "Carrier_doctrine.bmp", "Carrier doctrine"},
    {"CRB_DISSENT", "dissent.bmp", "Dissent"},
    {"CRB_DIVPEN", "division_penalty.bmp", "Beyond the command limit"},
    {"CRB_DUG", "dugin_modifier.bmp", "Dug in"},
    {"CRB_ENCIRCLE", "encirclement_penalty.bmp", "Encircled"},
    {"CRB_ENVELOP", "envelopment_penalty.bmp", "Enveloped"},
    {"CRB_FOREST", "forest.bmp", "Forest"},
    {"CRB_FORT", "fort_modifier.bmp", "Fortifications"},
    {"CRB_FROZEN", "frozen.bmp", "Frozen ground"},
    {"CRB_HQ", "HQ_nearby.bmp", "Headquarters nearby"},
    {"CRB_JUNGLE", "jungle.bmp", "Jungle"},
    {"CRB_LEADER", "Leader_bonus.bmp", "Leader's skill"},
    {"CRB_MARSH", "marsh.bmp", "Marsh"},
    {"CRB_MOUNTAIN", "mountain.bmp", "Mountains"},
    {"CRB_HILLS", "hills_modifier.bmp", "Hills"},
    {"CRB_MUDDY", "muddy.bmp", "Mud"},
    {"CRB_NIGHT", "night_modifier.bmp", "Night"},
    {"CRB_PARATROOP", "paratroop_penalty.bmp", "Landing from the air"},
    {"CRB_RAIN", "rain.bmp", "Rain"},
    {"CRB_RIVER", "river_penalty.bmp", "River crossing"},
    {"CRB_SNOW", "snow.bmp", "Snow"},
    {"CRB_STORM", "storm_modifier.bmp", "Storm"},
    {"CRB_URBAN", "urban.bmp", "Town fighting"},
    {"CRB_SHORE", "shore_bombard.bmp", "Shore bombardment"},
    {"CRB_NIGHTF", "night_flyer.bmp", "Night flyer"},
    {"CRB_OFFDOC", "offensive_doctrine.bmp", "Offensive doctrine"},
    {"CRB_DEFDOC", "defensive_doctrine.bmp", "Defensive doctrine"},
    {"CRB_SUPTAC", "superior_tactitian.bmp", "Superior tactician"},
    {"CRB_STAPEN", "stacking_penalty.bmp", "Too many in one place"},
    {"CRB_DIFFIC", "difficulty.bmp", "Difficulty"},
    {"CRB_LACKOF", "lack_of_supplies.bmp", "Out of supply"},
    {"CRB_DESERT", "desert.bmp", "Desert"},
    {"CRB_WEATEQ", "weather_eq.bmp", "Weather equipment"},
    {"CRB_MINMOD", "cos_defence.bmp", "Ministers"},
    {"CRB_PNZLDR", "panzer_leader.bmp", "Panzer leader"},
    {"CRB_COMAND", "commando.bmp", "Commando"},
    {"CRB_SEAWOL", "seawolf.bmp", "Seawolf"},
    {"CRB_AIRCOMBAT", "aircombat.bmp", "Air combat"},
    {"CRB_EXPERI", "experience.bmp", "Experience"},
    {"CRB_INTERC", "intercept.bmp", "Interception"},
    {"CRB_MISEFF", "mission_efficiency.bmp", "Mission efficiency"},
    {"CRB_MULTIP", "multiple.bmp", "Fighting on several fronts"},
    {"CRB_SURPNL", "surprise_penalty.bmp", "Surprised"},
    {"CRB_RDRSTN", "radar_station.bmp", "Radar"},
    {"CRB_COMARM", "combined_arms.bmp", "Combined arms"},
    {"CRB_BCOMAR", "better_combined_arms.bmp", "Better combined arms"},
};

// The name is the bare file name with its extension; the folder is added here.
void Save(DataFolder& out, const std::string& name, const Canvas& c) {
  out.Write("gfx\\interface\\" + name, EncodeBmp24(c));
}

Canvas Flat(int w, int h, Rgb colour) { return Canvas(w, h, colour); }

// Frames side by side, frame f in the colour's shade f of n.
Canvas Frames(int w, int h, int n, Rgb colour) {
  Canvas c(w * n, h, kKey);
  for (int f = 0; f < n; ++f) {
    // Dividing by n - 1 spreads the shades evenly from the full colour to half of it: four frames
    // get 1, 0.83, 0.67 and 0.5. A single frame would divide by zero, hence the fallback to 1.
    const double k = 1.0 - 0.5 * f / (n > 1 ? n - 1 : 1);
    c.FillRect(f * w, 0, w, h, Scale(colour, k));
  }
  return c;
}

// A button's four frames: normal, highlighted, pressed, disabled; normal in the colour itself.
Canvas FlatButton(int w, int h, Rgb face) {
  Canvas c(w * 4, h, kKey);
  // The highlight factor is above 1 and relies on Scale to cap each channel at 255. The blue of
  // kCombatPlateColour, 168, becomes 188, 134 and 92 in the second, third and fourth frames.
  const double shade[] = {1.0, 1.12, 0.8, 0.55};
  for (int f = 0; f < 4; ++f) c.FillRect(f * w, 0, w, h, Scale(face, shade[f]));
  return c;
}

}  // namespace

void WriteCombatPanelPictures(DataFolder& out) {
  // The combat panel.
  Save(out, "bg_combat_unit.bmp", Flat(240, 216, kCombatUnitBackgroundColour));
  Save(out, "bg_combat_event.bmp", Flat(128, 20, {90, 40, 40}));
  Save(out, "ill_battle_land.bmp", Flat(128, 72, {110, 130, 70}));
  Save(out, "ill_battle_naval.bmp", Flat(128, 72, {40, 80, 150}));
  Save(out, "ill_battle_air.bmp", Flat(128, 72, {150, 190, 230}));
  Save(out, "ill_battle_bombing.bmp", Flat(128, 72, {120, 70, 50}));
  const char* events[] = {"counterattack", "assault", "encirclement", "ambush", "delay", "withdrawal", "breakthrough"};
  // The bound must match the number of names in the array. The colour terms stay within a byte:
  // the last event, i = 6, gets (232, 100, 160). The casts are needed because a braced Rgb does
  // not accept a narrowing from int.
  for (int i = 0; i < 7; ++i)
    Save(out, std::string("ill_battle_event_") + events[i] + ".bmp",
         Flat(128, 72, {static_cast<std::uint8_t>(160 + 12 * i), 100, static_cast<std::uint8_t>(40 + 20 * i)}));
  Save(out, "battle_bar.bmp", Flat(100, 8, {200, 200, 60}));
  // Row 0 gets (20, 230, 100) and row 48, the last, (212, 38, 196). The colour formula has room up
  // to index 57; from 58 on the green term drops below zero and wraps.
  for (int i = 0; i < static_cast<int>(std::size(kModifiers)); ++i)
    Save(out, kModifiers[i].icon, Flat(20, 20, ModifierIconColour(i)));
  // The division plates of its lists.
  Save(out, "plate_division_small.bmp", FlatButton(80, 48, kCombatPlateColour));
  Save(out, "icon_naval_firestatus.bmp", Frames(12, 12, 4, {230, 120, 30}));
  // The battle list.
  const std::pair<const char*, Rgb> sorts[] = {{"button_sort_land.bmp", {100, 120, 60}},
                                               {"button_sort_air.bmp", {120, 160, 210}},
                                               {"button_sort_naval.bmp", {40, 70, 140}},
                                               {"button_sort_bomb.bmp", {140, 80, 50}}};
  // The width passed is that of one frame, so each of these files is 96 by 24 pixels.
  for (const auto& [name, colour] : sorts) Save(out, name, FlatButton(24, 24, colour));
  Save(out, "plate_battle.bmp", FlatButton(224, 52, kBattlePlateColour));
  Save(out, "plate_battle_naval.bmp", FlatButton(224, 52, {120, 150, 190}));
  Save(out, "plate_battle_air.bmp", FlatButton(224, 52, {180, 200, 220}));
  Save(out, "plate_battle_bombing.bmp", FlatButton(224, 52, {170, 130, 110}));
  // Twelve frames make a picture 192 by 16, darkening by about 4.5% of the base colour from one
  // frame to the next.
  Save(out, "air_missions.bmp", Frames(16, 16, 12, {90, 110, 160}));
  Save(out, "indicator_combatevent.bmp", Flat(8, 8, {250, 60, 60}));
}

std::vector<std::pair<std::string, std::string>> CombatPanelTexts() {
  // The doubled backslash leaves a backslash and an n in the string, not a real line break. By
  // printf rules %% prints one percent sign, so "%.0f%%" with 85 reads "85%". The number, type and
  // order of the placeholders must stay in step with the arguments: BATTLE_RANGE takes the
  // attackers' distance first, then the defenders'.
  std::vector<std::pair<std::string, std::string>> texts = {
      {"BATTLE_ORIGIN", "Fights from %s.\\n"},
      {"TRANSPORT_MAY_NOTFIRE", "Transports do not fire.\\n"},
      {"ZEROORG_MAY_NOTFIRE", "Without organisation it cannot fire.\\n"},
      {"BATTLE_ATTACKMOD", "Attack: %.0f%%\\n"},
      {"BATTLE_DEFENDMOD", "Defence: %.0f%%\\n"},
      {"OUTOFDISTANCE", "Out of range: it reaches %.1f km.\\n"},
      {"INDISTANCE", "In range: it reaches %.1f km.\\n"},
      {"NOTARGET", "It has no target."},
      {"FIRESAT", "It fires at %s."},
      {"BATTLE_DPROGRESS", "The defenders hold %.0f%% of the battle."},
      {"BATTLE_APROGRESS", "The attackers hold %.0f%% of the battle."},
      {"ATTACKERS_POS", "How well the attackers are placed"},
      {"DEFENDERS_POS", "How well the defenders are placed"},
      {"BATTLE_RANGE", "The attackers would fight at %.1f km, the defenders at %.1f km."},
      {"BATTLE_DIVRATIO", "Divisions fighting / divisions the leaders can command"},
      {"HEAD_LAN", "Land battle"},
      {"COMBATLIST", "Battles"},
      {"CIWFILTER_ALL", "By province name"},
      {"CIWFILTER_LAND", "Land"},
      {"CIWFILTER_AIR", "Air"},
      {"CIWFILTER_NAVAL", "Naval"},
      {"CIWFILTER_BOMBARDMENT", "Bombardment"},
  };
  // Appends the modifier texts from the same table that names the icons, so a new row gains its
  // picture and its text together. Nothing checks whether a key is already in the list above.
  for (const ModifierPicture& m : kModifiers) texts.emplace_back(m.textKey, m.text);
  return texts;
}

}  // namespace sample

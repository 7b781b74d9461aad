/*
 * Draws the production screen's bitmaps from flat colours and simple shapes, and supplies the
 * texts that go with them. Each picture is painted on a Canvas in memory, then passes through
 * Save, which encodes it and hands it to the DataFolder. The pictures don't depend on one another,
 * but within a canvas the order counts, because later shapes cover earlier ones. Buttons come from
 * FlatButton, which the province panel's pictures use as well. The texts take a separate path:
 * they are returned as key and text pairs for the caller, and nothing is written for them.
 */
#include "ProductionScreenData.h"

#include <functional>

namespace sample {

namespace {

// Sits in the unnamed namespace, so the province panel's source can have a helper of the same name
// without a clash at link time.
void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

}  // namespace

// The frames lie side by side in one strip, so w is the width of a single frame and the picture is
// four times as wide: FlatButton(20, 20, ...) gives 80 by 20, with frames starting at x = 0, 20,
// 40 and 60.
Canvas FlatButton(int w, int h, Rgb face) {
  Canvas c(4 * w, h, kKey);
  const double shade[] = {1.0, 1.1, 0.8};
  // The face is scaled per frame: a channel of 200 becomes 200, 220 and 160. Only the third frame
  // passes true, as the background's panes do, so that its edge differs from the raised frames as
  // well as its shade.
  for (int f = 0; f < 3; ++f) c.Bevel(f * w, 0, w, h, Scale(face, shade[f]), f == 2, 1);
  // The fourth frame takes nothing from face and has no bevel, so the disabled frame looks the
  // same on buttons of every colour.
  c.FillRect(3 * w, 0, w, h, {150, 150, 146});
  return c;
}

void WriteProductionScreenPictures(DataFolder& out) {
  // Paths use backslashes, doubled for the C++ literal. Some names below add the subfolder "button
  // area", so those pictures land one level deeper than the rest.
  const std::string in = "gfx\\interface\\";
  // The screen covers the map from (56, 96).
  constexpr int kWidth = 1024 - 56, kHeight = 768 - 96;
  // The canvas is 968 by 672, what remains of 1024 by 768 right of and below the screen's corner.
  // Positions on it are relative to that corner, so a point at (800, 130) on the full screen is
  // (744, 34) here.
  Canvas background(kWidth, kHeight, kProductionBackgroundColour);
  background.Bevel(8, 8, 560, 136, Scale(kProductionBackgroundColour, 1.15), true);    // the create plates
  background.Bevel(8, 144, 560, 400, Scale(kProductionBackgroundColour, 0.85), true);  // the queue pane
  // This pane starts at x = 560, while the two before it reach to 568. Drawn last, it covers their
  // final eight columns down to y = 248; drawn earlier, it would lose its own left edge.
  background.Bevel(560, 8, 400, 240, Scale(kProductionBackgroundColour, 0.9), true);  // resources and sliders
  background.FillRect(568, 404, 160, 20, {176, 170, 150});                            // under the convoy line
  Save(out, in + "bg_production.bmp", background);
  // With production off: the slider area covered, the plates seen through a screen of dots.
  Canvas overlay(kWidth, kHeight, kKey);
  // Written as full-screen coordinates minus the corner: the area from (800, 130) to (1010, 345)
  // becomes 210 by 215 pixels at (744, 34). Keep the subtractions in step with the corner if it
  // moves.
  overlay.FillRect(800 - 56, 130 - 96, 1010 - 800, 345 - 130, kProductionOverlayColour);
  // Starting x at y & 1 shifts every other row by one pixel, which gives a checkerboard: the first
  // row paints x = 8, 10, 12 and the next 9, 11, 13. Half the pixels keep the key colour. The
  // loops span 560 by 136 from (8, 8), the same rectangle as the create plates, so the two must
  // change together.
  for (int y = 0; y < 144 - 8; ++y)
    for (int x = (y & 1); x < 560; x += 2) overlay.Set(8 + x, 8 + y, kProductionOverlayColour);
  Save(out, in + "bg_production_overlay.bmp", overlay);

  // All three sizes share the create plate colour; only the frame size tells them apart. The
  // widths given are for one frame, so the large file is 656 pixels wide.
  Save(out, in + "plate_create_large.bmp", FlatButton(164, 40, kCreatePlateColour));
  Save(out, in + "plate_create_medium.bmp", FlatButton(164, 28, kCreatePlateColour));
  Save(out, in + "plate_create_small.bmp", FlatButton(80, 20, kCreatePlateColour));
  Save(out, in + "button area\\army_btn.bmp", FlatButton(32, 32, {120, 140, 90}));
  Save(out, in + "button area\\airwing_btn.bmp", FlatButton(32, 32, {120, 150, 200}));
  Save(out, in + "button area\\navy_btn.bmp", FlatButton(32, 32, {70, 90, 160}));
  Save(out, in + "icon_b_brigade.bmp", Canvas(24, 20, {150, 110, 70}));
  Save(out, in + "icon_b_airbase.bmp", Canvas(24, 20, {130, 160, 210}));
  Save(out, in + "icon_b_naval.bmp", Canvas(24, 20, {60, 80, 150}));
  Save(out, in + "button_convoys.bmp", FlatButton(170, 20, {176, 170, 150}));
  Save(out, in + "button area\\btn_minus_Small.bmp", FlatButton(12, 12, {180, 90, 70}));
  Save(out, in + "button area\\btn_plus_small.bmp", FlatButton(12, 12, {80, 170, 90}));
  // The first member of each pair becomes part of the file name, so "oil" yields
  // icon_large_oil.bmp. Renaming an entry renames the file.
  const std::pair<const char*, Rgb> icons[] = {{"oil", {40, 40, 40}},         {"metal", {150, 150, 170}},
                                               {"energy", {90, 70, 50}},      {"rubber", {200, 120, 40}},
                                               {"supplies", {150, 120, 60}},  {"money", {220, 190, 40}},
                                               {"manpower", {200, 160, 140}}, {"ic", {120, 120, 140}}};
  for (const auto& [name, colour] : icons) {
    Canvas icon(32, 28, kKey);
    // A radius of 12 around (16, 14) leaves a margin of the key colour on every side of the 32 by
    // 28 icon.
    icon.FillCircle(16, 14, 12, colour);
    Save(out, in + "icon_large_" + name + ".bmp", icon);
  }
  const std::pair<const char*, Rgb> lamps[] = {
      {"green", kLampGreen}, {"yellow", kLampYellow}, {"red", kLampRed}};
  // Each lamp colour gives two files of the same width, 48 and 16 pixels high. They are single
  // pictures filled edge to edge, with no frames and no key colour.
  for (const auto& [name, colour] : lamps) {
    Save(out, in + "prodstatus_large_" + name + ".bmp", Canvas(6, 48, colour));
    Save(out, in + "prodstatus_small_" + name + ".bmp", Canvas(6, 16, colour));
  }
  Save(out, in + "btn_prio_top.bmp", FlatButton(20, 20, kPriorityTopColour));
  Save(out, in + "btn_prio_up.bmp", FlatButton(20, 20, {90, 150, 210}));
  Save(out, in + "btn_prio_down.bmp", FlatButton(20, 20, {150, 130, 200}));
  Save(out, in + "btn_prio_bottom.bmp", FlatButton(20, 20, {120, 90, 170}));
  Save(out, in + "hl_production.bmp", Canvas(200, 16, {80, 100, 130}));
  Canvas automation(350, 410, kAutomationColour);
  // The bevel gets the canvas's own colour unscaled, so it adds a border of thickness 3 and the
  // inside keeps exactly kAutomationColour, which a search for that constant relies on. The unit
  // and installation panes below do the same with thickness 2.
  automation.Bevel(0, 0, 350, 410, kAutomationColour, false, 3);
  Save(out, in + "bg_auto_trade.bmp", automation);

  // The unit pane under the plates, the installation pane, the preview box.
  Canvas unitPane(496, 424, kUnitPaneColour);
  unitPane.Bevel(0, 0, 496, 424, kUnitPaneColour, false, 2);
  // Drawn after the pane's own bevel, which spans the whole canvas and would otherwise cover it.
  // The darker box runs from (14, 46) to (250, 192).
  unitPane.Bevel(14, 46, 236, 146, Scale(kUnitPaneColour, 0.8), true);  // under the model list
  Save(out, in + "bg_unitproduction.bmp", unitPane);
  Canvas installationPane(496, 256, kInstallationPaneColour);
  installationPane.Bevel(0, 0, 496, 256, kInstallationPaneColour, false, 2);
  Save(out, in + "bg_unitproduction2.bmp", installationPane);
  Save(out, in + "bg_unitpreview.bmp", Canvas(128, 64, {40, 48, 56}));
  // One picture per installation: a building's outline on its own ground.
  const std::pair<const char*, Rgb> installations[] = {
      {"navalbase", {60, 90, 150}}, {"airbase", {130, 160, 210}}, {"factory", {120, 110, 100}},
      {"aa", {150, 70, 60}},        {"lfort", {110, 120, 80}},    {"cfort", {90, 110, 120}},
      {"radar", {80, 150, 140}},    {"nuclear", {200, 200, 60}},  {"rocket", {170, 90, 170}},
      {"infra", {140, 120, 80}},    {"escort", {70, 80, 110}},    {"convoy", {100, 100, 90}}};
  for (const auto& [name, colour] : installations) {
    // The ground is the building's colour at 0.6, the walls the plain colour and the roof 1.2
    // times it. The brightest channel in the list, 210, comes to 252 for the roof and still fits
    // in a byte.
    Canvas picture(192, 104, Scale(colour, 0.6));
    picture.FillRect(40, 40, 112, 44, colour);
    // The roof's base runs from x = 40 to 152 at y = 40, exactly the top edge of the walls, so the
    // two shapes meet without a gap.
    picture.FillTriangle(40, 40, 96, 12, 152, 40, Scale(colour, 1.2));
    Save(out, in + "ill_inst_" + name + ".bmp", picture);
  }
  // The trade row's count bar: ten frames, the bar one step longer in each.
  Canvas bar(10 * 16, 4, kKey);
  // Integer division makes the steps one or two pixels: the widths are 1, 2, 4, 5, 7, 9, 10, 12,
  // 13 and 15. The widest stays below the frame's 16, so no bar runs into the next frame.
  for (int f = 0; f < 10; ++f) bar.FillRect(f * 16, 0, 1 + f + (f * 6) / 10, 4, {230, 200, 60});
  Save(out, in + "bar_resource_count.bmp", bar);
  Canvas arrow(16, 16, kKey);
  // Two arrowheads pointing outwards, with tips at x = 2 and x = 14. Their bases stand at x = 7
  // and x = 9, which leaves a thin gap of the key colour between them.
  arrow.FillTriangle(2, 8, 7, 3, 7, 13, {208, 232, 248});
  arrow.FillTriangle(14, 8, 9, 3, 9, 13, {208, 232, 248});
  Save(out, in + "dbl_arrow.bmp", arrow);
  Canvas cross(24, 16, kKey);
  cross.Line(2, 2, 21, 13, {220, 30, 30});
  cross.Line(2, 13, 21, 2, {220, 30, 30});
  Save(out, in + "kryss.bmp", cross);
}

// Builds a new list on each call and touches no files, so it can be called before or after the
// pictures are written.
std::vector<std::pair<std::string, std::string>> ProductionScreenTexts() {
  // The printf-style placeholders are part of the contract with whoever formats a text: their
  // number, order and types must stay. DEL_SLIDER_UPGRADE, for instance, takes one floating-point
  // value and then two integers, and %% prints a single percent sign. A line break is stored as a
  // backslash followed by n, not as a newline character. Texts that open with one, such as
  // CONVOY_OIL, start a new line when joined to a heading like CONVOY_DAILYSHIPPING, and
  // DEV_MANPOWER_LACK ends in a space so that another sentence can follow.
  return {
      {"PRODIW_START", "Start"},
      {"PRODIW_CLOSE", "Close"},
      {"PRODIW_DIV", "Divisions"},
      {"PRODIW_AIR", "Air wings"},
      {"PRODIW_NAV", "Ships"},
      {"PRODIW_BRI", "Brigades"},
      {"PRODIW_AIB", "Air base"},
      {"PRODIW_NAB", "Naval base"},
      {"PRODIW_AA", "AA"},
      {"PRODIW_RA", "Radar"},
      {"PRODIW_NU", "Reactor"},
      {"PRODIW_RO", "Rockets"},
      {"PRODIW_CO", "Transports"},
      {"PRODIW_ES", "Escorts"},
      {"PRODIW_CONVOY", "Convoys"},
      {"PRODIW_SUDEP", "Stockpiles"},
      {"PRODUCTION_CONSUMER", "Consumer goods"},
      {"PRODUCTION_PRODUCTION", "Production"},
      {"PRODUCTION_SUPPLY", "Supplies"},
      {"PRODUCTION_REINFORCEMENT", "Reinforcement"},
      {"PRODUCTION_UPGRADE", "Upgrades"},
      {"SLIDER_CONSUMER", "The IC that makes goods for the people: money, and calm at home."},
      {"SLIDER_PRODUCTION", "The IC that builds what the queue holds."},
      {"SLIDER_SUPPLIES", "The IC that makes supplies for the forces."},
      {"SLIDER_REINFORCEMENT", "The IC that brings damaged divisions back to strength."},
      {"SLIDER_UPGRADE", "The IC that brings divisions up to their newest models."},
      {"DEL_SLIDER_CONSUMER",
       "Money %+.2f a day: goods %.2f, research %.2f, trade %+.2f\\nDissent %+.3f a day"},
      {"DEL_SLIDER_PRODUCTION", "The queue is funded at %.0f%%."},
      {"DEL_SLIDER_SUPPLIES2", "Makes %.2f supplies a day\\nNeeded %.2f, bought %.2f, sold %.2f"},
      {"DEL_SLIDER_REINFORCEMENT", "Reinforcement funded at %.0f%%\\nMen wanted %.2f"},
      {"DEL_SLIDER_UPGRADE", "Upgrades funded at %.0f%%\\n%d divisions and %d brigades to upgrade"},
      {"PROD_NEED", "need %.2f"},
      {"DEV_PROD_PERC", "%.0f%%"},
      {"DEV_COST", "%.2f IC"},
      {"DEV_PRIO1", "First in the queue"},
      {"DEV_PRIO2", "One place up"},
      {"DEV_PRIO3", "One place down"},
      {"DEV_PRIO4", "Last in the queue"},
      {"DEV_CANCEL", "Cancel the order"},
      {"DEV_MANPOWER_LACK", "Waiting for men. "},
      {"DEV_FULL_SPEED", "Built at full speed."},
      {"DEV_SPEED", "Built at %.0f%% speed."},
      {"DEV_NO_SPEED", "Not being built."},
      {"AUTO_PROD_BUTTON", "Automation"},
      {"AUTOWINDOWTITLE", "Automation"},
      {"AUTOSLIDERS", "Set the sliders"},
      {"AUTOPRIOPROD", "Room for the queue"},
      {"AUTOPRIOUPGRADE", "Room for upgrades"},
      {"AUTOPRIOREINFORCE", "Room for reinforcement"},
      {"AUTOTRADECREATE", "Propose trade"},
      {"AUTOTRADEREPLY", "Answer trade offers"},
      {"AUTONAVALUNITS", "Handle naval brigades"},
      {"AUTOSLIDERS_TOOLTIP", "The sliders set themselves every hour."},
      {"AUTOPRIOPROD_TOOLTIP", "The sliders leave room for the queue."},
      {"AUTOPRIOUPGRADE_TOOLTIP", "The sliders leave room for upgrades."},
      {"AUTOPRIOREINFORCE_TOOLTIP", "The sliders leave room for reinforcement."},
      {"AUTOPRIODISABLED", "Only with the sliders set automatically."},
      {"AUTOTRADECREATE_TOOLTIP", "Trade agreements are proposed for you."},
      {"AUTOTRADEREPLY_TOOLTIP", "Trade offers are answered for you."},
      {"AUTONAVALUNITS_TOOLTIP", "Brigades in the pool go aboard the ships."},
      {"CONVOY_DAILYSHIPPING", "Shipped a day:"},
      {"CONVOY_ENERGY", "\\n%.1f energy"},
      {"CONVOY_RARE_MATERIALS", "\\n%.1f rare materials"},
      {"CONVOY_OIL", "\\n%.1f oil"},
      {"CONVOY_METAL", "\\n%.1f metal"},
      {"CONVOY_SUPPLIES", "\\n%.1f supplies"},
      {"CONVOY_NADA", "\\nnothing"},
      {"CONVOY_NOTNEEDED", "Not needed: the port is stocked."},
      {"CONVOY_NOPATH", "No route."},
      {"CONVOY_TRANSPORTSNEEDED", "Needs %d transports."},
      {"RESOURCE_ENERGY", "Energy"},
      {"RESOURCE_METAL", "Metal"},
      {"RESOURCE_RARE_MATERIALS", "Rare materials"},
      {"RESOURCE_OIL", "Oil"},
      {"RESOURCE_SUPPLY", "Supplies"},
      {"RESOURCE_MONEY", "Money"},
      {"RESOURCE_MANPOWER", "Manpower"},
      {"RESOURCE_IC", "IC"},
      {"CIW_ESCORTS", "Escorts"},
      {"PRODIW_COUNT", "Count"},
      {"PRODIW_RUNS", "Runs"},
      {"PRODIW_DATE", "Takes %d days"},
      {"PRODIW_ICCOST", "Costs %.2f IC a day"},
      {"PRODIW_MPCOST", "Needs %.1f men"},
      {"ALREADY_UNDERDEV", "Already ordered: %d"},
      {"EXTRA_LAND", "Room for %d brigade"},
      {"EXTRA_AIR", "Room for %d wing brigade"},
      {"EXTRA_NAVAL", "Room for %d ship brigades"},
      {"EXTRA_DONT_HAVE1", "None of the brigades this"},
      {"EXTRA_DONT_HAVE2", "type takes is built yet."},
      {"IWP_NOT_ALLOWED", "Your country cannot build this yet."},
      {"RODIW_TA1", "Trade agreements"},
      {"RODIW_TA2", "We give"},
      {"RODIW_TA3", "We get"},
      {"NEG_TA_INACTIVE", "This agreement is not in force."},
  };
}

}  // namespace sample

/*
 * Produces the buttons around the map from one table of blocks: the configuration text, the
 * picture strips and the tooltip texts all come from the same rows, so ids, file names and text
 * keys agree. The configuration is written first, then one strip per distinct picture, then a set
 * of pictures for the map and status displays that don't depend on the table. The texts are
 * returned separately and must be loaded for the keys in the configuration to resolve.
 */
#include "InterfaceButtons.h"

#include <cmath>
#include <set>
#include <string>

#include "Bitmap.h"
#include "Fonts.h"

namespace sample {

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
// Face of the lighted buttons, and the border of the status bar and the minimap overlay.
constexpr Rgb kBronze{122, 98, 58};
// Face of all buttons that aren't lighted.
constexpr Rgb kSteel{70, 84, 96};
constexpr const char* kArea = "gfx\\interface\\button area\\";
constexpr const char* kBuildings = "gfx\\interface\\piw\\buildings\\";
constexpr const char* kInterface = "gfx\\interface\\";

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// Derives a button's face from its frame index, so a block needs no colours of its own. Frame 0,
// like an index outside 1 to 3, keeps the base; the pressed frame of kSteel {70, 84, 96} comes to
// about {49, 59, 67}.
Rgb Face(Rgb base, int frame) {
  switch (frame) {
    case 1: return Mix(base, kWhite, 0.3);   // highlighted
    case 2: return Scale(base, 0.7);         // pressed
    case 3: return Mix(base, {128, 128, 128}, 0.75);  // disabled
    default: return base;
  }
}

// Four frames side by side (normal, highlighted, pressed, disabled) with a mark of text on each.
Canvas ButtonStrip(int w, int h, Rgb base, const std::string& mark, const TextPainter* font) {
  Canvas c(4 * w, h, kKey);
  for (int f = 0; f < 4; ++f) {
    // The black rectangle fills the whole frame and the bevel then covers all but one pixel at
    // each side, which leaves a black outline. With w = 22, frame 2 is filled from 44 to 66 and
    // bevelled from 45 to 65.
    c.FillRect(f * w, 0, w, h, kBlack);
    // Frame 2 differs twice: the flag passed here changes its bevel, and its mark is moved one
    // pixel right and down, so that the label seems to sink with the button.
    c.Bevel(f * w + 1, 1, w - 2, h - 2, Face(base, f), f == 2);
    if (font && !mark.empty())
      font->DrawCentred(c, f * w + w / 2 + (f == 2 ? 1 : 0), h / 2 + 5 + (f == 2 ? 1 : 0), mark,
                        f == 3 ? Rgb{170, 170, 170} : kWhite);
  }
  return c;
}

// One block of the file.
struct Block {
  // Opens the block in the configuration. "generic" and "lighted" also steer the drawing; "press"
  // and "hold" are only written out.
  const char* kind;
  // Must begin with "BUTTON_" and go on with a capital letter, since the tooltip keys and words
  // are cut from it by position.
  const char* name;
  // Blocks may share a picture, but only the first of them is drawn, so they must agree in size
  // and kind.
  const char* picture;  // background
  const char* mark;     // drawn on the picture; for the text kind, its bitmap text key
  // Size of one frame; the strip is four times as wide.
  int w, h;
  // This and the next two are optional: null leaves the line out of the configuration.
  const char* shortcut = nullptr;
  const char* up = nullptr;
  const char* shadow = nullptr;
};

// All ten map mode buttons carry this whole list, their own id included, so a new map mode has to
// be added here as well as to the table.
constexpr const char* kMapModeGroup =
    "BUTTON_MAPMODE_WEATHER BUTTON_MAPMODE_POLITICAL BUTTON_MAPMODE_NORMAL BUTTON_MAPMODE_D BUTTON_MAPMODE_E "
    "BUTTON_MAPMODE_F BUTTON_MAPMODE_G BUTTON_MAPMODE_H BUTTON_MAPMODE_I BUTTON_MAPMODE_J";

// Every id the game's code uses: 0-6, 16, 23, 25-41, 44-48, 50-52, 54-64.
const Block kBlocks[] = {
    {"press", "BUTTON_LOCATE_ARMIES", "locate_armies.bmp", "A", 22, 22},
    {"press", "BUTTON_LOCATE_NAVIES", "locate_navies.bmp", "N", 22, 22},
    {"generic", "BUTTON_VIEW_TECH", "topbar.bmp", "BTNTXT_TECH", 150, 22, "f5"},
    {"generic", "BUTTON_VIEW_PROD", "topbar.bmp", "BTNTXT_PROD", 150, 22, "f4"},
    {"generic", "BUTTON_VIEW_DIP", "topbar.bmp", "BTNTXT_DIP", 150, 22, "f3"},
    {"hold", "BUTTON_ZOOM_IN", "zoom_in.bmp", "+", 40, 40, "+"},
    {"hold", "BUTTON_ZOOM_OUT", "zoom_out.bmp", "-", 40, 40, "-"},
    {"press", "BUTTON_UNLOAD_ARMY", "unload_army.bmp", "U", 22, 22},
    {"generic", "BUTTON_GAME_SETTING", "menu.bmp", "BTNTXT_MENU", 64, 20, "esc"},
    {"generic", "BUTTON_VIEW_STATISTICS", "topbar.bmp", "BTNTXT_STATS", 150, 22, "f9"},
    {"press", "BUTTON_VIEW_PROVINCES", "panel_provinces.bmp", "Pr", 36, 24},
    {"press", "BUTTON_VIEW_ARMY", "panel_army.bmp", "Ar", 36, 24},
    {"press", "BUTTON_VIEW_NAVY", "panel_navy.bmp", "Na", 36, 24},
    {"press", "BUTTON_VIEW_AIR", "panel_air.bmp", "Ai", 36, 24},
    {"press", "BUTTON_VIEW_COMBAT", "panel_combat.bmp", "Co", 36, 24},
    {"press", "BUTTON_VIEW_FORCEPOOL", "panel_forcepool.bmp", "Fp", 36, 24},
    {"press", "BUTTON_MAPMODE_WEATHER", "mapmode_weather.bmp", "W", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_POLITICAL", "mapmode_political.bmp", "P", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_NORMAL", "mapmode_normal.bmp", "T", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_D", "mapmode_d.bmp", "D", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_E", "mapmode_e.bmp", "E", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_F", "mapmode_f.bmp", "F", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_G", "mapmode_g.bmp", "G", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_H", "mapmode_h.bmp", "H", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_I", "mapmode_i.bmp", "I", 22, 22, nullptr, kMapModeGroup},
    {"press", "BUTTON_MAPMODE_J", "mapmode_j.bmp", "J", 22, 22, nullptr, kMapModeGroup},
    {"generic", "BUTTON_VP", "topbar.bmp", "BTNTXT_MAP", 150, 22, "f2", nullptr, "yes"},
    {"press", "BUTTON_CANCEL_CONSTRUCTION", "cancel_construction.bmp", "X", 22, 22, "del"},
    {"press", "BUTTON_QUICK_SAVE", "quick_save.bmp", "S", 22, 22, nullptr, nullptr, "no"},
    {"press", "BUTTON_QUICK_LOAD", "quick_load.bmp", "L", 22, 22},
    {"press", "BUTTON_SELECT_ALL", "select_all.bmp", "All", 36, 22},
    {"press", "BUTTON_VIEW_PROVINCE", "view_province.bmp", "Pv", 36, 22},
    {"press", "BUTTON_ENTER_PROVINCE", "enter_province.bmp", "En", 36, 22},
    {"press", "BUTTON_VIEW_COUNTRY", "view_country.bmp", "Cy", 36, 22},
    {"press", "BUTTON_VIEW_PORT", "view_port.bmp", "Po", 36, 22},
    {"press", "BUTTON_VIEW_EYR_PAGE", "view_page.bmp", "Pg", 36, 22},
    {"press", "BUTTON_PAUSE", "pause.bmp", "II", 30, 22},
    {"lighted", "BUTTON_EDITOR_CITY", "city.bmp", "C", 32, 32},
    {"lighted", "BUTTON_EDITOR_PORT", "port.bmp", "P", 32, 32},
    {"lighted", "BUTTON_EDITOR_UNIT", "unit.bmp", "U", 32, 32},
    {"lighted", "BUTTON_EDITOR_MANUFACTORY", "manufactory.bmp", "M", 32, 32},
    {"lighted", "BUTTON_EDITOR_FORT", "fort.bmp", "F", 32, 32},
    {"lighted", "BUTTON_EDITOR_AA", "aa.bmp", "AA", 32, 32},
    {"generic", "BUTTON_VIEW_INT", "topbar.bmp", "BTNTXT_INT", 150, 22, "f6"},
    {"press", "BUTTON_SHOW_ARROWS", "show_arrows.bmp", ">", 30, 22},
};

// Compares as std::string because kind is a plain pointer, and == on two pointers would compare
// addresses instead of letters.
bool IsTextKind(const Block& b) { return std::string(b.kind) == "generic"; }
bool IsLit(const Block& b) { return std::string(b.kind) == "lighted"; }

// BUTTON_VP gives TT_VP, and TT_VP_DETAIL with the suffix. The configuration and the texts both
// take their keys from here, which keeps them matched.
std::string TooltipKey(const Block& b, const char* suffix) {
  return std::string("TT_") + (b.name + 7) + suffix;  // past "BUTTON_"
}

// Writes one block per row, in table order. BUTTON_VP becomes a generic block with its id,
// background, bitmap BTNTXT_MAP, shortcut f2, upper TT_VP, lower TT_VP_DETAIL and shadow yes; it
// has no "up" line because that member is null.
std::string FileText() {
  std::string s = "# The buttons around the map: kind = { id bitmap background shortcut upper lower up shadow }\r\n";
  for (const Block& b : kBlocks) {
    s += std::string(b.kind) + " = {\r\n";
    s += std::string("\tid = ") + b.name + "\r\n";
    s += std::string("\tbackground = \"") + b.picture + "\"\r\n";
    // Only text buttons name a bitmap text. For the other kinds the mark is already painted into
    // the picture.
    if (IsTextKind(b)) s += std::string("\tbitmap = ") + b.mark + "\r\n";
    if (b.shortcut) s += std::string("\tshortcut = \"") + b.shortcut + "\"\r\n";
    s += "\tupper = " + TooltipKey(b, "") + "\r\n";
    s += "\tlower = " + TooltipKey(b, "_DETAIL") + "\r\n";
    if (b.up) s += std::string("\tup = { ") + b.up + " }\r\n";
    if (b.shadow) s += std::string("\tshadow = ") + b.shadow + "\r\n";
    s += "}\r\n";
  }
  return s;
}

// A strip of n frames of w x h, each drawn by its index.
template <class Draw>
Canvas Strip(int n, int w, int h, Draw draw) {
  Canvas c(n * w, h, kKey);
  // The callback gets the left edge of its frame and must add it to every x it draws at; nothing
  // here confines it to that frame.
  for (int f = 0; f < n; ++f) draw(c, f * w, f);
  return c;
}

void WritePlayerPictures(DataFolder& out) {
  const std::string in = kInterface;
  Canvas status(800, 24, {40, 36, 30});
  status.FrameRect(0, 0, 800, 24, kBronze);
  Save(out, in + "statusbar.bmp", status);
  // An outline that shrinks towards the middle. f / 2 is whole-number division, so odd frames sit
  // slightly off centre: frame 3 starts at 1 with size 21, leaving 1 pixel on the left and 2 on
  // the right, while frame 8 starts at 4 with size 16.
  Save(out, in + "statusbarselect.bmp", Strip(9, 24, 24, [](Canvas& c, int x, int f) {
         c.FrameRect(x + f / 2, f / 2, 24 - f, 24 - f, {230, 200, 60});
       }));
  // The radius grows from 8 to 8 + 10 * 0.6 = 14, which still fits the 16 pixels from the centre
  // to the frame's edge.
  Save(out, in + "select_new.bmp", Strip(11, 32, 32, [](Canvas& c, int x, int f) {
         c.Ring(x + 16, 16, 8 + f * 0.6, 1.5, {240, 220, 80});
       }));
  // The divisor is the last index, 13, so the blend runs from 0 to exactly 1. It is written 13.0
  // because whole-number division would give 0 for every frame but the last.
  Save(out, in + "select_counter.bmp", Strip(14, 40, 12, [](Canvas& c, int x, int f) {
         c.FrameRect(x, 0, 40, 12, Mix({250, 230, 90}, {120, 100, 20}, f / 13.0));
       }));
  Canvas inf(12, 12, kKey);
  inf.FillCircle(6, 6, 5, {60, 120, 60});
  Save(out, in + "loaded_inf.bmp", inf);
  Canvas air(12, 12, kKey);
  air.FillTriangle(1, 10, 11, 10, 6, 1, {90, 120, 200});
  Save(out, in + "loaded_air.bmp", air);
  Save(out, in + "Blackstripe.bmp", Canvas(1024, 4, kBlack));
  Canvas overlay(208, 80, kKey);
  overlay.FrameRect(0, 0, 208, 80, kBronze);
  Save(out, in + "minimap_overlay.bmp", overlay);
  const std::pair<const char*, Rgb> icons[] = {{"ic.bmp", {200, 120, 40}},      {"oil.bmp", {30, 30, 30}},
                                               {"supplies.bmp", {120, 160, 60}}, {"materials.bmp", {150, 150, 160}},
                                               {"res_nuke.bmp", {230, 200, 0}},  {"target.bmp", {220, 30, 30}}};
  for (const auto& [name, colour] : icons) {
    Canvas c(16, 16, kKey);
    c.FillCircle(8, 8, 7, colour);
    c.Ring(8, 8, 7, 1, kBlack);
    Save(out, in + name, c);
  }
  // Ten separate files, res_0 to res_9, instead of one strip; their colours blend in even steps
  // from the first to the last.
  for (int i = 0; i < 10; ++i) {
    Canvas c(14, 14, kKey);
    c.FillCircle(7, 7, 6, Mix({200, 60, 40}, {40, 90, 200}, i / 9.0));
    Save(out, in + "res_" + std::to_string(i) + ".bmp", c);
  }
  Save(out, in + "resource.bmp", Strip(8, 16, 16, [](Canvas& c, int x, int f) {
         c.FillRect(x + 2, 2, 12, 12, Mix({60, 60, 60}, {230, 180, 40}, f / 7.0));
       }));
  for (const char* name : {"spy_levels_on.bmp", "spy_levels_off.bmp"}) {
    const bool on = std::string(name) == "spy_levels_on.bmp";
    // Bars that grow upwards from a fixed base: top 11 - f plus height f + 1 is 12 in every frame.
    // Frame 0 is one pixel high, frame 10 eleven.
    Save(out, std::string(kArea) + name, Strip(11, 12, 12, [on](Canvas& c, int x, int f) {
           c.FillRect(x + 1, 11 - f, 10, f + 1, on ? Rgb{60, 200, 90} : Rgb{90, 90, 90});
         }));
  }
  // The dot layer's two dots.
  Canvas red(8, 8, kKey);
  red.FillCircle(4, 4, 3.5, {230, 20, 20});
  Save(out, in + "dot_red.bmp", red);
  Canvas pink(8, 8, kKey);
  pink.FillCircle(4, 4, 3.5, {250, 130, 190});
  Save(out, in + "dot_pink.bmp", pink);
}

}  // namespace

void WriteInterfaceButtons(DataFolder& out) {
  out.WriteText("config\\buttons.txt", FileText());
  TextPainter font(DejaVu("DejaVuSans-Bold.ttf"), 11);
  // Inserting a name a second time reports false, and the block is skipped. Six blocks use
  // topbar.bmp, all 150 by 22, so it is drawn once. The check sees the bare file name, so names
  // must stay distinct across both button folders.
  std::set<std::string> written;
  for (const Block& b : kBlocks) {
    // Several buttons share one picture.
    if (!written.insert(b.picture).second) continue;
    // For a text button the mark is a key such as BTNTXT_TECH, not a label, so its picture stays
    // blank.
    const std::string mark = IsTextKind(b) ? "" : b.mark;
    const Canvas strip = ButtonStrip(b.w, b.h, IsLit(b) ? kBronze : kSteel, mark, &font);
    Save(out, std::string(IsLit(b) ? kBuildings : kArea) + b.picture, strip);
  }
  WritePlayerPictures(out);
}

// Starts with the button labels, whose keys must match the marks of the generic blocks, then adds
// two tooltip texts for each block, worded from its id.
std::vector<std::pair<std::string, std::string>> InterfaceButtonTexts() {
  std::vector<std::pair<std::string, std::string>> texts = {
      {"BTNTXT_TECH", "Technology"}, {"BTNTXT_PROD", "Production"}, {"BTNTXT_DIP", "Diplomacy"},
      {"BTNTXT_MENU", "Menu"},       {"BTNTXT_STATS", "Statistics"}, {"BTNTXT_MAP", "Map"},
      {"BTNTXT_INT", "Intelligence"}, {"ALR_WAR", "%s is at war with %s"},
  };
  for (const Block& b : kBlocks) {
    std::string words = b.name + 7;
    // Turns the id into words: VIEW_TECH becomes "view tech". Only A to Z are lowered, which is
    // enough for these ids.
    for (char& c : words) c = c == '_' ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Raises the first letter again by plain arithmetic, "view tech" to "View tech", which holds
    // only if the word starts with a lower-case letter, not a digit.
    words[0] = static_cast<char>(words[0] - 'a' + 'A');
    texts.emplace_back(TooltipKey(b, ""), words);
    // The detail text is a template with one number to fill in.
    texts.emplace_back(TooltipKey(b, "_DETAIL"), words + " (%d)");
  }
  return texts;
}

}  // namespace sample

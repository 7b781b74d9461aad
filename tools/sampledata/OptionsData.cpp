#include "OptionsData.h"

#include <functional>

#include "Bitmap.h"
#include "Texts.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// Four frames side by side: normal, highlighted, pressed, disabled.
Canvas FourFrames(int w, int h, Rgb face) {
  // The frames cover the whole canvas, so no key colour remains: a 10 x 18 face gives a 40 x 18
  // strip without gaps.
  Canvas c(w * 4, h, kKey);
  const double shade[] = {1.0, 1.15, 0.75, 0.5};
  for (int f = 0; f < 4; ++f) {
    c.FillRect(f * w, 0, w, h, Scale(face, shade[f]));
    // The outline is scaled from the unshaded face, so it stays equally dark in all four states
    // while the fill changes.
    c.FrameRect(f * w, 0, w, h, Scale(face, 0.4));
  }
  return c;
}

// A small square icon with a mark of its own in the middle.
Canvas Icon(Rgb ground, Rgb mark) {
  // The key colour is left as a one-pixel margin around the 14 x 12 ground. The mark is centred,
  // with 5 columns on either side and 4 rows above and below.
  Canvas c(16, 14, kKey);
  c.FillRect(1, 1, 14, 12, ground);
  c.FillRect(5, 4, 6, 6, mark);
  return c;
}

}  // namespace

// The given texts win over this list: a key they already hold is left out of the result, so
// changing its wording here has no effect.
std::vector<std::pair<std::string, std::string>> OptionsTexts(
    const std::vector<std::pair<std::string, std::string>>& given) {
  std::vector<std::pair<std::string, std::string>> t = {
      {"OPTIONHEADER", "Options"},
      {"FEOPT_GAMESPEED0", "Slowest"},
      {"FEOPT_GAMESPEED1", "Very slow"},
      {"OPTION_SFXVOLUME", "Effects volume"},
      {"OPTION_MUSICVOLUME", "Music volume"},
      {"INGAME_MESSAGES", "Messages"},
      {"OK", "OK"},
      {"CANCEL", "Cancel"},
      {"DEFAULT", "Default"},
      {"MESSAGE_HEADER", "Message settings"},
      {"MESSAGE_HEADER_PROPERTIES", "How is this message shown?"},
      {"HEADER_MISSIONS_AND_MONARCHS", "Missions and rulers"},
      {"HEADER_ECONOMICAL", "Economy"},
      {"HEADER_DIPLOMATIC", "Diplomacy"},
      {"HEADER_BATTLES_AND_MILITARY", "Battles and forces"},
      {"DO_NOT_DISPLAY", "Do not show"},
      {"DISPLAY_IN_LOG", "Only in the log"},
      {"DISPLAY_TAB", "Only in the diplomacy tab"},
      {"DISPLAY_IN_BOX", "In a box"},
      {"DISPLAY_PAUSE", "In a box, paused"},
      {"HINT_HEADER", "Hint %d"},
      {"HINT_SHOWHINTS", "Show hints when a game starts"},
      {"HINT_BTN_CLOSE", "Close"},
      {"HINT_BTN_NEXT", "Next"},
      {"HINT_BTN_PREVIOUS", "Previous"},
      {"HINT_1", "Right-click a province with units selected to send them there."},
      {"HINT_2", "Ctrl and + or - change the game speed."},
      {"HINT_3", "Press ? to go to a province or country by name."},
      {"HINT_4", "Divisions out of supply lose organisation every day."},
      {"HINT_5", "Right-click a message to choose how such messages are shown."},
      {"HINT_6", "Convoys carry resources from distant provinces to the capital."},
      {"HINT_7", "A leader of higher rank commands more divisions well."},
      {"HINT_8", "Research in several fields at once to keep pace with rivals."},
      {"HINT_9", "Forts make a province costly to take."},
      {"HINT_10", "Alliances draw their members into each other's wars."},
      {"HINT_11", "Industry that is not used for production is wasted."},
      {"HINT_12", "Save often: the menu's save button keeps your game."},
      {"GOTOBOX", "Go to a province or country:"},
      {"GOTOBOX_FAIL", "No such place. Try another name:"},
  };
  // The list is handed over by move, so t must not be read after this call.
  return FreshTexts(std::move(t), given);
}

void WriteOptionsPictures(DataFolder& out) {
  {
    Canvas c(290, 280, {20, 26, 36});
    c.Bevel(0, 0, 290, 280, {30, 40, 56}, true, 2);
    Save(out, "gfx\\settings\\bg_settings_listbox.bmp", c);
  }
  Save(out, "gfx\\settings\\msg_setting_log.bmp", Icon({60, 90, 60}, {200, 230, 200}));
  Save(out, "gfx\\settings\\msg_setting_box.bmp", Icon({60, 70, 120}, {220, 220, 90}));
  Save(out, "gfx\\settings\\msg_setting_pause.bmp", Icon({120, 50, 50}, {240, 240, 240}));
  Save(out, "gfx\\interface\\button area\\btn_slider.bmp", FourFrames(10, 18, {200, 190, 150}));
  {
    // One track for every slider of the game: narrow enough that the buttons beside it stay
    // on the screen at the production screen's right edge, and left of the diplomacy panel's
    // own plus buttons.
    Canvas c(kSliderTrackWidth, 8, {60, 60, 70});
    c.FillRect(0, 3, kSliderTrackWidth, 2, {150, 150, 160});
    Save(out, "gfx\\interface\\sprite_slider.bmp", c);
  }
}

}  // namespace sample

/*
 * Supplies the texts and the pictures for a game's goals, pause, menu and end. The texts are a
 * fixed table of pairs, returned by value. The pictures are drawn on canvases in memory, the
 * ledgers and the end pictures by one helper each that takes only colours, and all leave through
 * the same BMP encoding into the data folder.
 */
#include "GameFlow.h"

#include "Bitmap.h"

namespace sample {

// Texts with %s, %d or %t are templates, so a changed text must keep its placeholders in number,
// kind and order: BETWEEN_DATE takes two strings, PAUSETIMEOUT one number, and END_GOOD_1 only the
// form of address.
std::vector<std::pair<std::string, std::string>> GameFlowTexts() {
  return {
      // The goal window: header, texts up to the first empty one, then the stand-up line
      // that names the end date.
      {"STANDARDGAME_HEADER", "Grand Campaign"},
      {"STANDARDGAME_1", "Lead your nation through the years to come."},
      {"STANDARDGAME_2", "Victory goes to the alliance that holds the most victory points."},
      {"STANDARDGAME_3", "Your goals"},
      {"STANDARDGAME_4", "Keep your nation strong and your allies close."},
      {"SCENARIOMISS_INFO_HEADER", "Scenario Mission"},
      {"SCENARIOMISS_INFO_1", "Reach the goals of this mission before it ends."},
      {"SCENARIOMISS_INFO_2", "Each goal below ends the game when it is met."},
      {"SCENARIOMISS_INFO_3", "Winning conditions"},
      {"SCENARIOMISS_INFO_4", "Read them carefully."},
      {"STANDARDGAME_INFO_HEADER", "Grand Campaign"},
      {"STANDARDGAME_INFO_1", "The alliances stand as follows."},
      {"STANDARDGAME_INFO_2", "The alliance with the most victory points wins."},
      {"STANDARDGAME_INFO_3", "Standing"},
      {"STANDARDGAME_INFO_4", "The game ends on %s."},
      {"STANDARDGAME_INFO_5", "Victory points"},
      {"SCENARIO_STANDSUP_INFO1", "The game ends on %s."},
      {"BOX_BUTTON", "START"},
      {"RESUME_BUTTON", "RESUME"},
      {"AT_DATE", "On %s"},
      {"BETWEEN_DATE", "Between %s and %s"},
      {"NO_END_POSSIBLE", "No event can end this game."},
      // The end-of-game window; %t is the player's form of address.
      {"END_GOOD_HEADER", "Victory"},
      {"END_GOOD_1", "%t, our side has won the war."},
      {"END_GOOD_2", "The world is ours"},
      {"END_BAD_HEADER", "Defeat"},
      {"END_BAD_1", "%t, the war is over and we did not win it."},
      {"END_BAD_2", "The war is lost"},
      {"END_BUTTON", "END GAME"},
      {"END_AXIS", "AXIS"},
      {"END_ALLIES", "ALLIES"},
      {"END_COMINTERN", "COMINTERN"},
      // The pause.
      {"PAUSE", "PAUSED"},
      {"NOPAUSE", "Pause not available"},
      {"PAUSEREMOVAL", "PAUSED (%d)"},
      {"PAUSETIMEOUT", "Pausing in %d"},
      // The in-game menu.
      {"OPTHEADER", "GAME MENU"},
      {"OPTBTN_SAVE", "SAVE"},
      {"OPTBTN_OPTIONS", "OPTIONS"},
      {"OPTBTN_HINTS", "HINTS"},
      {"OPTBTN_QUIT", "QUIT"},
      {"OPTBTN_BACK", "BACK"},
  };
}

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// The disc has its centre at half the height of 40, and its radius of 12 leaves 8 pixels free
// above, below and to its left, so the mark stays clear of the bevelled edge.
Canvas Ledger(Rgb band, Rgb mark) {
  Canvas c(256, 40, {20, 24, 30});
  c.Bevel(0, 0, 256, 40, band, false);
  c.FillCircle(20, 20, 12, mark);
  return c;
}

// The gradient covers the whole canvas, which is why no fill colour is given. The frame keeps 8
// pixels from every edge (8 + 1008 = 1016 of 1024, 8 + 752 = 760 of 768), and the disc, reaching
// from 790 to 930 across and from 70 to 210 down, lies inside it.
Canvas EndPicture(Rgb top, Rgb bottom, Rgb mark) {
  Canvas c(1024, 768);
  c.VGradient(0, 0, 1024, 768, top, bottom);
  c.FillCircle(860, 140, 70, mark);
  c.FrameRect(8, 8, 1008, 752, mark);
  return c;
}

}  // namespace

void WriteGameFlowPictures(DataFolder& out) {
  {
    // Tall enough for the options and the message settings drawn on it.
    Canvas c(352, 464, {24, 32, 44});
    c.Bevel(0, 0, 352, 464, {40, 52, 70}, false, 3);
    // A rule with equal margins: 16 + 320 + 16 = 352, the canvas width. A wider canvas needs a
    // longer rule.
    c.FillRect(16, 60, 320, 2, {208, 232, 248});
    Save(out, "gfx\\settings\\setupscreen_bg.bmp", c);
  }
  Save(out, "gfx\\interface\\axis_ledg.bmp", Ledger({70, 70, 78}, {30, 30, 30}));
  Save(out, "gfx\\interface\\alied_ledg.bmp", Ledger({50, 70, 110}, {200, 200, 230}));
  Save(out, "gfx\\interface\\comun_ledg.bmp", Ledger({110, 40, 40}, {230, 200, 40}));
  Save(out, "gfx\\interface\\frontend\\endgame_quit.bmp", EndPicture({30, 30, 36}, {8, 8, 10}, {120, 120, 130}));
  Save(out, "gfx\\interface\\frontend\\endgame_axis.bmp", EndPicture({60, 60, 66}, {16, 16, 18}, {20, 20, 20}));
  Save(out, "gfx\\interface\\frontend\\endgame_allies.bmp", EndPicture({40, 60, 110}, {10, 16, 40}, {220, 220, 240}));
  Save(out, "gfx\\interface\\frontend\\endgame_comintern.bmp", EndPicture({110, 30, 30}, {40, 8, 8}, {240, 210, 40}));
  Save(out, "gfx\\interface\\frontend\\endgame_battle.bmp", EndPicture({70, 60, 40}, {20, 16, 8}, {230, 120, 40}));
}

}  // namespace sample

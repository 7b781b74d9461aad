/*
 * Produces the tutorial's texts, pictures and chapter scripts. The three are tied together by
 * name: a script row carries a stem such as TUT1_WELCOME, and the texts hold that stem with _NAME
 * and _DESC added, so a stem changed in one place must change in the other. The dark screen's band
 * and its colour swatch share one palette, and their pixels are indices into it. Header and Row
 * build the scripts' lines to one common width.
 */
#include "TutorialData.h"

#include <cstdint>
#include <initializer_list>

#include "Bitmap.h"

namespace sample {

namespace {

// Columns in a script line: the four named ones and Arg1 to Arg19. Header and Row both count by
// it.
constexpr int kFields = 23;

// One line of a script: the given fields, then empty ones up to 23, CR LF.
std::string Row(std::initializer_list<std::string> fields) {
  // Needs at least one field, and more than 23 are not cut off. A lone WaitForEnter is followed by
  // 22 semicolons, which makes 23 fields.
  std::string line;
  int n = 0;
  for (const std::string& f : fields) {
    // The count is tested before it is raised, so no separator precedes the first field.
    if (n++) line += ';';
    line += f;
  }
  for (; n < kFields; ++n) line += ';';
  return line + "\r\n";
}

// The position of a value in Row decides its column: the fifth field falls under Arg1.
std::string Header() {
  std::string line = "Command;Flag;Count;Extra";
  for (int i = 1; i <= kFields - 4; ++i) line += ";Arg" + std::to_string(i);
  return line + "\r\n";
}

// The order of the entries matters, since the band is painted with the bare numbers 3 and 4.
Palette TutorialPalette() {
  Palette p{};
  p[0] = kKey;                // clear: the game shows through
  p[1] = {0, 0, 0};           // dark: halves what lies beneath
  p[2] = {232, 196, 96};      // the frame of a cut-out box
  p[3] = {18, 26, 44};        // the text band
  p[4] = {120, 132, 160};     // the band's edge
  // The remaining entries form a grey ramp in which the index is also the brightness, up to white
  // at 255.
  for (int i = 5; i < 256; ++i) p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                                                  static_cast<std::uint8_t>(i)};
  return p;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TutorialTexts() {
  return {
      {"FETUTORIAL_1", "THE BASICS"},
      {"FETUTORIAL_2", "LAND WARFARE"},
      {"FETUTORIAL_3", "PRODUCTION"},
      {"FETUTORIAL_4", "NAVAL WARFARE"},
      {"FETUTORIAL_5", "DIPLOMACY"},
      {"FETUTORIAL_6", "THE PACIFIC"},
      {"FETUTORIAL_7", "MAIN MENU"},
      {"TUTORIAL_MAIN_TITLE", "LEARN TO LEAD A NATION"},
      {"TUTORIAL_MAIN_DESC",
       "Each chapter starts a short game that shows one part of leading a nation. Messages explain what you see, "
       "follow them and press Enter to go on. Esc ends a chapter at any time."},
      {"TUTORIAL_BATTLESCENARIOS", "Battle chapters only"},
      {"TUTORIAL_DESC_1", "The map, the clock and the sidebar: how to look around the world of 1936."},
      {"TUTORIAL_DESC_2", "Armies and their orders: moving divisions and fighting for provinces."},
      {"TUTORIAL_DESC_3", "Industry and production: what your factories build and how long it takes."},
      {"TUTORIAL_DESC_4", "Fleets at sea: convoys, transports and naval battles."},
      {"TUTORIAL_DESC_5", "Friends and enemies: alliances, claims and declarations of war."},
      {"TUTORIAL_DESC_6", "Lead Japan across the Pacific in a short chapter of its own."},
      {"TUT1_WELCOME_NAME", "Welcome"},
      {"TUT1_WELCOME_DESC", "You lead Germany in 1936. The clock stands still while this message is open."},
      {"TUT1_MAP_NAME", "THE MAP"},
      {"TUT1_MAP_DESC", "The box shows part of the world map. Press Enter or click the button to go on."},
      {"TUT1_CLICK_NAME", "Your capital"},
      {"TUT1_CLICK_DESC", "The arrow points at your capital. Click it on the map."},
      {"TUT1_DONE_NAME", "Well done"},
      {"TUT1_DONE_DESC", "That is the end of the first chapter. Press Esc to leave it."},
      {"TUT2_INTRO_NAME", "Land warfare"},
      {"TUT2_INTRO_DESC", "This chapter is short: close this message to return to the chapters."},
      {"TUT3_INTRO_NAME", "Production"},
      {"TUT3_INTRO_DESC", "This chapter is short: close this message to return to the chapters."},
      {"TUT4_INTRO_NAME", "Naval warfare"},
      {"TUT4_INTRO_DESC", "This chapter is short: close this message to return to the chapters."},
      {"TUT5_INTRO_NAME", "Diplomacy"},
      {"TUT5_INTRO_DESC", "This chapter is short: close this message to return to the chapters."},
      {"TUT6_INTRO_NAME", "The Pacific"},
      {"TUT6_INTRO_DESC", "You lead Japan. Close this message to return to the chapters."},
  };
}

void WriteTutorialPictures(DataFolder& out) {
  const Palette palette = TutorialPalette();
  // The text band the dark screen's title and text stand on.
  constexpr int kBandWidth = 1024, kBandHeight = 150;
  // Starts with every pixel at entry 3, row after row, so pixel (x, y) lies at y * 1024 + x.
  std::vector<std::uint8_t> band(static_cast<std::size_t>(kBandWidth * kBandHeight), 3);
  // Lines two pixels thick along the top and bottom, rows 0, 1, 148 and 149; the sides get none.
  for (int x = 0; x < kBandWidth; ++x)
    for (int y : {0, 1, kBandHeight - 2, kBandHeight - 1}) band[static_cast<std::size_t>(y * kBandWidth + x)] = 4;
  out.Write("tutorial\\overlay_dark.bmp", EncodeBmp8(kBandWidth, kBandHeight, band, palette));
  // The swatch that gives the dark screen its colours.
  std::vector<std::uint8_t> swatch(256);
  // Each index appears once, in order, so the 16 by 16 picture shows all 256 palette entries.
  for (int i = 0; i < 256; ++i) swatch[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  out.Write("gfx\\palette\\tutorial.bmp", EncodeBmp8(16, 16, swatch, palette));
  // The Enter button: four frames (normal, highlighted, pressed, disabled) with a return mark.
  constexpr int kFrameWidth = 96, kHeight = 32;
  // The frames lie side by side in one picture 384 pixels wide, starting at 0, 96, 192 and 288.
  Canvas enter(kFrameWidth * 4, kHeight, kKey);
  const Rgb faces[4] = {{70, 92, 130}, {96, 122, 166}, {46, 62, 92}, {80, 80, 80}};
  for (int f = 0; f < 4; ++f) {
    const int x = f * kFrameWidth;
    enter.Bevel(x, 0, kFrameWidth, kHeight, faces[f], f == 2);
    const Rgb mark = f == 3 ? Rgb{150, 150, 150} : Rgb{240, 232, 200};
    // The return arrow: down the right, then left to an arrowhead.
    enter.FillRect(x + 62, 8, 4, 14, mark);
    // Both bars end at row 22, which closes the corner. The shaft's middle is row 20, the height
    // of the arrow's tip, and it runs two pixels into the head so that no gap shows.
    enter.FillRect(x + 34, 18, 32, 4, mark);
    enter.FillTriangle(x + 26, 20, x + 36, 12, x + 36, 28, mark);
  }
  out.Write("tutorial\\enter.bmp", EncodeBmp24(enter));
}

// Chapter 1 is a full sequence written out row by row; chapters 2 to 6 share a two-row pattern.
// The province number is written as given, without a check.
void WriteTutorialScripts(DataFolder& out, int capitalProvince) {
  const std::string capital = std::to_string(capitalProvince);
  std::string one = Header();
  one += Row({"ShowMessage", "0", "0", "0", "TUT1_WELCOME", "0", "0"});
  one += Row({"DarkScreen", "0", "0", "560"});
  one += Row({"ScreenBox", "0", "0", "0", "400", "140", "960", "520"});
  one += Row({"AddBoxText", "0", "0", "0", "TUT1_MAP"});
  // What is to be seen is set up before a wait row and cleared after it; the hot spot part below
  // keeps the same order.
  one += Row({"WaitForEnter"});
  one += Row({"ClearScreen"});
  one += Row({"AddArrowsPid", "0", "0", "0", capital});
  one += Row({"AddHotSpot", "0", "0", "0", "540", "300", "740", "500"});
  one += Row({"AddMessage", "0", "0", "0", "0", "TUT1_CLICK"});
  one += Row({"WaitForHotSpotClick"});
  one += Row({"RemoveMessage"});
  one += Row({"ClearHotSpots"});
  one += Row({"RemoveArrows"});
  one += Row({"ShowMessage", "0", "0", "0", "TUT1_DONE", "0", "0"});
  one += Row({"EndTutorial"});
  out.WriteText("db\\tutorial.csv", one);
  // Chapter 3, for example, shows TUT3_INTRO and goes to db\tutorial3.csv. A further chapter would
  // also need its _NAME and _DESC texts.
  for (int chapter = 2; chapter <= 6; ++chapter) {
    std::string script = Header();
    script += Row({"ShowMessage", "0", "0", "0", "TUT" + std::to_string(chapter) + "_INTRO", "0", "0"});
    script += Row({"EndTutorial"});
    out.WriteText(TutorialScriptOf(chapter), script);
  }
}

// Chapter 1 and anything below give an empty string, as the first script's name has no number.
// There is no upper limit: 7 gives a name although no such script is written here.
std::string TutorialScriptOf(int chapter) {
  return chapter <= 1 ? std::string() : "db\\tutorial" + std::to_string(chapter) + ".csv";
}

}  // namespace sample

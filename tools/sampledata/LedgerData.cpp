/*
 * Draws the ledger's pictures and supplies its titles and column headings. The pictures are
 * painted on canvases in memory and saved as 24-bit bitmaps under one folder: the book page, two
 * arrow buttons and the pieces of a table frame. Page and frame take their colours from the
 * header's constants, so a change there carries through to them. The texts depend on none of this.
 */
#include "LedgerData.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// Four frames (normal, highlighted, pressed, disabled) of an arrow pointing left or right.
Canvas ArrowButton(int w, int h, bool left) {
  Canvas c(4 * w, h, kKey);
  const Rgb faces[4] = {{150, 120, 80}, {180, 150, 100}, {110, 90, 60}, {150, 150, 146}};
  for (int f = 0; f < 4; ++f) {
    // Only frame 2, the pressed one, passes true to the bevel.
    c.Bevel(f * w, 0, w, h, faces[f], f == 2, 1);
    // x0 is the upright edge of the arrow and x1 its tip, so swapping the 0.7 and 0.3 turns it
    // round. For a left arrow with w = 20, frame 1 has its edge at x = 34 and its tip at x = 26.
    const double x0 = f * w + (left ? w * 0.7 : w * 0.3), x1 = f * w + (left ? w * 0.3 : w * 0.7);
    c.FillTriangle(x0, h * 0.25, x0, h * 0.75, x1, h * 0.5, f == 3 ? Rgb{120, 120, 118} : Rgb{40, 30, 20});
  }
  return c;
}

}  // namespace

void WriteLedgerPictures(DataFolder& out) {
  const std::string eyr = "gfx\\interface\\eyr\\";
  // The book covers the screen below the top bar.
  Canvas book(1024, 768 - 80, kLedgerPaperColour);
  book.FrameRect(0, 0, 1024, 768 - 80, kLedgerFrameColour);
  book.FillRect(400, 8, 232, 28, Scale(kLedgerPaperColour, 0.85));  // under the buttons and the chooser
  Save(out, eyr + "eyr.bmp", book);
  Save(out, eyr + "eyr_btn_back.bmp", ArrowButton(20, 20, true));
  Save(out, eyr + "eyr_btn_forward.bmp", ArrowButton(20, 20, false));
  // The frame: corners and joints 5 by 5, lines of one pixel across five.
  const Canvas joint(5, 5, kLedgerFrameColour);
  // All nine corners and joints share one solid square; only the file names differ. With the two
  // lines below they make the full set of eleven.
  for (const char* piece : {"uleft", "ucent", "uright", "lleft", "lcenter", "lright", "mleft", "mright", "center"})
    Save(out, eyr + "eyr_tablet_" + piece + ".bmp", joint);
  // The line takes the middle column of five and the rest keeps the key colour, so it meets the
  // centre of a joint above or below. The horizontal piece does the same with the middle row.
  Canvas vertical(5, 5, kKey);
  vertical.FillRect(2, 0, 1, 5, kLedgerFrameColour);
  Save(out, eyr + "eyr_tablet_linev.bmp", vertical);
  Canvas horizontal(5, 5, kKey);
  horizontal.FillRect(0, 2, 5, 1, kLedgerFrameColour);
  Save(out, eyr + "eyr_tablet_lineh.bmp", horizontal);
}

// Keys must be kept exactly as spelt: some have an underscore after EYR and others do not.
// EYRTOTAL and EYR_VP_TOTAL share the word "Total" but are separate entries, so each can be
// reworded alone.
std::vector<std::pair<std::string, std::string>> LedgerTexts() {
  return {
      {"EYR_VPCOUNTRY", "Victory points by country"},
      {"EYR_VPPROVS", "Victory point provinces"},
      {"EYRPROVINCE", "Production by province"},
      {"EYRRESOURCE", "Resources"},
      {"EYRCONVOY", "Convoys"},
      {"EYRLANDVAL", "Land unit modifiers"},
      {"EYRNAVYVAL", "Naval unit modifiers"},
      {"EYRAIRVAL", "Air unit modifiers"},
      {"EYRARMIES_ST", "Land unit statistics"},
      {"EYRFLEETS_ST", "Naval unit statistics"},
      {"EYRAIR_ST", "Air unit statistics"},
      {"EYRARMYLEADERS", "Army leaders"},
      {"EYRNAVYLEADERS", "Navy leaders"},
      {"EYRAIRLEADERS", "Air leaders"},
      {"EYRARMIES", "Armies"},
      {"EYRFLEETS", "Fleets"},
      {"EYRAIR", "Air fleets"},
      {"EYRMAINTANCE", "Maintenance overview"},
      {"EYRARMYMAINTANCE", "Army maintenance"},
      {"EYRNAVYMAINTANCE", "Navy maintenance"},
      {"EYRAIRMAINTANCE", "Air maintenance"},
      {"EYRCOMARMIES", "Armies of the world"},
      {"EYRCOMNAVIES", "Navies of the world"},
      {"EYRCOMAIR", "Air forces of the world"},
      {"EYRSUNKPAGE", "Ships sunk"},
      {"EYR_LANDBATTLES", "Land battles"},
      {"EYR_NAVALBATTLES", "Naval battles"},
      {"EYRHISTORY", "History"},
      {"EYRTOTAL", "Total"},
      {"EYRSORTBY", "Sort by"},
      {"EYR_WHO", "Country"},
      {"EYR_VP_HELD", "Held"},
      {"EYR_VP_OFF", "Base"},
      {"EYR_VP_TOTAL", "Total"},
      {"EYR_V_PROV", "Province"},
      {"EYR_V_VALUE", "Value"},
      {"EYR_AXIS", "Axis"},
      {"EYR_ALLIES", "Allies"},
      {"EYR_COM", "Comintern"},
      {"EYR_NEUTRAL", "Neutral"},
  };
}

}  // namespace sample

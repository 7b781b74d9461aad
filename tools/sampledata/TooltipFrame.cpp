/*
 * Draws the nine pieces one by one and writes each as its own 24-bit bitmap. The name, column and
 * row tables share one index, so a piece's file and its black edges stay matched only while all
 * three keep the same order.
 */
#include "TooltipFrame.h"

#include <string>

#include "Bitmap.h"

namespace sample {

void WriteTooltipFrame(DataFolder& out) {
  constexpr int kTile = 8;
  constexpr Rgb kGround{255, 250, 205};
  constexpr Rgb kLine{0, 0, 0};
  // names: bottom, bottom-left, bottom-right, centre, left, right, top, top-left, top-right
  static const char* const kNames[9] = {"gfx\\interface\\tt32.bmp", "gfx\\interface\\tt31.bmp",
                                        "gfx\\interface\\tt33.bmp", "gfx\\interface\\tt22.bmp",
                                        "gfx\\interface\\tt21.bmp", "gfx\\interface\\tt23.bmp",
                                        "gfx\\interface\\tt12.bmp", "gfx\\interface\\tt11.bmp",
                                        "gfx\\interface\\tt13.bmp"};
  // Entry 1, for example, has column 0 and row 2: tt31 gets a left and a bottom line. Entry 3, the
  // centre, matches no test and stays plain.
  static constexpr int kCol[9] = {1, 0, 2, 1, 0, 2, 1, 0, 2};
  static constexpr int kRow[9] = {2, 2, 2, 1, 1, 1, 0, 0, 0};
  for (int i = 0; i < 9; ++i) {
    Canvas piece(kTile, kTile, kGround);
    if (kRow[i] == 0) piece.FillRect(0, 0, kTile, 1, kLine);
    if (kRow[i] == 2) piece.FillRect(0, kTile - 1, kTile, 1, kLine);
    if (kCol[i] == 0) piece.FillRect(0, 0, 1, kTile, kLine);
    if (kCol[i] == 2) piece.FillRect(kTile - 1, 0, 1, kTile, kLine);
    out.Write(kNames[i], EncodeBmp24(piece));
  }
}

}  // namespace sample

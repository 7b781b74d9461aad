#include "UnitSymbols.h"

#include "Bitmap.h"

namespace sample {

namespace {

constexpr int kSize = 16;
constexpr Rgb kInk{30, 30, 30};
constexpr Rgb kField{225, 215, 180};

// The map's usual framed box, the kind's mark inside.
Canvas Symbol() {
  Canvas c(kSize, kSize, kKey);
  c.FillRect(1, 3, kSize - 2, kSize - 6, kField);
  c.FrameRect(1, 3, kSize - 2, kSize - 6, kInk);
  return c;
}

}  // namespace

void WriteUnitSymbols(DataFolder& out) {
  Canvas army = Symbol();  // crossed lines: foot soldiers
  army.Line(2, 4, kSize - 3, kSize - 5, kInk);
  army.Line(2, kSize - 5, kSize - 3, 4, kInk);
  out.Write("gfx\\army.bmp", EncodeBmp24(army));
  Canvas navy = Symbol();  // a hull on the water line
  navy.FillTriangle(3, 8, 13, 8, 11, 11, kInk);
  navy.FillTriangle(3, 8, 5, 11, 11, 11, kInk);
  navy.Line(8, 5, 8, 8, kInk);
  out.Write("gfx\\navy.bmp", EncodeBmp24(navy));
  Canvas air = Symbol();  // wings
  air.FillTriangle(2, 9, 14, 9, 8, 5, kInk);
  air.Line(8, 5, 8, 11, kInk);
  out.Write("gfx\\air.bmp", EncodeBmp24(air));
}

}  // namespace sample

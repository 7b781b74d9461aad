/*
 * Checks the drawing primitives of CImage by drawing into small memory pictures and reading pixels
 * back. The tests cover lines, soft lines, darkening and recolouring of rectangles, flood fills,
 * triangles, XOR outlines for masks, and arcs. Much of what they fix are edge rules: which end
 * points are set, which rows and columns are excluded, and how coordinates outside the picture are
 * held in. Some calls have no check after them, because the point is that they return without
 * writing outside the buffer.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

class PrimitivesTest : public DisplayFixture {};

int CountPixels16(CImage& image, uint16_t value) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += Pixel16(image, x, y) == value;
  return n;
}

TEST_F(PrimitivesTest, LinesAreSqueezedIntoThePicture) {
  CImage image(100, 100, 16, kMemorySystem);
  image.penColor = 0xFFFF;
  // The ends are first clamped to 0 and 99, and the end pixel is left out, so columns 0 to 98 are
  // set, 99 in all.
  image.DrawLine(-5, 10, 5000, 10);
  EXPECT_EQ(Pixel16(image, 0, 10), 0xFFFF);
  EXPECT_EQ(Pixel16(image, 98, 10), 0xFFFF);
  EXPECT_EQ(Pixel16(image, 99, 10), 0);
  EXPECT_EQ(CountPixels16(image, 0xFFFF), 99);

  CImage dot(10, 10, 16, kMemorySystem);
  dot.penColor = 0xFFFF;
  // With the end excluded, a line of no length draws nothing.
  dot.DrawLine(3, 3, 3, 3);
  EXPECT_EQ(CountPixels16(dot, 0xFFFF), 0);
  dot.DrawLine(2, 1, 2, 5);  // vertical: end excluded
  EXPECT_EQ(CountPixels16(dot, 0xFFFF), 4);
  EXPECT_EQ(Pixel16(dot, 2, 5), 0);
}

TEST_F(PrimitivesTest, DiagonalWalks) {
  CImage shallow(20, 20, 16, kMemorySystem);
  shallow.penColor = 1;
  shallow.DrawLine(0, 0, 10, 5);
  EXPECT_EQ(Pixel16(shallow, 0, 0), 0) << "start pixel is not set";
  EXPECT_EQ(CountPixels16(shallow, 1), 9);
  CImage steep(20, 20, 16, kMemorySystem);
  steep.penColor = 1;
  steep.DrawLine(0, 0, 2, 10);
  EXPECT_EQ(Pixel16(steep, 2, 10), 1) << "steep walks end after their last diagonal step";
  CImage eight(16, 8, 8, kMemorySystem);
  // The end at 16 is clamped to 15 and then excluded, so 14 is the last pixel set.
  eight.DrawLine8(0, 3, 16, 3, 7);
  EXPECT_EQ(Pixel8(eight, 14, 3), 7);
  EXPECT_EQ(Pixel8(eight, 15, 3), 0);
}

TEST_F(PrimitivesTest, SoftLineHasACoreAndABlendedBorder) {
  CImage image(20, 20, 16, kMemorySystem);
  image.Fill(0xFFFF);
  image.penColor = 0x0000;
  image.DrawThickLine(5, 10, 10, 10);
  EXPECT_EQ(Pixel16(image, 6, 10), 0);
  // The row beside the core is a half-and-half mix of black pen and white ground: 31 becomes 15 in
  // red and blue. Green has six bits, so its upper five are compared.
  const uint16_t border = Pixel16(image, 7, 9);
  EXPECT_EQ(border >> 11, 15);
  EXPECT_EQ((border >> 6) & 31, 15);
  EXPECT_EQ(border & 31, 15);
  // At the picture's edge every neighbour is still inside.
  image.DrawThickLine(-10, 19, 50, 19);
  image.DrawThickLine(19, -10, 19, 50);
}

TEST_F(PrimitivesTest, DarkenTwiceAndClampToThePicture) {
  CImage image(8, 4, 16, kMemorySystem);
  image.Fill(0xFFFF);
  image.DarkenRect(Rect{0, 0, 4, 4});
  // Each channel is halved on its own: 31, 63, 31 becomes 15, 31, 15, and the second pass gives 7,
  // 15, 7, or 0x39E7.
  EXPECT_EQ(Pixel16(image, 3, 3), 0x7BEF);
  image.DarkenRect(Rect{0, 0, 4, 4});
  EXPECT_EQ(Pixel16(image, 0, 0), 0x39E7);
  EXPECT_EQ(Pixel16(image, 4, 0), 0xFFFF);
  // A screen-sized rectangle on a small picture stays inside it.
  image.DarkenRect(Rect{0, 0, 1024, 768});
  EXPECT_EQ(Pixel16(image, 7, 3), 0x7BEF);
  // The right and bottom edges lie before the left and top ones, so the rectangle is empty and the
  // pixel keeps its value.
  image.DarkenRect(Rect{5, 5, 2, 2});
  EXPECT_EQ(Pixel16(image, 7, 3), 0x7BEF);
  Display::pixelFormat = kFormat555;
  image.Fill(0x7FFF);
  image.DarkenRect(Rect{0, 0, 8, 4});
  // In 555 all three channels have five bits, so white halves to 15, 15, 15, or 0x3DEF. The 565
  // rule would give another value.
  EXPECT_EQ(Pixel16(image, 1, 1), 0x3DEF);
}

TEST_F(PrimitivesTest, RecolorAndScale) {
  CImage image(8, 8, 16, kMemorySystem);
  // This is red 17, green 0, blue 17. Strength 0 must leave red and blue as they are; green is
  // masked out of the comparison.
  image.Fill(0x8811);
  image.RecolorRect(Rect{0, 0, 8, 8}, 0);
  EXPECT_EQ(Pixel16(image, 2, 2) & 0xF81F, 0x8811 & 0xF81F);
  image.Fill(0x0000);
  image.RecolorRect(Rect{0, 0, 8, 8}, 31);
  // Full strength takes black to red 31, green 62, blue 31: the lowest green bit stays clear.
  EXPECT_EQ(Pixel16(image, 2, 2), 0xFFDF);
  // A strength above 31 has no checked result; the call just has to return.
  image.RecolorRect(Rect{0, 0, 8, 8}, 99);

  image.Fill(uint16_t((20 << 11) | (20 << 5) | 20));
  image.ScaleRectColors(Rect{0, 0, 8, 8}, 2, 2, 2);
  const uint16_t p = Pixel16(image, 1, 1);
  // 20 * 2 = 40 is too much for five bits and is held at 31, while green has room up to 63 and
  // keeps 40.
  EXPECT_EQ(p >> 11, 31);
  EXPECT_EQ((p >> 5) & 63, 40);
  EXPECT_EQ(p & 31, 31);
  EXPECT_EQ(Pixel16(image, 7, 7), uint16_t((20 << 11) | (20 << 5) | 20)) << "last row and column excluded";
}

TEST_F(PrimitivesTest, FloodFills) {
  CImage image(1024, 768, 16, kMemorySystem);
  image.Fill(0x1234);
  image.FloodFill16(5, 5, 0xFFFF);
  EXPECT_EQ(CountPixels16(image, 0xFFFF), 0) << "start pixel not transparent";
  // A whole screen of transparent colour fills without exhausting the stack.
  image.ClearToColorKey();
  // One row of another colour cuts the transparent picture in two, so the fill must stop at row
  // 99.
  for (int x = 0; x < 1024; ++x) Pixel16(image, x, 100) = 0x1234;
  // The start point is clamped to the corner (0, 0) and the fill runs from there.
  image.FloodFill16(-50, -50, 0xFFFF);
  EXPECT_EQ(Pixel16(image, 1023, 99), 0xFFFF);
  EXPECT_EQ(Pixel16(image, 0, 101), 0x07E0);

  CImage eight(16, 8, 8, kMemorySystem);
  eight.Fill8(1);
  for (int y = 0; y < 8; ++y) Pixel8(eight, 8, y) = 0;
  // The fill spreads over the ones joined to the start and stops at the column of zeros, so the
  // right side keeps its 1.
  eight.FloodFill8(0, 0, 5);
  EXPECT_EQ(Pixel8(eight, 7, 7), 5);
  EXPECT_EQ(Pixel8(eight, 9, 0), 1);
}

TEST_F(PrimitivesTest, FilledTriangles) {
  CImage image(20, 20, 16, kMemorySystem);
  image.FillTriangle16(0, 0, 10, 0, 0, 10, 0xAAAA);
  EXPECT_EQ(Pixel16(image, 0, 0), 0xAAAA);
  EXPECT_EQ(Pixel16(image, 10, 0), 0xAAAA);
  // The points lie either side of the slanted edge x + y = 10: 1 + 8 is inside, 9 + 9 is outside.
  EXPECT_EQ(Pixel16(image, 1, 8), 0xAAAA);
  EXPECT_EQ(Pixel16(image, 9, 9), 0);
  image.FillTriangle16(-100, -100, 500, 5, 5, 900, 0x5555);  // partly outside: no overrun
  CImage eight(64, 64, 8, kMemorySystem);
  eight.FillTriangle8(10, 10, 20, 10, 10, 20, 3);
  EXPECT_EQ(Pixel8(eight, 12, 12), 3);
}

TEST_F(PrimitivesTest, ShadedTriangleAndItsShadow) {
  CImage image(40, 40, 16, kMemorySystem);
  image.Fill(0xFFFF);
  uint16_t ramp[256];
  // The ramp maps each shade to itself, so a drawn pixel shows which shade was looked up.
  for (int i = 0; i < 256; ++i) ramp[i] = uint16_t(i);
  // With an offset other than zero the call draws the shadow alone: the shifted shape halves the
  // white ground to 0x7BEF. If the triangle were drawn too, this pixel would be 100.
  image.FillShadedTriangle({0, 0}, {30, 0}, {0, 30}, 100, 100, 100, ramp, 5, 5);
  EXPECT_EQ(Pixel16(image, 6, 6), 0x7BEF);
  image.FillShadedTriangle({0, 0}, {30, 0}, {0, 30}, 100, 100, 100, ramp, 0, 0);
  EXPECT_EQ(Pixel16(image, 2, 2), 100);
  image.FillShadedTriangle({-90, -90}, {-50, -90}, {-90, -50}, 0, 0, 0, ramp, 0, 0);
  CImage tall(4, 1300, 16, kMemorySystem);
  // Shade 1 would have left a 1, so a zero pixel proves that nothing was drawn.
  tall.FillShadedTriangle({0, 0}, {3, 0}, {0, 3}, 1, 1, 1, ramp, 0, 0);
  EXPECT_EQ(Pixel16(tall, 0, 0), 0) << "taller than the edge tables: nothing drawn";
}

TEST_F(PrimitivesTest, XorOutlineFillsTheInside) {
  CImage mask(16, 12, 8, kMemorySystem);
  mask.penIndex = 0xFF;
  // A triangle: a shallow top edge and two steep sides meeting at the bottom.
  mask.DrawXorLine8(2, 2, 13, 2, 1, 1);
  // Each corner is shared by two lines with mode 1, so it is toggled twice and returns to what it
  // was. The later column fill works on this outline.
  mask.DrawXorLine8(2, 2, 7, 10, 1, 1);
  mask.DrawXorLine8(13, 2, 7, 10, 1, 1);
  mask.XorFillColumns({0, 0}, {15, 11});
  EXPECT_EQ(Pixel8(mask, 7, 5), 0xFF) << "inside";
  EXPECT_EQ(Pixel8(mask, 1, 5), 0) << "left of it";
  EXPECT_EQ(Pixel8(mask, 7, 11), 0) << "below it";
}

struct XorEndCase {
  int x1, y1, x2, y2;
  int startMode, endMode;
  uint8_t before;       // what the mask holds under the line
  uint8_t start, end;   // the end points afterwards
};

TEST_F(PrimitivesTest, XorLineEndPointsFollowOnlyTheirModes) {
  // Horizontal, vertical, shallow and steep lines: bit 0 toggles, bit 1 clears, neither
  // sets the pen; the walk itself never touches the end points.
  const XorEndCase cases[] = {
      {2, 3, 9, 3, 1, 1, 0x00, 0x0F, 0x0F}, {2, 3, 9, 3, 1, 1, 0x0F, 0x00, 0x00},
      {2, 3, 9, 3, 0, 2, 0x0F, 0x0F, 0x00}, {9, 3, 2, 3, 1, 0, 0x03, 0x0C, 0x0F},
      {4, 1, 4, 9, 1, 1, 0x0F, 0x00, 0x00}, {4, 1, 4, 9, 1, 1, 0x00, 0x0F, 0x0F},
      {1, 1, 9, 4, 1, 1, 0x0F, 0x00, 0x00}, {1, 1, 4, 9, 1, 1, 0x0F, 0x00, 0x00},
  };
  // Traced with the pen at 0x0F: mode 1 on 0x03 gives 0x0C, mode 2 on 0x0F gives 0, and mode 0
  // leaves 0x0F whatever was there. Every case gets a new mask, because the result depends on the
  // old contents.
  for (const auto& c : cases) {
    CImage mask(16, 12, 8, kMemorySystem);
    mask.Fill8(c.before);
    mask.penIndex = 0x0F;
    mask.DrawXorLine8(c.x1, c.y1, c.x2, c.y2, c.startMode, c.endMode);
    EXPECT_EQ(Pixel8(mask, c.x1, c.y1), c.start) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_EQ(Pixel8(mask, c.x2, c.y2), c.end) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
  // The interior of a horizontal line is toggled.
  CImage mask(16, 12, 8, kMemorySystem);
  mask.penIndex = 0x0F;
  mask.DrawXorLine8(2, 3, 9, 3, 1, 1);
  for (int x = 2; x <= 9; ++x) EXPECT_EQ(Pixel8(mask, x, 3), 0x0F) << x;
}

TEST_F(PrimitivesTest, ArcFromChord) {
  const Arc arc = Arc::FromChord({0, 0}, {20, 0}, 3.14159265358979 / 2);
  // A chord of 20 over a quarter turn has the radius 20 / (2 * sin 45°) = 14.14, cut to 14.
  EXPECT_EQ(arc.radius, 14);
  EXPECT_EQ(arc.endPoint.x, 20);
  EXPECT_EQ(arc.endPoint.y, 0);
  EXPECT_GT(arc.endAngle, arc.startAngle);
  EXPECT_EQ(arc.centre.x, 10);
  // A zero angle has no finite radius; the result is marked by radius 0.
  const Arc flat = Arc::FromChord({0, 0}, {20, 0}, 0);
  EXPECT_EQ(flat.radius, 0);
  CImage mask(40, 40, 8, kMemorySystem);
  mask.penIndex = 1;
  Arc moved = arc;
  moved.Offset(10, 20);
  mask.DrawArc8(moved);
  int set = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) set += Pixel8(mask, x, y) != 0;
  // After the move the chord runs from (10, 20) to (30, 20), well inside the mask. The curve is
  // about 22 pixels long, so more than 15 set pixels is a cautious bound.
  EXPECT_GT(set, 15);
}

}  // namespace

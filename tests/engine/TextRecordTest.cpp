#include "engine/TextRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/DrawableList.h"
#include "engine/Font.h"
#include "engine/Widget.h"

namespace {

using namespace enginetest;

// Glyphs of the test font: 'A' 6 wide, '.' 2, 'x' one ink pixel in a 3-pixel advance; cell 10.
class TextRecordTest : public WidgetFixture {
 protected:
  TextFrameRecorder recorder;
};

TEST_F(TextRecordTest, FitToWidthKeepsTheDotsInsideTheBoxAndNamesEachCut) {
  const struct {
    const char* text;
    int32_t width;
    const char* shown;
  } cases[] = {
      {"AAAAAAAAAA", 60, "AAAAAAAAAA"},  // 60 of 60: whole
      {"AAAAAAAAAAAAAA", 60, "AAAAAAAAA..."},
      // 61 - 6 leaves 55: nine A fit, a tenth would pass the edge.
      {"AAAAAAAAAAAAAA", 61, "AAAAAAAAA..."},
      // 59 - 6 leaves 53: eight A; the ninth would run one pixel past it.
      {"AAAAAAAAAAAAAA", 59, "AAAAAAAA..."},
      // A colour code costs nothing and stays whole.
      {"\xA7R" "AAAAAAAAAAAAAA", 30, "\xA7R" "AAAA..."},
      {"AAAAAAAA", 4, "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char shown[64];
    const size_t cutsBefore = recorder.cuts.size();
    const bool cut = font.FitToWidth(c.text, c.width, shown, sizeof shown);
    EXPECT_STREQ(shown, c.shown);
    EXPECT_EQ(cut, std::string(c.text) != c.shown);
    EXPECT_EQ(recorder.cuts.size() - cutsBefore, cut ? 1u : 0u);
    if (cut) {
      EXPECT_EQ(recorder.cuts.back().text, c.text);
      EXPECT_EQ(recorder.cuts.back().shown, c.shown);
      EXPECT_EQ(recorder.cuts.back().boxWidth, c.width);
      // What is shown never passes the box, the dots included, save a box too narrow for them.
      if (c.width >= 3 * font.CharWidth('.')) {
        EXPECT_LE(font.GetTextWidth(shown), c.width);
      }
    }
  }
  // A label shows what the font layer decided.
  TextLabel label(&font, "AAAAAAAAAAAAAA", 59, 0, false, false);
  EXPECT_STREQ(label.shownText, "AAAAAAAA...");
}

TEST_F(TextRecordTest, EachLineOnTheBackBufferIsRecordedByItsInkAndAClippedSideIsACut) {
  CImage* back = Display::backBuffer;
  ASSERT_NE(back, nullptr);
  font.DrawText("AA\\nx", 10, 20, back, 0xFFFF);
  // Into another picture: not on the screen, not recorded.
  CImage picture(64, 20, 16, kMemorySystem);
  font.DrawText("AA", 0, 0, &picture, 0xFFFF);
  Display::Present();
  const std::vector<DrawnText>& frame = recorder.LastFrame();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].ink.left, 10);
  EXPECT_EQ(frame[0].ink.right, 22);
  EXPECT_EQ(frame[0].ink.top, 20);
  EXPECT_EQ(frame[0].ink.bottom, 30);
  // 'x' inks one pixel at its top left, on the second line.
  EXPECT_EQ(frame[1].ink.left, 10);
  EXPECT_EQ(frame[1].ink.right, 11);
  EXPECT_EQ(frame[1].ink.top, 30);
  EXPECT_EQ(frame[1].ink.bottom, 31);
  EXPECT_TRUE(recorder.cuts.empty());

  // A box whose right side leaves out the third A: a cut; a box whose rows a list scrolled
  // past: none.
  const Rect box{0, 0, 19, 100};
  font.DrawText("AAA", 2, 0, back, 0xFFFF, &box);
  ASSERT_EQ(recorder.cuts.size(), 1u);
  EXPECT_EQ(recorder.cuts[0].shown, "AA");
  EXPECT_EQ(recorder.cuts[0].width, 18);
  EXPECT_EQ(recorder.cuts[0].boxWidth, 19);
  const Rect band{0, 50, 100, 100};
  font.DrawText("AAA", 2, 0, back, 0xFFFF, &band);
  EXPECT_EQ(recorder.cuts.size(), 1u);
  // A frame that drew no text leaves the last one as it was.
  Display::Present();
  Display::Present();
  EXPECT_EQ(recorder.LastFrame().size(), 1u);
}

TEST_F(TextRecordTest, AButtonsTextWiderThanItsFrameIsCutAtTheFrameNotRunIntoTheNext) {
  // Frames 20 wide: "AAAA" needs 24, so the fourth A leaves each frame out.
  Button button("gfx\\btn.bmp", "AAAA", &font, 0, 'a');
  ASSERT_NE(button.image, nullptr);
  ASSERT_EQ(button.frameWidth, 20);
  EXPECT_EQ(recorder.cuts.size(), 4u);
  for (const CutText& c : recorder.cuts) {
    EXPECT_EQ(c.shown, "AAA");
    EXPECT_EQ(c.boxWidth, 20);
  }
  // The last two columns of frame 0 keep the button's picture: no ink ran there.
  const uint16_t picture = Pixel16(*button.image, 18, 5);
  EXPECT_NE(Pixel16(*button.image, 17, 5), picture) << "the third A is drawn";
  EXPECT_EQ(Pixel16(*button.image, 19, 5), picture);
}

TEST_F(TextRecordTest, TextsOfOneLayerThatShareAPixelOverlapAndALayerAboveMayCoverThem) {
  const auto text = [](const char* s, Rect r, int32_t layer) { return DrawnText{s, r, layer}; };
  const struct {
    const char* what;
    std::vector<DrawnText> texts;
    size_t overlaps;
  } cases[] = {
      {"one pixel shared", {text("a", {0, 0, 10, 10}, 1), text("b", {9, 9, 20, 20}, 1)}, 1},
      {"edges touching", {text("a", {0, 0, 10, 10}, 1), text("b", {10, 0, 20, 10}, 1)}, 0},
      {"rows touching", {text("a", {0, 0, 10, 10}, 1), text("b", {0, 10, 10, 20}, 1)}, 0},
      {"another layer", {text("a", {0, 0, 10, 10}, 1), text("b", {5, 5, 20, 20}, 2)}, 0},
      {"the same text again", {text("a", {0, 0, 10, 10}, 1), text("a", {0, 0, 10, 10}, 1)}, 0},
      {"another text in the same place", {text("a", {0, 0, 10, 10}, 1), text("b", {0, 0, 10, 10}, 1)}, 1},
      {"no ink", {text("a", {0, 0, 10, 10}, 1), text(" ", {5, 5, 5, 5}, 1)}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindTextOverlaps(c.texts).size(), c.overlaps) << c.what;
}

TEST_F(TextRecordTest, AWindowStackGivesEachWindowALayerOfItsOwn) {
  // Two labels in one window share its layer; a window above gets another.
  struct Window : UIElement {
    Font* font;
    int32_t x;
    Window(Font* f, int32_t at) : font(f), x(at) {}
    int Draw(uint32_t) override {
      font->DrawText("AA", x, 0, Display::backBuffer, 0xFFFF);
      font->DrawText("AA", x + 6, 0, Display::backBuffer, 0xFFFF);
      return 0;
    }
  };
  DrawableList windows;
  windows.layered = true;
  windows.AddTail(new Window(&font, 0));
  windows.AddTail(new Window(&font, 100));
  windows.Draw(0);
  Display::Present();
  const std::vector<DrawnText>& frame = recorder.LastFrame();
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[0].layer, frame[1].layer);
  EXPECT_EQ(frame[2].layer, frame[3].layer);
  EXPECT_NE(frame[0].layer, frame[2].layer);
  // Within each window the second text runs over the first.
  EXPECT_EQ(FindTextOverlaps(frame).size(), 2u);
}

}  // namespace

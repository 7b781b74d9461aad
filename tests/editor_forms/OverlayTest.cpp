/*
 * Checks where overlay boxes and labels stand on the chart, which language their captions take,
 * and what Paint returns for drawing. Positions go in through SetPosition and come back through
 * GetInt, with the picture offset and the sheet's margin added and removed on the way. Text widths
 * come from a fixed-width measurer, so pixel results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "forms/Overlay.h"

namespace {

using forms::TChartSheet;
using forms::TOverlayImage;
using forms::TOverlayLabel;
using forms::TPicture;

// Every character 6 pixels wide.
struct FixedFont : forms::TTextMeasurer {
  int TextWidth(const std::string& text) const override { return static_cast<int>(text.size()) * 6; }
};

TEST(Overlay, WiderPictureGetsOffsetMinusOneAndGetIntInvertsSetPosition) {
  const TPicture bar{"", 114, 16};
  const TPicture sw{"", 112, 24};
  struct Case {
    const TPicture* pic;
    bool onSheet;
    int offsetX, offsetY;
  };
  // The bar is 114 wide in a 112 cell, so centring gives (112 - 114) / 2 = -1. The other picture
  // fits exactly, and without a picture the offset is 0 and the cell size is used.
  for (const Case& c : {Case{&bar, true, -1, 0}, Case{&bar, false, -1, 0}, Case{&sw, true, 0, 0},
                        Case{nullptr, true, 0, 0}}) {
    TChartSheet sheet;  // its chart picture stands at (4, 0)
    TOverlayImage box(c.onSheet ? &sheet : nullptr);
    box.SetId("1010", nullptr, c.pic, 112, c.pic == &sw ? 24 : 16);
    EXPECT_EQ(box.OffsetX(), c.offsetX);
    EXPECT_EQ(box.OffsetY(), c.offsetY);
    EXPECT_EQ(box.Width, c.pic ? c.pic->Width : 112);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{12, -1}, std::pair{448, 351}}) {
      box.SetPosition(x, y);
      EXPECT_EQ(box.Left, x + c.offsetX + (c.onSheet ? 4 : 0));
      EXPECT_EQ(box.GetInt(0), x);
      EXPECT_EQ(box.GetInt(1), y);
      EXPECT_EQ(box.GetInt(2), 0);
    }
    // Moved by hand: GetInt gives what SetPosition would need to put it there.
    box.Left = 100;
    box.Top = 50;
    // For the bar on the sheet, Left 100 gives 100 - 4 + 1 = 97, and setting 97 must lead back to
    // 100.
    const int x = box.GetInt(0), y = box.GetInt(1);
    box.SetPosition(x, y);
    EXPECT_EQ(box.Left, 100);
    EXPECT_EQ(box.Top, 50);
  }
}

TEST(Overlay, LanguageFallsBackToEnglishThenKeyAndIgnoresMissingColumns) {
  TCsvComponent table(nullptr);
  TCsvObject* row = table.GetObjectA(table.Add(0));
  row->SetCell(0, "KEY");
  row->SetCell(1, "English");
  row->SetCell(2, "");
  row->SetCell(3, "Deutsch");
  TOverlayImage box(nullptr);
  box.SetText(row, row, 3);
  EXPECT_EQ(box.Caption, "Deutsch");
  EXPECT_EQ(box.Hint, "Deutsch");
  box.SetLanguage(2);
  EXPECT_EQ(box.Caption, "English");
  row->SetCell(1, "");
  // The caption is read from the row when the language is set, so it has to be set again after the
  // cell changes.
  box.SetLanguage(2);
  EXPECT_EQ(box.Caption, "KEY");
  for (int lang : {-1, 4, 40}) {
    box.SetLanguage(lang);
    EXPECT_EQ(box.Caption, "KEY") << lang;
  }
  TOverlayLabel label(nullptr);
  label.SetText(row, 3);
  EXPECT_EQ(label.Caption, "Deutsch");
  label.SetPosition(5, -1);
  EXPECT_EQ(label.Left, 5);
  EXPECT_EQ(label.Top, -1);
}

TEST(Overlay, PaintCutsLongCaptionsAndRightAlignsTheSecondId) {
  const TPicture bar{"", 114, 16};
  FixedFont font;
  TOverlayImage box(nullptr);
  box.SetId("1010", "1936", nullptr, &bar, 112, 16);
  bool showIds = false;
  box.OnGetShowIds = [&](TOverlayImage*, bool& ids) { ids = showIds; };
  // No caption: the ids, whatever the question answers.
  forms::TOverlayPaint p = box.Paint(font);
  ASSERT_EQ(p.Texts.size(), 2u);
  EXPECT_EQ(p.Texts[0].X, 10);  // 9 - offsetX
  // Right-aligned with the same margin of 10: four characters take 24 pixels, so the text starts
  // at 80. The six characters set below move it to 68.
  EXPECT_EQ(p.Texts[1].X, 114 - 10 - 24);
  EXPECT_EQ(p.Texts[1].Y, 0);
  box.SetCaption(2, "->7000");
  p = box.Paint(font);
  EXPECT_EQ(p.Texts[1].X, 114 - 10 - 36);  // measured again
  // A caption wider than the box (114 - 18 + 2 = 98 pixels: 16 characters) loses its end.
  box.SetCaption(0, "Semi-automatic rifle 1940");
  p = box.Paint(font);
  ASSERT_EQ(p.Texts.size(), 1u);
  EXPECT_EQ(p.Texts[0].Value, "Semi-automatic r");
  EXPECT_EQ(p.Texts[0].X, 10);
  showIds = true;
  // With a caption present, the callback's answer decides between the caption and the ids.
  EXPECT_EQ(box.Paint(font).Texts[0].Value, "1010");
  TOverlayImage bare(nullptr);
  EXPECT_FALSE(bare.Paint(font).Picture);
}

}  // namespace

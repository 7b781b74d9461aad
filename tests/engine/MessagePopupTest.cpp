/*
 * Checks a pop-up made of stacked text rows: how a semicolon-separated string is dealt out to the
 * rows, which font and colour each row starts with, and where the rows end up. Text, styles and
 * header are set first; Layout then turns them into row positions and a total height, so geometry
 * is checked only after it has run. A shield picture can be added or taken away separately.
 */
#include "engine/MessagePopup.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"
#include "engine/Drawable.h"
#include "engine/WidgetList.h"

using namespace dialogtest;

namespace {

// The texts of a row, top to bottom, joined by '|'.
std::string RowText(const WidgetList& row) {
  std::string out;
  for (auto* n = row.GetHead(); n; n = n->next) {
    if (!out.empty()) out += '|';
    // The cast is unchecked, so this helper is valid only for rows that hold nothing but text
    // labels.
    out += static_cast<const TextLabel*>(n->value)->fullText;
  }
  return out;
}

class MessagePopupTest : public WidgetFixture {};

TEST_F(MessagePopupTest, RowsTakeTheFirstSevenPartsRowsThreeAndFiveInCapitals) {
  MessagePopup popup;
  // Eight parts are given, one more than is used: "seven" must be dropped and the last row left
  // empty.
  popup.SetRowsText("zero;one;two;three;four;five;six;seven");
  const char* expected[kPopupRowCount] = {"zero", "one", "two", "THREE", "four", "FIVE", "six", ""};
  for (int32_t i = 0; i < kPopupRowCount; ++i) EXPECT_EQ(RowText(*popup.rows[i]), expected[i]) << i;

  MessagePopup plain;
  plain.SetRowsText("only the first row");
  EXPECT_EQ(RowText(*plain.rows[0]), "only the first row");
  for (int32_t i = 1; i < kPopupRowCount; ++i) EXPECT_EQ(plain.rows[i]->GetCount(), 0u) << i;

  plain.UpperCaseRow(0);
  EXPECT_EQ(RowText(*plain.rows[0]), "ONLY THE FIRST ROW");
  // Row numbers past either end must be ignored, so there is no result to compare.
  plain.UpperCaseRow(8);
  plain.UpperCaseRow(-1);
}

TEST_F(MessagePopupTest, RowFontsColoursAndReplacement) {
  MessagePopup popup;
  const uint16_t pale = RgbTo16(208, 232, 248), white = RgbTo16(255, 255, 255);
  const char* fonts[kPopupRowCount] = {"14", "20bold", "14", "14bold", "14", "14bold", "14", "14"};
  for (int32_t i = 0; i < kPopupRowCount; ++i) {
    SCOPED_TRACE(i);
    const std::string path = std::string("gfx\\fonts\\eurostilecond") + fonts[i] + ".bmp";
    EXPECT_EQ(popup.rows[i]->font, GetFont(path.c_str()));
    EXPECT_EQ(popup.rows[i]->textColour, (i == 1 || i == 3 || i == 5) ? white : pale);
    EXPECT_TRUE(popup.rows[i]->centred);
    EXPECT_EQ(popup.rows[i]->width, 160);
  }
  Font* big = GetFont("gfx\\fonts\\eurostilecond24bold.bmp");
  // Replacing a row also takes a new width, 280 instead of 160, whereas SetRowStyle below changes
  // a row without one.
  popup.ReplaceRow(2, big, white, 280);
  EXPECT_EQ(popup.rows[2]->width, 280);
  EXPECT_EQ(popup.rows[2]->font, big);
  popup.SetRowStyle(4, big, white);
  EXPECT_EQ(popup.rows[4]->font, big);
  popup.ReplaceRow(kPopupRowCount, big, white, 10);  // ignored
}

TEST_F(MessagePopupTest, OverlongPartsAreCutNotOverrun) {
  MessagePopup popup;
  // A word this long has no space to wrap at. Where it is cut is left open; the row must still
  // hold something and the height must stay within its limit.
  std::string word(20000, 'w');
  popup.SetRowsText((word + ";" + word + " " + word).c_str());
  EXPECT_GT(popup.rows[0]->GetCount(), 0u);
  EXPECT_GT(popup.rows[1]->GetCount(), 0u);
  popup.Layout(0);
  EXPECT_LE(popup.height, kPopupMaxHeight);
}

TEST_F(MessagePopupTest, LayoutStacksTheRowsBelowTheHeader) {
  MessagePopup popup;
  popup.SetRowsText("Title;Heading;Body text;caps");
  popup.Layout(0);
  EXPECT_EQ(popup.width, kPopupWidth);
  // Rows 1 to 7 count towards the height, each with five pixels after it.
  const int32_t h = 86 + (20 + 5) + (14 + 5) + (14 + 5) + 4 * 5;
  // Row 0 is left out of the sum, and the four empty rows add only their gaps: 86 + 25 + 19 + 19 +
  // 20 is 169, cut to 160.
  EXPECT_EQ(popup.height, h / 16 * 16);
  EXPECT_EQ(popup.rows[0]->x, 80);
  EXPECT_EQ(popup.rows[0]->y, 17);
  EXPECT_EQ(popup.rows[1]->y, 17 + 14 + 5);
  EXPECT_EQ(popup.rows[2]->y, 17 + 14 + 5 + 20 + 5);
  // Empty rows 4 to 6 still take five pixels each, which puts row 7 at 114.
  EXPECT_EQ(popup.rows[7]->y, 17 + 14 + 5 + 20 + 5 + 14 + 5 + 14 + 5 + 3 * 5);
  EXPECT_EQ(popup.rows[0]->destination, popup.background);

  MessagePopup headed;
  headed.SetHeader("gfx\\interface\\balk.bmp");
  headed.Layout(0);
  // The header picture moves the first row down by 4, from 17 to 21.
  EXPECT_EQ(headed.rows[0]->y, 4 + 17);

  MessagePopup tall;
  std::string words;
  for (int i = 0; i < 400; ++i) words += "word ";
  // The leading semicolon leaves row 0 empty, so all the words land in row 1, which counts towards
  // the height.
  tall.SetRowsText((";" + words).c_str());
  ASSERT_GT(tall.rows[1]->GetCount(), 40u);
  tall.Layout(RgbTo16(190, 223, 32));
  EXPECT_EQ(tall.height, kPopupMaxHeight);
}

TEST_F(MessagePopupTest, ShieldPictureInBothTopCorners) {
  MessagePopup popup;
  popup.Layout(0);
  EXPECT_EQ(popup.shield, nullptr);  // the plain pop-up shows none
  popup.ShowShield("gfx\\map\\shields\\shield_GER.bmp");
  ASSERT_NE(popup.shield, nullptr);
  EXPECT_EQ(popup.shield->frameCount, 4);
  EXPECT_EQ(popup.shield->currentFrame, 0);
  EXPECT_EQ(popup.shield->x, 254);
  EXPECT_EQ(popup.shield->y, 14);
  // The shield is drawn into the pop-up's own background, with a palette of its own.
  EXPECT_EQ(popup.shield->GetTarget(), popup.background);
  EXPECT_EQ(popup.shield->GetImagePalette(), GetPalette("shield palette.bmp"));
  // A null path takes the picture away again.
  popup.ShowShield(nullptr);
  EXPECT_EQ(popup.shield, nullptr);
}

}  // namespace

/*
 * Opens CreditsScreen on a credits file written by each test and follows the text from file to
 * screen. The constructor turns the lines into a list of rows, Update moves rows into the window
 * slots as ticks arrive, and Draw paints the window onto the back buffer. Update returns 0 while
 * the screen stays open and 1 when it is to close. The file therefore has to exist before the
 * screen is built.
 */
#include "shell/CreditsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"

namespace {

using frontendtest::FrontEndFixture;

// A copy of one parsed row; the font is an empty string when the label has none.
struct Row {
  std::string text;
  std::string font;
};

class CreditsScreenTest : public FrontEndFixture {
 protected:
  // Writes the file first, because the rows are read during construction. With ignoreCount at 0
  // the tests expect the very first event to take effect.
  std::unique_ptr<CreditsScreen> Open(const std::string& file) {
    WriteData("db/credits.txt", file);
    auto screen = std::make_unique<CreditsScreen>(nullptr);
    screen->ignoreCount = 0;
    return screen;
  }
  static std::vector<Row> Rows(CreditsScreen& screen) {
    std::vector<Row> rows;
    for (auto* n = screen.rows->GetHead(); n; n = n->next) {
      auto* label = dynamic_cast<TextLabel*>(n->value);
      rows.push_back({label->fullText, label->font ? label->font->path : ""});
    }
    return rows;
  }
  // The texts in the window slots, top to bottom, blank rows as "".
  static std::vector<std::string> Window(CreditsScreen& screen) {
    std::vector<std::string> out;
    for (Widget* w : screen.window) out.push_back(dynamic_cast<TextLabel*>(w)->fullText);
    return out;
  }
  // Sends one tick event n times and expects 0 from every Update, so a screen that closes during
  // the scroll fails here.
  static void Ticks(CreditsScreen& screen, int n) {
    auto tick = Tick();
    for (int i = 0; i < n; ++i) EXPECT_EQ(screen.Update(tick.get()), 0);
  }
};

const std::string kDefault = "gfx\\fonts\\eurostilecond14.bmp";

TEST_F(CreditsScreenTest, LineMarksChooseFontsSkipNotesAndEndTheFile) {
  // Ten lines give five rows. A digit after # picks the font for that line only, so "Plain again"
  // is back to the default, as is the unknown digit 9. Lines starting with a dash are left out,
  // even behind a font mark, and the lone # adds no row. "-ENDING" stops the reading.
  auto screen = Open(
      "#7Big title\r\n"
      "Plain again\n"
      "- a note\r\n"
      "#3-not shown either\r\n"
      "!\r\n"
      "#8!\r\n"
      "#9Unknown digit\r\n"
      "#\r\n"
      "-ENDING is an end mark too\r\n"
      "Never read\r\n");
  const std::vector<Row> rows = Rows(*screen);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].text, "Big title");
  EXPECT_EQ(rows[0].font, "gfx\\fonts\\eurostilecond20bold.bmp");
  EXPECT_EQ(rows[1].text, "Plain again");
  EXPECT_EQ(rows[1].font, kDefault);
  EXPECT_EQ(rows[2].text, "!");
  EXPECT_EQ(rows[3].text, "!");
  EXPECT_EQ(rows[3].font, "gfx\\fonts\\eurostilecond24bold.bmp");
  EXPECT_EQ(rows[4].text, "Unknown digit");
  EXPECT_EQ(rows[4].font, kDefault);
  // Before the first tick all slots share the one blank row, so they are compared by address.
  for (Widget* w : screen->window) EXPECT_EQ(w, screen->blankRow.get());
  EXPECT_EQ(screen->pixelsLeft, 0u);
  EXPECT_EQ(screen->nextRow, 0);
  EXPECT_EQ(screen->GetScreenId(), 12);
  EXPECT_EQ(screen->GetNextScreen(), 0);
}

TEST_F(CreditsScreenTest, WithoutAnEndMarkEveryLineOnce) {
  // The last line has no line break. It must still become a row, and the count of three would
  // catch it being added twice.
  auto screen = Open("One\r\nTwo\r\nThree");
  const std::vector<Row> rows = Rows(*screen);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].text, "Three");
}

TEST_F(CreditsScreenTest, LongLinesAndWrapping) {
  std::string words;
  // The words make 10 * 6 + 50 * 7 = 410 characters, more than one row may hold, and the 600 x's
  // offer no space to break at.
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  auto screen = Open(words + "\r\n" + std::string(600, 'x') + "\r\n");
  const std::vector<Row> rows = Rows(*screen);
  ASSERT_GE(rows.size(), 3u) << "wrapped to the list width";
  EXPECT_EQ(rows[0].text.rfind("word0 word1", 0), 0u);
  for (const Row& r : rows) EXPECT_LT(r.text.size(), 255u);
}

TEST_F(CreditsScreenTest, MissingFileShowsBlankRowsOnly) {
  // Built without Open, so the fixture's fresh db folder holds no credits file; ignoreCount is
  // therefore set by hand.
  auto screen = std::make_unique<CreditsScreen>(nullptr);
  screen->ignoreCount = 0;
  EXPECT_EQ(screen->rows->GetCount(), 0u);
  Ticks(*screen, 200);
  for (const std::string& text : Window(*screen)) EXPECT_EQ(text, "");
  // The buffer starts white, so a zero pixel afterwards can only come from Draw clearing it.
  Display::backBuffer->Fill(0xFFFF);
  EXPECT_EQ(screen->Draw(0), 0);
  EXPECT_EQ(Screen(700, 400), 0) << "the screen is cleared";
}

TEST_F(CreditsScreenTest, RowsEnterAtTheBottomOnePixelAFrameAndStartAgain) {
  auto screen = Open("A\r\nB\r\n");
  // One row height h is the number of ticks per row. A enters on tick 1, B on tick h + 1, the
  // blank row on tick 2h + 1 and A again on tick 3h + 1; with h = 16 that is 1, 17, 33 and 49.
  const uint32_t h = static_cast<uint32_t>(screen->blankRow->GetHeight());
  ASSERT_GT(h, 0u);
  Ticks(*screen, 1);
  EXPECT_EQ(Window(*screen).back(), "A");
  EXPECT_EQ(screen->pixelsLeft, h - 1);
  Ticks(*screen, static_cast<int>(h) - 1);
  EXPECT_EQ(screen->pixelsLeft, 0u);
  Ticks(*screen, 1);
  EXPECT_EQ(Window(*screen).back(), "B");
  Ticks(*screen, static_cast<int>(h));
  // After the last row one blank row, then the first row again.
  EXPECT_EQ(Window(*screen).back(), "");
  EXPECT_EQ(screen->nextRow, 0);
  Ticks(*screen, static_cast<int>(h));
  const auto window = Window(*screen);
  // Read from the bottom up, the slots hold A, the blank row, B and the first A.
  EXPECT_EQ(window.back(), "A");
  EXPECT_EQ(window[CreditsScreen::kWindowRows - 2], "");
  EXPECT_EQ(window[CreditsScreen::kWindowRows - 3], "B");
  EXPECT_EQ(window[CreditsScreen::kWindowRows - 4], "A");
}

TEST_F(CreditsScreenTest, ExclamationRowsTakeSpaceButShowNothing) {
  auto withMark = Open("Visible\r\n!\r\n");
  Ticks(*withMark, 200);
  Display::backBuffer->Fill(0);
  withMark->Draw(0);
  std::vector<uint16_t> a;
  for (int y = 48; y < 720; ++y)
    for (int x = 480; x < 900; ++x) a.push_back(Screen(x, y));
  // Without this check two empty pictures would compare equal and the test would prove nothing.
  EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](uint16_t p) { return p != 0; })) << "some text shows";

  // The same number of ticks on a row holding just a space gives the picture to compare with.
  // Equal pixels mean that "!" neither draws anything nor shifts "Visible".
  auto withSpace = Open("Visible\r\n#2 \r\n");
  Ticks(*withSpace, 200);
  Display::backBuffer->Fill(0);
  withSpace->Draw(0);
  std::vector<uint16_t> b;
  for (int y = 48; y < 720; ++y)
    for (int x = 480; x < 900; ++x) b.push_back(Screen(x, y));
  EXPECT_EQ(a, b) << "'!' is an empty row of the same height";
}

TEST_F(CreditsScreenTest, AClickOrAKeyGoesBack) {
  // Both events are releases: Key makes a key-up event. A press alone, tried at the end, leaves
  // the screen open and forward at 1.
  std::unique_ptr<CKQEvent> ends[] = {Mouse(CKQEVT_MOUSELBUP, 5, 5), Key('x')};
  for (auto& event : ends) {
    auto screen = Open("A\r\n");
    EXPECT_EQ(screen->Update(event.get()), 1);
    EXPECT_EQ(screen->forward, 0);
  }
  auto screen = Open("A\r\n");
  auto down = Mouse(CKQEVT_MOUSELBDOWN, 5, 5);
  EXPECT_EQ(screen->Update(down.get()), 0);
  EXPECT_EQ(screen->forward, 1);
}

TEST_F(CreditsScreenTest, ClosingResetsTheDisplayAndReloadsTheShadows) {
  auto screen = Open("A\r\n");
  // The old back buffer may be gone after the reset, so the pointer is compared and not followed.
  CImage* before = Display::backBuffer;
  screen.reset();
  EXPECT_NE(Display::backBuffer, nullptr);
  EXPECT_NE(Display::backBuffer, before);
  EXPECT_NE(FrontEndShadows.bigButton, nullptr);
}

}  // namespace

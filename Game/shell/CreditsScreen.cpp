/*
 * Loads a text file into rows of text and scrolls them upwards in a loop between two fixed
 * pictures. The constructor reads the rows once, through ReadCredits and AddLine, and fills the
 * window with the blank row. On timer ticks Update counts pixelsLeft down, and at zero
 * ScrollOneRow shifts the window and lets in the next row; Draw derives the positions from that
 * count. window holds plain pointers into rows and blankRow, so those must live as long as it is
 * drawn.
 */
#include "shell/CreditsScreen.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/DataPath.h"
#include "engine/CImage.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "ui/GameScreen.h"

const char* const CreditsScreen::CreditFontTable[kFontCount] = {
    "gfx\\fonts\\arial8.bmp",           "gfx\\fonts\\eurostilecond10.bmp",     "gfx\\fonts\\eurostilecond14.bmp",
    "gfx\\fonts\\eurostilecond14bold.bmp", "gfx\\fonts\\eurostilecond14.bmp", "gfx\\fonts\\eurostilecond14bold.bmp",
    "gfx\\fonts\\eurostilecond18bold.bmp", "gfx\\fonts\\eurostilecond20bold.bmp",
    "gfx\\fonts\\eurostilecond24bold.bmp",
};

namespace {

constexpr const char* kCreditsFile = "db\\credits.txt";
// The line buffer holds 255 bytes with the terminator.
constexpr int kLineBufferSize = 255;

}  // namespace

CreditsScreen::CreditsScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  defaultFont = GetFont("gfx\\fonts\\eurostilecond14.bmp");
  rows = std::make_unique<WidgetList>(kRowWidth, 460, 0, 0);
  rows->font = defaultFont;
  rows->textColour = RgbTo16(208, 232, 248);
  blankRow = std::make_unique<TextLabel>(defaultFont, "", kRowWidth, rows->textColour, false, true);
  blankRow->destination = backBuffer;
  topPicture = std::make_unique<Drawable>("gfx\\interface\\frontend\\credits_top.bmp");
  bottomPicture = std::make_unique<Drawable>("gfx\\interface\\frontend\\credits_bottom.bmp");
  pagePicture = std::make_unique<Drawable>("gfx\\interface\\frontend\\credits.bmp");
  logoPicture = std::make_unique<Drawable>("gfx\\interface\\frontend\\bink_logo.bmp");
  ReadCredits();
  // No entry may be null, because Draw uses the rows without a check.
  for (Widget*& slot : window) slot = blankRow.get();
  pixelsLeft = 0;
  nextRow = 0;
}

CreditsScreen::~CreditsScreen() {
  Display::Reset();
  if (TheGameScreen) TheGameScreen->LoadSkin();
  ReloadFrontEndShadows();
}

void CreditsScreen::AddLine(const char* line) {
  const char* text = line;
  // "#6Title" picks entry 6 of the table and leaves "Title"; a lone '#' has no second character to
  // skip, so text stops at the terminator.
  if (line[0] == '#') {
    // A digit outside the table keeps the default font.
    const char digit = line[1];
    if (digit >= '0' && digit < '0' + kFontCount) {
      if (Font* font = GetFont(CreditFontTable[digit - '0'])) rows->font = font;
    }
    text = digit ? line + 2 : line + 1;
  }
  // A line starting with '-' adds no row. The font goes back to the default afterwards, so a '#'
  // choice lasts one line.
  if (text[0] != '-') rows->AddWrappedTextDefault(text);
  rows->font = defaultFont;
}

void CreditsScreen::ReadCredits() {
  std::FILE* file = OpenDataFile(kCreditsFile, "rb");
  if (!file) return;
  char line[kLineBufferSize];
  while (std::fgets(line, sizeof line, file)) {
    line[std::strcspn(line, "\r\n")] = '\0';
    if (std::strncmp(line, "-END", 4) == 0) break;
    AddLine(line);
  }
  std::fclose(file);
}

Widget* CreditsScreen::RowAt(int32_t index) const {
  if (index < 0) return nullptr;
  int32_t i = 0;
  for (auto* node = rows->GetHead(); node; node = node->next, ++i)
    if (i == index) return node->value;
  return nullptr;
}

void CreditsScreen::ScrollOneRow() {
  for (int32_t i = 0; i + 1 < kWindowRows; ++i) window[i] = window[i + 1];
  Widget* row = RowAt(nextRow);
  if (!row) {
    // After the last row one blank row, then the credits start again.
    row = blankRow.get();
    // The increment at the end turns this into 0, the first row for the next call.
    nextRow = -1;
  }
  window[kWindowRows - 1] = row;
  pixelsLeft = static_cast<uint32_t>(row->GetHeight() > 0 ? row->GetHeight() : 0);
  ++nextRow;
}

int CreditsScreen::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) return result;
  const uint16_t type = event ? event->GetType() : 0;
  if (type == CKQEVT_MOUSELBUP || type == CKQEVT_KEYUP) {
    forward = 0;
    return 1;
  }
  if (type == CKQEVT_TIMER_TICK_LOOP) {
    if (pixelsLeft == 0) ScrollOneRow();
    // A row without height (a font that did not load) must not wrap the count.
    if (pixelsLeft > 0) --pixelsLeft;
  }
  return 0;
}

int CreditsScreen::Draw(uint32_t /*arg*/) {
  CImage* screen = backBuffer;
  if (!screen) return 0;
  screen->Fill(0);
  pagePicture->MoveToAndDraw(0, 0);
  int32_t y = static_cast<int32_t>(pixelsLeft) + 758;
  for (int32_t i = kWindowRows - 1; i >= 0; --i) {
    Widget* row = window[i];
    const auto* label = dynamic_cast<TextLabel*>(row);
    // A row of '!' is an empty line of its font's height.
    if (!label || label->fullText[0] != '!') {
      row->SetPosition(480, y);
      row->Draw(0);
    }
    // Stepping up by the height of the row just placed keeps the motion even. A new row 20 high
    // stands at 758 + 19 = 777 after its first tick, which puts the former bottom row at 757, one
    // pixel above where it was.
    y -= row->GetHeight();
  }
  // Drawn after the rows so that these pictures cover the ones entering and leaving.
  topPicture->MoveToAndDraw(440, 0);
  bottomPicture->MoveToAndDraw(440, 767 - bottomPicture->GetHeight());
  logoPicture->MoveToAndDraw(968, 0);
  return 0;
}

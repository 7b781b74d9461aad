/*
 * Stores a page's title and draws its number, counted from 1, at the foot of the screen; derived
 * pages call this Draw alongside drawing their own content.
 */
#include "ui/ledger/LedgerPage.h"

#include <cstdio>

#include "core/TextHelpers.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"

LedgerPage::LedgerPage(const char* pageTitle) { CopyString(pageTitle ? pageTitle : "", title); }

LedgerPage::~LedgerPage() = default;

int LedgerPage::Draw(uint32_t /*arg*/) {
  Font* font = GetFont("gfx\\fonts\\eurostilecond18bold.bmp");
  if (!font || !Display::backBuffer) return 0;
  char number[16];
  std::snprintf(number, sizeof number, "%d", static_cast<int>(pageNumber + 1));
  font->DrawTextCentered(number, 512, 720, Display::backBuffer, RgbTo16(255, 255, 255));
  return 0;
}

#include "ui/TutorialMessagePopup.h"

#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr const char* kBodyFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kTitleY = 32, kBodyGap = 20, kTextWidth = TutorialMessagePopup::kWidth - 32;
constexpr int32_t kFrameKind = 16;

// The number of wrapped lines times the font's cell height; 0 without a font.
int32_t TextHeight(const WidgetList& list) {
  return static_cast<int32_t>(list.GetCount()) * (list.font ? list.font->cellHeight : 0);
}

}  // namespace

TutorialMessagePopup::TutorialMessagePopup(const char* titleText, const char* bodyText)
    : PicturePopup(0, LocalPlayerCountry()), title(titleText ? titleText : ""), body(bodyText ? bodyText : "") {}

TutorialMessagePopup::~TutorialMessagePopup() = default;

void TutorialMessagePopup::Build() {
  Font* titleFont = GetFont(kTitleFont);
  Font* bodyFont = GetFont(kBodyFont);
  // All rows are made anew, so calling Build again does not add the texts twice.
  for (int32_t row = 0; row < kPopupRowCount; ++row) ReplaceRow(row, bodyFont, 0, kTextWidth);
  ReplaceRow(1, titleFont, 0xFFFF, kTextWidth);
  ReplaceRow(2, bodyFont, RgbTo16(208, 232, 248), kTextWidth);
  rows[1]->AddWrappedTextDefault(title.c_str());
  rows[2]->AddWrappedTextDefault(body.c_str());
  const int32_t bodyY = kTitleY + TextHeight(*rows[1]) + kBodyGap;
  const int32_t end = bodyY + TextHeight(*rows[2]);
  // Rounds to a multiple of 16 with 37 to 52 pixels left below the text: an end of 100 gives 136 /
  // 16 * 16 + 16 = 144.
  const int32_t h = (end + 36) / 16 * 16 + 16;
  Init(nullptr, kWidth, h, kFrameKind, 0, false);
  for (int32_t row : {1, 2}) {
    // The background is taken after Init, which needs the height worked out above.
    rows[row]->SetDestination(background);
    rows[row]->SetPosition((kWidth - rows[row]->width) / 2, row == 1 ? kTitleY : bodyY);
    rows[row]->Draw(0);
  }
}

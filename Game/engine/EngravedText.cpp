/*
 * Paints a caption directly into a button's image, once for each of its four frames.
 */
#include "engine/EngravedText.h"

#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/CImageBase.h"
#include "engine/Display.h"
#include "engine/Font.h"

void DrawEngravedText(const char* textKey, Button* button, Font* font) {
  if (!button || !button->image || !font) return;
  const char* text = GetText(textKey);
  CImageBase* picture = button->image;
  // The frames lie side by side: in a picture 400 wide each is 100, and the captions centre on 50,
  // 150, 250 and 350.
  const int32_t frame = picture->width / 4;
  const int32_t y = (picture->height - font->cellHeight) / 2;
  const uint16_t colours[4] = {RgbTo16(0, 0, 0), RgbTo16(128, 128, 128), RgbTo16(128, 128, 128),
                               RgbTo16(255, 255, 255)};
  for (int32_t k = 0; k < 4; ++k) font->DrawTextCentered(text, frame / 2 + k * frame, y, picture, colours[k]);
}

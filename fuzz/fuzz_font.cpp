// The font loader on arbitrary bitmaps: every glyph cell it cuts lies inside the picture,
// and text drawn with the font stays inside the destination, clipped or not.
#include <cstdint>

#include "GameData.h"
#include "engine/CImage.h"
#include "engine/Font.h"
#include "engine/Rect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteDataFile("font.bmp", data, size);
  // The cell height comes from the last byte, as each font has its own.
  const int32_t height = size ? 1 + data[size - 1] % 24 : 1;
  Font font;
  if (font.Load("font.bmp", height)) {
    static const char kText[] = "Qor 1936 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\x80\xA0\xFF";
    font.GetTextWidth(kText);
    CImage target(48, 24, 16, kMemorySystem);
    font.DrawText(kText, -5, 3, &target, 0xFFFF);
    const Rect clip{2, 2, 100, 100};
    font.DrawTextCentered(kText, 24, -4, &target, 0x1234, &clip);
    font.DrawTextRight(kText, 60, 20, &target, 0x4321);
  }
  fuzzsupport::TrimLogs();
  return 0;
}

/*
 * Builds text buttons by picking a stock bitmap and drawing the label into its four frames. Both
 * constructors end in Build, which rounds the width to a stock size, loads that bitmap and draws
 * on it. The two piece sets are shared by all buttons, and Build uses them only to measure an
 * automatic width, so they must be created before a button is built with width 0.
 */
#include "engine/GenericButton.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"

namespace {

// Indexed by GenericButtonPieces::Piece, so the order must match that enum.
inline constexpr const char* kPieceForms[GenericButtonPieces::kPieceCount] = {
    "plain_c", "plain_l", "plain_r", "over_c", "over_l", "over_r",
    "down_c",  "down_l",  "down_r",  "dis_c",  "dis_l",  "dis_r"};

std::unique_ptr<GenericButtonPieces> PieceSets[2];

std::unique_ptr<GenericButtonPieces> LoadPieces(const char* setName) {
  auto set = std::make_unique<GenericButtonPieces>();
  for (int i = 0; i < GenericButtonPieces::kPieceCount; ++i) {
    char path[128];
    std::snprintf(path, sizeof path, "gfx\\interface\\%s_%s.bmp", setName, kPieceForms[i]);
    set->pieces[i] = std::make_unique<Drawable>(path);
    // The palette follows each piece's own height, not its set: up to 20 pixels takes the first.
    set->pieces[i]->SetImagePalette(GetPalette(set->pieces[i]->GetHeight() < 21 ? "tb.bmp" : "tb2.bmp"));
  }
  return set;
}

int32_t PieceWidth(const GenericButtonPieces* set, int piece) {
  return set && set->pieces[piece] ? set->pieces[piece]->GetWidth() : 0;
}

}  // namespace

void CreateGenericButtonPieces() {
  DestroyGenericButtonPieces();
  PieceSets[0] = LoadPieces("tb");
  PieceSets[1] = LoadPieces("tbsmall");
}

void DestroyGenericButtonPieces() {
  for (auto& set : PieceSets) set.reset();
}

// The set stays owned here; the pointer dies with the next create or destroy.
GenericButtonPieces* GetGenericButtonPieces(bool small) { return PieceSets[small ? 1 : 0].get(); }

// The comparison is strict, so a stock width keeps itself: 120 gives 120, 121 gives 156. Anything
// above 504 gives 600, and 28 or less, even a negative width, gives 28.
int32_t GenericButtonStockWidth(int32_t width) {
  static constexpr int32_t kSteps[][2] = {{504, 600}, {400, 504}, {320, 400}, {228, 320}, {192, 228}, {156, 192},
                                          {120, 156}, {86, 120},  {64, 86},   {40, 64},   {28, 40}};
  for (const auto& step : kSteps)
    if (width > step[0]) return step[1];
  return 28;
}

GenericButton::GenericButton(const char* text, Font* font, int32_t width) { Build(text, font, width, nullptr); }

GenericButton::GenericButton(const char* text, int32_t buttonValue, int32_t px, int32_t py, int32_t width,
                             CImageBase* target) {
  Build(text, GetFont("gfx\\fonts\\eurostilecond14bold.bmp"), width, nullptr);
  value = buttonValue;
  // Needs the width Build has just settled: -320 on a button 120 wide gives 260. Zero is a plain
  // left edge.
  if (px < 0) px = -px - GetWidth() / 2;
  SetPosition(px, py);
  SetTarget(target);
}

void GenericButton::Build(const char* text, Font* font, int32_t width, const char* pressedText) {
  std::snprintf(label, sizeof label, "%s", text ? text : "");
  const bool small = !font || font->cellHeight < 15;
  const GenericButtonPieces* set = GetGenericButtonPieces(small);
  auto textWidth = [&](const char* t) { return font && t ? font->GetTextWidth(t) : 0; };

  // Zero asks for a fit to the longer text. With a centre of 10, a left piece of 8 and 45 pixels
  // of text, n is 5 and the sum 66, which becomes 86.
  if (width == 0) {
    const int32_t centre = PieceWidth(set, GenericButtonPieces::kPlainCentre);
    const int32_t leftWidth = PieceWidth(set, GenericButtonPieces::kPlainLeft);
    // Without pieces the label alone decides nothing; the smallest stock width follows.
    const int32_t n = centre > 0 ? std::max(textWidth(text) / centre + 1, textWidth(pressedText) / centre + 1) : 0;
    width = n * centre + 2 * leftWidth;
  }
  width = GenericButtonStockWidth(width);

  const std::string path = "gfx\\interface\\genericbutton" + std::to_string(width) + ".bmp";
  SetImage(path.c_str());
  ReloadImage();
  SetFrameCount(4);
  if (!image || !font) return;

  const int32_t frameW = frameWidth;
  const int32_t imageH = image->height;
  const uint16_t colours[4] = {RgbTo16(0, 0, 0), RgbTo16(126, 127, 127), RgbTo16(127, 127, 127),
                               RgbTo16(100, 100, 100)};
  for (int32_t k = 0; k < 4; ++k) {
    const char* shown = k == 2 && pressedText ? pressedText : label;
    const int32_t tx = k * frameW + frameW / 2 - textWidth(shown) / 2;
    const int32_t ty = imageH / 2 - font->cellHeight / 2;
    // Clipping to the frame keeps a label that is too wide out of the neighbouring states.
    const Rect frame{k * frameW, 0, (k + 1) * frameW, imageH};
    font->DrawText(shown, tx, ty, image, colours[k], &frame);
  }
}

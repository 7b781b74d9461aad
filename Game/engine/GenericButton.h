#pragma once
// The standard text button: four frames from one of twelve stock bitmaps of fixed
// widths, with the label drawn into every frame in the colour of that state.
#include <cstdint>
#include <memory>

#include "engine/Button.h"

class CImageBase;
class Drawable;
class Font;

// The twelve pieces of one stock set ("tb" for tall fonts, "tbsmall" for small ones).
struct GenericButtonPieces {
  enum Piece {
    kPlainCentre, kPlainLeft, kPlainRight, kOverCentre, kOverLeft, kOverRight,
    kDownCentre, kDownLeft, kDownRight, kDisabledCentre, kDisabledLeft, kDisabledRight, kPieceCount
  };
  std::unique_ptr<Drawable> pieces[kPieceCount];
};

// Loaded at start-up, freed at the end; none before.
void CreateGenericButtonPieces();
void DestroyGenericButtonPieces();
GenericButtonPieces* GetGenericButtonPieces(bool small);

// The stock width a requested width rounds up to.
int32_t GenericButtonStockWidth(int32_t width);

inline constexpr int32_t kGenericLabelSize = 256;

class GenericButton : public Button {
 public:
  GenericButton(const char* text, Font* font, int32_t width);
  // A negative x centres the button on -x.
  GenericButton(const char* text, int32_t value, int32_t x, int32_t y, int32_t width, CImageBase* target);
  GenericButton() = default;

  const char* GetName() const override { return label; }
  void Build(const char* text, Font* font, int32_t width, const char* pressedText);

  char label[kGenericLabelSize] = {};
};

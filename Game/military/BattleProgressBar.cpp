/*
 * Paints a battle's progress strip into each bar's own picture from three pictures that the bars
 * share. LoadImages has to run before a bar is built, as the constructor takes the bar's size from
 * picture A.
 */
#include "military/BattleProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/SharedImage.h"

namespace {

Drawable* g_pictureA = nullptr;
Drawable* g_pictureB = nullptr;
Drawable* g_marker = nullptr;

int32_t Width(const Drawable* d) { return d ? d->GetWidth() : 0; }
int32_t Height(const Drawable* d) { return d ? d->GetHeight() : 0; }

}  // namespace

BattleProgressBar::BattleProgressBar()
    : Drawable(std::max(Width(g_pictureA), 1), std::max(Height(g_pictureA), 1), kMemorySystem) {}

BattleProgressBar::~BattleProgressBar() = default;

void BattleProgressBar::Draw(float share) {
  if (!g_pictureA || !g_pictureB || !g_marker || !image) return;
  // The negated test also turns a NaN share into 0.
  if (!(share >= 0.0f)) share = 0.0f;
  if (share >= 1.0f) share = 0.9999f;
  const int32_t w = image->width;
  for (Drawable* d : {g_pictureA, g_pictureB, g_marker}) {
    d->SetTarget(image);
    d->SetClipRect(0, 0, w, image->height);
  }
  g_pictureA->MoveToAndDraw(0, 0);
  // With w = 200 and share 0.25, x is 50.
  const int32_t x = std::clamp(static_cast<int32_t>(static_cast<float>(w) * share), 0, w - 1);
  // B covers columns x .. w - 1: the clip's right edge lies past the last column it keeps.
  g_pictureB->SetClipRect(x, 0, w, 1000);
  // Drawn from 0, not x, so that B lines up with A; only the clip hides its left part.
  g_pictureB->MoveToAndDraw(0, 0);
  const int32_t markerWidth = g_marker->GetWidth();
  // Centred on the split but kept inside the strip: w = 200, a marker 10 wide and x = 199 give
  // min(194, 189) = 189.
  g_marker->MoveToAndDraw(std::max(std::min(x - markerWidth / 2, w - markerWidth - 1), 0), 0);
}

void BattleProgressBar::LoadImages() {
  FreeImages();
  g_pictureA = new Drawable(kPictureA);
  g_pictureB = new Drawable(kPictureB);
  g_marker = new Drawable(kMarker);
  // A picture of palette indices brings its own colours.
  for (Drawable* d : {g_pictureA, g_pictureB, g_marker})
    if (d->image && d->image->bytesPerPixel == 1 && !d->image->palette) d->LoadOwnPalette();
}

void BattleProgressBar::FreeImages() {
  delete g_pictureA;
  delete g_pictureB;
  delete g_marker;
  // The nulls make Draw return at once and a repeated call harmless.
  g_pictureA = g_pictureB = g_marker = nullptr;
}

bool BattleProgressBar::AreImagesLoaded() { return g_pictureA != nullptr; }

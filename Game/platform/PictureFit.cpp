#include "platform/PictureFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

DisplayRect FitPicture(int outW, int outH, int picW, int picH) {
  if (outW <= 0 || outH <= 0 || picW <= 0 || picH <= 0) return {};
  // Compare outW / picW with outH / picH without rounding.
  int w, h;
  if (int64_t{outW} * picH <= int64_t{outH} * picW) {
    w = outW;
    h = static_cast<int>((int64_t{picH} * outW + picW / 2) / picW);
  } else {
    h = outH;
    w = static_cast<int>((int64_t{picW} * outH + picH / 2) / picH);
  }
  w = std::clamp(w, 1, outW);
  h = std::clamp(h, 1, outH);
  const int left = (outW - w) / 2, top = (outH - h) / 2;
  return {left, top, left + w, top + h};
}

void WindowPointToPicture(int& x, int& y, int winW, int winH, int outW, int outH, int picW, int picH) {
  if (winW <= 0 || winH <= 0 || picW <= 0 || picH <= 0) return;
  if (outW <= 0 || outH <= 0) {
    outW = winW;
    outH = winH;
  }
  const DisplayRect r = FitPicture(outW, outH, picW, picH);
  // Window units to output pixels, then into the picture's rectangle; floor, not toward zero,
  // so that the bars left of and above the picture stay outside it.
  const int64_t px = int64_t{x} * outW / winW, py = int64_t{y} * outH / winH;
  const int64_t rw = r.right - r.left, rh = r.bottom - r.top;
  auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  x = static_cast<int>(std::clamp<int64_t>(floorDiv((px - r.left) * picW, rw), 0, picW - 1));
  y = static_cast<int>(std::clamp<int64_t>(floorDiv((py - r.top) * picH, rh), 0, picH - 1));
}

}  // namespace platform

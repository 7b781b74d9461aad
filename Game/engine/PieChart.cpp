#include "engine/PieChart.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/CImage.h"
#include "engine/CImageBase.h"

namespace {

inline constexpr float kFullTurn = 6.28318f;
// Each sector reaches this much of a turn into the next one, so no gaps show between them.
inline constexpr float kStep = 0.01f;

}  // namespace

PieChart::PieChart(int32_t w, int32_t h, const char* overlayPath) : Drawable(w, h, kMemorySystem) {
  if (overlayPath) {
    overlay = std::make_unique<Drawable>(overlayPath);
    overlay->SetTarget(image);
  }
}

PieChart::~PieChart() { Clear(); }

void PieChart::Clear() {
  for (ListNode<PieSegment*>* n = segments.GetHead(); n; n = n->next) delete n->value;
  segments.RemoveAll();
}

void PieChart::Render() {
  if (!image) return;
  image->ClearToColorKey();
  image->hasTransparentPixels = true;

  float total = 0.0f;
  for (ListNode<PieSegment*>* n = segments.GetHead(); n; n = n->next) total += n->value->value;
  const int32_t cx = image->width / 2;
  const int32_t cy = image->height / 2;
  const double r = image->width * 0.5;
  if (total > 0.0f) {
    int32_t prevX = cx, prevY = cy + static_cast<int32_t>(-r);
    float acc = 0.0f;
    for (ListNode<PieSegment*>* n = segments.GetHead(); n; n = n->next) {
      const float f = n->value->value / total;
      // Negative values can make one share exceed the whole pie; beyond one turn it would
      // only paint the same disc again, for as long as the share is large.
      const float span = std::min(f, 1.0f);
      for (float t = 0.0f; t < span + kStep; t += kStep) {
        const double angle = static_cast<double>(std::min(acc + t, acc + span) * kFullTurn);
        const int32_t nextX = cx + static_cast<int32_t>(std::sin(angle) * r);
        const int32_t nextY = cy + static_cast<int32_t>(-std::cos(angle) * r);
        image->FillTriangle16(cx, cy, prevX, prevY, nextX, nextY, n->value->colour);
        prevX = nextX;
        prevY = nextY;
      }
      acc += f;
    }
  }
  if (overlay) {
    overlay->SetPosition(-2, 0);
    overlay->Draw(0);
  }
}

/*
 * Holds the installed text recorder and the current layer number, finds texts that overlap, and
 * collects texts frame by frame. Layers and frame recorders save the previous value and restore it
 * on destruction, so they must end in the reverse order of their creation.
 */
#include "engine/TextRecord.h"

#include <algorithm>

namespace {

TextDrawRecorder* g_recorder = nullptr;
int32_t g_layer = 0;
int32_t g_layersOpened = 0;

}  // namespace

void SetTextDrawRecorder(TextDrawRecorder* recorder) { g_recorder = recorder; }
TextDrawRecorder* GetTextDrawRecorder() { return g_recorder; }

TextLayer::TextLayer() : previous_(g_layer) { g_layer = ++g_layersOpened; }
TextLayer::~TextLayer() { g_layer = previous_; }
int32_t CurrentTextLayer() { return g_layer; }

std::vector<std::pair<size_t, size_t>> FindTextOverlaps(const std::vector<DrawnText>& texts) {
  std::vector<std::pair<size_t, size_t>> found;
  const auto empty = [](const Rect& r) { return r.right <= r.left || r.bottom <= r.top; };
  for (size_t i = 0; i < texts.size(); ++i) {
    const DrawnText& a = texts[i];
    if (empty(a.ink)) continue;
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const DrawnText& b = texts[j];
      if (b.layer != a.layer || empty(b.ink)) continue;
      const Rect& p = a.ink;
      const Rect& q = b.ink;
      if (p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom && a.text == b.text)
        continue;
      // Touching edges do not count: ink ending at 10 and ink starting at 10 share no pixel.
      if (std::max(p.left, q.left) < std::min(p.right, q.right) && std::max(p.top, q.top) < std::min(p.bottom, q.bottom))
        found.emplace_back(i, j);
    }
  }
  return found;
}

TextFrameRecorder::TextFrameRecorder() : previous_(GetTextDrawRecorder()) { SetTextDrawRecorder(this); }

TextFrameRecorder::~TextFrameRecorder() { SetTextDrawRecorder(previous_); }

void TextFrameRecorder::FramePresented() {
  // The layers start afresh with each frame; a frame that drew no text left the picture as it was.
  g_layersOpened = g_layer;
  if (drawing_.empty()) return;
  shown_ = std::move(drawing_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  drawing_.clear();
}

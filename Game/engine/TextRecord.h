#pragma once
// What the font layer tells about the texts it draws into the back buffer: where each line's ink
// fell and on which layer, and each text it cut at its box's edge. A screen element that lies
// over others (a window, a tooltip, an open list) opens a layer of its own while it draws; two
// texts of one layer whose ink meets are drawn over each other, which no screen means to do.
// Nothing is kept unless a recorder is installed (tests, a screen check).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Rect.h"

struct DrawnText {
  std::string text;
  // The ink of one line of the text, right and bottom exclusive.
  Rect ink;
  int32_t layer = 0;
  // The colour of the line's first glyph, and whether each glyph casts a black shadow.
  uint16_t colour = 0;
  bool shadowed = false;
};

struct CutText {
  std::string text;
  // What the player sees of it: the leading characters and the ellipsis, or the glyphs that fit.
  std::string shown;
  // The text's full width and the width of its box.
  int32_t width = 0;
  int32_t boxWidth = 0;
};

class TextDrawRecorder {
 public:
  virtual ~TextDrawRecorder() = default;
  virtual void Drawn(const DrawnText& text) = 0;
  virtual void Cut(const CutText& text) = 0;
  // The back buffer was shown: what was drawn since the last present is one frame.
  virtual void FramePresented() = 0;
};

// The recorder the font layer reports to; none by default.
void SetTextDrawRecorder(TextDrawRecorder* recorder);
TextDrawRecorder* GetTextDrawRecorder();

// Opens a layer above every layer opened so far in this frame, for its lifetime.
class TextLayer {
 public:
  TextLayer();
  ~TextLayer();
  TextLayer(const TextLayer&) = delete;
  TextLayer& operator=(const TextLayer&) = delete;

 private:
  int32_t previous_;
};
int32_t CurrentTextLayer();

// The one rule for texts drawn over each other: two lines of one layer whose ink rectangles
// share a pixel. The same text drawn again at the same place is one text. Pairs of indices.
std::vector<std::pair<size_t, size_t>> FindTextOverlaps(const std::vector<DrawnText>& texts);

// Keeps the texts of the last frame shown and every cut since it was cleared.
class TextFrameRecorder : public TextDrawRecorder {
 public:
  TextFrameRecorder();
  ~TextFrameRecorder() override;
  void Drawn(const DrawnText& text) override { drawing_.push_back(text); }
  void Cut(const CutText& text) override { cuts.push_back(text); }
  void FramePresented() override;

  // The last frame shown that drew any text.
  const std::vector<DrawnText>& LastFrame() const { return shown_; }
  std::vector<CutText> cuts;

 private:
  TextDrawRecorder* previous_;
  std::vector<DrawnText> drawing_, shown_;
};

#pragma once
// Framed windows: a background tiled from nine frame pieces, child elements, dragging
// with the mouse and rising on a click. Windows are drawn from the top one down; each
// paints its background only into the parts of the screen rows that no window above it
// has claimed (the screen spans, reset every frame).
#include <cstdint>
#include <memory>

#include "engine/Rect.h"
#include "engine/UIElement.h"

class CImage;
class Drawable;
class DrawableList;

// Frame kinds: the number is also the tile size, except for the tooltip frame.
inline constexpr int32_t kFrameKind16 = 16;
inline constexpr int32_t kFrameKind8 = 8;
inline constexpr int32_t kFrameKindTooltip = 7;

// The nine pieces of one frame style.
class DialogFrameSet {
 public:
  enum Piece { kBottom, kBottomLeft, kBottomRight, kCentre, kLeft, kRight, kTop, kTopLeft, kTopRight, kPieceCount };

  explicit DialogFrameSet(int32_t kind);
  ~DialogFrameSet();
  DialogFrameSet(const DialogFrameSet&) = delete;
  DialogFrameSet& operator=(const DialogFrameSet&) = delete;

  int32_t kind = 0;
  Drawable* pieces[kPieceCount] = {};
};

// The three sets, made at start-up and deleted at shutdown; none before.
void CreateDialogFrameSets();
void DestroyDialogFrameSets();
// The set of a kind (7, 8 or 16), or none.
DialogFrameSet* GetDialogFrameSet(int32_t kind);

class Dialog : public UIElement {
 public:
  // Keeps a given position on screen before the layout.
  Dialog(const Point* position, int32_t width, int32_t height, int32_t kind);
  // No layout yet: the owner calls Init.
  Dialog();
  ~Dialog() override;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  void Init(const Point* position, int32_t width, int32_t height, int32_t kind, uint16_t tintColour, bool tint);

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  virtual void RenderFrame();
  virtual const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }

  // Edges included.
  bool HitTest(int32_t px, int32_t py) const;
  void ClampToScreen();

  std::unique_ptr<DrawableList> children;
  CImage* background = nullptr;
  DialogFrameSet* frameSet = nullptr;
  int32_t width = 0, height = 0, x = 0, y = 0;
  Rect clipRect;
  bool dragging = false;
  int32_t tileSize = 16;
  int32_t grabX = 0, grabY = 0;
  bool shadow = false;
};

// Where the next dialog without a position opens, and the last dialog made.
inline constexpr Point kCascadeStart{300, 100};
extern Point DialogCascadePosition;
extern Dialog* LastDialogCreated;

// The screen spans: per screen row, the column ranges no window has claimed this frame,
// as byte offsets into a 16-bit row, end exclusive.
inline constexpr int32_t kScreenSpanRows = 1024;
struct ScreenSpan {
  int32_t start = 0;
  int32_t end = 0;
};
void CreateScreenSpans();
void DestroyScreenSpans();
void ResetScreenSpans();
// True when a free span of the point's row contains it (no window covers it).
bool IsScreenPointFree(int32_t px, int32_t py);

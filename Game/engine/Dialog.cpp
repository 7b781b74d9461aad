/*
 * Builds framed, movable dialogs and paints them on the back buffer without drawing a pixel twice.
 * Init sizes a dialog to whole tiles and renders the shared frame pieces once into its own
 * background; Draw then copies that background row by row. A table of free spans for each screen
 * row is shared by all dialogs: whatever one paints is taken out, so dialogs drawn first end up on
 * top. The frame sets must exist before a dialog is initialised, and the spans must be reset
 * before a fresh round of drawing.
 */
#include "engine/Dialog.h"

#include <algorithm>
#include <vector>

#include "engine/CImage.h"
#include "engine/Drawable.h"
#include "engine/DrawableList.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"

namespace {

// Frame pixels the tint leaves alone: black, the frame's dark grey and the colour key.
inline constexpr uint16_t kTintKeepBlack = 0x0000;
inline constexpr uint16_t kTintKeepGrey = 0x2104;
inline constexpr uint16_t kTintKeepKey = 0x07E0;

// Cascade bounds of dialogs opened without a position.
inline constexpr int32_t kCascadeStep = 8;
inline constexpr int32_t kCascadeMaxX = 700;
inline constexpr int32_t kCascadeMaxBottom = 700;
inline constexpr Point kTutorialPosition{8, 50};

// The constructor loads entry i into pieces[i], so the order here must follow the piece indices
// such as kTopLeft; the two lists below keep to it as well.
const char* const kFrame16[DialogFrameSet::kPieceCount] = {
    "gfx\\interface\\win_b.bmp",  "gfx\\interface\\win_bl.bmp", "gfx\\interface\\win_br.bmp",
    "gfx\\interface\\win_c.bmp",  "gfx\\interface\\win_cl.bmp", "gfx\\interface\\win_cr.bmp",
    "gfx\\interface\\win_t.bmp",  "gfx\\interface\\win_tl.bmp", "gfx\\interface\\win_tr.bmp"};
const char* const kFrame8[DialogFrameSet::kPieceCount] = {
    "gfx\\interface\\win8_b.bmp",  "gfx\\interface\\win8_bl.bmp", "gfx\\interface\\win8_br.bmp",
    "gfx\\interface\\win8_c.bmp",  "gfx\\interface\\win8_cl.bmp", "gfx\\interface\\win8_cr.bmp",
    "gfx\\interface\\win8_t.bmp",  "gfx\\interface\\win8_tl.bmp", "gfx\\interface\\win8_tr.bmp"};
const char* const kFrameTooltip[DialogFrameSet::kPieceCount] = {
    "gfx\\interface\\tt32.bmp", "gfx\\interface\\tt31.bmp", "gfx\\interface\\tt33.bmp",
    "gfx\\interface\\tt22.bmp", "gfx\\interface\\tt21.bmp", "gfx\\interface\\tt23.bmp",
    "gfx\\interface\\tt12.bmp", "gfx\\interface\\tt11.bmp", "gfx\\interface\\tt13.bmp"};

DialogFrameSet* FrameSets[3] = {};

// Offsets are in bytes, two to a pixel, and each span is half open.
std::vector<std::vector<ScreenSpan>>* ScreenSpans = nullptr;

// The colour is written into the piece itself, which dialogs of the same kind share, so it also
// shows in those rendered later from that set. Pieces that are not 16-bit are left alone.
void TintPiece(Drawable* piece, uint16_t tint) {
  if (!piece || !piece->image || piece->image->bytesPerPixel != 2) return;
  CImageBase* img = piece->image;
  uint8_t* base = img->Lock();
  if (!base) return;
  for (int32_t r = 0; r < img->height; ++r) {
    auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(r) * img->pitch);
    for (int32_t c = 0; c < img->width; ++c)
      if (row[c] != kTintKeepBlack && row[c] != kTintKeepGrey && row[c] != kTintKeepKey) row[c] = tint;
  }
  img->Unlock();
}

}  // namespace

Point DialogCascadePosition = kCascadeStart;
Dialog* LastDialogCreated = nullptr;

DialogFrameSet::DialogFrameSet(int32_t frameKind) : kind(frameKind) {
  const char* const* names = kind == kFrameKind16 ? kFrame16 : kind == kFrameKind8 ? kFrame8 : kFrameTooltip;
  Palette* palette = GetPalette("dialogue.act");
  for (int i = 0; i < kPieceCount; ++i) {
    pieces[i] = new Drawable(names[i]);
    pieces[i]->SetImagePalette(palette);
  }
}

DialogFrameSet::~DialogFrameSet() {
  for (Drawable*& piece : pieces) {
    delete piece;
    piece = nullptr;
  }
}

// Dialogs keep bare pointers to these sets, so after the old ones are destroyed a dialog made
// earlier must not call RenderFrame again.
void CreateDialogFrameSets() {
  DestroyDialogFrameSets();
  FrameSets[0] = new DialogFrameSet(kFrameKind16);
  FrameSets[1] = new DialogFrameSet(kFrameKind8);
  FrameSets[2] = new DialogFrameSet(kFrameKindTooltip);
}

void DestroyDialogFrameSets() {
  for (DialogFrameSet*& set : FrameSets) {
    delete set;
    set = nullptr;
  }
}

DialogFrameSet* GetDialogFrameSet(int32_t kind) {
  switch (kind) {
    case kFrameKind16: return FrameSets[0];
    case kFrameKind8: return FrameSets[1];
    case kFrameKindTooltip: return FrameSets[2];
    default: return nullptr;
  }
}

void CreateScreenSpans() {
  DestroyScreenSpans();
  ScreenSpans = new std::vector<std::vector<ScreenSpan>>(kScreenSpanRows);
  ResetScreenSpans();
}

void DestroyScreenSpans() {
  delete ScreenSpans;
  ScreenSpans = nullptr;
}

void ResetScreenSpans() {
  if (!ScreenSpans) return;
  // The last screen column is left out: a width of 1024 gives an end of 2046, so pixels 0 to 1022
  // can be painted.
  const int32_t end = 2 * GetScreenWidth() - 2;
  for (auto& row : *ScreenSpans) row.assign(1, ScreenSpan{0, end});
}

// Tells whether no dialog drawn since the last reset covers the point, so the answer depends on
// when it is asked. Points outside the table count as not free.
bool IsScreenPointFree(int32_t px, int32_t py) {
  if (!ScreenSpans || py < 0 || py >= kScreenSpanRows || px < 0) return false;
  const int32_t offset = 2 * px;
  for (const ScreenSpan& s : (*ScreenSpans)[static_cast<size_t>(py)])
    if (s.start <= offset && offset < s.end) return true;
  return false;
}

Dialog::Dialog(const Point* position, int32_t w, int32_t h, int32_t kind) {
  if (position) {
    Point p = *position;
    const int32_t bufferWidth = backBuffer ? backBuffer->width : GetScreenWidth();
    const int32_t bufferHeight = backBuffer ? backBuffer->height : GetScreenHeight();
    if (p.x > GetScreenWidth() - 256) p.x = GetScreenWidth() - 256;
    if (p.x + w > bufferWidth) p.x = bufferWidth - w;
    // The bottom limit comes after the minimum of 32 and wins over it: with a buffer 600 high and
    // a dialog of 590, y goes from 32 to 10.
    if (p.y < 32) p.y = 32;
    if (p.y + h > bufferHeight) p.y = bufferHeight - h;
    Init(&p, w, h, kind, 255, false);
  } else {
    Init(nullptr, w, h, kind, 255, false);
  }
}

Dialog::Dialog() = default;

Dialog::~Dialog() {
  delete background;
  // The global does not own the dialog, so it is cleared here rather than left pointing at freed
  // memory.
  if (LastDialogCreated == this) LastDialogCreated = nullptr;
}

void Dialog::Init(const Point* position, int32_t w, int32_t h, int32_t kind, uint16_t tintColour, bool tint) {
  dragging = false;
  shadow = false;
  // Apart from tooltips, the kind's number doubles as the tile size in pixels.
  tileSize = kind == kFrameKindTooltip ? 8 : kind;
  if (tileSize <= 0) tileSize = kFrameKind16;
  frameSet = GetDialogFrameSet(kind);

  children = std::make_unique<DrawableList>();

  // Sizes are rounded down to whole tiles, but to no fewer than three, leaving room for two
  // corners and a middle. With 16-pixel tiles a width of 100 becomes 96 and 20 becomes 48.
  width = std::max(w, 3 * tileSize) / tileSize * tileSize;
  height = std::max(h, 3 * tileSize) / tileSize * tileSize;

  delete background;
  background = new CImage(width, height, 16, kMemoryInterface);

  if (position) {
    x = position->x;
    y = position->y;
  } else {
    const Point at = IsTutorialGame() ? kTutorialPosition : DialogCascadePosition;
    x = at.x;
    y = at.y;
    // The cascade moves on even when the tutorial position was used, and starts over once x passes
    // 700.
    DialogCascadePosition.x += kCascadeStep;
    DialogCascadePosition.y += kCascadeStep;
    if (DialogCascadePosition.x > kCascadeMaxX) DialogCascadePosition = kCascadeStart;
    // Moves just this dialog up, not the cascade: a height of 400 at y 350 would reach 750, so y
    // becomes 300.
    if (y + height > kCascadeMaxBottom) y = kCascadeMaxBottom - height;
  }

  dragging = !IsLeftButtonDown();

  // Tinting has to come before RenderFrame, which copies the pieces into the background.
  if (tint && frameSet) {
    for (int i = 0; i < DialogFrameSet::kPieceCount; ++i)
      if (i != DialogFrameSet::kCentre) TintPiece(frameSet->pieces[i], tintColour);
  }

  RenderFrame();
  LastDialogCreated = this;
}

void Dialog::RenderFrame() {
  clipRect = {0, 0, GetScreenWidth() - 1, GetScreenHeight() - 1};
  if (!frameSet || !background) return;
  const int32_t t = tileSize;
  const int32_t across = width / t;
  const int32_t down = height / t;
  auto put = [&](int piece, int32_t px, int32_t py) {
    Drawable* d = frameSet->pieces[piece];
    if (!d) return;
    // The piece is shared, so its target and clip are put back after each draw.
    CImageBase* saved = d->destination;
    const Rect savedClip = d->clipRect;
    d->SetTarget(background);
    d->SetClipRect(0, 0, width, height);
    d->SetPosition(px, py);
    d->Draw(0);
    d->SetTarget(saved);
    d->SetClipRectFrom(savedClip);
  };
  using P = DialogFrameSet;
  put(P::kTopLeft, 0, 0);
  put(P::kTopRight, width - t, 0);
  // The corners take the first and last tile. A dialog 96 wide with 16-pixel tiles has 6 across,
  // so the middle ones are 1 to 4.
  for (int32_t i = 1; i <= across - 2; ++i) put(P::kTop, t * i, 0);
  put(P::kBottomLeft, 0, height - t);
  put(P::kBottomRight, width - t, height - t);
  for (int32_t i = 1; i <= across - 2; ++i) put(P::kBottom, t * i, height - t);
  for (int32_t j = 1; j <= down - 2; ++j) {
    put(P::kLeft, 0, t * j);
    put(P::kRight, width - t, t * j);
    for (int32_t i = 1; i <= across - 2; ++i) put(P::kCentre, t * i, t * j);
  }
}

// The far edges count as inside, so a dialog at x 10 with width 96 accepts 10 to 106.
bool Dialog::HitTest(int32_t px, int32_t py) const {
  return x <= px && px <= x + width && y <= py && py <= y + height;
}

void Dialog::ClampToScreen() {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // The far limit is applied last, so a dialog larger than the screen gets a negative position. On
  // a 1024-wide screen a width of 96 stops at 927 and ends on column 1022, the last one the spans
  // allow.
  if (x > GetScreenWidth() - width - 1) x = GetScreenWidth() - width - 1;
  if (y > GetScreenHeight() - height - 1) y = GetScreenHeight() - height - 1;
}

namespace {
// The window's row over the screen: its dark key colour shades what lies beneath, any other
// pixel is copied. Written as a select over restrict rows so that it vectorises.
void DarkenOrCopyRow(uint16_t* __restrict dst, const uint16_t* __restrict src, int32_t n, uint16_t dark,
                     uint16_t mask) {
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t p = src[i];
    const uint16_t shaded = static_cast<uint16_t>((dst[i] >> 2) & mask);
    dst[i] = p == dark ? shaded : p;
  }
}
}  // namespace

int Dialog::Draw(uint32_t arg) {
  const int32_t screenHeight = GetScreenHeight();
  if (!backBuffer || !background || y >= screenHeight - 1 || y + height <= 0) return 0;
  const int32_t firstRow = std::max(y, 0);
  const int32_t lastRow = std::min({y + height, screenHeight - 1, kScreenSpanRows});

  uint8_t* bg = background->Lock();
  uint8_t* screen = backBuffer->Lock();
  if (bg && screen && ScreenSpans) {
    const uint16_t dark = RgbTo16(35, 35, 35);
    // Dividing by four shifts two bits of each channel into the next; the mask removes them.
    const uint16_t mask = RgbTo16(63, 63, 63);
    const int32_t from = 2 * x, to = 2 * (x + width);
    std::vector<ScreenSpan> kept;
    for (int32_t r = firstRow; r < lastRow; ++r) {
      auto& spans = (*ScreenSpans)[static_cast<size_t>(r)];
      const auto* bgRow = reinterpret_cast<const uint16_t*>(bg + static_cast<size_t>(r - y) * background->pitch);
      auto* screenRow = reinterpret_cast<uint16_t*>(screen + static_cast<size_t>(r) * backBuffer->pitch);
      kept.clear();
      for (const ScreenSpan& s : spans) {
        // For x 100 and width 96 the dialog covers bytes 200 to 392. A free span 0 to 2046 is
        // painted on columns 100 to 195 and leaves 0 to 200 and 392 to 2046 for dialogs drawn
        // later.
        const int32_t paintFrom = std::max(s.start, from);
        const int32_t paintTo = std::min(s.end, to);
        if (paintFrom >= paintTo) {
          kept.push_back(s);  // wholly outside the dialog
          continue;
        }
        const int32_t first = paintFrom / 2;
        const int32_t end = std::min((paintTo + 1) / 2, backBuffer->width);
        if (first < end) DarkenOrCopyRow(screenRow + first, bgRow + (first - x), end - first, dark, mask);
        if (s.start < from) kept.push_back({s.start, from});
        if (s.end > to) kept.push_back({to, s.end});
      }
      spans.swap(kept);
    }
  }
  background->Unlock();
  backBuffer->Unlock();

  if (shadow) {
    // The shadow falls to the lower left. The second strip starts at x, where the first one ends,
    // so the corner is not darkened twice.
    backBuffer->DarkenRect({x - 8, y + 8, x, y + height + 8});
    backBuffer->DarkenRect({x, y + height, x + width - 8, y + height + 8});
  }
  if (children) children->Draw(arg);
  return 0;
}

int Dialog::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  const uint16_t type = event->GetType();
  if (type == CKQEVT_CLOSEALLWINDOWS) return kCloseMe;

  // Children see the event first, and the dialog reacts just when none of them handled it.
  int result = children ? children->HandleEvent(event) : kNotHandled;
  if (result == kNotHandled) {
    const bool leftDown = IsLeftButtonDown();
    if (type == CKQEVT_MOUSELBHELD && dragging && leftDown) {
      const Point pointer = GetMousePosition();
      // Keeps the grabbed spot under the pointer: pressed at 130 on a dialog at 100, grabX is 30,
      // and a pointer at 200 puts x at 170.
      x = pointer.x - grabX;
      y = pointer.y - grabY;
      ClampToScreen();
      result = kConsumed;
    } else {
      const int32_t px = EventX(event), py = EventY(event);
      if (HitTest(px, py)) {
        switch (type) {
          case CKQEVT_MOUSEMOVE:
          case CKQEVT_MOUSELBDOUBLECLICK:
            result = kConsumed;
            break;
          case CKQEVT_MOUSELBUP:
            result = kConsumed;
            dragging = false;
            break;
          case CKQEVT_MOUSELBDOWN:
            result = kBringToTop;
            // The button may already be up by the time the press is handled; then the dialog is
            // still raised, but no drag begins.
            if (leftDown) {
              dragging = true;
              grabX = px - x;
              grabY = py - y;
            }
            break;
          default:
            break;
        }
      }
    }
  }
  // Ends a drag even when the release went to a child or fell outside the dialog, where the case
  // above does not see it.
  if (!IsLeftButtonDown()) dragging = false;
  return result;
}

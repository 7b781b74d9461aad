#pragma once
// The overview of the whole world in the lower left corner of the game screen: a fixed
// picture with a white rectangle over the part of the map the view shows. A click into it
// centres the view on the clicked point. The map owns the one minimap.
#include <cstdint>
#include <vector>

#include "engine/Rect.h"
#include "engine/UIElement.h"
#include "world/MapView.h"

class CImage;
class CKQEvent;
class Drawable;
struct MapRect;

inline constexpr const char* kMinimapPicture = "gfx\\interface\\minimap.bmp";
inline constexpr const char* kMinimapDayPicture = "gfx\\interface\\minimap_day.bmp";
// The screen position of the minimap's top-left pixel.
inline constexpr int32_t kMinimapX = 8;
inline constexpr int32_t kMinimapY = 664;

class Minimap : public UIElement {
 public:
  // Named "d"; loads the picture twice (shown and pristine), dirty and enabled.
  Minimap();
  ~Minimap() override;
  Minimap(const Minimap&) = delete;
  Minimap& operator=(const Minimap&) = delete;

  // 3 for a left click inside the picture (the map beneath must not see it); a release
  // inside also scrolls the map there. Button events take the picture's far edges as inside,
  // the scroll does not.
  int HandleEvent(CKQEvent* event) override;
  // Rebuilds the working image when dirty, then copies it to the back buffer.
  int Draw(uint32_t pass) override;

  Point GetPosition() const { return {kMinimapX, kMinimapY}; }
  // Edges inclusive.
  bool IsInside(int32_t x, int32_t y) const;
  // Edges exclusive: scrolls the map to the point and answers true when inside.
  bool ClickToScroll(Point point);
  MapPoint MapToMinimap(int32_t x, int32_t y) const;
  MapPoint MinimapToMap(int32_t sx, int32_t sy) const;
  void SetDirty() { dirty = 1; }
  // Undoes the last rectangle and draws the one of this view onto the back buffer.
  void DrawViewRect(int32_t centreX, int32_t centreY, int32_t zoom, const MapRect& view);

  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }

  // One piece of the drawn rectangle, in screen pixels (right and bottom inclusive), and
  // which of its vertical sides are drawn.
  struct Piece {
    int32_t left = -1, top = 0, right = 0, bottom = 0;
    bool leftSide = true, rightSide = true;
  };
  const Piece& GetMainPiece() const { return mainPiece; }
  const Piece& GetWrappedPiece() const { return wrappedPiece; }
  // Bytes of back-buffer pixels held for the next restore; never above the buffer.
  size_t GetSavedBytes() const { return savedBytes; }
  size_t GetSavedCapacity() const { return saved.size(); }

  uint8_t enabled = 1;

 private:
  void Rebuild();
  void Restore();
  // Saves and whitens the piece's outline while the saved pixels have room.
  void DrawPiece(const Piece& piece);

  float scaleX = 0;
  float scaleY = 0;
  int32_t width = 0;
  int32_t height = 0;
  CImage* working = nullptr;
  Drawable* picture = nullptr;
  Drawable* pristine = nullptr;
  uint8_t dirty = 1;
  // The screen pixels under the rectangle and their byte offsets in the back buffer, in
  // drawing order; undone last first, so a pixel drawn twice gets its first value back.
  std::vector<uint8_t> saved;
  std::vector<uint32_t> savedOffsets;
  size_t savedBytes = 0;
  size_t savedCount = 0;
  Piece mainPiece;
  Piece wrappedPiece;
};

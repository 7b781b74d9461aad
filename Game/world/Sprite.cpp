/*
 * Keeps a picture at a point of the world map and works out where it falls on the screen. Drawing
 * and hit-testing both start from GetScreenPoint, which takes the image offset off the map
 * position and converts the result, so a click is tested against the place the picture is drawn
 * at. Load fills a sprite from a script block: it gathers the keys into locals and applies them
 * only after the block has ended, in an order where later steps rely on earlier ones. The clip
 * rectangle and destination are switched between the screen and the map's view buffer by
 * PutOnScreen and PutOnViewLayer.
 */
#include "world/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/GamePoint.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "engine/CImage.h"
#include "engine/Palette.h"
#include "engine/SharedImage.h"
#include "platform/GameRandom.h"
#include "world/Map.h"

int32_t GetSpriteMapZoom() { return TheMap ? TheMap->GetZoom() : 0; }

Point MapPointToScreen(int32_t x, int32_t y) {
  if (TheMap) {
    MapPoint s;
    TheMap->MapToScreen(x, y, &s);
    return {s.x, s.y};
  }
  // No map: the view starts at the screen's left with its origin at the shared view origin.
  const MapPoint origin = GetMapViewOrigin();
  // A negative x is first moved one map width to the right; a point more than half a map left of
  // the origin is then taken across the seam. With the origin at kMapWidth - 10 and x = 5, d is 15
  // - kMapWidth and becomes 15.
  int32_t d = (x < 0 ? x + kMapWidth : x) - origin.x;
  if (d < -kHalfMapWidth) d += kMapWidth;
  return {d, y - origin.y};
}

bool IsSafeSpriteBitmapName(const char* name) {
  if (!name || !*name) return false;
  // A leading separator or a colon anywhere in the name would let it point outside the folder it
  // is appended to.
  if (name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
  // ".." as a whole path component.
  const char* p = name;
  // p stands at the start of a component and end at its separator or the terminator, so "a..b"
  // passes while "a\..\b" is refused.
  while (*p) {
    const char* end = p;
    while (*end && *end != '\\' && *end != '/') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

namespace {

Rect MapViewScreenRect() {
  if (TheMap) {
    const MapRect& r = TheMap->GetViewRect();
    return {r.left, r.top, r.right, r.bottom};
  }
  return {0, 0, GetScreenWidth(), GetScreenHeight()};
}

// The blend a definition block asks for, or -1 to leave the image's own.
void ApplyBlendKeys(CImageBase* image, int32_t transparency, int32_t opacity) {
  if (!image) return;
  // The opacity of 0 has to be tested first, or it would fall into the translucent branch below.
  // Pairs not listed here leave the image as it is.
  if (transparency == 1 && opacity == 0) {
    image->memoryKind = kMemoryBrighten;
  } else if (transparency == 1) {
    if (!image->rleFrames) return;
    // From 32 up the image is opaque and the strength is cleared; below that the opacity itself
    // becomes the strength.
    if (opacity >= 32) {
      image->memoryKind = kMemorySystem;
      image->translucency = 0;
    } else {
      image->memoryKind = kMemoryTranslucent;
      image->translucency = opacity;
    }
  } else if (transparency == 2 && opacity == 0) {
    image->memoryKind = kMemoryDarken;
  }
}

}  // namespace

Sprite::Sprite() : Drawable() { SetSpriteDefaults(); }

Sprite::Sprite(const char* path) : Drawable(path) { SetSpriteDefaults(); }

Sprite::Sprite(int32_t width, int32_t height, int32_t memoryKind) : Drawable(width, height, memoryKind) {
  SetSpriteDefaults();
}

void Sprite::SetSpriteDefaults() {
  mapX = mapY = 0;
  zoomBias = 0;
  // Half the frame's size as offset centres the picture on its map point; frameWidth and image
  // were set by the Drawable constructor.
  imageOffsetX = frameWidth / 2;
  imageOffsetY = image ? image->height / 2 : 0;
  PutOnScreen();
}

void Sprite::PutOnViewLayer() {
  // Without a map the destination is null and the clip rectangle is empty.
  CImage* view = TheMap ? TheMap->GetViewBuffer() : nullptr;
  SetClipRect(0, 0, view ? view->width : 0, view ? view->height : 0);
  destination = view;
  onViewLayer = 1;
}

void Sprite::PutOnScreen() {
  SetClipRectFrom(MapViewScreenRect());
  destination = backBuffer;
  onViewLayer = 0;
}

Point Sprite::GetScreenPoint() const { return MapPointToScreen(mapX - imageOffsetX, mapY - imageOffsetY); }

int Sprite::Draw(uint32_t mode) {
  if (hidden || !image) return 0;
  // For an image with RLE frames the sprite's own translucency decides at every draw, overwriting
  // the kind and strength the image held.
  if (image->rleFrames) {
    if (translucency < 32) {
      image->memoryKind = kMemoryTranslucent;
      image->translucency = translucency;
    } else {
      image->memoryKind = kMemorySystem;
      image->translucency = 0;
    }
  }
  // In this mode the map position is handed to the base class as it stands, with no scroll or zoom
  // applied.
  if (mode == kDrawOnViewLayer) {
    Drawable::SetPosition(mapX, mapY);
    return Drawable::Draw(mode);
  }
  // The sum is held to 0..4: a bias of -1 at map zoom 0 draws at shift 0, and a sum of 6 draws at
  // 4.
  image->zoomShift = std::clamp(zoomBias + zoomShift + GetSpriteMapZoom(), 0, 4);
  image->shade = shade;
  // PutOnViewLayer may have left the view buffer here, while this path draws at screen
  // coordinates.
  destination = backBuffer;
  if (!destination) return 0;
  const Rect view = MapViewScreenRect();
  // The clip keeps the view's left, top and right but reaches down to the bottom of the
  // destination.
  Rect clip{view.left, view.top, view.right, destination->height};
  const Point s = GetScreenPoint();
  image->Blit(s.x, s.y, sourceRect, &clip, destination);
  return 0;
}

void Sprite::MoveToAndDraw(int32_t newX, int32_t newY) {
  SetPosition(newX, newY);
  Draw(kDrawOnViewLayer);
}

void Sprite::SetPosition(int32_t newX, int32_t newY) {
  mapX = newX;
  mapY = newY;
}

void Sprite::MoveBy(int32_t dx, int32_t dy) {
  mapX += dx;
  mapY += dy;
}

Point Sprite::GetPosition() { return {mapX, mapY}; }

bool Sprite::HitTest(int32_t px, int32_t py) {
  if (!image) return false;
  const Point s = GetScreenPoint();
  const int32_t mapZoom = GetSpriteMapZoom();
  const int32_t z = std::max(zoomBias + mapZoom, 0);
  // The right and bottom edges lie outside the picture. A width of 40 at shift 1 covers 20 screen
  // pixels.
  if (px < s.x || py < s.y || px >= s.x + (GetWidth() >> z) || py >= s.y + (GetHeight() >> z)) return false;
  if (solid) return true;
  // The screen distance is scaled back to image pixels and moved to the current frame in the
  // strip. With frames 40 wide, frame 2, map zoom 1 and a point 5 pixels in, the column is 80 + 10
  // = 90.
  return !image->IsPixelTransparent(frameWidth * currentFrame + ((px - s.x) << mapZoom), (py - s.y) << mapZoom);
}

// Touching edges count as a hit. The corners must come ordered, x1 <= x2 and y1 <= y2, or an
// overlap can be missed.
bool Sprite::HitTestRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const Point s = GetScreenPoint();
  const int32_t z = GetSpriteMapZoom();
  if (x1 > s.x + (GetWidth() >> z)) return false;
  if (!(x2 >= s.x && y1 <= s.y + (GetHeight() >> z))) return false;
  return y2 >= s.y;
}

bool Sprite::SetImage(const char* path) {
  ReplaceImage(path);
  // The old frame count belonged to the previous picture, so a caller with a strip sets its own
  // count after this call.
  SetFrameCount(1);
  return true;
}

void Sprite::SetFrameCount(int32_t n) {
  // No frame count below one: the width is divided by it and frames are picked modulo it.
  if (n < 1) n = 1;
  frameCount = n;
  // The division drops the remainder: a strip of 100 pixels with 3 frames gives frames of 33.
  frameWidth = image ? image->width / n : 0;
  SetFrame(platform::CosmeticRand() % n);
  // The offset is centred again for the new frame size, which discards one set earlier.
  imageOffsetX = frameWidth / 2;
  imageOffsetY = image ? image->height / 2 : 0;
}

int32_t Sprite::Load(ScriptReader& reader) {
  animationSpeed = kDefaultSpriteSpeed;
  PutOnScreen();
  const int32_t r = reader.ReadAssignment();
  if (r != 1 || reader.key.id != KW_sprite) reader.ReportParseError("Sprite keyword not found..");
  if (reader.value.id != TOK_OPEN_BRACE) reader.ReportParseError("No left curly");
  char bitmap[256] = {};
  GamePoint origin;
  int32_t frames = 1, transparency = 0, opacity = 0;
  Palette* palette = nullptr;
  // The callback runs for the block's keys and mostly just stores values, so their order in the
  // block does not matter.
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&] {
    switch (reader.key.id) {
      case KW_bitmap: {
        // A name too long for the path counts as no name.
        const size_t n = std::strlen(reader.value.text);
        bitmap[0] = '\0';
        if (n < sizeof bitmap) std::memcpy(bitmap, reader.value.text, n + 1);
        break;
      }
      case KW_origin:
        if (reader.value.id != TOK_OPEN_BRACE) reader.ReportParseError("No left curly");
        if (origin.Read(reader) != 0) reader.ReportParseError("Sprite block cut off by the end of the file");
        break;
      case KW_frames: frames = std::atoi(reader.value.text); break;
      case KW_speed: animationSpeed = std::atoi(reader.value.text); break;
      case KW_transparency: transparency = std::atoi(reader.value.text); break;
      case KW_opacity: opacity = std::atoi(reader.value.text); break;
      case KW_palette: palette = GetPalette(reader.value.text); break;
      case KW_static:
        if (reader.value.id == KW_yes) PutOnViewLayer();
        break;
      default: reader.ReportParseError("SpriteWorld : Unexpected field");
    }
  });
  if (read != 0) reader.ReportParseError("Sprite block cut off by the end of the file");
  // A name that would leave the bitmap folder gets the placeholder picture.
  char path[sizeof bitmap + 32];
  // The folder's 18 characters, a name of up to 255 and the terminator take 274 of the 288 bytes
  // in path.
  if (IsSafeSpriteBitmapName(bitmap))
    std::snprintf(path, sizeof path, "%s%s", kSpriteBitmapFolder, bitmap);
  else
    std::snprintf(path, sizeof path, "%s", kDummyImagePath);
  SetImage(path);
  // This must follow SetImage, which puts the count back to 1, and precede SetImageOffset, whose
  // offset it would overwrite.
  SetFrameCount(frames);
  SetImageOffset(origin.x, origin.y);
  if (palette) SetImagePalette(palette);
  // ApplyBlendKeys sets translucency only on an image that has RLE frames, so the conversion comes
  // first.
  ToRleFrames();
  ApplyBlendKeys(image, transparency, opacity);
  return 0;
}

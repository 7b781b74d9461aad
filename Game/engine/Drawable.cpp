/*
 * Implements a positioned picture whose bitmap is normally shared through the image cache and
 * counted by reference. Each constructor first gets hold of an image, then calls SetDefaults,
 * because the frame width and source rectangle are derived from the image. Setters only change the
 * drawable's own fields, and Draw copies the ones the blitter needs into the image just before
 * blitting. Animation moves the source rectangle along the frames, driven by tick events through
 * HandleEvent, and marks the screen changed only when another frame shows.
 */
#include "engine/Drawable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include "core/ChangeCount.h"
#include "core/DataPath.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "platform/PathResolver.h"

namespace {

// The pictures kept loaded, and the data folder and mod folder they were read from: another
// folder has other pictures under the same names, so those nobody draws then go.
std::vector<SharedImage*> g_kept;
std::string g_keptRoot, g_keptMod;

// Compares the folders remembered when the first image was kept with the current ones. On a
// difference, undrawn images are deleted here; those still in use only lose their kept flag, so
// the last ReleaseImage deletes them.
void ForgetKeptImagesOfAnotherFolder() {
  if (g_kept.empty() || (g_keptRoot == platform::GetDataRoot() && g_keptMod == ModFolder)) return;
  for (SharedImage* image : g_kept) {
    image->kept = false;
    if (image->referenceCount <= 0) {
      GetImageCache().Remove(image);
      delete image;
    }
  }
  g_kept.clear();
}

}  // namespace

Drawable::Drawable(const char* path) {
  TakeSharedImage(path);
  SetDefaults();
}

// Takes a further reference on the caller's image, so this drawable's destructor gives back only
// its own.
Drawable::Drawable(SharedImage* shared) {
  if (shared) {
    ++shared->referenceCount;
    image = shared;
  } else {
    TakeSharedImage(kDummyImagePath);
  }
  SetDefaults();
}

Drawable::Drawable(int32_t width, int32_t height, int32_t memoryKind) {
  image = new SharedImage(width, height, memoryKind);
  image->referenceCount = 1;
  SetDefaults();
}

Drawable::Drawable(int32_t width, int32_t height, int32_t memoryKind, int32_t bits) {
  image = new SharedImage(width, height, memoryKind, bits);
  image->referenceCount = 1;
  SetDefaults();
}

Drawable::Drawable() : Drawable(kDummyImagePath) {}

Drawable::~Drawable() {
  ReleaseImage();
  delete ownedPalette;
}

void Drawable::SetDefaults() {
  hidden = false;
  x = y = 0;
  imageOffsetX = imageOffsetY = 0;
  tickCounter = 0;
  ticksPerFrame = 0;
  oneShot = finished = solid = false;
  shade = 0;
  zoomShift = 0;
  translucency = 32;
  parentOriginX = parentOriginY = 0;
  destination = backBuffer;
  clipRect = {0, 0, GetScreenWidth(), GetScreenHeight()};
  SetFrameCount(1);
}

// Stale kept images have to go before the look-up, or a picture of the previous folder could be
// found under the same name.
void Drawable::TakeSharedImage(const char* path) {
  ForgetKeptImagesOfAnotherFolder();
  ImageCache& cache = GetImageCache();
  SharedImage* found = cache.Find(path);
  if (!found) {
    found = new SharedImage(path);
    found->cached = true;
    cache.Add(found);
  }
  ++found->referenceCount;
  image = found;
}

// A kept image stays alive and in the cache with a count of 0, ready for the next TakeSharedImage.
// The pointer is cleared in either case, so a second call does nothing and returns false.
bool Drawable::ReleaseImage() {
  if (!image) return false;
  if (--image->referenceCount <= 0 && !image->kept) {
    GetImageCache().Remove(image);
    delete image;
  }
  image = nullptr;
  return true;
}

void Drawable::KeepImageLoaded() {
  // Only a picture of the cache: a private image is never found again.
  if (!image || !image->cached || image->kept) return;
  ForgetKeptImagesOfAnotherFolder();
  // The folders are noted only with the first kept image; the call above has already emptied the
  // list if they changed since.
  if (g_kept.empty()) {
    g_keptRoot = platform::GetDataRoot();
    g_keptMod = ModFolder;
  }
  image->kept = true;
  g_kept.push_back(image);
}

// Keeps the frame count, frame width and source rectangle of the previous picture, which suits one
// of the same layout. SetImage is the variant that goes back to a single frame and no offset.
bool Drawable::ReplaceImage(const char* path) {
  ReleaseImage();
  TakeSharedImage(path);
  return true;
}

bool Drawable::SetImage(const char* path) {
  imageOffsetX = imageOffsetY = 0;
  ReplaceImage(path);
  SetFrameCount(1);
  return true;
}

void Drawable::SetBlankImage(int32_t width, int32_t height, int32_t memoryKind) {
  ReleaseImage();
  image = new SharedImage(width, height, memoryKind);
  image->referenceCount = 1;
}

bool Drawable::ReloadImage() {
  if (!image || image->name[0] == '\0') return false;
  // The name lives inside the image that ReleaseImage may delete, so it is copied out first.
  char path[sizeof image->name];
  std::memcpy(path, image->name, sizeof path);
  ReleaseImage();
  // A private copy: drawing on it leaves the shared picture alone.
  image = new SharedImage(path);
  image->referenceCount = 1;
  return true;
}

// Cuts the picture by the current frameCount, so SetFrameCount has to come first.
void Drawable::ToRleFrames() {
  if (image) image->MakeRleFrames(frameCount);
}

void Drawable::LoadOwnPalette() {
  if (!image) return;
  auto* palette = new Palette();
  std::snprintf(palette->name, sizeof palette->name, "%s", image->name);
  uint8_t table[256][4];
  // Only a full table of 256 colours is taken over; otherwise the entries stay as Palette created
  // them, and the colour tables are built from those.
  if (ImageFileReader::ReadColourTable(image->name, table) == 256) {
    std::memcpy(palette->entries, table, sizeof table);
    palette->SwapRedBlue();
  }
  palette->BuildColourTables();
  delete ownedPalette;
  ownedPalette = palette;
  image->palette = palette;
}

const char* Drawable::GetImageFileName() const { return image ? image->name : ""; }

// The palette belongs to the image, so every drawable sharing that image gets it. Ownership stays
// with the caller.
void Drawable::SetImagePalette(Palette* newPalette) {
  if (image) image->palette = newPalette;
}

Palette* Drawable::GetImagePalette() const { return image ? image->palette : nullptr; }

// Each zoom step halves the size: a frame 64 wide with zoomShift 1 measures 32.
int32_t Drawable::GetWidth() const { return frameWidth >> zoomShift; }

int32_t Drawable::GetHeight() const { return image ? image->height >> zoomShift : 0; }

void Drawable::SetImageOffset(int32_t offsetX, int32_t offsetY) {
  imageOffsetX = offsetX;
  imageOffsetY = offsetY;
}

bool Drawable::SetTarget(CImageBase* target) {
  destination = target;
  return true;
}

void Drawable::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  clipRect = {left, top, right, bottom};
}

void Drawable::SetClipRectFrom(const Rect& rect) { clipRect = rect; }

int Drawable::Draw(uint32_t /*arg*/) {
  if (hidden || !image) return 0;
  // A translucency of 32 means opaque and anything lower blends. Since the image is shared, the
  // mode is written again at every draw, or the last drawable's setting would carry over.
  // Brightening and darkening images keep their kind.
  if (image->rleFrames && image->memoryKind != kMemoryBrighten && image->memoryKind != kMemoryDarken) {
    if (translucency < 32) {
      image->memoryKind = kMemoryTranslucent;
      image->translucency = translucency;
    } else {
      image->memoryKind = kMemorySystem;
      image->translucency = 0;
    }
  }
  image->zoomShift = std::clamp(zoomShift, 0, 4);
  image->shade = shade;
  // The blitter aligns the rectangle it is given; the drawable keeps its own.
  Rect clip = clipRect;
  image->Blit(parentOriginX + x - imageOffsetX, parentOriginY + y - imageOffsetY, sourceRect, &clip, destination);
  return 0;
}

void Drawable::MoveToAndDraw(int32_t newX, int32_t newY) {
  SetPosition(newX, newY);
  Draw(0);
}

void Drawable::SetPosition(int32_t newX, int32_t newY) {
  x = newX;
  y = newY;
}

void Drawable::MoveBy(int32_t dx, int32_t dy) {
  x += dx;
  y += dy;
}

bool Drawable::HitTestBox(int32_t px, int32_t py) {
  if (!image) return false;
  const int32_t lx = px - (parentOriginX + x - imageOffsetX);
  const int32_t ly = py - (parentOriginY + y - imageOffsetY);
  return lx >= 0 && lx < (frameWidth >> zoomShift) && ly >= 0 && ly < (image->height >> zoomShift);
}

bool Drawable::HitTest(int32_t px, int32_t py) {
  if (!HitTestBox(px, py)) return false;
  if (solid) return true;
  const int32_t lx = px - (parentOriginX + x - imageOffsetX);
  const int32_t ly = py - (parentOriginY + y - imageOffsetY);
  // Screen offsets are scaled back up to bitmap pixels and moved to the current frame. With frame
  // 2, width 64 and zoomShift 1, lx 10 reads column 2 * 64 + 20 = 148.
  return !image->IsPixelTransparent(currentFrame * frameWidth + (lx << zoomShift), ly << zoomShift);
}

Point Drawable::GetPosition() { return {parentOriginX + x, parentOriginY + y}; }

// Integer division leaves surplus columns unused: a width of 130 with 4 frames gives 32 each and 2
// left over. A count of 0 or less gives width 0.
void Drawable::SetFrameCount(int32_t n) {
  frameCount = n;
  frameWidth = image && n > 0 ? image->width / n : 0;
  SetFrame(0);
}

// Does no range check, so n has to lie in 0 to frameCount - 1. Frame 2 of width 64 covers columns
// 128 to 192, the right edge excluded.
void Drawable::SetFrame(int32_t n) {
  currentFrame = n;
  if (image) sourceRect = {n * frameWidth, 0, n * frameWidth + frameWidth, image->height};
}

void Drawable::AnimationTick() {
  ++tickCounter;
  if (ticksPerFrame != 0 && tickCounter >= ticksPerFrame) {
    const int32_t next = frameCount > 0 ? (currentFrame + 1) % frameCount : 0;
    if (next != currentFrame) MarkChanged();
    SetFrame(next);
    tickCounter = 0;
    // Coming back to frame 0 counts as one full run, which also holds for a picture with a single
    // frame.
    if (next == 0) finished = true;
  }
}

void Drawable::AdvanceTicks(int32_t n) {
  if (ticksPerFrame <= 0 || frameCount <= 0) return;
  // Leftover ticks carry over to the next call. With 4 ticks per frame, a counter of 3 and n 6,
  // the total is 9: two frames on, and the counter becomes 1.
  const int32_t total = tickCounter + n;
  tickCounter = total % ticksPerFrame;
  const int32_t next = currentFrame + total / ticksPerFrame;
  if (next >= frameCount) {
    finished = true;
    if (stopAtEnd) {
      SetFrame(0);
      tickCounter = 0;
      // A zero here makes IsAnimated false, so later ticks leave the picture resting on frame 0.
      ticksPerFrame = 0;
      return;
    }
  }
  SetFrame(next % frameCount);
}

bool Drawable::IsAnimated() { return ticksPerFrame != 0; }

int Drawable::HandleEvent(CKQEvent* event) {
  if (!event || event->GetType() != CKQEVT_TICK_ANIMATIONS) return kNotHandled;
  const int32_t before = currentFrame;
  if (IsAnimated()) AdvanceTicks(EventField32(event, kTickCountOffset));
  // A stepped animation shows another picture.
  if (currentFrame != before) MarkChanged();
  // DrawableList answers kCloseMe by deleting the element, so a oneShot drawable in such a list
  // must be allocated with new and not touched afterwards.
  return oneShot && finished ? kCloseMe : kNotHandled;
}

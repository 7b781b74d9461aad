#include "ui/InfoMarkers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/TrigTables.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/MessageDialog.h"
#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "engine/SharedImage.h"
#include "engine/SoundInterface.h"
#include "engine/UiTimer.h"
#include "engine/WindowHost.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "ui/DotLayer.h"
#include "ui/InterfaceButton.h"
#include "ui/ListItems.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

InfoMarkerList* TheInfoMarkerList = nullptr;

namespace {

constexpr const char* kFont14 = "gfx\\fonts\\eurostilecond14.bmp";
// A date no game reaches: a marker with it never expires.
constexpr GameDate kNoExpiry{0, 18, 9, 1971};
constexpr int32_t kRingSound = 24;
constexpr int32_t kOffset = 32;

bool IsRemovalEvent(const CKQEvent* event) { return event && event->GetType() == CKQEVT_REMOVE_PLAYER_INFO; }

// The removal test of dots and arrows: a tick limit run out, the removal event, the expiry.
bool HasServed(const InfoMarker& marker, const CKQEvent* event) {
  // The signed difference survives the wrap of the tick counter: with dueTick 0xFFFFFFF0 and a
  // tick of 0x10 it is 32, so the limit has run out, where a plain comparison would say it had
  // not.
  if (!marker.noTickLimit && static_cast<int32_t>(GetTimerTick() - marker.dueTick) >= 0) return true;
  if (IsRemovalEvent(event)) return true;
  return GetGameDate().IsAfter(marker.expiry);
}

InterfaceButton* ButtonOf(int32_t id) {
  return TheLocalPlayer && TheLocalPlayer->buttons ? TheLocalPlayer->buttons->GetButton(id) : nullptr;
}

// Province 0 and ids past the map give null, which callers take as having no point of its own.
Province* RealProvince(int32_t id) {
  return id >= 1 && id < static_cast<int32_t>(kMapProvinceCount) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

}  // namespace

GameDate MarkerExpiry(const GameDate& duration) {
  if (duration.IsUndated() && duration.hour == 0) return kNoExpiry;
  return GetGameDate().Plus(duration);
}

GameDate MarkerDuration(int32_t months, bool noLimit) {
  GameDate span;
  // With noLimit the span stays empty, and MarkerExpiry turns an empty span into the date that is
  // not reached.
  if (!noLimit) span.AddMonths(months);
  return span;
}

int32_t ArrowAngle(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  const double dx = toX - fromX, dy = toY - fromY;
  const double dist = std::sqrt(dx * dx + dy * dy);
  // Without a direction the arrow points up.
  if (dist == 0.0) return 0;
  // asin gives -90 to 90 degrees, measured from the right with y growing downward; the cast drops
  // the fraction. Targets to the left are mirrored, and adding 90 makes 0 mean up and 90 mean
  // right. From (0, 0) to (3, 4) the distance is 5, asin(0.8) is 53, and the result is 143; to
  // (-3, 4) it is 180 - 53 + 90 = 217.
  int32_t a = static_cast<int32_t>(std::asin(dy / dist) * 180.0 / M_PI);
  if (toX < fromX) a = 180 - a;
  return a + 90;
}

// ---- Dots
DotMarker::DotMarker(int32_t province, const GameDate& duration) {
  expiry = MarkerExpiry(duration);
  SetName("info-dot");
  if (DotLayer* layer = GetDotLayer()) {
    // The mode has to be read before Show changes it, because the destructor puts it back.
    savedMode = layer->mode;
    layer->Show(DotLayer::kSingleDots);
    layer->AddDot(province, DotLayer::kRed);
  }
}

DotMarker::~DotMarker() {
  // A dot made while single dots were already showing has no other mode to bring back.
  if (savedMode == DotLayer::kSingleDots) return;
  if (DotLayer* layer = GetDotLayer()) layer->Show(savedMode);
}

int DotMarker::HandleEvent(CKQEvent* event) { return HasServed(*this, event) ? 1 : 0; }

// ---- Messages
MessageMarker::MessageMarker(const char* text, uint32_t limit, const GameDate& duration) : noLimit(limit) {
  expiry = MarkerExpiry(duration);
  SetName("info-message");
  box = new MessageDialog(text ? text : "", kDelay);
  // Only the marker draws it.
  if (WindowHost* host = GetWindowHost()) host->RemoveWindow(box);
}

MessageMarker::~MessageMarker() { delete box; }

int MessageMarker::HandleEvent(CKQEvent* event) {
  // The removal event and the expiry come before the box, so a marker that is due goes without the
  // box seeing the event.
  if (IsRemovalEvent(event) || GetGameDate().IsAfter(expiry) || !box) return 1;
  return box->HandleEvent(event) == kCloseMe ? 1 : 0;
}

int MessageMarker::Draw(uint32_t arg) { return box ? box->Draw(arg) : 0; }

// ---- Arrows
ArrowMarker::TextBox::TextBox() = default;
ArrowMarker::TextBox::~TextBox() = default;

// The common start of the other constructors and of AtButton and AtObject: no expiry, and a
// private picture that PaintPicture can redraw. The callers then set what the arrow points at.
ArrowMarker::ArrowMarker() {
  expiry = MarkerExpiry(GameDate());
  SetName("info-arrow");
  picture = std::make_unique<Drawable>(kPictureSize, kPictureSize, kMemorySystem);
  // Palette indices: 0 lets the map show, 1 halves it (the shadow), others are screen colours.
  picture->ReleaseImage();
  picture->image = new SharedImage(kPictureSize, kPictureSize, kMemorySystem, 8);
  picture->image->referenceCount = 1;
  picture->image->palette = Display::currentPalette;
  picture->SetFrameCount(1);
  // With the offset at half the size, 32, position names the middle of the picture, which is also
  // the point the arrow turns about.
  picture->SetImageOffset(kPictureSize / 2, kPictureSize / 2);
}

ArrowMarker::ArrowMarker(int32_t x, int32_t y, const char* text) : ArrowMarker() {
  screenTarget = {x, y};
  MakeTextBox(text);
  // Place comes last, since it reads screenTarget and also moves the text box.
  Place();
}

ArrowMarker::ArrowMarker(int32_t provinceId, uint32_t limit, const GameDate& duration)
    : ArrowMarker(provinceId, nullptr, limit, false, duration) {}

ArrowMarker::ArrowMarker(int32_t provinceId, const char* text, uint32_t limit, bool usePoint,
                         const GameDate& duration)
    : ArrowMarker() {
  expiry = MarkerExpiry(duration);
  province = provinceId;
  noLimit = limit;
  const Province* p = RealProvince(provinceId);
  if (usePoint && p) {
    position = {p->city_point.x, p->city_point.y};
  } else {
    const MapPoint centre = GetProvinceCenter(provinceId);
    position = {centre.x, centre.y};
  }
  // Place overwrites position with screen coordinates, so the map point is kept separately for the
  // next placing.
  mapPoint = position;
  MakeTextBox(text);
  if (textBox) textBox->x = textBox->y = 0;
}

std::unique_ptr<ArrowMarker> ArrowMarker::AtButton(int32_t buttonId, const char* text) {
  // The default constructor is private, so std::make_unique cannot reach it and the new object is
  // wrapped by hand.
  std::unique_ptr<ArrowMarker> arrow(new ArrowMarker());
  arrow->button = buttonId;
  arrow->MakeTextBox(text);
  arrow->Place();
  return arrow;
}

std::unique_ptr<ArrowMarker> ArrowMarker::AtObject(Drawable* target, const char* text) {
  std::unique_ptr<ArrowMarker> arrow(new ArrowMarker());
  arrow->object = target;
  arrow->MakeTextBox(text);
  arrow->Place();
  return arrow;
}

void ArrowMarker::MakeTextBox(const char* text) {
  if (!text) return;
  textBox = std::make_unique<TextBox>();
  textBox->text = text;
  Font* font = GetFont(kFont14);
  // The text is centred in the frame, so the extra 32 leaves 16 on either side.
  textBox->width = (font ? font->GetTextWidth(text) : 0) + 32;
  textBox->height = font ? font->cellHeight : 0;
  textBox->x = position.x + 32;
  textBox->y = position.y - 64;
  const Point at{textBox->x, textBox->y};
  textBox->frame = std::make_unique<Dialog>(&at, textBox->width, textBox->height, kFrameKind16);
  // The text is drawn once into the frame's own background; later drawing has just to move the
  // frame.
  if (font && textBox->frame->background)
    font->DrawTextCentered(text, textBox->frame->width / 2, (textBox->frame->height - font->cellHeight) / 2,
                           textBox->frame->background, 0xFFFF);
}

void ArrowMarker::SetToPortPoint() {
  // mapPoint is what Place reads, so it has to change along with position. An arrow without a real
  // province stays where it is.
  if (const Province* p = RealProvince(province)) position = mapPoint = {p->port_point.x, p->port_point.y};
}

void ArrowMarker::Place() {
  const int32_t screenWidth = GetScreenWidth();
  // A screen target beats an object or button. x = -1 means that none was set; y = -1 with a valid
  // x counts as a target just when there is no button or object to fall back on.
  const bool fixed = screenTarget.x != -1 && (screenTarget.y != -1 || (!button && !object));
  if (fixed || button || object) {
    if (fixed) {
      target = screenTarget;
      // The arrow stands to the upper right of its target and flips to the other side where it
      // would leave the screen. On a screen 800 wide, a target at (780, 20) first gives (812,
      // -12), then (748, 52).
      position = {target.x + kOffset, target.y - kOffset};
      if (target.y - kOffset < 0) position.y = target.y + kOffset;
      if (target.x + kOffset > screenWidth - 1) position.x = target.x - kOffset;
    } else {
      Drawable* shown = object ? object : ButtonOf(button);
      // Without the button there is nothing to aim at, so the arrow keeps its last place and
      // angle.
      if (!shown) return;
      const Point at = shown->GetPosition();
      const int32_t w = shown->GetWidth(), h = shown->GetHeight();
      target = {at.x + w / 2, at.y + h / 2};
      // The same rule as for a screen point, with the button's own size as the distance. A button
      // of 40 by 20 at (10, 10) has its target at (30, 20); the arrow's y of -10 is off the screen
      // and becomes 30, so it stands at (50, 30).
      position = {at.x + w, at.y - h};
      if (at.y - h < 0) position.y = at.y + h;
      if (at.x + w > screenWidth - 1) position.x = at.x - w;
    }
    if (textBox) {
      textBox->x = position.x + kOffset;
      textBox->y = position.y - kOffset;
    }
    angle = ArrowAngle(position.x, position.y, target.x, target.y);
    return;
  }
  if (!TheMap) return;
  const MapRect& view = TheMap->GetViewRect();
  const int32_t shift = TheMap->GetZoom();
  // The view rectangle is scaled up by the zoom shift to the units of origin and mapPoint: a view
  // 200 wide at zoom 2 spans 800.
  const int32_t extentW = (view.right - view.left) << shift, extentH = (view.bottom - view.top) << shift;
  const MapPoint origin = TheMap->GetOrigin();
  const int32_t centreX = origin.x + extentW / 2, centreY = origin.y + extentH / 2;
  // Placed every frame: from the province's map point, never from last frame's screen place.
  const int32_t dx = mapPoint.x - centreX, dy = mapPoint.y - centreY;
  angle = ArrowAngle(centreX, centreY, mapPoint.x, mapPoint.y);
  // Half the extent cancels out against the centre, so the target is in effect the map point less
  // the origin.
  target = {dx + extentW / 2, dy + extentH / 2};
  XY arrow = target;
  XY box = target;
  // Near the view, within 500 of its centre for an extent of 800, the arrow stands 32 and the text
  // 132 from the target, on the side facing the centre. The added 180 turns the offset back
  // towards the centre. Farther off, both start at the target and the clamps below bring them to
  // the edge.
  if (std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) < extentW / 2 + 100) {
    int32_t rx = 0, ry = 0;
    RotatePoint(rx, ry, 0, -32, static_cast<int16_t>(angle + 180), target.x, target.y);
    arrow = {rx, ry};
    if (textBox) {
      RotatePoint(rx, ry, 0, -132, static_cast<int16_t>(angle + 180), target.x, target.y);
      box = {rx - textBox->width / 2, ry - textBox->height / 2};
    }
  }
  // std::clamp needs a lower bound no greater than the upper one, which std::max ensures for a
  // tiny view. An extent of 800 allows x from 32 to 752.
  arrow.x = std::clamp(arrow.x, 32, std::max(32, extentW - 48));
  arrow.y = std::clamp(arrow.y, 32, std::max(32, extentH - 112));
  // On screens wider than 800 the arrow keeps out of the rightmost 256 columns above y = 600: at a
  // width of 1024, x = 900 becomes 768.
  if (screenWidth > 800 && arrow.x > screenWidth - 256 && arrow.y < 600) arrow.x = screenWidth - 256;
  position = arrow;
  if (textBox) {
    textBox->x = std::clamp(box.x, 48, std::max(48, extentW - textBox->width - 48));
    // The bottom limit comes first and the top test after it, so in a low view the top wins and
    // the box lands at 64.
    textBox->y = std::min(box.y, extentH - textBox->height - 112);
    if (textBox->y < 48) textBox->y = 64;
  }
}

int ArrowMarker::HandleEvent(CKQEvent* event) {
  if (HasServed(*this, event)) return 1;
  if (!picture) return 1;
  // Placed on each event, so the arrow follows a scrolled or zoomed map and a button that has
  // moved.
  Place();
  const int result = picture->HandleEvent(event);
  if (button) {
    const InterfaceButton* b = ButtonOf(button);
    // Once its button is down the arrow has done its work, and 1 makes the list delete it.
    if (b && b->IsDown()) return 1;
  }
  return result;
}

void ArrowMarker::PaintPicture() {
  auto* image = static_cast<CImage*>(picture->image);
  // Wipes the arrow of the last drawing, which may have had another angle.
  image->ClearToColorKey();
  // Tip, wings and notch turned about the picture's centre; the shadow first.
  constexpr uint8_t kShadow = 1, kFace = 5;
  // In order: tip, left wing, right wing, notch. The two triangles share the line from tip to
  // notch, which gives the arrowhead its hollow base.
  const int16_t shape[4][2] = {{0, -24}, {-16, 24}, {16, 24}, {0, 12}};
  int32_t px[4], py[4];
  const int32_t c = kPictureSize / 2;
  for (int i = 0; i < 4; ++i) RotatePoint(px[i], py[i], shape[i][0], shape[i][1], static_cast<int16_t>(angle), c, c);
  // The pass shifted by 5 right and down draws the shadow; the unshifted pass then covers it with
  // the face.
  for (int shift : {5, 0}) {
    const uint8_t index = shift ? kShadow : kFace;
    image->FillTriangle8(px[0] + shift, py[0] + shift, px[1] + shift, py[1] + shift, px[3] + shift, py[3] + shift,
                         index);
    image->FillTriangle8(px[0] + shift, py[0] + shift, px[3] + shift, py[3] + shift, px[2] + shift, py[2] + shift,
                         index);
  }
}

int ArrowMarker::Draw(uint32_t arg) {
  CImage* buffer = Display::backBuffer;
  if (!buffer || !picture || !picture->image) return 0;
  if (!picture->image->palette) picture->image->palette = Display::currentPalette;
  PaintPicture();
  // The back buffer may have been made anew since the arrow was.
  picture->SetTarget(buffer);
  picture->SetClipRect(0, 0, buffer->width, buffer->height);
  picture->SetPosition(position.x, position.y);
  picture->Draw(arg);
  if (textBox && textBox->frame) {
    textBox->frame->x = textBox->x;
    textBox->frame->y = textBox->y;
    textBox->frame->Draw(arg);
  }
  return 0;
}

// ---- Pulses
PulseMarker::PulseMarker(int32_t province, uint32_t seconds) {
  expiry = MarkerExpiry(GameDate());
  const MapPoint centre = GetProvinceCenter(province);
  MapPoint screen{};
  // The screen point is worked out once, so the pulse does not follow the map when it scrolls.
  if (TheMap) screen = TheMap->MapToScreenClamped(centre.x, centre.y);
  point = {screen.x, screen.y};
  // Spreads the ten rings evenly over one cycle: k = 10 gives 255 for ring 0, k = 9 gives 229, and
  // k = 1 gives 25 for ring 9. Since ring 0 leads, the restarts run outward from ring to ring.
  for (int k = 10; k >= 1; --k) rings[static_cast<size_t>(10 - k)] = static_cast<int32_t>(k * 25.5);
  if (seconds != 0) SetTimeout(seconds);
  lastStep = GetTimerTick();
}

int PulseMarker::HandleEvent(CKQEvent* /*event*/) {
  return !noTickLimit && static_cast<int32_t>(GetTimerTick() - dueTick) >= 0 ? 1 : 0;
}

int PulseMarker::Draw(uint32_t /*arg*/) {
  CImage* buffer = Display::backBuffer;
  const uint32_t now = GetTimerTick();
  const int32_t elapsed = static_cast<int32_t>(now - lastStep);
  lastStep = now;
  for (size_t i = 0; i < rings.size(); ++i) {
    const double f = rings[i] / 255.0;
    // Ring i is a square outline reaching 5 + i pixels from the point, drawn as four sides one
    // pixel thick. The first colour factor stays at 1 while the other two follow f.
    const int32_t r = static_cast<int32_t>(i) + 5;
    if (buffer) {
      buffer->ScaleRectColors(Rect{point.x - r, point.y - r, point.x + r + 1, point.y - r + 1}, 1.0, f, f);
      buffer->ScaleRectColors(Rect{point.x - r, point.y + r - 1, point.x + r + 1, point.y + r}, 1.0, f, f);
      buffer->ScaleRectColors(Rect{point.x - r, point.y - r, point.x - r + 1, point.y + r + 1}, 1.0, f, f);
      buffer->ScaleRectColors(Rect{point.x + r - 1, point.y - r, point.x + r, point.y + r + 1}, 1.0, f, f);
    }
    // Progress follows elapsed ticks and not the number of drawings, at 4 per tick; a negative gap
    // counts as 0. A ring at 250 after 3 ticks reaches 262 and restarts at 7, which for ring 0
    // also plays the sound.
    rings[i] += 4 * std::max(elapsed, 0);
    if (rings[i] > 255) {
      rings[i] -= 255;
      if (i == 0) PlaySoundEffect(kRingSound);
    }
  }
  return 0;
}

// ---- The list
InfoMarkerList::~InfoMarkerList() {
  // Leaves the draw list before the markers go, so that it cannot be drawn with deleted ones.
  if (AnimationList) AnimationList->RemoveValue(this);
  for (InfoMarker* marker : Items<InfoMarker*>(*this)) delete marker;
  RemoveAll();
}

int InfoMarkerList::HandleEvent(CKQEvent* event) {
  // Finished markers are gathered first and removed afterwards, because taking one out during the
  // walk would change the list being walked.
  std::vector<InfoMarker*> done;
  for (InfoMarker* marker : Items<InfoMarker*>(*this))
    if (marker && marker->HandleEvent(event) == 1) done.push_back(marker);
  for (InfoMarker* marker : done) {
    Remove(marker);
    delete marker;
  }
  return 0;
}

int InfoMarkerList::Draw(uint32_t arg) {
  for (InfoMarker* marker : Items<InfoMarker*>(*this))
    if (marker) marker->Draw(arg);
  return 0;
}

void CreateInfoMarkerList() {
  if (TheInfoMarkerList) return;
  TheInfoMarkerList = new InfoMarkerList();
  if (AnimationList) AnimationList->Insert(TheInfoMarkerList, InfoMarkerList::kDrawPriority, 0);
}

void DestroyInfoMarkerList() {
  delete TheInfoMarkerList;
  TheInfoMarkerList = nullptr;
}

namespace {
// Takes over the marker in both cases: the list owns it, or it is deleted on the spot.
void Append(InfoMarker* marker) {
  if (TheInfoMarkerList) TheInfoMarkerList->AddTail(marker);
  else delete marker;
}
}  // namespace

void AddMessageMarker(const char* text, int32_t months, bool noLimit) {
  Append(new MessageMarker(text, noLimit ? 1 : 0, MarkerDuration(months, noLimit)));
}

void AddButtonArrow(int32_t button) { Append(ArrowMarker::AtButton(button, nullptr).release()); }

void AddProvinceTextArrow(int32_t province, const char* text, int32_t months, bool noLimit) {
  Append(new ArrowMarker(province, text, noLimit ? 1 : 0, false, MarkerDuration(months, noLimit)));
}

void AddProvinceArrow(int32_t province, int32_t months, bool noLimit) {
  Append(new ArrowMarker(province, noLimit ? 1 : 0, MarkerDuration(months, noLimit)));
}

void AddTimerMarker(uint32_t n, const char* text) { Append(new UiTimer(n, text)); }

void AddPulseMarker(int32_t province, uint32_t seconds) { Append(new PulseMarker(province, seconds)); }

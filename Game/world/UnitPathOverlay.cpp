/*
 * Builds a route's band from its points and paints it as shaded triangles. AddPoint gathers points
 * and tangents, BuildCurve turns each pair into 12 samples, and Show puts the overlay on the
 * animation list, whose ticks raise the revealed count. Drawing refreshes the travelled count from
 * the game clock, then walks the samples up to the revealed one. BuildCurve must run after the
 * points are added and before Show, which reads the sample count. Colours come from tables shared
 * by all overlays and filled by LoadOrderColours.
 */
#include "world/UnitPathOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ChangeCount.h"
#include "core/GameDate.h"
#include "country/Country.h"
#include "engine/CImage.h"
#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/Sprite.h"

namespace {

// Indexed by OrderKind, so the order must match the enum; each name is also the start of its
// palettes' file names.
constexpr const char* kOrderNames[kOrderKinds] = {"move", "attack", "retreat", "support"};
uint16_t g_dark[kOrderKinds][256] = {};
uint16_t g_light[kOrderKinds][256] = {};

// Map pixels from the centre line to each edge.
constexpr double kHalfBand = 12.0;

}  // namespace

// The colours are copied out, so pointers from GetOrderColours stay valid for good. A palette that
// is not found leaves its row as it was, zeros at first.
void LoadOrderColours() {
  for (int32_t k = 0; k < kOrderKinds; ++k) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_dark.bmp", kOrderNames[k]);
    if (const Palette* dark = GetPalette(name))
      for (int i = 0; i < 256; ++i) g_dark[k][i] = static_cast<uint16_t>(dark->plainColours[i]);
    std::snprintf(name, sizeof name, "%s_light.bmp", kOrderNames[k]);
    if (const Palette* light = GetPalette(name))
      for (int i = 0; i < 256; ++i) g_light[k][i] = static_cast<uint16_t>(light->plainColours[i]);
  }
}

void FreeOrderColours() {}

const uint16_t* GetOrderColours(int32_t kind, bool light) {
  kind = std::clamp(kind, 0, kOrderKinds - 1);
  return light ? g_light[kind] : g_dark[kind];
}

// Corrects by one map width at most, so both positions must lie on the same lap; a difference of
// exactly half the width is kept.
int32_t WrapMapDx(int32_t dx) {
  if (dx > kHalfMapWidth) return dx - kMapWidth;
  if (dx < -kHalfMapWidth) return dx + kMapWidth;
  return dx;
}

// The limits are odd multiples of pi/8, so each code covers 45 degrees around its direction. As y
// grows downwards, (0, -1) has the angle -pi/2 and gives 0, north; (1, 0) gives 2, east. West
// straddles the jump between -pi and pi and needs two tests. A zero vector gives 2.
int32_t GetDirectionOfVector(float dx, float dy) {
  const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  if (a < -2.7488937) return 6;
  if (a < -1.9634955) return 7;
  if (a < -1.1780972) return 0;
  if (a < -0.3926991) return 1;
  if (a < 0.3926991) return 2;
  if (a < 1.1780972) return 3;
  if (a < 1.9634955) return 4;
  if (a >= 2.7488937) return 6;
  return 5;
}

UnitPathOverlay::UnitPathOverlay(Unit* owner) : unit(owner) { SetName("d"); }

UnitPathOverlay::~UnitPathOverlay() { Hide(); }

// The newest point's tangent is provisional, the step that led to it; the next point replaces it
// with half the span between its neighbours. For x = 0, 100, 300 the middle tangent is 100 at
// first, then (300 - 0) / 2 = 150. The first point takes the whole step to the second.
void UnitPathOverlay::AddPoint(int32_t x, int32_t y, bool visible) {
  PathPoint p;
  p.x = x;
  p.y = y;
  p.visible = visible ? 1 : 0;
  if (!points.empty()) {
    PathPoint& p1 = points.back();
    const float dx = static_cast<float>(WrapMapDx(x - p1.x));
    const float dy = static_cast<float>(y - p1.y);
    if (points.size() >= 2) {
      const PathPoint& p2 = points[points.size() - 2];
      p1.tangentX = static_cast<float>(WrapMapDx(x - p2.x)) * 0.5f;
      p1.tangentY = static_cast<float>(y - p2.y) * 0.5f;
    } else {
      p1.tangentX = dx;
      p1.tangentY = dy;
    }
    p1.direction = GetDirectionOfVector(dx, dy);
    p.tangentX = dx;
    p.tangentY = dy;
  }
  points.push_back(p);
}

void UnitPathOverlay::BuildCurve() {
  // Counted once per route: after RemoveFirstPoint the total still includes the finished segments,
  // until Clear sets it back to zero.
  if (routeSegments == 0) {
    segmentsDone = 0;
    routeSegments = static_cast<int32_t>(points.size()) - 1;
  }
  samples.clear();
  if (points.size() < 2) return;
  samples.reserve(kSamplesPerSegment * (points.size() - 1));
  for (size_t s = 0; s + 1 < points.size(); ++s) {
    const PathPoint& P = points[s];
    const PathPoint& Q = points[s + 1];
    const double dx = WrapMapDx(Q.x - P.x), dy = Q.y - P.y;
    // Cubic term of a Hermite curve: it passes P at t = 0 and Q at t = 1 with their tangents, so
    // neighbouring segments meet without a kink.
    const double ax = P.tangentX + Q.tangentX - 2 * dx, ay = P.tangentY + Q.tangentY - 2 * dy;
    double prevX = P.x, prevY = P.y;
    for (int32_t i = 0; i < kSamplesPerSegment; ++i) {
      // Runs from 0.1 to about 1.017, so the first sample already stands off P.
      const double t = 0.1 + static_cast<double>(i) / kSamplesPerSegment;
      const double x = P.x + t * (dx + (t - 1) * (t * ax + dx - P.tangentX));
      const double y = P.y + t * (dy + (t - 1) * (t * ay + dy - P.tangentY));
      const double vx = x - prevX, vy = y - prevY;
      const double length = std::sqrt(vx * vx + vy * vy);
      // Two equal points give no direction: the edges sit on the centre line.
      const double k = length > 0 ? kHalfBand / length : 0.0;
      // The edges flank the previous position and the centre is the new one, so edges trail by one
      // step. For a step due east leftY is prevY + 12.
      CurveSample c;
      c.leftX = static_cast<int32_t>(prevX - vy * k);
      c.leftY = static_cast<int32_t>(prevY + vx * k);
      c.rightX = static_cast<int32_t>(prevX + vy * k);
      c.rightY = static_cast<int32_t>(prevY - vx * k);
      c.centreX = static_cast<int32_t>(x);
      c.centreY = static_cast<int32_t>(y);
      samples.push_back(c);
      prevX = x;
      prevY = y;
    }
  }
}

void UnitPathOverlay::RemoveFirstPoint() {
  if (points.empty()) return;
  points.erase(points.begin());
  // One segment's samples vanish from the front, so the revealed count drops by 12 to keep the
  // band's far end in place.
  revealed = std::max(revealed - kSamplesPerSegment, 1);
  ++segmentsDone;
  BuildCurve();
}

void UnitPathOverlay::Show(bool grow) {
  if (shown) return;
  revealed = grow ? 1 : GetSampleCount();
  shown = 1;
  if (AnimationList) AnimationList->Insert(this, kPathOverlayPriority, 0);
}

void UnitPathOverlay::Hide() {
  if (!shown) return;
  if (AnimationList) AnimationList->Remove(this, 0);
  shown = 0;
}

void UnitPathOverlay::Clear() {
  points.clear();
  samples.clear();
  revealed = travelled = segmentsDone = routeSegments = 0;
}

int UnitPathOverlay::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_TICK_ANIMATIONS) UpdateProgress(EventField32(event, kTickCountOffset));
  return kNotHandled;
}

void UnitPathOverlay::UpdateProgress(int32_t ticks) {
  // How far along the current step the unit is, in samples.
  const auto travelledNow = [&]() -> int32_t {
    if (!unit) return 0;
    // Ticks count from the scenario's start: a step begun before it begins at it.
    const int64_t a = std::max(unit->departureDate.ToTicks(), 0);
    // An arrival before the departure becomes an empty span, which returns 0 below instead of
    // dividing by zero.
    const int64_t b = std::max<int64_t>(unit->movetime.ToTicks(), a);
    const int64_t span = b - a;
    if (span == 0) return 0;
    double now = 0;
    if (TheGameTimer)
      now = TheGameTimer->date.ToTicks() + static_cast<double>(TheGameTimer->ticksPerHour) * TheGameTimer->hourFraction;
    // Halfway through the step this gives 12 * 0.5 = 6 samples.
    const double part = kSamplesPerSegment * (now - static_cast<double>(a)) / static_cast<double>(span);
    // BuildCurve on an empty route leaves routeSegments at -1; the max below keeps the clamp's
    // upper bound from falling under its lower one.
    const double most = static_cast<double>(kSamplesPerSegment) * routeSegments;
    return static_cast<int32_t>(std::clamp(part, 0.0, std::max(most, 0.0)));
  };
  // Hides the member of the same name: this is a sample count, not the on-list flag.
  const int32_t shown = std::min(revealed + ticks, GetSampleCount());
  const int32_t moved = travelledNow();
  // More of the route or of the step shown is another picture.
  if (shown != revealed || moved != travelled) MarkChanged();
  revealed = shown;
  travelled = moved;
}

// The first match wins: a retreating unit stays a retreat even with a support mission or an
// enemy-held goal.
int32_t UnitPathOverlay::GetOrderKind() const {
  if (!unit) return kOrderMove;
  if (unit->retreat) return kOrderRetreat;
  if (unit->mission.type == MISSION_SUPPORT_ATTACK) return kOrderSupport;
  const Province* goal = unit->IsMoving() ? GetProvince(unit->GetDestination()) : nullptr;
  if (goal && goal->controller && unit->owner && goal->controller->IsAtWarWith(unit->owner->GetIndex()))
    return kOrderAttack;
  return kOrderMove;
}

int UnitPathOverlay::Draw(uint32_t /*arg*/) {
  if (samples.empty() || revealed < 2) return 0;
  const int32_t z = GetSpriteMapZoom();
  // The shifted pass goes first so that the unshifted band covers it; the shift halves with each
  // zoom step, from 4, 6 to 2, 3.
  DrawBand(4 >> z, 6 >> z);
  DrawBand(0, 0);
  return 0;
}

void UnitPathOverlay::DrawBand(int32_t shiftX, int32_t shiftY, CImage* target) {
  UpdateProgress(0);
  CImage* image = target ? target : backBuffer;
  if (!image || samples.empty()) return;
  const int32_t kind = GetOrderKind();
  const uint16_t* dark = GetOrderColours(kind, false);
  const uint16_t* light = GetOrderColours(kind, true);
  auto screen = [](int32_t x, int32_t y) { return MapPointToScreen(x, y); };
  const int32_t count = GetSampleCount();
  int32_t drawn = 0;
  const CurveSample* last = nullptr;
  const CurveSample* beforeLast = nullptr;
  bool ended = false;
  for (size_t s = 0; s + 1 < points.size() && !ended; ++s) {
    const CurveSample* seg = &samples[s * kSamplesPerSegment];
    if (!points[s].visible && !points[s + 1].visible) {
      // Hidden samples still count, or the comparisons with revealed and travelled would slip.
      drawn += kSamplesPerSegment;
      if (drawn > count) return;
      continue;
    }
    for (int32_t i = 0; i < kSamplesPerSegment; ++i) {
      ++drawn;
      // Stops one short: with 12 revealed, 11 samples are walked and the arrowhead takes the place
      // beyond.
      if (drawn >= revealed) {
        ended = true;
        break;
      }
      const CurveSample& c = seg[i];
      if (last) {
        const uint16_t* ramp = drawn - 1 < travelled ? light : dark;
        const Point l0 = screen(last->leftX, last->leftY), r0 = screen(last->rightX, last->rightY);
        const Point l1 = screen(c.leftX, c.leftY), r1 = screen(c.rightX, c.rightY);
        // Two triangles sharing the diagonal r0 to l1 fill the quad; the shades follow the
        // corners, 0 on the left edge and 255 on the right.
        image->FillShadedTriangle(l0, r0, l1, 0, 255, 0, ramp, shiftX, shiftY);
        image->FillShadedTriangle(r0, r1, l1, 255, 255, 0, ramp, shiftX, shiftY);
      }
      beforeLast = last;
      last = &c;
    }
  }
  if (!last || !beforeLast) return;
  // The arrowhead: the last edge pair pushed forward by the last step, joined to the tip.
  const int32_t stepX = last->centreX - beforeLast->centreX, stepY = last->centreY - beforeLast->centreY;
  // The last edges trail their centre by a step, so pushing them forward sets the arrowhead's base
  // beside that centre, with the tip one step ahead.
  const Point tip = screen(last->centreX + stepX, last->centreY + stepY);
  const Point left = screen(last->leftX + stepX, last->leftY + stepY);
  const Point right = screen(last->rightX + stepX, last->rightY + stepY);
  const Point centre = screen(last->centreX, last->centreY);
  image->FillShadedTriangle(left, centre, tip, 0, 128, 128, dark, shiftX, shiftY);
  image->FillShadedTriangle(centre, right, tip, 128, 0, 128, dark, shiftX, shiftY);
}

#include "ui/DotLayer.h"

#include "core/GameDate.h"
#include "core/List.h"
#include "engine/Drawable.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

class Country;

namespace {
constexpr int kResetAfterDays = 10;
}  // namespace

DotLayer* GetDotLayer() { return TheGameScreen ? TheGameScreen->dotLayer : nullptr; }

DotLayer::DotLayer(Country* layerOwner) : owner(layerOwner) {
  redDot = std::make_unique<Drawable>("gfx\\interface\\dot_red.bmp");
  pinkDot = std::make_unique<Drawable>("gfx\\interface\\dot_pink.bmp");
  Show(kFighting);
}

DotLayer::~DotLayer() = default;

int DotLayer::HandleEvent(CKQEvent* /*event*/) { return kNotHandled; }

// Null entries are skipped. Two matching units in one province store two equal entries, which are
// drawn on the same spot.
template <class Test>
void DotLayer::AddUnits(List<Unit*>& units, int32_t colour, Test test) {
  for (auto it = units.Begin(); it.IsValid(); it.Next())
    if (const Unit* unit = it.Get(); unit && test(*unit)) AddDot(static_cast<int32_t>(unit->location), colour);
}

// The mode is set and the old dots dropped even without an owner. Call this before AddDot or
// AddNeighbours: it would wipe dots added earlier, and AddNeighbours checks the mode set here.
void DotLayer::Show(int32_t newMode) {
  mode = newMode;
  dots.clear();
  if (!owner) return;
  switch (mode) {
    case kArmies:
      AddUnits(owner->units, kRed, [](const Unit& u) {
        // A fleet carrying land units counts among the armies, so troops at sea are shown as well.
        const auto* fleet = dynamic_cast<const NavalUnit*>(&u);
        return u.IsLand() || (fleet && fleet->HasCarriedLandUnits());
      });
      break;
    case kFleets: AddNavalUnits(owner->units, kRed); break;
    case kAirUnits: AddAirUnits(owner->units, kRed); break;
    default: break;
  }
}

void DotLayer::AddDot(int32_t province, int32_t colour) {
  // Pink on province 300 packs to 65536 + 300 = 65836, red to plain 300. Red on province 0 packs
  // to 0, the value CollectDots leaves out of the stored dots.
  dots.push_back(static_cast<uint32_t>(colour) * 65536u + static_cast<uint32_t>(province & 0xFFFF));
}

void DotLayer::AddLandUnits(List<Unit*>& units, int32_t colour) {
  AddUnits(units, colour, [](const Unit& u) { return u.IsLand(); });
}

void DotLayer::AddNavalUnits(List<Unit*>& units, int32_t colour) {
  AddUnits(units, colour, [](const Unit& u) { return u.IsNaval(); });
}

void DotLayer::AddAirUnits(List<Unit*>& units, int32_t colour) {
  AddUnits(units, colour, [](const Unit& u) { return u.IsAir(); });
}

void DotLayer::AddTransportFleets(List<Unit*>& units, int32_t colour) {
  AddUnits(units, colour, [](const Unit& u) {
    const auto* fleet = dynamic_cast<const NavalUnit*>(&u);
    return fleet && fleet->HasCarriedLandUnits();
  });
}

void DotLayer::AddNeighbours(int32_t province) {
  if (mode != kNeighbours || province < 0) return;
  const Province* p = GetProvince(static_cast<uint32_t>(province));
  for (int32_t i = 0; p && p->neighbours && i < p->neighbour_count; ++i) AddDot(p->neighbours[i].id, kRed);
}

void DotLayer::CancelLater() {
  if (!owner) return;
  GameDate due = GetGameDate();
  due.AddDays(kResetAfterDays);
  PostEventLocalAt(new SimpleEvent(CKQEVT_CANCEL_SHOWDOT, *owner->GetTypedId()), due);
}

void DotLayer::DrawDotAt(int32_t mapX, int32_t mapY, int32_t colour) {
  // Any colour other than pink is drawn red.
  Drawable* dot = colour == kPink ? pinkDot.get() : redDot.get();
  MapPoint at;
  // A map point that does not convert to a screen point gets no dot.
  if (!dot || !TheMap || !TheMap->MapToScreen(mapX, mapY, &at)) return;
  // The dot is centred on the point: one 8 pixels wide starts 4 to the left of it.
  dot->MoveToAndDraw(at.x - dot->GetWidth() / 2, at.y - dot->GetHeight() / 2);
}

std::vector<uint32_t> DotLayer::CollectDots() const {
  std::vector<uint32_t> shown;
  if (!TheLocalPlayer || !TheLocalPlayer->IsMapPanelActive()) return shown;
  if (mode != kFighting) {
    for (uint32_t entry : dots)
      if (entry != 0) shown.push_back(entry);
    return shown;
  }
  if (!owner || !owner->IsAtWar()) return shown;
  // Nothing is stored for these: they follow the provinces from frame to frame.
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (p && (p->owner == owner || p->controller == owner) && p->owner != p->controller && p->HasCombat())
      shown.push_back(id);
  }
  return shown;
}

int DotLayer::Draw(uint32_t /*arg*/) {
  for (uint32_t entry : CollectDots()) {
    const MapPoint centre = GetProvinceCenter(static_cast<int32_t>(entry & 0xFFFF));
    DrawDotAt(centre.x, centre.y, static_cast<int32_t>(entry >> 16));
  }
  return 0;
}

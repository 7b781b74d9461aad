#include "military/UnitStack.h"

#include <algorithm>
#include <cstdio>

#include "core/UserSettings.h"
#include "country/Country.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "events/ConsoleSwitches.h"
#include "military/Unit.h"
#include "military/UnitDescription.h"
#include "military/UnitMarker.h"
#include "world/Map.h"
#include "world/MapPlayer.h"
#include "world/Province.h"
#include "world/Sprite.h"
#include "world/UnitSprite.h"

namespace {

// Later groups are painted over earlier ones, so group 4 ends up on top. A unit whose placement is
// not listed here is not drawn by DrawAll.
constexpr uint32_t kDrawOrder[] = {0, 2, 1, 4};
constexpr int32_t kMaxFlags = 10;

Country* LocalCountry() {
  MapPlayer* player = GetMapPlayer();
  return player ? player->GetCountry() : nullptr;
}

// Nodes marked deleted can still be linked, so they are skipped here. The next link is read after
// the callback returns, which means the callback must not free the current node.
template <typename F>
void ForEachUnit(const List<Unit*>& list, F&& f) {
  for (auto* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

// The local player's own units, those he may command and his alliance's show exactly.
bool IsKnownExactly(const Unit& unit, const Country* local) {
  if (!local || !unit.owner) return false;
  if (unit.owner == local) return true;
  if (const MapPlayer* player = GetMapPlayer(); player && player->CanCommandUnit(&unit)) return true;
  const uint32_t alliance = local->GetAllianceIdValue();
  // An id of 0 means no alliance. Without that test two countries outside any alliance would
  // compare equal and count as allies.
  return alliance != 0 && alliance == unit.owner->GetAllianceIdValue();
}

// A count rounded down to a multiple of the step, at least 1.
int32_t Rounded(int32_t count, int32_t step) { return std::max(count / step * step, 1); }

void FillRect(CImageBase& target, int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, target.width), bottom = std::min(bottom, target.height);
  uint8_t* base = target.Lock();
  // A failed lock leaves before Unlock, so the two calls stay paired.
  if (!base) return;
  for (int32_t y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * target.pitch);
    // After clipping, a rectangle beyond the right edge can have left 650 and right 640; the max
    // makes both ends 650, so nothing is written.
    std::fill(row + std::max(left, 0), row + std::max(right, left), colour);
  }
  target.Unlock();
}

}  // namespace

void UnitStack::AddInCommandOrder(Unit* unit) {
  const bool own = unit->owner && unit->owner->IsLocalPlayer();
  const MapPlayer* player = GetMapPlayer();
  if (own || (player && player->CanCommandUnit(unit)))
    AddHead(unit);
  else
    AddTail(unit);
}

bool UnitStack::IsDrawnIn(const Unit& unit, uint32_t group) {
  if (unit.counterPlacement != group || !unit.IsVisibleTo(LocalCountry())) return false;
  const AirUnit* air = const_cast<Unit&>(unit).AsAirUnit();
  // Aircraft idle at their base stay hidden until selected, which keeps them out of the flag count
  // and the choice of top unit as well.
  return !(air && !unit.isSelected && air->IsAtBaseAndIdle());
}

void UnitStack::DrawAll(bool flag) {
  const bool counters = TheUserSettings && TheUserSettings->counters;
  for (uint32_t group : kDrawOrder) {
    // The one flag means different things: DrawCounters takes it as selectedOnly, DrawSprites as
    // compact.
    if (counters) DrawCounters(group, 0, flag);
    else DrawSprites(group, false, flag);
  }
}

void UnitStack::DrawCounters(uint32_t group, uint32_t /*ignored*/, bool selectedOnly) {
  // Each unit drawn steps 4 pixels further up and left. The third lands at -8 in most groups and
  // at -12 in group 1, which starts one step in.
  int32_t dx = group == 1 ? -4 : 0, dy = dx;
  MapPlayer* player = GetMapPlayer();
  ForEachUnit(*this, [&](Unit& unit) {
    if (!IsDrawnIn(unit, group)) return;
    UnitPictures& pics = unit.GetPictures();
    Sprite& strip = pics.counterStrip;
    // The position is kept so it can be put back after drawing; otherwise the offset would add up
    // with every frame.
    const Point place = strip.GetPosition();
    strip.SetPosition(place.x + dx, place.y + dy);
    if (!selectedOnly || unit.isSelected) {
      if (unit.owner && unit.owner->counter_palette) strip.SetImagePalette(unit.owner->counter_palette);
      const Point at = strip.GetPosition();
      const bool moving = unit.IsMoving(), fighting = unit.IsInCombat();
      auto drawAt = [&](Sprite& s, int32_t x) {
        s.SetPosition(x, at.y);
        s.Draw(0);
      };
      // These go before the strip so that the counter covers them where they overlap; the size and
      // cargo marks follow it and lie on top.
      if (moving && fighting) drawAt(pics.battleDirectionSprite, at.x);
      else if (moving) drawAt(pics.directionSprite, at.x);
      else if (fighting) drawAt(pics.defenseSprite, at.x - 8);
      strip.Draw(0);
      if (!unit.divisions.IsEmpty()) {
        if (!pics.sizeSprite.GetImagePalette()) pics.sizeSprite.SetImagePalette(GetPalette("counter.bmp"));
        drawAt(pics.sizeSprite, at.x);
      }
      if (NavalUnit* fleet = unit.AsNavalUnit(); fleet && player) {
        if (fleet->HasCarriedLandUnits())
          if (Sprite* mark = player->GetCarriedUnitsPicture(false)) drawAt(*mark, at.x);
        if (fleet->HasCarriedAirUnits())
          if (Sprite* mark = player->GetCarriedUnitsPicture(true)) drawAt(*mark, at.x);
      }
    }
    // The step is taken even for a unit skipped by selectedOnly, so a selected counter lands
    // exactly where the full pass puts it.
    dx -= 4, dy -= 4;
    strip.SetPosition(place.x, place.y);
  });
}

Unit* UnitStack::GetTopUnit(uint32_t group) const {
  Unit* choice = nullptr;
  // The tail is drawn last and so lies on top, hence the walk backwards.
  for (auto* n = GetTail(); n; n = n->prev) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit || !IsDrawnIn(*unit, group)) continue;
    // The first drawn unit from the tail is kept until a selected one turns up, and the first
    // selected one then stays.
    if (!choice || (!choice->isSelected && unit->isSelected)) choice = unit;
  }
  return choice;
}

void UnitStack::DrawFlags(uint32_t group, bool small, bool compact) {
  int32_t k = 0;
  ForEachUnit(*this, [&](Unit& unit) { k += IsDrawnIn(unit, group) ? 1 : 0; });
  const Unit* top = GetTopUnit(group);
  const int32_t b = top && top->IsAir() ? 30 : (small ? 25 : 0);
  bool retreatShown = false;
  ForEachUnit(*this, [&](Unit& unit) {
    if (!IsDrawnIn(unit, group)) return;
    if (unit.isSelected) selectedInGroup = 1;
    const bool shown = k < kMaxFlags && !(unit.retreat && retreatShown);
    if (shown) {
      retreatShown = retreatShown || unit.retreat;
      UnitPictures& pictures = unit.GetPictures();
      Sprite& flag = pictures.Flag(unit.GetFlagPicture());
      const int32_t offset = k % 2 == 0 ? (k / 2 + 1) * 6 : 6 - (k / 2) * 6;
      Point at = unit.GetFigure()->GetPosition();
      if (const Province* p = pictures.flagInPort ? unit.GetProvince() : nullptr; p && p->GetPort())
        at = {p->port_point.x, p->port_point.y};
      const int32_t rise = (b + (compact ? 32 : 38)) >> std::clamp(flag.zoomShift + GetSpriteMapZoom(), 0, 4);
      flag.SetPosition(at.x + offset - (small ? 15 : 0), at.y - rise);
      flag.Draw(0);
    }
    --k;
  });
}

void UnitStack::DrawSprites(uint32_t group, bool small, bool compact) {
  // Must be cleared before DrawFlags, which sets it again if the group has a selected unit.
  selectedInGroup = 0;
  DrawFlags(group, small, compact);
  Unit* top = GetTopUnit(group);
  if (!top) return;
  if (!compact) {
    UnitSprite& figure = *top->GetFigure();
    const Point at = figure.GetPosition();
    if (small) {
      // The figure is the unit's own, so the zoom and the position changed for the small drawing
      // are put back afterwards.
      figure.GetSprite()->zoomShift = 1;
      figure.SetPosition(at.x - 15, at.y - 25);
      figure.Draw(0);
      figure.GetSprite()->zoomShift = 0;
      figure.SetPosition(at.x, at.y);
    } else {
      figure.Draw(0);
      if (GetSpriteMapZoom() == 0) DrawStrengthLabel(group, at.x, at.y);
    }
  }
  if (!selectedInGroup) return;
  MapPlayer* player = GetMapPlayer();
  int32_t offset = 8;
  ForEachUnit(*this, [&](Unit& unit) {
    if (!IsDrawnIn(unit, group)) return;
    UnitMarker& marker = unit.GetPictures().hqMarker;
    const Point at = unit.GetFigure()->GetPosition();
    int32_t y = at.y + offset;
    if (unit.IsNaval()) {
      const Province* p = unit.GetProvince();
      y += p && p->GetPort() ? -3 : 10;
    }
    // The marker is placed even when it is not drawn, because HitTestUnit and DrawMarkersAt work
    // from its position.
    marker.SetPosition(at.x, y);
    if ((player && player->CanCommandUnit(&unit)) || unit.isSelected) {
      marker.Draw(0);
      // Markers stack downwards: with a height of 10 the offsets run 8, 19, 30.
      offset += marker.GetHeight() + 1;
    }
    if (unit.isSelected && player)
      if (Sprite* selection = player->GetSelectionMarker()) {
        selection->SetPosition(at.x, y);
        selection->Draw(0);
      }
  });
}

void UnitStack::TickAll(CKQEvent* event) {
  for (auto* n = GetTail(); n; n = n->prev) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    auto tick = [event](Unit& u) {
      if (u.HasPictures()) u.GetPictures().flagSprite.HandleEvent(event);
      u.GetFigure()->HandleEvent(event);
    };
    tick(*unit);
    if (NavalUnit* fleet = unit->AsNavalUnit())
      ForEachUnit(fleet->carried, [&](Unit& aboard) {
        if (aboard.IsLand()) tick(aboard);
      });
  }
}

void UnitStack::DrawMarkersAt(uint32_t /*ignored*/, const std::function<bool(const Unit&)>& filter, Sprite& marker) {
  ForEachUnit(*this, [&](Unit& unit) {
    // An empty filter lets every unit through.
    if (filter && !filter(unit)) return;
    const Province* p = unit.GetProvince();
    if (!p || p->on_map != 1 || (TheMap && !TheMap->IsProvinceOnScreen(static_cast<int32_t>(p->GetId())))) return;
    const Point at = unit.GetPictures().hqMarker.GetPosition();
    marker.SetPosition(at.x, at.y);
    marker.Draw(0);
  });
}

Unit* UnitStack::HitTestUnit(int32_t x, int32_t y) const {
  for (auto* n = GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->HasPictures() && n->value->GetPictures().hqMarker.HitTest(x, y))
      return n->value;
  return nullptr;
}

Unit* UnitStack::HitTestCarriedTroops(int32_t x, int32_t y) const {
  for (auto* n = GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    NavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
    // A hit on a fleet with no land unit aboard does not end the search; the next fleet is tried.
    if (!fleet || !fleet->HasPictures() || !fleet->GetPictures().hqMarker.HitTestCarried(x, y)) continue;
    for (auto* c = fleet->carried.GetHead(); c; c = c->next)
      if (!c->deleted && c->value && c->value->IsLand()) return c->value;
  }
  return nullptr;
}

void UnitStack::CountDivisionsAt(uint32_t group, int32_t& ground, int32_t& air) const {
  ground = air = 0;
  const Country* local = LocalCountry();
  ForEachUnit(*this, [&](const Unit& unit) {
    if (unit.counterPlacement != group) return;
    const Province* p = unit.GetProvince();
    // Only at sea does an unseen unit drop out of the count. On land it is included, and the
    // label's rounding hides the exact figure.
    if (p && p->IsSea() && !unit.IsVisibleTo(local)) return;
    (unit.IsAir() ? air : ground) += static_cast<int32_t>(unit.divisions.GetCount());
  });
}

std::string UnitStack::GetStrengthLabel(uint32_t group) const {
  int32_t ground = 0, air = 0;
  CountDivisionsAt(group, ground, air);
  const Country* local = LocalCountry();
  int32_t level = ConsoleSwitches.noFog ? 5 : 0;
  for (auto* n = GetHead(); n && level < 5; n = n->next) {
    const Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    if (IsKnownExactly(*unit, local)) {
      level = 5;
      continue;
    }
    const float e = GetIntelligenceEstimate(local, unit->GetController());
    // An estimate of 12 gives level 4 and exactly 10 gives level 3, while -20 or less leaves the
    // level as it was. Reaching 5 ends the walk.
    if (e > 20.0f) level = 5;
    else if (e > 10.0f) level = 4;
    else if (e > 0.0f) level = 3;
    else if (e > -20.0f) level = 2;
  }
  // A count of 14 reads "14" at level 5, "12?" at level 4, "10?" at level 3 and "?" below that.
  auto show = [&](int32_t count) -> std::string {
    if (level >= 5) return std::to_string(count);
    if (level == 4) return std::to_string(Rounded(count, 3)) + "?";
    if (level == 3) return std::to_string(Rounded(count, 5)) + "?";
    return "?";
  };
  if (ground > 0 && air > 0) return show(ground) + "/" + show(air);
  return show(air > 0 ? air : ground);
}

void UnitStack::DrawStrengthLabel(uint32_t group, int32_t x, int32_t y) {
  CImage* target = Display::backBuffer;
  Font* font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  if (!target || !font || target->bytesPerPixel != 2) return;
  const std::string text = GetStrengthLabel(group);
  const Point s = MapPointToScreen(x, y);
  const int32_t left = s.x + 24, top = s.y + 6;
  const int32_t w = font->GetTextWidth(text.c_str()) + 6, h = font->cellHeight + 4;
  // A label the screen's side would cut shows a wrong count ("12" as "1"): a figure at the side
  // goes without one until the map brings it in.
  if (left < 0 || left + w > target->width) return;
  FillRect(*target, left, top, left + w, top + h, RgbTo16(200, 190, 150));
  FillRect(*target, left + 1, top + 1, left + w - 1, top + h - 1, RgbTo16(30, 30, 24));
  font->DrawText(text.c_str(), left + 3, top + 2, target, RgbTo16(240, 230, 200));
}

const char* UnitStack::GetDescription(const Country* viewer) const { return DescribeUnits(*this, viewer); }

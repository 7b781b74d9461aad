#pragma once
// What a harness test clicks to select a corps: a land unit of a country whose figure shows in
// the map area, on top of its stack, and a window point where only its figure is hit, with a
// land neighbour to send it to. Read after the map was scrolled and drawn there. And the player's
// selection of a unit by its figure: the map centred on it from the minimap, then a click on the
// figure. And the figures the map shows on the provinces in view, as a player reads them: the flag
// each wears and what it does.
#include <functional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Unit.h"
#include "military/UnitMarker.h"
#include "military/UnitStack.h"
#include "support/GameHarness.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace qortest {

struct CorpsInView {
  Unit* unit = nullptr;
  uint32_t neighbour = 0;
  int x = 0, y = 0;  // window point on the figure
};

// The map area, clear of the sidebar, the top bar and the bottom frame.
inline bool InMapArea(int x, int y) { return x >= 280 && x <= 1000 && y >= 90 && y <= 620; }

// No other unit of any country has a figure under the point: a click there means this one.
inline bool OnlyFigureAt(const Unit& unit, int x, int y) {
  for (Country* country : CountryTable) {
    if (!country) continue;
    for (auto* n = country->units.GetHead(); n; n = n->next) {
      Unit* other = n->deleted ? nullptr : n->value;
      if (other && other != &unit && other->GetProvince() && other->GetFigure() && other->GetFigure()->HitTest(x, y))
        return false;
    }
  }
  return true;
}

// A point near the figure's place that hits it alone; false when there is none.
inline bool ClickPointOf(Unit& unit, int* x, int* y) {
  UnitSprite* figure = unit.GetFigure();
  if (!figure || !TheMap) return false;
  const Point at = figure->GetPosition();
  MapPoint s{};
  if (!TheMap->MapToScreen(at.x, at.y, &s)) return false;
  for (int r = 0; r <= 10; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int px = s.x + dx, py = s.y + dy;
        if (!InMapArea(px, py) || !figure->HitTest(px, py) || !OnlyFigureAt(unit, px, py)) continue;
        *x = px, *y = py;
        return true;
      }
  return false;
}

// The first half of a selection by the figure: a click on the minimap at the army point of the
// unit's province centres the map there. The figure stands where it is clicked once the map was
// drawn anew, a few passes later. False without a province or a minimap.
inline bool CentreOnFigure(const Unit& unit) {
  const Province* p = unit.GetProvince();
  return p && GameHarness::ClickMinimapAt(p->army_point.x, p->army_point.y);
}

// The second half: the pointer moved onto a point that hits the unit's figure alone, and a click
// there. False, and no click, while the figure is not in view.
inline bool ClickFigure(Unit& unit) {
  int x = 0, y = 0;
  if (!ClickPointOf(unit, &x, &y)) return false;
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
  return true;
}

// Every corps of the country in view with each land neighbour the test accepts (all when
// none is given), in the country's unit order and the neighbour order.
inline std::vector<CorpsInView> FindCorpsInView(const Country& owner,
                                                const std::function<bool(Unit&, const Province&)>& fits = {}) {
  std::vector<CorpsInView> found;
  if (!TheMap) return found;
  for (auto* n = owner.units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    Province* p = unit && unit->IsLand() && !unit->IsInCombat() ? unit->GetProvince() : nullptr;
    if (!p || !p->neighbours || !p->GetUnits() || p->GetUnits()->GetTopUnit(unit->counterPlacement) != unit) continue;
    int x = 0, y = 0;
    if (!ClickPointOf(*unit, &x, &y)) continue;
    for (int32_t i = 0; i < p->neighbour_count; ++i)
      if (const Province* q = GetProvince(static_cast<uint32_t>(p->neighbours[i].id));
          q && q->IsLand() && (!fits || fits(*unit, *q)))
        found.push_back({unit, q->GetId(), x, y});
  }
  return found;
}

// A figure the map shows on a province in view: the unit on top of one of the province's
// placements, the flag it wears, what the figure does (stands, walks, fires), whether it is an
// army's figure (not a plane's or a ship's), its place on the map and a window point that hits it
// alone.
struct FigureInView {
  Unit* unit = nullptr;
  uint32_t province = 0;
  std::string flag;
  int32_t action = kSpriteActionNone;
  bool army = false;
  Point at{};
  int x = 0, y = 0;
};

// The figure types of armies: infantry to mountain troops, militia, garrison and headquarters.
inline constexpr int32_t kLastArmyFigureType = 11;

// Every figure in view that a click can reach, by province id and placement, read after the map
// was drawn there (a flag shows the picture it was last drawn with).
inline std::vector<FigureInView> FiguresInView() {
  std::vector<FigureInView> found;
  if (!TheMap) return found;
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (!p || !p->GetUnits() || !TheMap->IsProvinceOnScreen(static_cast<int32_t>(id))) continue;
    // The placements the map draws.
    for (uint32_t group : {0u, 2u, 1u, 4u}) {
      Unit* top = p->GetUnits()->GetTopUnit(group);
      int x = 0, y = 0;
      if (!top || !top->GetFigure() || !top->HasPictures() || !ClickPointOf(*top, &x, &y)) continue;
      const SpriteKey& key = top->GetFigure()->GetKey();
      found.push_back({top, id, top->GetPictures().flagShown, key.action, key.type <= kLastArmyFigureType,
                       top->GetFigure()->GetPosition(), x, y});
    }
  }
  return found;
}

// The figure wears the flag of the country of that tag.
inline bool WearsFlagOf(const FigureInView& figure, const char* tag) {
  return !figure.flag.empty() && figure.flag == Country::GetFlagFile(FindCountryByTag(tag));
}

}  // namespace qortest

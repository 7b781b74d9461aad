#pragma once
// Where the interface tests click on the running game's map: a province (of Germany, or another
// country) away from every unit figure, so that a click or a right click meets the province and
// not a unit.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace qortest {

// A screen point of a land province of the country (by its tag) in the map area, at least 40
// pixels from every unit figure the player sees, that `suits` accepts; false when none is in view.
inline bool QuietPointOf(const char* tag, int& outX, int& outY, uint32_t* province = nullptr,
                         const std::function<bool(const Province&)>& suits = {}) {
  const uint32_t wanted = FindCountryByTag(tag);
  std::vector<MapPoint> figures;
  for (Country* country : CountryTable)
    for (auto* n = country ? country->units.GetHead() : nullptr; n; n = n->next) {
      const Unit* unit = n->deleted ? nullptr : n->value;
      MapPoint s{};
      if (unit && unit->GetFigure() &&
          TheMap->MapToScreen(unit->GetFigure()->GetPosition().x, unit->GetFigure()->GetPosition().y, &s))
        figures.push_back(s);
    }
  for (int y = 120; y < 600; y += 12)
    for (int x = 300; x < 980; x += 12) {
      const MapPoint at = TheMap->ScreenToMap(x, y);
      const uint32_t id = TheMap->GetProvinceAt(at.x, at.y);
      const Province* p = GetProvince(id);
      if (!p || !p->IsLand() || !p->owner || p->owner->GetIndex() != wanted || (suits && !suits(*p))) continue;
      bool quiet = true;
      for (const MapPoint& f : figures) quiet = quiet && std::abs(f.x - x) + std::abs(f.y - y) >= 40;
      if (!quiet) continue;
      outX = x, outY = y;
      if (province) *province = id;
      return true;
    }
  return false;
}

// The same for Germany.
inline bool QuietGermanPoint(int& outX, int& outY, uint32_t* province = nullptr,
                             const std::function<bool(const Province&)>& suits = {}) {
  return QuietPointOf("GER", outX, outY, province, suits);
}

// A point of the map area, away from the sidebar and the bands, over a province of Germany
// where the pool entry may be deployed and that passes the test (any when none is given); its
// province, 0 when none is in view.
inline uint32_t DeployPointFor(Division& entry, int& x, int& y, const std::function<bool(const Province&)>& test = {}) {
  Country* ger = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
  if (!TheMap || !ger || !TheLocalPlayer) return 0;
  for (int py = 200; py <= 600; py += 6)
    for (int px = 300; px <= 980; px += 6) {
      const MapPoint at = TheMap->ScreenToMap(px, py);
      const uint32_t id = TheMap->GetProvinceAt(at.x, at.y);
      const Province* p = GetProvince(id);
      if (!p || p->owner != ger || TheLocalPlayer->IsOverInterface(px, py)) continue;
      if ((test && !test(*p)) || !ger->CanDeployInProvince(&entry, id, nullptr)) continue;
      x = px, y = py;
      return id;
    }
  return 0;
}

}  // namespace qortest

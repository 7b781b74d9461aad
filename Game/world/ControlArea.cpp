#include <utility>
#include <vector>

#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/Convoy.h"
#include "rules/WarFlag.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/GeographyNames.h"
#include "world/HubPick.h"
#include "world/Province.h"

List<SeaArea*> SeaAreaList;
List<LakeArea*> LakeAreaList;

namespace {

bool areasBuilt = false;
// Changes of the areas completed: a controller change of a land province once its areas are
// rebuilt, of a sea province, a build. Moves after the border epoch for what was asked meanwhile.
uint32_t g_areaChanges = 1;

Province* UsableNeighbour(const Province& p, int32_t i) {
  const int32_t id = p.neighbours[i].id;
  return id > 0 ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

// Calls f(neighbour) for every usable neighbour that exists.
template <class F>
void ForEachUsableNeighbour(const Province& p, F&& f) {
  if (!p.neighbours) return;
  for (int32_t i = 0; i < p.neighbour_count; ++i)
    if (Province* n = UsableNeighbour(p, i)) f(n);
}

template <class T, class F>
void ForEachValue(const List<T>& list, F&& f) {
  // The next node is read before the call, so f may remove the value it is given, but must not
  // remove the one after it.
  for (ListNode<T>* n = list.GetHead(); n;) {
    ListNode<T>* next = n->next;
    if (!n->deleted) f(n->value);
    n = next;
  }
}

// A border is counted on both sides. Changing one side alone would leave the other area with a
// link to a border that is gone.
void AdjustBoth(Area* a, Area* b, int32_t delta) {
  a->AdjustLink(b, delta);
  b->AdjustLink(a, delta);
}

template <class F>
void ForEachArea(F&& f) {
  ForEachValue(SeaAreaList, [&](SeaArea* a) { f(a); });
  ForEachValue(LakeAreaList, [&](LakeArea* a) { f(a); });
  for (int32_t c = 0; c < kCountryCount; ++c)
    if (const Country* country = GetCountryByIndex(c))
      ForEachValue(country->tracked_objects, [&](const void* o) { f(TrackedArea(o)); });
}

// Links are taken out directly, not through AdjustLink, so the event router hears nothing. Every
// area is searched, because a link left behind would point to a deleted area.
void RemoveLinksTowards(Area* target) {
  ForEachArea([&](Area* a) {
    for (AreaLink* link = a->FindLink(target); link; link = a->FindLink(target)) {
      a->links.Remove(link);
      delete link;
    }
  });
}

// May a neighbour join the area grown through the province?
bool JoinsArea(const Area& area, const Province& from, const Province& n) {
  // A province that already has an area is refused, which is what ends the growth. The controller
  // test divides seas as well as land.
  if (n.area_object || n.controller != from.controller) return false;
  switch (area.kind) {
    case Area::kSeaKind:
      return n.area > kLakeArea && n.region == from.region;
    case Area::kLakeKind:
      return n.area == kLakeArea;
    default:
      return n.IsLand();
  }
}

void Join(Area* area, Province* p) {
  area->AddProvince(p);
  p->area_object = area;
}

// Depth first in neighbour order, with an explicit stack: the order of the recursion.
void Grow(Area* area, Province* start) {
  struct Step {
    Province* province;
    int32_t next;
  };
  std::vector<Step> stack;
  Join(area, start);
  stack.push_back({start, 0});
  while (!stack.empty()) {
    // The push_back below can invalidate this reference, so top.next is advanced first and top is
    // not used afterwards. If A borders B and C, and B borders D, the provinces join as A, B, D,
    // C.
    Step& top = stack.back();
    Province* p = top.province;
    if (!p->neighbours || top.next >= p->neighbour_count) {
      stack.pop_back();
      continue;
    }
    Province* n = UsableNeighbour(*p, top.next++);
    if (n && JoinsArea(*area, *p, *n)) {
      Join(area, n);
      stack.push_back({n, 0});
    }
  }
  area->UpdateHub();
}

// The group must let go before the delete, or its list would keep a dangling pointer. Links and
// the country's tracked entry are for the caller to clear first.
void LeaveGroupAndDelete(CountryArea* area) {
  if (area->group) area->group->RemoveArea(area);
  delete area;
}

void UpdateSupplyLinks(const std::vector<Province*>& provinces) {
  for (Province* p : provinces) p->UpdateSupplyLink();
}

std::vector<Province*> ProvincesOf(const Area& area) {
  std::vector<Province*> out;
  ForEachValue(area.provinces, [&](Province* p) { out.push_back(p); });
  return out;
}

// The provinces of the country connected to the first one keep the area; every other piece
// becomes an area of its own and takes its borders along.
void Split(CountryArea* old, Country* country) {
  const std::vector<Province*> before = ProvincesOf(*old);
  if (before.empty()) return;
  // With the marks cleared, any province still null after the first search has lost its connection
  // to the first one.
  for (Province* p : before) p->area_object = nullptr;
  std::vector<Province*> queue{before.front()};
  before.front()->area_object = old;
  for (size_t i = 0; i < queue.size(); ++i)
    ForEachUsableNeighbour(*queue[i], [&](Province* n) {
      if (n->controller == country && !n->area_object) {
        n->area_object = old;
        queue.push_back(n);
      }
    });
  bool split = false;
  for (Province* start : before) {
    if (start->area_object) continue;
    split = true;
    CountryArea* piece = new CountryArea();
    queue.assign(1, start);
    start->area_object = piece;
    old->provinces.Remove(start);
    piece->AddProvince(start);
    for (size_t i = 0; i < queue.size(); ++i)
      ForEachUsableNeighbour(*queue[i], [&](Province* n) {
        if (n->controller == country && !n->area_object) {
          n->area_object = piece;
          old->provinces.Remove(n);
          piece->AddProvince(n);
          queue.push_back(n);
        } else if (n->area_object && n->area_object != piece) {
          // The moved province takes its borders along: a piece with two borders to a sea area
          // gains a link of 2, and the old area's link falls by 2. The province that changed hands
          // has no area at this point and is passed over; the caller settles its borders.
          AdjustBoth(piece, n->area_object, 1);
          AdjustBoth(old, n->area_object, -1);
        }
      });
    piece->UpdateHub();
    if (country) country->AddTrackedObject(piece);
  }
  old->UpdateHub();
  if (split) UpdateSupplyLinks(before);
}

// Moves every province and link of the absorbed area to the keeper.
void Absorb(Area* keeper, Area* absorbed) {
  ForEachValue(absorbed->provinces, [&](Province* p) {
    keeper->AddProvince(p);
    p->area_object = keeper;
  });
  absorbed->provinces.RemoveAll();
  std::vector<AreaLink> links;
  ForEachValue(absorbed->links, [&](AreaLink* l) { links.push_back(*l); });
  // Counts add up: 2 borders of the keeper and 3 of the absorbed area with the same sea make 5.
  // The far side is moved likewise, and its link to the absorbed area falls to 0, at which
  // AdjustLink frees it.
  for (const AreaLink& l : links) {
    // A border between the two areas becomes interior, so it is dropped rather than moved.
    if (l.area == keeper) continue;
    keeper->AdjustLink(l.area, l.count);
    const int32_t back = l.area->GetLinkCount(absorbed);
    l.area->AdjustLink(keeper, back);
    l.area->AdjustLink(absorbed, -back);
  }
  absorbed->FreeLinks();
  if (AreaLink* link = keeper->FindLink(absorbed)) {
    keeper->links.Remove(link);
    delete link;
  }
  keeper->UpdateHub();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Area

namespace {
// The places of the areas gone, the last freed taken first; and the areas made so far.
std::vector<uint32_t> g_freeAreaIds;
uint32_t g_areaIdCount = 0;
uint32_t g_areasMade = 0;
}  // namespace

Area::Area(uint32_t areaKind) : kind(areaKind) {
  if (g_freeAreaIds.empty()) {
    id = g_areaIdCount++;
  } else {
    id = g_freeAreaIds.back();
    g_freeAreaIds.pop_back();
  }
  if (++g_areasMade == 0) g_areasMade = 1;
  serial = g_areasMade;
}

Area::~Area() {
  FreeLinks();
  g_freeAreaIds.push_back(id);
}

// Does not set area_object; the caller must, so that list and mark agree. Null and already listed
// provinces are ignored.
void Area::AddProvince(Province* province) {
  if (province && !provinces.Contains(province)) provinces.AddTail(province);
}

bool Area::RemoveProvince(Province* province) {
  if (!province) return false;
  const bool listed = provinces.Remove(province);
  UpdateHub();
  return listed;
}

Province* Area::GetFirstProvince() const {
  for (ListNode<Province*>* n = provinces.GetHead(); n; n = n->next)
    if (!n->deleted) return n->value;
  return nullptr;
}

Country* Area::GetController() const {
  // The computer's planners ask of every area and its neighbours each hour: the answer is
  // kept where the list is read, not at the first node and province.
  const uint32_t epoch = Province::GetBorderEpoch();
  const auto version = static_cast<uint32_t>(provinces.GetVersion());
  // The epoch covers a new controller of the first province, the list version a change of which
  // province is first. Epoch 0 never counts as a match.
  if (controllerEpoch == epoch && controllerVersion == version && epoch != 0) return controllerKept;
  const Province* first = GetFirstProvince();
  Country* controller = first ? first->controller : nullptr;
  // A sea province's controller moves no epoch.
  if (kind == kCountryKind) {
    controllerKept = controller;
    controllerEpoch = epoch;
    controllerVersion = version;
  }
  return controller;
}

AreaLink* Area::FindLink(const Area* other) const {
  for (ListNode<AreaLink*>* n = links.GetHead(); n; n = n->next)
    if (!n->deleted && n->value->area == other) return n->value;
  return nullptr;
}

int32_t Area::GetLinkCount(const Area* other) const {
  const AreaLink* link = FindLink(other);
  return link ? link->count : 0;
}

// A link exists only while its count is above 0: the first positive change creates it, and
// reaching 0 frees it, so callers must not hold on to the pointer. The router is told only when a
// link appears or ends, and only from the country area's side, so AdjustBoth reports a coast once.
void Area::AdjustLink(Area* other, int32_t delta) {
  if (!other || other == this) return;
  CountryArea* self = AsCountryArea();
  SeaArea* sea = other->AsSeaArea();
  AreaLink* link = FindLink(other);
  if (!link) {
    if (delta <= 0) return;
    links.AddTail(new AreaLink{other, delta});
    if (self && sea) AIEventRouter::NotifySeaAreaAdded(self, sea);
    return;
  }
  link->count += delta;
  if (link->count > 0) return;
  links.Remove(link);
  delete link;
  if (self && sea) AIEventRouter::NotifySeaAreaRemoved(self, sea);
}

void Area::FreeLinks() {
  ForEachValue(links, [](AreaLink* l) { delete l; });
  links.RemoveAll();
}

// Counts one border per pair of touching provinces, from this side only; the other area needs its
// own call. Neighbours without an area are passed over, so all areas must be grown first.
void Area::BuildLinks() {
  FreeLinks();
  ForEachValue(provinces, [&](Province* p) {
    ForEachUsableNeighbour(*p, [&](Province* n) {
      if (n->area_object && n->area_object != this) AdjustLink(n->area_object, 1);
    });
  });
}

// The base of 20000 puts ports far ahead of provinces without one, which score 1. Coastal fort 2,
// industry 10, 5 points and one convoy starting here give 20000 + 12 + 5 + 250 = 20267, before the
// supply pool is added.
int32_t GetHubScore(const Province& p) {
  if (!p.GetPort()) return 1;
  int32_t score = static_cast<int32_t>(20000.0f + p.GetCoastalFortLevel() + p.GetIndustry());
  score += p.points;
  if (const Country* controller = p.controller) {
    const uint32_t id = p.GetId();
    ForEachValue(controller->convoys, [&](RegisteredObject* o) {
      const Convoy* convoy = dynamic_cast<const Convoy*>(o);
      if (!convoy) return;
      if (convoy->GetStartProvince() == id) score += 250;
      if (convoy->GetEndProvince() == id) score += 50;
    });
  }
  return static_cast<int32_t>(static_cast<float>(score) + p.supplypool);
}

void Area::UpdateHub() {
  const Province* first = GetFirstProvince();
  // The first province is the fallback, and 0 stands for an empty area. Only a higher score
  // replaces the hub, so ties keep the province listed earlier.
  hub = first ? static_cast<int32_t>(first->GetId()) : 0;
  int32_t best = 0;
  ForEachValue(provinces, [&](Province* p) {
    const int32_t score = GetHubScore(*p);
    if (score > best) {
      best = score;
      hub = static_cast<int32_t>(p->GetId());
    }
  });
}

bool Area::BordersAreaControlledBy(const Country* country) const {
  bool found = false;
  ForEachValue(links, [&](AreaLink* l) {
    if (l->area->AsCountryArea() && l->area->GetController() == country) found = true;
  });
  return found;
}

bool Area::BordersWarEnemy() const {
  const Country* own = GetController();
  if (!own) return false;
  // The planners ask of every area each hour; each link is a node, a record and an area away.
  // A neighbour's controller changes only with the border epoch or its province list, which
  // changes only within a change of the areas, counted once it is complete.
  const uint32_t war = WarFlag::GetEpoch();
  const uint32_t border = Province::GetBorderEpoch();
  const auto version = static_cast<uint32_t>(links.GetVersion());
  // An answer found in the middle of a change carries the old g_areaChanges and fails this test
  // once the change is complete. Links to sea areas are judged too, which is why a sea province's
  // new controller must move that counter.
  if (warEpoch == war && warBorderEpoch == border && warAreaChanges == g_areaChanges &&
      warLinksVersion == version && warOwner == own)
    return bordersWar;
  bool found = false;
  // Only reads: the walk ends at the first enemy.
  for (const ListNode<AreaLink*>* n = links.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    const Country* other = n->value->area->GetController();
    if (other && own->relations.Get(other->GetIndex()).war) {
      found = true;
      break;
    }
  }
  warOwner = own;
  warLinksVersion = version;
  warBorderEpoch = border;
  warAreaChanges = g_areaChanges;
  warEpoch = war;
  bordersWar = found;
  return found;
}

bool Area::IsCapitalArea() const {
  const Country* own = GetController();
  return own && own->GetCapitalArea() == this;
}

bool Area::IsLandlocked() const {
  // Coasts and sea terrain change only with the map, which moves the border epoch; the
  // garrison planner asks every hour.
  const uint64_t version = provinces.GetVersion();
  const uint32_t epoch = Province::GetBorderEpoch();
  if (landlockedEpoch != 0 && landlockedVersion == version && landlockedEpoch == epoch) return landlocked;
  bool sea = false;
  // One ocean neighbour outside kLakeArea is enough to make the area not landlocked; an empty area
  // counts as landlocked.
  ForEachValue(provinces, [&](Province* p) {
    if (!p->coastal) return;
    ForEachUsableNeighbour(*p, [&](Province* n) {
      if (n->terrain == kTerrainOcean && n->area != kLakeArea) sea = true;
    });
  });
  landlockedVersion = version;
  landlockedEpoch = epoch;
  landlocked = !sea;
  return !sea;
}

void Area::CollectSeaNeighbours(List<Province*>& out) const {
  ForEachValue(provinces, [&](Province* p) {
    if (!p->coastal) return;
    ForEachUsableNeighbour(*p, [&](Province* n) {
      if (n->terrain == kTerrainOcean && !out.Contains(n)) out.AddTail(n);
    });
  });
}

// Returns a province id. The hub is the answer when the target is missing or has no port sea zone,
// and when no port of the area can sail there. Distances of 100000 or more never win, and ties
// keep the port listed first.
int32_t Area::FindNearestProvinceWithPort(const Country* country, uint32_t provinceId) const {
  const Province* target = GetProvince(provinceId);
  if (!target || target->port_sea_zone == 0) return hub;
  int32_t result = hub;
  int32_t best = 100000;
  ForEachValue(provinces, [&](Province* s) {
    if (!s->GetPort()) return;
    const int32_t d = static_cast<int32_t>(target->GetNavalDistance(s->GetId()));
    const Province* zone = GetProvince(static_cast<uint32_t>(s->port_sea_zone));
    if (zone && zone->CanSailBetween(country, static_cast<uint32_t>(target->port_sea_zone)) && d < best) {
      best = d;
      result = static_cast<int32_t>(s->GetId());
    }
  });
  return result;
}

// Counts the divisions of all units standing in the area, whoever owns them. The result is kept
// for the current date while division_count_valid stays set, so moves on the same date may not
// show.
float CountryArea::GetDivisionCount() {
  const GameDate today = GetGameDate();
  if (division_count_valid && division_count_date == today) return division_count;
  float count = 0.0f;
  ForEachValue(provinces, [&](Province* p) {
    UnitStack* units = p->GetUnits();
    if (!units) return;
    ForEachValue(*units, [&](Unit* u) { count += static_cast<float>(u->divisions.GetCount()); });
  });
  division_count = count;
  division_count_date = today;
  division_count_valid = true;
  return count;
}

// ---------------------------------------------------------------------------------------
// Building, keeping and destroying

bool ControlAreasBuilt() { return areasBuilt; }

void RepickHubAt(uint32_t provinceId) {
  if (!areasBuilt) return;
  Province* p = GetProvince(provinceId);
  Area* area = p ? p->area_object : nullptr;
  if (!area || !p->GetPort()) return;
  const int32_t before = area->hub;
  area->UpdateHub();
  if (area->hub == before) return;
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (Province* q = GetProvince(id); q && q->IsLand() && q->controller) q->UpdateSupplyLink();
}

// The order matters: every area is grown before links are counted, because BuildLinks skips
// neighbours without an area, and the groups come last because they are made of areas.
void BuildControlAreas() {
  DestroyControlAreas();
  Province::NoteBorderChanged();
  for (int32_t c = 0; c < kCountryCount; ++c) {
    Country* country = GetCountryByIndex(c);
    if (!country) continue;
    std::vector<uint32_t> ids;
    ForEachValue(country->controlled_provinces, [&](uint32_t id) { ids.push_back(id); });
    for (uint32_t id : ids) {
      Province* p = GetProvince(id);
      // Sea provinces belong to the sea and lake areas whoever holds them.
      if (!p || p->area_object || !p->IsLand()) continue;
      CountryArea* area = new CountryArea();
      Grow(area, p);
      country->AddTrackedObject(area);
    }
  }
  // Provinces that match neither branch, such as land no country controls, stay without an area,
  // so area_object can be null even after a build.
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (!p || p->area_object) continue;
    if (p->terrain == kTerrainOcean) {
      SeaArea* sea = new SeaArea();
      SeaAreaList.AddTail(sea);
      Grow(sea, p);
    } else if (p->area == kLakeArea) {
      LakeArea* lake = new LakeArea();
      LakeAreaList.AddTail(lake);
      Grow(lake, p);
    }
  }
  // Country 0's areas too, so every link is counted from both sides.
  ForEachArea([](Area* a) { a->BuildLinks(); });
  areasBuilt = true;
  ++g_areaChanges;
  BuildAreaGroups();
}

void DestroyControlAreas() {
  // Groups hold pointers to the areas, so they go while the areas still exist.
  DestroyAreaGroups();
  for (int32_t c = 0; c < kCountryCount; ++c) {
    Country* country = GetCountryByIndex(c);
    if (!country) continue;
    std::vector<CountryArea*> areas;
    ForEachValue(country->tracked_objects, [&](const void* o) { areas.push_back(TrackedArea(o)); });
    for (CountryArea* a : areas) {
      country->RemoveTrackedObject(a);
      delete a;
    }
  }
  ForEachValue(SeaAreaList, [](SeaArea* a) { delete a; });
  SeaAreaList.RemoveAll();
  ForEachValue(LakeAreaList, [](LakeArea* a) { delete a; });
  LakeAreaList.RemoveAll();
  // No province may keep a pointer to a deleted area, and the next build relies on null to mean
  // not yet visited.
  for (uint32_t id = 0; id < ProvinceArraySize; ++id) GetProvince(id)->area_object = nullptr;
  areasBuilt = false;
  Province::NoteBorderChanged();
}

// Expects p->controller to be the new controller already: Split goes by that field, and would
// otherwise take the province back into the old area.
void OnProvinceControllerChanged(Province* p, Country* newController, Country* oldController) {
  // Before the areas exist (scenario set-up) and for sea provinces there is nothing to keep.
  if (!areasBuilt || !p) return;
  if (!p->IsLand()) {
    // A sea area's controller is its first province's, which moves no epoch.
    if (newController != oldController) ++g_areaChanges;
    return;
  }
  CountryArea* old = (oldController && p->area_object) ? p->area_object->AsCountryArea() : nullptr;
  if (newController == oldController && old) return;
  Province::NoteBorderChanged();
  // What was asked while the areas were changing is asked again.
  struct CountWhenDone {
    // Runs on return, after the neighbour lists are rebuilt, so answers kept midway under the new
    // border epoch do not outlast the change.
    ~CountWhenDone() { ++g_areaChanges; }
  } countWhenDone;

  if (old) {
    ForEachUsableNeighbour(*p, [&](Province* n) {
      // Borders inside the old area were never counted, so they are skipped. With two neighbours
      // in the old area and one at sea, the old area loses one sea border here; further down the
      // new area gains that one and two with the old area.
      if (n->area_object && n->area_object != old) AdjustBoth(old, n->area_object, -1);
    });
    old->RemoveProvince(p);
    p->area_object = nullptr;
    if (old->provinces.IsEmpty()) {
      // Other areas' links, the country's list and the group all hold this pointer, so each is
      // cleared before the delete, and the router is told while the area still exists.
      RemoveLinksTowards(old);
      old->FreeLinks();
      oldController->RemoveTrackedObject(old);
      AIEventRouter::NotifyTargetGone(oldController, old);
      LeaveGroupAndDelete(old);
    } else if (old->provinces.GetCount() > 1) {
      // Comes before the new controller's part, because the borders counted there must go to the
      // right piece. A single remaining province cannot fall apart.
      Split(old, oldController);
      old->UpdateHub();
    }
  }

  CountryArea* area = nullptr;
  if (newController) {
    ForEachUsableNeighbour(*p, [&](Province* n) {
      if (n->controller != newController || !n->area_object) return;
      CountryArea* a = n->area_object->AsCountryArea();
      if (!a || a == area) return;
      if (!area) {
        area = a;
        return;
      }
      // The larger area is kept and further ones are merged in turn: areas of 2, 5 and 3 provinces
      // end up in the one that had 5, now 10, before p is added.
      if (area->provinces.GetCount() < a->provinces.GetCount()) std::swap(area, a);
      Absorb(area, a);
      RemoveLinksTowards(a);
      newController->RemoveTrackedObject(a);
      AIEventRouter::NotifyTargetGone(newController, a);
      LeaveGroupAndDelete(a);
      std::vector<Province*> land;
      ForEachValue(area->provinces, [&](Province* q) {
        if (q->IsLand()) land.push_back(q);
      });
      UpdateSupplyLinks(land);
    });
    if (!area) area = new CountryArea();
    area->AddProvince(p);
    area->UpdateHub();
  }

  p->area_object = area;
  if (area) {
    ForEachUsableNeighbour(*p, [&](Province* n) {
      if (n->area_object && n->area_object != area) AdjustBoth(area, n->area_object, 1);
    });
    // An area that was joined already had a province, so a count of 1 after adding p means the
    // area is new and not yet tracked.
    if (area->provinces.GetCount() == 1) newController->AddTrackedObject(area);
    area->UpdateHub();
  }
  RebuildAreaNeighbourLists();
}

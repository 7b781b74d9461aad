// The country's own convoys: supply convoys to its areas overseas, resource convoys home, and
// the transports and escorts shared out between them. Every change is an event to the
// convoy server.
#include <algorithm>
#include <cmath>
#include <vector>

#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "country/CountryEvents.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "rules/Convoy.h"
#include "rules/ConvoyRequest.h"
#include "world/Area.h"
#include "world/Province.h"

using namespace country_eval;

namespace {

Area* AreaOfProvince(uint32_t id) {
  const Province* p = GetProvince(id);
  return p ? p->area_object : nullptr;
}

bool DeniesAccess(const Country& c, uint32_t provinceId) {
  const Province* p = GetProvince(provinceId);
  return p && p->controller && !c.HasMilitaryAccessTo(p->controller->GetIndex());
}

Province* SupplyLinkOf(const Province* p) {
  if (!p) return nullptr;
  const int32_t link = p->GetSupplyLinkId();
  return link > 0 ? GetProvince(static_cast<uint32_t>(link)) : nullptr;
}

void PostConvoyEvent(uint16_t type, const Convoy& convoy, int32_t value, bool execute) {
  if (execute)
    ExecEventByAuthority(MakeConvoyRequest(type, *convoy.GetTypedId(), value));
  else
    PostConvoyRequest(type, *convoy.GetTypedId(), value);
}

void Cancel(const Convoy& convoy) { PostConvoyEvent(CKQEVT_CONVOY_CANCEL, convoy, 0, false); }

// The country's convoys, in list order. The day's automation asks for them up to four times
// running: they are kept while the list keeps its version, which names one state of one list.
// Nothing a pass over them runs asks for another country's.
struct KeptConvoys {
  uint64_t version = 0;
  std::vector<Convoy*> convoys;
};
KeptConvoys keptConvoys;

const std::vector<Convoy*>& ConvoysOf(const Country& c) {
  KeptConvoys& kept = keptConvoys;
  if (kept.version == c.convoys.GetVersion()) return kept.convoys;
  kept.convoys.clear();
  ForEachLive(c.convoys, [&](RegisteredObject* o) {
    if (Convoy* convoy = AsConvoy(o)) kept.convoys.push_back(convoy);
  });
  kept.version = c.convoys.GetVersion();
  return kept.convoys;
}

// IsFromHomeArea of a convoy in the list of `c`, whose home area is `home`: the owner is `c` as a
// rule.
bool IsFromHome(const Convoy& convoy, const Country& c, const Area* home) {
  const Country* owner = convoy.GetOwner();
  return convoy.IsFromHomeArea(owner == &c ? home : owner ? owner->GetCapitalArea() : nullptr);
}

// IsFromHomeArea of each convoy, in list order: a pass only queues what it makes, so the answers
// hold for the whole pass.
std::vector<char> FromHomeFlags(const std::vector<Convoy*>& convoys, const Country& c, const Area* home) {
  std::vector<char> out(convoys.size());
  for (size_t i = 0; i < convoys.size(); ++i) out[i] = IsFromHome(*convoys[i], c, home) ? 1 : 0;
  return out;
}

// The areas where the country's convoys from home (or from elsewhere) end, or start: asked once
// per tracked area, while what the walk makes is only queued and leaves the list as it is.
std::vector<const Area*> ConvoyAreas(const std::vector<Convoy*>& convoys, const std::vector<char>& homeFlags,
                                     bool ending, bool fromHome) {
  std::vector<const Area*> out;
  out.reserve(convoys.size());
  for (size_t i = 0; i < convoys.size(); ++i)
    if ((homeFlags[i] != 0) == fromHome)
      if (const Area* a =
              AreaOfProvince(ending ? convoys[i]->GetEndProvince() : convoys[i]->GetStartProvince()))
        out.push_back(a);
  return out;
}

bool Contains(const std::vector<const Area*>& areas, const Area* a) {
  return std::find(areas.begin(), areas.end(), a) != areas.end();
}

// Where an area's resources are shipped from: the hub's supply link, or the hub where the
// link is missing or inland.
Province* ResourceConvoyStart(const Area& area) {
  Province* hub = GetProvince(static_cast<uint32_t>(std::max(area.hub, 0)));
  Province* start = SupplyLinkOf(hub);
  return start && start->coastal ? start : hub;
}

// Whether CreateResourceConvoy may make a convoy from home. It would start at home's hub or the
// hub's link, and end at the hub or at a port home lists (every province an area lists names
// it): with both of those in home it is a convoy within one area, which is never made.
bool MayShipFromHome(const Area& home) {
  const Province* start = ResourceConvoyStart(home);
  if (!start) return false;
  return AreaOfProvince(start->GetId()) != &home ||
         (home.hub > 0 && AreaOfProvince(static_cast<uint32_t>(home.hub)) != &home);
}

bool NothingToDo(const Country& c) {
  return (c.tracked_objects.GetCount() == 1 && c.convoys.IsEmpty()) || !c.GetCapitalArea();
}

// Days since the convoy's last losses; a convoy that never had any counts from the zero date.
int32_t AgeOf(const Convoy& convoy) { return DaysBetween(convoy.attack, GetGameDate()); }

}  // namespace


void Country::ManageSupplyConvoys() {
  if (NothingToDo(*this)) return;
  CountryArea* home = GetCapitalArea();
  const std::vector<Convoy*>& mine = ConvoysOf(*this);
  const std::vector<char> fromHome = FromHomeFlags(mine, *this, home);
  const std::vector<const Area*> supplied = ConvoyAreas(mine, fromHome, true, true);
  ForEachLive(tracked_objects, [&](const void* object) {
    Area* a = TrackedArea(object);
    if (!a || a == home || a->provinces.IsEmpty()) return;
    Province* p = SupplyLinkOf(a->GetFirstProvince());
    if (!p || p->IsSea() || !p->GetPort()) return;
    const bool needs = p->supply_delivered_today > 0.0f || p->fuel_delivered_today > 0.0f;
    // One supply convoy of the country from home is enough; another country's does not count.
    if (!needs || Contains(supplied, a)) return;
    const int32_t q = home->FindNearestProvinceWithPort(this, p->GetId());
    const Province* from = q > 0 ? GetProvince(static_cast<uint32_t>(q)) : nullptr;
    if (from && from->coastal && p->coastal) PostCreateConvoy(NewTypedId(), from->GetId(), p->GetId(), 0, 0, 1);
  });
  for (size_t i = 0; i < mine.size(); ++i) {
    if (!fromHome[i]) continue;
    const Convoy* c = mine[i];
    const Province* end = GetProvince(c->GetEndProvince());
    const Province* s = SupplyLinkOf(end);
    bool cancel = DeniesAccess(*this, c->GetEndProvince()) ||
                  (s && s->supply_delivered_today < 0.00001f && s->fuel_delivered_today < 0.00001f) ||
                  (s && s->area_object == home) ||
                  AreaOfProvince(c->GetStartProvince()) == AreaOfProvince(c->GetEndProvince());
    if (AreaOfProvince(c->GetStartProvince()) != home) cancel = true;
    if (cancel) Cancel(*c);
  }
}

void Country::CreateResourceConvoy(Area* area) {
  if (!area) return;
  float total = 0.0f;
  ForEachLive(area->provinces, [&](Province* p) {
    if (p)
      total += static_cast<float>(p->base_oil + p->base_rare_materials + p->base_energy + p->base_metal) + p->oil +
               p->rare_materials + p->energy + p->metal;
  });
  if (total <= 0.0f) return;
  Province* start = ResourceConvoyStart(*area);
  CountryArea* home = GetCapitalArea();
  if (!start || !home) return;
  const int32_t end = home->FindNearestProvinceWithPort(this, start->GetId());
  // A convoy within one area is cancelled at the next run: making it would only use up an id a day.
  if (end <= 0 || AreaOfProvince(start->GetId()) == AreaOfProvince(static_cast<uint32_t>(end))) return;
  PostCreateConvoy(NewTypedId(), start->GetId(), static_cast<uint32_t>(end), 0, 0, 0);
}

void Country::ManageResourceConvoys() {
  if (NothingToDo(*this)) return;
  CountryArea* home = GetCapitalArea();
  const std::vector<Convoy*>& mine = ConvoysOf(*this);
  const std::vector<char> fromHome = FromHomeFlags(mine, *this, home);
  const std::vector<const Area*> shipping = ConvoyAreas(mine, fromHome, false, false);
  ForEachLive(tracked_objects, [&](const void* object) {
    Area* a = TrackedArea(object);
    if (!a || a == home) return;
    const Province* hub = GetProvince(static_cast<uint32_t>(std::max(a->hub, 0)));
    if (!hub || !hub->GetPort()) return;
    // The convoy may start at the hub's supply link, outside the area: one starting there counts.
    const Province* start = ResourceConvoyStart(*a);
    const bool ours = Contains(shipping, a) || std::any_of(mine.begin(), mine.end(), [&](const Convoy* c) {
                        return start && !c->IsSupplyConvoy() && c->GetStartProvince() == start->GetId();
                      });
    if (!ours) CreateResourceConvoy(a);
  });
  // Whether any country's convoy ships from home: the same for every puppet, asked once.
  // Home is shipped from only where it may be: most days there is no need to look for puppets.
  int8_t homeShipped = -1;
  const uint32_t countries = MayShipFromHome(*home) ? kCountryCount : 0;
  for (uint32_t k = 0; k < countries; ++k) {
    const Country* puppet = CountryTable[k];
    if (!puppet || puppet->GetMasterIndex() != GetIndex() || k == GetIndex()) continue;
    if (homeShipped < 0) homeShipped = HasConvoyIn(*home, false, nullptr, 0) ? 1 : 0;
    if (homeShipped) continue;
    bool linked = false;
    ForEachLive(home->links, [&](AreaLink* link) {
      if (link && link->area && link->area->GetController() == this) linked = true;
    });
    if (!linked) CreateResourceConvoy(home);
  }
  // What the walks above made is only queued: the list is still the one taken at the start.
  for (size_t i = 0; i < mine.size(); ++i) {
    if (fromHome[i]) continue;
    const Convoy* c = mine[i];
    const Province* start = GetProvince(c->GetStartProvince());
    const bool flag = DeniesAccess(*this, c->GetEndProvince()) || DeniesAccess(*this, c->GetStartProvince()) ||
                      AreaOfProvince(c->GetStartProvince()) == AreaOfProvince(c->GetEndProvince());
    const Province* link = SupplyLinkOf(start);
    bool cancel;
    if (link && link->coastal)
      cancel = link != start || flag;
    else
      cancel = !start || !start->area_object || start->area_object->hub != static_cast<int32_t>(start->GetId()) || flag;
    if (cancel) Cancel(*c);
  }
}

void Country::CancelConvoysWithoutAccess() {
  for (Convoy* c : ConvoysOf(*this))
    if (DeniesAccess(*this, c->GetStartProvince()) || DeniesAccess(*this, c->GetEndProvince())) Cancel(*c);
}

// The convoy server's tests that the upkeep asks (worth running, the least transports of a
// route), from the convoy's own figures.
namespace {

// The owner's side of the test, taken once the first convoy asks: sizing the convoys changes
// only their own figures.
class WorthTest {
 public:
  explicit WorthTest(const Country& c) : owner(c) {}
  bool IsWorthRunning(const Convoy& convoy) {
    if (!taken) Take();
    for (int32_t i = 0; i < 4; ++i)
      if (convoy.sourceProduction.GetAmount(i) >= leastCargo[i] && lowStock[i]) return true;
    return false;
  }

 private:
  void Take() {
    for (int32_t i = 0; i < 4; ++i) {
      leastCargo[i] = 0.1f * owner.GetResourceIncome(i);
      lowStock[i] = owner.GetStockpile(i) <= 30.0f * owner.GetResourceExpense(i);
    }
    taken = true;
  }
  const Country& owner;
  bool taken = false;
  float leastCargo[4] = {};
  bool lowStock[4] = {};
};

int32_t MinimumTransports(const Country& owner, const Convoy& convoy) {
  float n = static_cast<float>(convoy.route.GetCount() + 1);
  for (uint32_t end : {convoy.GetStartProvince(), convoy.GetEndProvince()}) {
    const Province* p = GetProvince(end);
    if (p && p->controller && owner.IsAtWarWith(p->controller->GetIndex())) n *= 1.5f;
  }
  if (convoy.IsSupplyConvoy()) n *= 2.0f;
  return static_cast<int32_t>(n);
}

}  // namespace

void Country::MaintainConvoys() {
  transports_in_use = 0;
  int32_t freeT = static_cast<int32_t>(transports), freeE = static_cast<int32_t>(escorts);
  int32_t totalE = freeE, needE = 0, shortage = 0;
  std::vector<Convoy*> idle, working, weak;
  const std::vector<Convoy*>& all = ConvoysOf(*this);
  weak.reserve(all.size());  // most convoys are weak, most days
  const Area* home = GetCapitalArea();
  WorthTest worth(*this);
  for (Convoy* c : all) {
    totalE += c->escorts;
    if (c->route.GetCount() < 2) {
      idle.push_back(c);
      continue;
    }
    c->UpdateSourceProduction();
    const bool fromHome = IsFromHome(*c, *this, home);
    if (fromHome) {
      if (!c->NeedsOil() && !c->NeedsSupplies()) {
        idle.push_back(c);
        continue;
      }
      c->ComputeWantedTransports(fromHome);
      c->ComputeWantedEscorts();
      working.insert(working.begin(), c);
      shortage += std::max(0, c->wantedTransports - c->transports);
    } else {
      c->ComputeWantedTransports(fromHome);
      c->ComputeWantedEscorts();
      bool carries = false;
      for (int32_t i = 0; i < 4; ++i) carries = carries || c->sourceProduction.GetAmount(i) > 0.0f;
      if (!carries) {
        idle.push_back(c);
        continue;
      }
      if (worth.IsWorthRunning(*c))
        working.insert(working.begin(), c);
      else
        weak.push_back(c);
    }
    needE += c->wantedEscorts;
  }
  for (Convoy* c : idle) {
    if (c->transports > 0) {
      freeT += c->transports;
      PostConvoyEvent(CKQEVT_REM_TRANSPORTS, *c, c->transports, true);
    }
    if (c->escorts > 0) {
      freeE += c->escorts;
      PostConvoyEvent(CKQEVT_REM_ESCORTS, *c, c->escorts, true);
    }
  }
  shortage -= freeT;
  for (Convoy* c : weak) {
    int32_t r = c->transports - c->wantedTransports;
    if (shortage > 0 || c->transports < MinimumTransports(*this, *c)) r = c->transports;
    if (r > 0) {
      shortage -= r;
      freeT += r;
      PostConvoyEvent(CKQEVT_REM_TRANSPORTS, *c, r, true);
    }
    // Sent even for no escorts: every peer sees the same stream of requests.
    if (AgeOf(*c) > 14) {
      const int32_t e = c->escorts;
      PostConvoyEvent(CKQEVT_REM_ESCORTS, *c, e, true);
      freeE += e;
    }
  }
  for (Convoy* c : working) {
    const int32_t r = c->transports - c->wantedTransports;
    if (r > 0) {
      freeT += r;
      PostConvoyEvent(CKQEVT_REM_TRANSPORTS, *c, r, true);
    }
    if (c->transports > 0 && c->transports < MinimumTransports(*this, *c)) {
      freeT += c->transports;
      PostConvoyEvent(CKQEVT_REM_TRANSPORTS, *c, c->transports, true);
    }
  }
  for (const std::vector<Convoy*>* group : {&working, &weak})
    for (Convoy* c : *group) {
      transports_in_use += c->wantedTransports;
      const int32_t d = std::min(c->wantedTransports - c->transports, freeT);
      if (d > 0) {
        freeT -= d;
        PostConvoyEvent(CKQEVT_ADD_TRANSPORTS, *c, d, true);
      }
    }
  if (all.empty()) return;
  // Without any need the ratio is 1: every convoy keeps what it needs.
  const float ratio = needE > 0 ? std::min(1.0f, static_cast<float>(totalE) / static_cast<float>(needE)) : 1.0f;
  for (Convoy* c : all) {
    int32_t d = static_cast<int32_t>(static_cast<float>(c->wantedEscorts) * ratio - static_cast<float>(c->escorts));
    if (c->transports < 0) d = -c->escorts;
    if (d > 0 && AgeOf(*c) < 100) {
      d = std::min(d, freeE);
      if (d > 0) {
        freeE -= d;
        PostConvoyEvent(CKQEVT_ADD_ESCORTS, *c, d, true);
      }
    } else if (d < 0) {
      PostConvoyEvent(CKQEVT_REM_ESCORTS, *c, -d, true);
    }
  }
}

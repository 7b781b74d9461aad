/*
 * Answers requests about leaders on the authority and turns them into events that every machine
 * runs. A leader can be removed, created at random for a given unit, or brought into service on
 * arrival. Each request is checked for its payload size and for the sender's right to act for the
 * country before anything changes. An arriving leader goes to the largest unit of his branch, and
 * if none fits a new one is ordered near his location. That order must run before the activation,
 * which names the unit by its id.
 */
#include "rules/LeaderServer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/RandomLeaders.h"
#include "rules/RequestSenders.h"
#include "world/Area.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr int32_t kNoCategory = -1;

// The payload packs the type and the id into six bytes without padding, so each field is copied by
// itself; the id may not be aligned for a direct read.
TypedId ReadId(const uint8_t* bytes) {
  TypedId id;
  std::memcpy(&id.type, bytes, sizeof id.type);
  std::memcpy(&id.id, bytes + sizeof id.type, sizeof id.id);
  return id;
}

// A leader not yet attached to a country is found by his stored country index.
Country* CountryOf(const Leader* leader) {
  return leader->country ? leader->country : GetCountryByIndex(static_cast<int32_t>(leader->countryIndex));
}

bool IsSeaProvince(const Province* p) { return p && p->IsSea(); }

// A unit ordered for the leader at the place: its new id, or the null id.
template <class Event>
TypedId OrderUnit(Country* country, uint16_t type, uint32_t place, const Leader* leader) {
  // The id is drawn before the event is built, so the event can carry it and the caller can name
  // the unit in a later event.
  const TypedId unitId = NewTypedId();
  auto* event = new Event(type, *country->GetTypedId());
  event->Record().provinceId = place;
  event->Record().unit = unitId;
  event->Record().leader = *leader->GetTypedId();
  ExecEventNetLocal(event);
  return unitId;
}

}  // namespace

int LeaderServer::HandleEvent(CKQEvent* event) {
  if (!IsAuthority()) return 0;
  // Offsets below count from the end of the common header, and each case checks the size for the
  // last byte it reads.
  const auto* bytes = reinterpret_cast<const uint8_t*>(event->GetPayload()) + sizeof(EventPayload);
  const uint32_t size = event->GetPayloadCapacity();
  switch (event->GetType()) {
    case CKQEVT_REQUEST_REPLACEMENT_LEADER: {
      // The leader's id starts at offset 10 and takes six bytes, hence 16.
      if (size < sizeof(EventPayload) + 16) return 0;
      uint32_t country = 0;
      std::memcpy(&country, bytes, sizeof country);
      if (!MayRequestFor(*event, country)) return 0;
      Leader* leader = FindLeaderById(ReadId(bytes + 10));
      if (!leader) return 0;
      auto* kill = new KillLeaderEvent(CKQEVT_KILL_LEADER, TypedId(3, country));
      kill->Record().leader = *leader->GetTypedId();
      ExecEventNetLocal(kill);
      return 0;
    }
    case CKQEVT_REQUEST_NEW_LEADER: {
      if (size < sizeof(EventPayload) + 10) return 0;
      uint32_t country = 0;
      std::memcpy(&country, bytes, sizeof country);
      if (!MayRequestFor(*event, country)) return 0;
      const TypedId unit = ReadId(bytes + 4);
      // The unit is checked before the leader is made; otherwise a failed request would leave a
      // new leader without a post.
      if (!FindObject(unit)) return 0;
      Leader* leader = CreateRandomLeader(country, unit, kNoCategory);
      if (!leader) return 0;
      auto* activate = new EventSize26(CKQEVT_ACTIVATE_LEADER, *leader->country->GetTypedId());
      activate->Record().unit = unit;
      activate->Record().leader = *leader->GetTypedId();
      ExecEventNetLocal(activate);
      return 0;
    }
    case CKQEVT_ARRIVE_LEADER: {
      if (size < sizeof(EventPayload) + 6) return 0;
      Leader* leader = FindLeaderById(ReadId(bytes));
      // A dormant leader is not brought into service by this request.
      if (!leader || leader->dormant) return 0;
      Country* country = GetCountryByIndex(static_cast<int32_t>(leader->countryIndex));
      if (!country || !MayRequestFor(*event, leader->countryIndex)) return 0;
      // Attached before the choice of unit, since that search starts from the leader's country.
      leader->SetCountry(country);
      const TypedId unit = ChooseUnitForLeader(leader);
      // No unit and no place to order one, as for a naval leader without a base: he is not
      // activated and no notice goes out.
      if (unit.IsNull()) return 0;
      auto* activate = new EventSize26(CKQEVT_ACTIVATE_LEADER, *country->GetTypedId());
      activate->Record().unit = unit;
      activate->Record().leader = *leader->GetTypedId();
      ExecEventNetLocal(activate);
      AIEventRouter::Broadcast2(kLeaderArrivedNotice, country->GetIndex(), static_cast<uint32_t>(leader->category));
      return 0;
    }
    default:
      return 0;
  }
}

Leader* CreateRandomLeader(uint32_t countryIndex, const TypedId& unitId, int32_t category) {
  Country* country = GetCountryByIndex(static_cast<int32_t>(countryIndex));
  if (!country) return nullptr;
  auto* leader = new Leader(kNullId);
  leader->SetName(GetRandomLeaderName(countryIndex, 0).c_str());
  leader->AssignNewId();
  if (category == kNoCategory) {
    const auto* unit = dynamic_cast<const Unit*>(FindObject(unitId));
    // Naval gives 1, air 2, and everything else 0, including an id that names no unit.
    category = unit && unit->IsNaval() ? 1 : unit && unit->IsAir() ? 2 : 0;
  }
  leader->SetCategory(category);
  leader->SetDefaultRank(static_cast<int32_t>(countryIndex));
  leader->SetCountry(country);
  // The leader already exists here: the event only tells the other players.
  auto* create = new CreateLeaderEvent(CKQEVT_CREATE_LEADER, *country->GetTypedId());
  // The id must have been assigned by now, since the event passes it to the other machines.
  create->Record().id46 = *leader->GetTypedId();
  create->Record().value14 = countryIndex;
  ExecEventNetOnly(create);
  return leader;
}

// Returns the id of an existing unit or of one ordered on the spot, so a call can itself send a
// creation event. The null id comes back without a country, or when a fleet has nowhere to form.
TypedId ChooseUnitForLeader(Leader* leader) {
  Country* country = CountryOf(leader);
  if (!country) return kNullId;
  uint32_t place = leader->location == 0 ? country->GetSupplyCapital() : FindLeaderProvince(leader, leader->location);
  const int32_t category = leader->category;
  const Unit* best = nullptr;
  uint32_t bestSize = 0;
  for (uint32_t i = 0; i < country->units.GetCount(); ++i) {
    const Unit* unit = country->units.GetAt(i);
    if (!unit) continue;
    const bool fits = (category == 0 && !unit->IsNaval() && !unit->IsAir()) ||
                      (category == 1 && unit->IsNaval()) || (category == 2 && unit->IsAir());
    if (!fits) continue;
    const uint32_t size = static_cast<uint32_t>(unit->divisions.GetCount());
    // The comparison is strict and starts from 0: units without divisions are never taken, and
    // among sizes 3, 5 and 5 the first 5 wins.
    if (size > bestSize) {
      best = unit;
      bestSize = size;
    }
  }
  if (best) return *best->GetTypedId();
  switch (category) {
    case 1: {
      const Province* p = GetProvince(place);
      // A fleet needs a port. The capital is passed over even if it has one, in favour of the
      // country's first naval base.
      if (place == country->GetCapital() || !p || !p->GetPort()) place = country->FindFirstNavalBase();
      p = GetProvince(place);
      // The signed comparison turns away both 0 and a negative result stored in the unsigned id.
      if (static_cast<int32_t>(place) < 1 || !p || (!p->GetPort() && !p->IsSea())) return kNullId;
      return OrderUnit<CreateFleetEvent>(country, CKQEVT_CREATE_FLEET, place, leader);
    }
    case 2:
      return OrderUnit<CreateAirEvent>(country, CKQEVT_CREATE_AIR, place, leader);
    default:
      return OrderUnit<CreateArmyEvent>(country, CKQEVT_CREATE_ARMY, place, leader);
  }
}

// Looks for a province the country holds in widening steps: the given one, its neighbours, its
// area, then the nearest of all it controls. A sea province is accepted as it stands.
uint32_t FindLeaderProvince(const Leader* leader, uint32_t province) {
  const Country* country = CountryOf(leader);
  if (!country) return province;
  const Province* p = GetProvince(province);
  if (!p) return country->GetSupplyCapital();
  if (IsSeaProvince(p) || p->controller == country) return province;
  for (int32_t i = 0; i < p->neighbour_count; ++i) {
    const Province* n = GetProvince(static_cast<uint32_t>(p->neighbours[i].id));
    if (n && n->controller == country) return static_cast<uint32_t>(p->neighbours[i].id);
  }
  if (p->area_object)
    for (uint32_t i = 0; i < p->area_object->provinces.GetCount(); ++i) {
      const Province* member = p->area_object->provinces.GetAt(i);
      if (member && member->controller == country) return static_cast<uint32_t>(member->GetTypedId()->id);
    }
  const MapPoint from = GetProvinceCenter(static_cast<int32_t>(province));
  uint32_t nearest = 0;
  int64_t best = 12345678;
  for (uint32_t i = 0; i < country->controlled_provinces.GetCount(); ++i) {
    const uint32_t id = country->controlled_provinces.GetAt(i);
    const MapPoint to = GetProvinceCenter(static_cast<int32_t>(id));
    int64_t dx = std::llabs(static_cast<int64_t>(to.x) - from.x);
    // The map wraps around from east to west, so the shorter way counts: on a map 1000 wide, a gap
    // of 900 is really 100. There is no wrap from north to south.
    if (dx > kMapWidth / 2) dx = kMapWidth - dx;
    const int64_t dy = static_cast<int64_t>(to.y) - from.y;
    const auto distance = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (distance < best) {
      best = distance;
      nearest = id;
    }
  }
  // Id 0 means nothing was found, as for a country that controls no province.
  return nearest ? nearest : country->GetSupplyCapital();
}

#include "military/Unit.h"

#include <atomic>

#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "world/Province.h"

namespace {

std::atomic<int32_t> g_liveUnits{0};

constexpr int32_t kParatrooperType = 6;
constexpr int32_t kHqType = 10;

template <typename F>
void ForEachDivision(const List<Division*>& divisions, F&& f) {
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

}  // namespace

Unit::Unit(const TypedId& id, Country* unitOwner) : owner(unitOwner) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
  defaultLeader.SetUnit(this);
  ++g_liveUnits;
}

Unit::~Unit() {
  // Nothing that outlives the unit may keep pointing at it: the owner's list, the province
  // and port lists, the leaders and the divisions' back pointers.
  if (owner) {
    for (Country* c : CountryTable)
      if (c == owner) owner->units.Remove(this);
  }
  if (Province* p = GetProvince()) p->RemoveUnit(this);
  if (aboard) aboard->Remove(this);
  defaultLeader.SetUnit(nullptr);
  if (leader && leader->unit == this) leader->SetUnit(nullptr);
  leader = nullptr;
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    if (n->value) n->value->unit = nullptr;
    delete n->value;
  }
  divisions.RemoveAll();
  location = 0;
  --g_liveUnits;
}

namespace {
bool (*g_noFogQuery)() = nullptr;
}  // namespace

void Unit::InstallNoFogQuery(bool (*query)()) { g_noFogQuery = query; }

Country* Unit::GetController() const {
  if (control < static_cast<uint32_t>(kCountryCount) && CountryTable[control]) return CountryTable[control];
  return owner;
}

Country* Unit::SetOwner(Country* newOwner) {
  if (control >= static_cast<uint32_t>(kCountryCount) || !CountryTable[control]) control = kNoCountryIndex;
  owner = newOwner;
  if (newOwner) {
    defaultLeader.SetCountry(newOwner);
    // PENDING(random leader names): the default leader is named from the country and the id.
    defaultLeader.SetCategory(IsNaval() ? 1 : (IsAir() ? 2 : 0));
    if (leader) leader->SetCountry(newOwner);
    // PENDING(unit sprites): the counter is refreshed here.
    UpdateFlag();
  }
  ForEachDivision(divisions, [&](Division& d) { d.owner = newOwner; });
  return owner;
}

bool Unit::IsExiledFlagShown() const { return isExiled && battles.IsEmpty() && !retreat; }

void Unit::UpdateFlag() {
  retreat = 0;
  if (isExiled && battles.IsEmpty()) {
    flagPicture = "gfx\\map\\flags\\flag_exiled.bmp";
    return;
  }
  const Country* home = GetController();
  flagPicture = home ? std::string("gfx\\map\\flags\\flag_") + home->tag + ".bmp" : std::string();
}

void Unit::ShowRetreatFlag() {
  retreat = 1;
  flagPicture = "gfx\\map\\flags\\flag_retreat.bmp";
}

void Unit::StartRetreat() {
  if (retreat) return;
  ShowRetreatFlag();
  if (IsLand() || mission.GetKind() == MISSION_ATTACK)
    mission.Set(MISSION_NONE, location, 0.02f, true, false, GameDate(), GameDate());
}

bool Unit::IsInSupply() const {
  if (owner && owner->GetIndex() == kRebelCountry) return true;
  if (aboard && (IsLand() || IsAir())) return true;
  // PENDING(country supply): the owner's and the commander's supply of the province, and a
  // battle's neighbours, decide the rest.
  return false;
}

bool Unit::IsVisibleTo(const Country* viewer) const {
  if (g_noFogQuery && g_noFogQuery()) return true;
  if (!IsNaval() || retreat || !battles.IsEmpty()) return true;
  return !viewer || !owner || !viewer->IsAtWarWith(owner->GetIndex());
}

namespace {
bool IsAllianceMate(const Country* a, const Country* b) {
  return a && b && a->GetAllianceIdValue() != 0 && a->GetAllianceIdValue() == b->GetAllianceIdValue();
}
}  // namespace

bool Unit::IsVisibleToAlly(const Country* viewer) const {
  if (!IsNaval() || retreat || !battles.IsEmpty()) return true;
  if (!viewer || !owner) return false;
  return viewer->HasMilitaryAccessTo(owner->GetIndex()) || IsAllianceMate(viewer, owner);
}

int32_t Unit::GetLiveCount() { return g_liveUnits.load(); }

void Unit::AssignLeader(const TypedId& leaderId) {
  Leader* found = FindLeaderById(leaderId);
  if (!found) return;
  found->SetCountry(owner);
  if (owner) owner->leaders.Remove(found);
  found->SetUnit(this);
  found->dormant = 0;
  leader = found;
}

void Unit::ReleaseLeader(const TypedId& leaderId) {
  Leader* found = FindLeaderById(leaderId);
  if (found && found == leader) leader = nullptr;
}

float Unit::GetAverageOrganisation() const {
  float sum = 0.0f;
  int32_t count = 0;
  ForEachDivision(divisions, [&](const Division& d) {
    sum += d.GetOrganisation();
    ++count;
  });
  return count ? sum / static_cast<float>(count) : 0.0f;
}

float Unit::GetAverageOrganisationRatio() const {
  float sum = 0.0f;
  int32_t count = 0;
  ForEachDivision(divisions, [&](const Division& d) {
    const float max = d.GetMaxOrganisation();
    sum += max > 0.0f ? d.GetOrganisation() / max : 0.0f;
    ++count;
  });
  return count ? sum / static_cast<float>(count) : 0.0f;
}

float Unit::GetAverageMaxSpeed() const {
  float sum = 0.0f;
  int32_t count = 0;
  ForEachDivision(divisions, [&](const Division& d) {
    sum += d.GetMaxSpeed();
    ++count;
  });
  return count ? sum / static_cast<float>(count) : 0.0f;
}

int32_t Unit::GetMobilityClass() const {
  if (!IsLand()) return 1;
  bool garrison = false;
  bool other = false;
  ForEachDivision(divisions, [&](const Division& d) {
    const int32_t c = d.GetMobilityClass();
    if (c == 2) garrison = true;
    else if (c != 1) other = true;
  });
  if (garrison) return 2;
  return other ? 0 : 1;
}

bool Unit::IsAllParatroopers() const {
  bool any = false;
  bool all = true;
  ForEachDivision(divisions, [&](const Division& d) {
    any = true;
    if (d.type != kParatrooperType) all = false;
  });
  return any && all;
}

float Unit::GetTotalStrength() const {
  float sum = 0.0f;
  ForEachDivision(divisions, [&](const Division& d) { sum += d.strength; });
  return sum;
}

bool Unit::IsOutOfFuel() const {
  bool out = false;
  ForEachDivision(divisions, [&](const Division& d) { out = out || d.outOfFuel; });
  return out;
}

bool Unit::HasHQ() const {
  bool hq = false;
  ForEachDivision(divisions, [&](const Division& d) { hq = hq || d.type == kHqType; });
  return hq;
}

bool Unit::IsCommandHQ() const { return HasHQ() && GetLeader()->rank < 2; }

uint32_t Unit::GetDestination() const {
  const ListNode<uint16_t>* last = nullptr;
  for (const ListNode<uint16_t>* n = movePath.GetHead(); n; n = n->next)
    if (!n->deleted) last = n;
  return last ? last->value : location;
}

UnitStack* Unit::GetLocationUnits() {
  if (aboard) return aboard;
  Province* p = GetProvince();
  return p ? p->GetUnits() : nullptr;
}

List<Unit*>* Unit::GetProvinceUnits() {
  Province* p = GetProvince();
  return p ? p->GetUnits() : nullptr;
}

Province* Unit::GetProvince() const { return location ? ::GetProvince(location) : nullptr; }

void Unit::PlaceIn(uint32_t provinceId) {
  if (Province* old = GetProvince()) old->RemoveUnit(this);
  location = provinceId;
  if (Province* p = GetProvince()) p->AddUnit(this);
}

bool NavalUnit::CanEmbark(Unit* unit) const {
  if (!unit) return false;
  const Province* here = GetProvince();
  const bool near = unit->location == location || (here && here->IsAdjacent(unit->location));
  return near && transportRoom >= unit->GetTransportWeight();
}

bool AirUnit::HasRoomFor(Unit* unit) const {
  if (!unit) return false;
  float capacity = 0.0f;
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsAirWing())
      capacity += static_cast<const AirWing*>(n->value)->GetTransportCapability();
  float load = 0.0f;
  for (ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) load += static_cast<float>(n->value->GetTransportWeight());
  return capacity - load >= static_cast<float>(unit->GetTransportWeight());
}

float AirUnit::GetRange() const {
  float shortest = 100000.0f;
  bool any = false;
  ForEachDivision(divisions, [&](const Division& d) {
    if (!d.IsAirWing()) return;
    any = true;
    const float r = static_cast<const AirWing&>(d).GetEffectiveRange();
    if (r < shortest) shortest = r;
  });
  return any ? shortest * 0.01f : 1000.0f;
}

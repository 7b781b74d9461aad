// The rules questions a country answers about itself: war, diplomacy, alliances, espionage,
// buildings, research slots, reach over land and the unit kinds it may use.
#include <cmath>
#include <vector>

#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/RevoltDefinition.h"
#include "country/WarRecord.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "rules/Treaty.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kReservedCountry = 163;

// GetCountryByIndex's answer, read from the table here: the computer asks it of every country
// for each of its diplomatic choices.
const Country* Existing(uint32_t index) {
  // An index past the table and an empty slot both give null, so callers need a single test.
  return index < static_cast<uint32_t>(kCountryCount) ? CountryTable[index] : nullptr;
}

// A democracy whose interventionism is below 5 keeps out of alliances and guarantees. The
// slider is read first: the government is worked out from two of them.
bool IsIsolationist(const Country& c) {
  // Without a policy the slider counts as 0, so the answer then rests on IsDemocratic alone.
  const int32_t interventionism = c.policy ? c.policy->sliders[kSliderInterventionism] : 0;
  return interventionism < 5 && c.IsDemocratic();
}

// A null group counts as not standing, so a country's alliance can be passed in untested.
bool IsStanding(const CountryGroup* group) { return group && group->IsFaction(); }

// A country that exists answers with its own regular_id; for an empty slot the revolt definition
// does. 0 means no parent.
uint32_t ParentOf(uint32_t index) {
  if (const Country* c = Existing(index)) return c->regular_id;
  return index < static_cast<uint32_t>(kCountryCount) ? RevoltDefinitions[index].regularId : 0;
}

GameDate Today() { return GetGameDate(); }

// Country::IsValidDiplomaticTarget of a target that exists: the foreign minister asks it of
// every country each round, with the target already in hand.
bool IsOpenTarget(const Country& c, uint32_t target) {
  // The range test must come first, because target indexes diplomatic_dates.
  return Country::IsRegularCountryIndex(target) && target != c.GetIndex() &&
         !c.diplomatic_dates[target].IsAfter(Today());
}

}  // namespace

bool Country::IsRegularCountryIndex(uint32_t index) {
  return index != 0 && index != kReservedCountry && index < kRebelCountry;
}

bool Country::IsValidDiplomaticTarget(uint32_t target) const {
  return IsRegularCountryIndex(target) && Existing(target) && IsOpenTarget(*this, target);
}

// True for parent and offshoot in either direction, and for two offshoots of one parent. If 5 and
// 6 both have regular_id 2, then 5 and 6 match each other and each matches 2. The test for p != 0
// keeps two countries without a parent from matching.
bool Country::IsSameParentNation(uint32_t country) const {
  if (country == GetIndex() || country >= static_cast<uint32_t>(kCountryCount)) return false;
  const uint32_t p = ParentOf(country);
  if (p != 0 && (p == GetIndex() || p == regular_id)) return true;
  return regular_id == country;
}

namespace {

// CanDeclareWarOn, with the democracy's bar asked of `barred` only once the target passes the
// standing arrangements.
template <class Barred>
bool Declarable(const Country& c, uint32_t target, bool forced, Barred&& barred) {
  if (target == 0 || target >= kRebelCountry) return false;
  const Relation& r = c.relations.records[target];
  if (r.allied || r.access || target == c.GetIndex() || r.war || r.warDeclared || r.coBelligerent) return false;
  if (forced) return true;
  const Country* other = CountryTable[target];
  if (r.warOverride || !other || other->relations.master == c.GetIndex()) return false;
  if (barred(*other)) return false;
  return IsOpenTarget(c, target);
}

bool IsBarred(const Country::DeclarationBar& bar, const Country& other) {
  return bar.restrained && other.belligerence < bar.threshold;
}

}  // namespace

bool Country::CanDeclareWarOn(uint32_t target, bool forced) const {
  return Declarable(*this, target, forced,
                    [this](const Country& other) { return IsBarred(GetDeclarationBar(), other); });
}

Country::DeclarationBar Country::GetDeclarationBar() const {
  // Democracies wait until the target has shown enough belligerence, unless the game's
  // option lets them go to war freely.
  DeclarationBar bar;
  const bool restrained = !TheUserSettings || TheUserSettings->democracyWar == 0;
  if (restrained && policy && IsDemocratic()) {
    bar.restrained = true;
    bar.threshold = static_cast<float>(static_cast<int32_t>(policy->GetRequiredBelligerence(0)));
  }
  return bar;
}

bool Country::CanDeclareWarOnWith(uint32_t target, const DeclarationBar& bar) const {
  return Declarable(*this, target, false, [&bar](const Country& other) { return IsBarred(bar, other); });
}

namespace {

// The quantity of the country's building orders of a kind, in one province or anywhere (0).
int32_t CountBuildingOrders(const Country& c, int32_t kind, uint32_t province) {
  int32_t total = 0;
  for (const ListNode<Development*>* n = c.developments.GetHead(); n; n = n->next) {
    // The list also holds orders that are not for provinces; the cast turns those into null, and
    // they are passed over like deleted nodes.
    const auto* order = n->deleted ? nullptr : dynamic_cast<const ProvinceDevelopment*>(n->value);
    if (!order || static_cast<int32_t>(order->kind) != kind) continue;
    if (province != 0 && order->province != province) continue;
    // An order with a size of 0 or less still stands for one building.
    total += order->size > 0 ? order->size : 1;
  }
  return total;
}

}  // namespace

// The province is optional. With 0 only the kind, the country-wide limits of reactor and test
// site, and allowed_buildings decide; with a province its supply, its ground and the room left for
// one more building are tested too.
bool Country::CanBuildBuilding(int32_t kind, uint32_t provinceId) const {
  // Keeps kind inside allowed_buildings, which the last line indexes.
  if (kind < 1 || kind >= kBuildingKinds) return false;
  const Province* p = provinceId != 0 ? GetProvince(provinceId) : nullptr;
  if (provinceId != 0 && (!p || !p->CanBeSupplied(this))) return false;
  // A reactor or test site grows one level at a time up to its limit; the orders counted are
  // this country's own.
  const int32_t existing = kind == kNuclearReactor ? GetNuclearReactorLevel() : kind == kRocketTest ? GetRocketTestSiteLevel() : 0;
  // Orders and standing levels count together: with a maximum of 6, four levels and two orders
  // already refuse a further one.
  if (kind == kNuclearReactor && CountBuildingOrders(*this, kind, 0) + existing >= max_reactor_size) return false;
  if (kind == kRocketTest &&
      static_cast<float>(CountBuildingOrders(*this, kind, 0) + existing) >= GetImprovementMaxLevel(kRocketTest))
    return false;
  if (p) {
    if (!p->coastal && (kind == kCoastalFort || kind == kNavalBase)) return false;
    if (kind == kIndustry && p->GetInfrastructure() < 0.33f) return false;
    const ProvinceImprovement* here = p->GetImprovement(kind);
    const float base = here ? here->baseLevel : 0.0f;
    // Once a reactor or test site stands somewhere, a province without one is refused, so further
    // levels go where the first was built.
    if ((kind == kNuclearReactor || kind == kRocketTest) && existing > 0 && base < 0.01f) return false;
    const float size = GetBuildingSize(kind);
    const float maximum = GetImprovementMaxLevel(kind);
    for (const ListNode<Development*>* n = developments.GetHead(); n; n = n->next) {
      const auto* order = n->deleted ? nullptr : dynamic_cast<const ProvinceDevelopment*>(n->value);
      if (!order || static_cast<int32_t>(order->kind) != kind || order->province != provinceId) continue;
      const int32_t quantity = order->size > 0 ? order->size : 1;
      // One more building is added to the order before comparing. With size 1, base 3 and maximum
      // 10, an order of 6 passes (7 + 3 = 10) and an order of 7 does not.
      if (static_cast<float>(quantity + 1) * size + base > maximum) return false;
    }
    // The small margin absorbs float rounding, which could otherwise refuse the last level when
    // base plus size lands just above the maximum.
    if (base + size > maximum + 0.00001f) return false;
  }
  return allowed_buildings[kind] != 0;
}

int32_t Country::GetQueuedBuildingLevels(int32_t kind) const { return CountBuildingOrders(*this, kind, 0); }

int32_t Country::GetFreeReactorAllowance() const {
  // Queued levels are taken off as well as standing ones, so an allowance of 6 with one queued and
  // three standing leaves 2. Nothing holds the result at 0, so it can be negative.
  return GetNuclearReactorAllowance() - GetQueuedBuildingLevels(kNuclearReactor) - GetNuclearReactorLevel();
}

int32_t Country::GetResearchSlotCount() const {
  // One slot, and one more for each full 20 of gross_ic, kept within 1 to 5: 19 gives 1, 20 gives
  // 2, and from 80 on it stays at 5.
  const int32_t slots = gross_ic / 20 + 1;
  return slots < 1 ? 1 : (slots > 5 ? 5 : slots);
}

// ---- Alliances.

bool Country::IsAtWarWithAllianceMember(const CountryGroup* group) const {
  // No group means no member to be at war with, so null gives false.
  if (!group) return false;
  for (const ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next)
    if (!n->deleted && Existing(n->value) && IsAtWarWith(n->value)) return true;
  return false;
}

bool Country::CanLeaveAlliance(const CountryGroup* group) const {
  if (!group || IsAtWar() || !group->IsMember(GetIndex())) return false;
  // The leader stays with a standing alliance, and with any alliance while it fights.
  if (group->GetLeader() == GetIndex() && (IsStanding(group) || group->CountRunningWars() > 0)) return false;
  return relations.master == 0 || !group->IsMember(relations.master);
}

bool Country::CanBanFromAlliance(const CountryGroup* group, uint32_t target) const {
  // IsValidDiplomaticTarget refuses the country's own index, so a leader cannot ban itself.
  return group && group->IsMember(target) && group->GetLeader() == GetIndex() && !HasSecondAccessFlag(target) &&
         IsValidDiplomaticTarget(target);
}

bool Country::CanInviteToAlliance(const CountryGroup* group, uint32_t target) const {
  // Only the leader invites, and only while it has no master of its own.
  if (!group || group->GetLeader() != GetIndex() || relations.master != 0) return false;
  const Country* other = Existing(target);
  if (!other) return false;
  // A country that already has an alliance can be drawn away only from a group that is not a
  // faction, and only into one that is. The same rule returns in CanJoinAllianceByPolicy and
  // CanOfferAlliance.
  if (other->alliance && (!IsStanding(group) || IsStanding(other->alliance))) return false;
  if (group->IsMember(target) || IsAtWarWithAllianceMember(group)) return false;
  return IsValidDiplomaticTarget(target);
}

bool Country::CanJoinAllianceByPolicy(const CountryGroup* group) const {
  if (!group) return false;
  // An isolationist country joins only while it is at war and not yet in a faction.
  if (IsIsolationist(*this) && !(IsAtWar() && !IsStanding(alliance))) return false;
  if (alliance && (!IsStanding(group) || IsStanding(alliance))) return false;
  if (group->IsMember(GetIndex())) return false;
  const uint32_t leader = group->GetLeader();
  // The group needs a leader that exists, is a regular country and is not this one.
  if (!IsRegularCountryIndex(leader) || leader == GetIndex() || !Existing(leader)) return false;
  return !IsAtWarWithAllianceMember(group);
}

bool Country::CanOfferAlliance(uint32_t target) const {
  const Country* other = Existing(target);
  if (!other || target == relations.master || IsAtWarRecord(*this, target)) return false;
  // The target's isolation is lifted by a war of its own, as long as it is not already in a
  // faction.
  if (IsIsolationist(*other) && (!other->IsAtWar() || IsStanding(other->alliance))) return false;
  if (other->alliance && (!alliance || !IsStanding(alliance) || IsStanding(other->alliance))) return false;
  if (alliance) {
    if (alliance->GetLeader() != GetIndex() || alliance->IsMember(target)) return false;
    // Here the target's wars are tested against our members, while CanInviteToAlliance tests this
    // country's wars against them.
    if (other->IsAtWarWithAllianceMember(alliance)) return false;
  } else if (IsIsolationist(*this) && !IsAtWar()) {
    return false;
  }
  // The target is known to exist by now, so IsOpenTarget is enough and the table is not read
  // again.
  return IsOpenTarget(*this, target);
}

// ---- Small tests.

bool Country::IsAtPeaceWith(uint32_t country) const { return relations.Get(country).war == 0; }

// Reads the coBelligerent field of the relation, not the access field.
bool Country::HasSecondAccessFlag(uint32_t country) const { return relations.Get(country).coBelligerent != 0; }

bool Country::IsSameAlliance(uint32_t country) const {
  const Country* other = Existing(country);
  // The test for a non-null alliance matters: without it two countries that both have none would
  // compare as equal.
  return other && alliance && alliance == other->alliance;
}

bool Country::HasConquered(uint32_t target) const {
  const Country* other = Existing(target);
  if (!other || !IsAtWarWith(target)) return false;
  const Province* capitalProvince = GetProvince(other->capital);
  // This country must hold the capital itself; a capital held by an ally does not count.
  if (!capitalProvince || capitalProvince->controller != this) return false;
  // Provinces worth no points may remain in the target's hands; a single one with points denies
  // the conquest.
  for (const ListNode<uint32_t>* n = other->controlled_provinces.GetHead(); n; n = n->next)
    if (const Province* p = n->deleted ? nullptr : GetProvince(n->value); p && p->points > 0) return false;
  return true;
}

namespace {

int32_t LandDivisions(const Country& c) {
  int32_t count = 0;
  for (const ListNode<Unit*>* u = c.units.GetHead(); u; u = u->next)
    if (!u->deleted && u->value && u->value->IsLand()) count += static_cast<int32_t>(u->value->divisions.GetCount());
  return count;
}

bool ActiveOn(const RevoltDefinition& r, const GameDate& today) {
  // Refusing an empty province list here also protects GetLiberatableNations, which divides by its
  // length.
  if (r.minimum.IsEmpty() || !r.liberate || r.date.IsAfter(today)) return false;
  // An undated end never comes.
  return r.expiryDate.IsUndated() || !today.IsAfter(r.expiryDate);
}

}  // namespace

bool Country::CanForcePuppet(uint32_t target) const {
  const Country* other = Existing(target);
  if (!other) return false;
  const Province* theirCapital = GetProvince(other->capital);
  if (!theirCapital || theirCapital->controller != this) return false;
  // Integer halving rounds down: with 7 land divisions of our own, the target may have at most 3.
  if (LandDivisions(*other) > LandDivisions(*this) / 2) return false;
  int32_t total = 0, held = 0;
  for (const ListNode<uint32_t>* n = other->owned_provinces.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : GetProvince(n->value);
    if (!p) continue;
    total += p->points;
    const Country* holder = p->controller;
    // Provinces held by members of our alliance count as ours. The alliance is tested for null
    // first, so holders without one do not match a country without one.
    if (holder == this || (holder && alliance && holder->alliance == alliance)) held += p->points;
  }
  // Asks for two thirds of the points without dividing: of 30 points, 20 held pass (60 >= 60) and
  // 19 fail (57). The first test keeps out a country worth no points, for which 0 >= 0 would hold.
  return total >= 1 && 3 * held >= 2 * total;
}

bool Country::CanOfferAnnexation(uint32_t target) const {
  const Country* other = Existing(target);
  if (!IsRegularCountryIndex(target) || !other || other->IsAtWar()) return false;
  return neighbours[target] != 0 && other->alliance && IsValidDiplomaticTarget(target);
}

// Works in two passes: it first lists the nations of which this country holds enough, then drops
// one of each related pair. The results are added to the end of out, which is not cleared.
void Country::GetLiberatableNations(List<uint32_t>& out) const {
  const GameDate today = Today();
  std::vector<uint32_t> listed;
  for (uint32_t i = 1; i < static_cast<uint32_t>(kCountryCount); ++i) {
    const RevoltDefinition& r = RevoltDefinitions[i];
    // Only nations that do not exist at present are considered, and none that shares a parent with
    // this country.
    if (Existing(i) || !ActiveOn(r, today) || IsSameParentNation(i)) continue;
    int32_t held = 0;
    bool foreign = false;
    for (const ListNode<int32_t>* n = r.minimum.GetHead(); n; n = n->next) {
      const auto id = static_cast<uint32_t>(n->value);
      // Our own capital and supply capital never count as held, yet they stay in the divisor below
      // and so lower the share.
      if (n->deleted || id == capital || id == GetSupplyCapital()) continue;
      const Province* p = GetProvince(id);
      if (!p) continue;
      if (p->controller == this) ++held;
      if (!p->IsNationalOf(this)) foreign = true;
    }
    // At least one of the provinces looked at must not be national ground of ours, or the nation
    // is not offered.
    if (!foreign) continue;
    // Holding 2 of 4 provinces gives 0.5 and is too little; with the nation's capital among them
    // it becomes 0.75 and passes.
    float share = static_cast<float>(held) / static_cast<float>(r.minimum.GetCount());
    const Province* theirCapital = r.capital > 0 ? GetProvince(static_cast<uint32_t>(r.capital)) : nullptr;
    if (theirCapital && theirCapital->controller == this) share += 0.25f;
    if (share >= 0.51f) listed.push_back(i);
  }
  // Of a parent and its offshoot only one is offered: the one whose government is of our
  // ideology group, else the one without a parent.
  const int32_t group = GetIdeologyGroup();
  const auto fits = [group](uint32_t n) {
    // The leading :: picks the free function; without it the name would find the member of
    // Country.
    return ::GetIdeologyGroup(static_cast<int32_t>(RevoltDefinitions[n].intrinsicGovType)) == group;
  };
  std::vector<bool> dropped(listed.size(), false);
  for (size_t x = 0; x < listed.size(); ++x)
    for (size_t y = x + 1; y < listed.size(); ++y) {
      // A nation already dropped must not knock out another one.
      if (dropped[x] || dropped[y]) continue;
      const uint32_t a = listed[x], b = listed[y];
      if (RevoltDefinitions[a].regularId != b && RevoltDefinitions[b].regularId != a) continue;
      size_t loser;
      // When both governments fit, the one listed first stays.
      if (fits(a)) loser = y;
      else if (fits(b)) loser = x;
      else loser = RevoltDefinitions[a].regularId == 0 ? y : x;
      dropped[loser] = true;
    }
  for (size_t k = 0; k < listed.size(); ++k)
    if (!dropped[k]) out.AddTail(listed[k]);
}

bool Country::CanLiberateAnyNation() const {
  List<uint32_t> nations;
  // Runs the whole search over all nations, so it costs as much as asking for the list.
  GetLiberatableNations(nations);
  return !nations.IsEmpty();
}

bool Country::CanLoadNuke(const Division* division) const {
  if (!division) return false;
  // A division without a unit skips these tests and is judged by its type alone.
  if (const Unit* unit = division->GetUnit())
    if (unit->IsMoving() || !unit->currentCombat.IsNull() || unit->IsInCombat()) return false;
  return MayUseUnitKind(division);
}

bool Country::MayUseUnitKind(const Division* division) const {
  if (!division) return false;
  // Type 14 passes without condition; types 19 and 20 also need nuclear_carrier to be set.
  if (division->type == 14) return true;
  return (division->type == 19 || division->type == 20) && nuclear_carrier != 0;
}

namespace {

// Grants this country passage: its own ground, or a holder that gave it military access.
bool LetsIn(const Country& self, const Province& p) {
  // The access asked for is the one recorded in the holder's relations towards us, not the one in
  // ours. Ground without a controller lets everyone in.
  return !p.controller || p.controller == &self || p.controller->relations.Get(self.GetIndex()).HasAccess();
}

}  // namespace

bool Country::CanStationUnit(Unit* unit) const {
  if (!unit || unit->divisions.IsEmpty() || unit->ignoreEvents || unit->IsInCombat()) return false;
  // Control decides here, not ownership, and naval units are never accepted.
  if (unit->GetController() != this || unit->IsNaval()) return false;
  const Province* province = unit->GetProvince();
  if (!province || !LetsIn(*this, *province)) return false;
  // An aircraft unit must have nothing aboard.
  if (AirUnit* air = unit->AsAirUnit(); air && !air->carried.IsEmpty()) return false;
  return province->FindSupplySource(this) >= 1;
}

// Both ends must pass: CanStationUnit covers the province the unit is in now, the rest covers the
// target. LetsIn would accept a target without a controller, so that is tested apart.
bool Country::CanStationUnitIn(Unit* unit, uint32_t provinceId) const {
  if (!CanStationUnit(unit)) return false;
  const Province* target = GetProvince(provinceId);
  return target && target->controller && LetsIn(*this, *target) && target->FindSupplySource(this) >= 1;
}

bool Country::CanAttachBrigade(const Division* division, const Division* entry) const {
  if (!division || !entry) return false;
  const Unit* unit = division->unit;
  if (!unit || unit->IsInCombat() || !division->CanTakeBrigade()) return false;
  if (division->HasBrigadeType(entry->brigadeType) || division->IsOnOffensive()) return false;
  const Province* where = unit->GetProvince();
  // A ship takes a brigade only in a province this country controls; other divisions have no such
  // limit at this point.
  if (!where || (division->IsShip() && where->controller != this)) return false;
  // The brigade waits where it was placed, or at the capital.
  const Province* from = GetProvince(entry->location > 0 ? static_cast<uint32_t>(entry->location) : capital);
  // The brigade's place and the division's province must have the same owner; who controls them is
  // not compared.
  if (!from || !from->owner || !where->owner || from->owner != where->owner) return false;
  return IsBrigadeAllowedForDivision(entry->brigadeType, division->type);
}

bool Country::CanUnitAcceptDivision(const Unit* unit, const Division* /*division*/) const {
  if (!unit || !unit->IsAir()) return true;
  const float limit = TheGlobals ? TheGlobals->GetMiscCombat(41) : 0.0f;
  // The comparison is strict, so a limit of 4 lets a unit with 3 divisions take one more. Without
  // globals the limit is 0 and every air unit refuses.
  return static_cast<float>(unit->divisions.GetCount()) < limit;
}

// Answers for the list as a whole: a single unit that fails a test refuses all of them.
bool Country::CanUnitActHere(const UnitList& units) const {
  if (units.GetCount() < 2) return false;
  // Together in one province, none fighting or on the move.
  if (!units.AreAllIdleTogether()) return false;
  // One air unit is enough to put the weight of the whole list under the limit. A weight equal to
  // the limit still passes.
  if (units.HasAirUnit() && TheGlobals &&
      static_cast<float>(units.GetTotalTransportWeight()) > TheGlobals->GetMiscCombat(41))
    return false;
  // One rocket division is enough for a unit to count as carrying missiles.
  const auto carriesMissiles = [](const Unit& u) {
    for (const ListNode<Division*>* d = u.divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value && d->value->IsRocket()) return true;
    return false;
  };
  // Must be settled before the loop below, since an air unit with missiles is accepted only if
  // every other unit in the list carries them too.
  bool allMissiles = true;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !carriesMissiles(*n->value)) allMissiles = false;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    Unit& u = *n->value;
    // The unit must be owned by this country and, further down, controlled by it as well.
    if (u.owner != this) return false;
    if (u.IsLand() && u.GetCarrier()) return false;
    if (NavalUnit* fleet = u.AsNavalUnit(); fleet && !fleet->carried.IsEmpty()) return false;
    if (AirUnit* air = u.AsAirUnit(); air && (!air->carried.IsEmpty() || (carriesMissiles(u) && !allMissiles)))
      return false;
    if (!u.TestReadiness() || u.GetController() != this) return false;
  }
  return true;
}

// The list is newly allocated for each call and belongs to the caller. It is empty, not null, when
// nothing can be researched.
List<TechApplication*>* Country::GetResearchableTechs() {
  auto* list = new List<TechApplication*>();
  for (int32_t a = 0; a < kTechAreaCount; ++a)
    for (auto* n = GetTechnologyArea(a)->applications.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && CanResearch(n->value)) list->AddTail(n->value);
  return list;
}

bool Country::CanResearch(const TechApplication* technology) {
  // A technology whose blueprint is in the blueprints list is refused here.
  if (!technology || blueprints.Contains(*technology->GetTypedId())) return false;
  const uint32_t state = technology->CheckResearchable(this);
  // Research already under way also counts, so GetResearchableTechs includes technologies in
  // progress.
  return state == kResearchable || state == kTechBeingResearched;
}

bool Country::HasUndeployedOrFinished() const {
  // Dormant divisions in the pool do not count as waiting.
  for (const ListNode<Division*>* n = division_pool.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->dormant) return true;
  // Finished items of an order that wait for a place.
  for (const ListNode<Development*>* n = developments.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->state > 0) return true;
  return false;
}

float Country::GetInterventionScore(const Country* other) const {
  if (!other) return 0.0f;
  if (IsAtWar())
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i)
      if (IsAtWarWith(i) && other->relations.IsGuaranteeing(i)) return 0.0f;
  const auto democracy = static_cast<float>(other->GetDomesticSlider(kSliderDemocratic));
  const auto interventionism = static_cast<float>(other->GetDomesticSlider(kSliderInterventionism));
  // The score rises with the democratic slider and falls with interventionism: 10 and 1 give 18 *
  // 1.11, about 20, while 1 and 10 give 0.
  return (democracy + 9.0f - interventionism) * 1.1111112f;
}

bool Country::IsReachableByLand(uint32_t from, uint32_t to) const {
  const Province* a = GetProvince(from);
  const Province* b = GetProvince(to);
  if (!a || !b || !a->area_object || !b->area_object) return false;
  // Within one area the answer is yes at once, without asking whether this country may enter it.
  if (a->area_object == b->area_object) return true;
  // The areas whose first province this country may enter.
  class EnterableAreaCost : public AreaCostRule {
   public:
    using AreaCostRule::AreaCostRule;
    // The first province stands for its whole area. An open area costs 1; a negative cost marks a
    // closed one, as does an area with no first province.
    float GetCost(CountryArea& area) const override {
      const Province* first = area.GetFirstProvince();
      return first && country->CanEnterProvince(first) ? 1.0f : -1.0f;
    }
  };
  // The search lets its goal in unasked; the goal area must be open to this country too.
  const Province* goal = b->area_object->GetFirstProvince();
  if (!goal || !CanEnterProvince(goal)) return false;
  // The search needs somewhere to put its route, but only whether one was found is used.
  List<Area*> path;
  return FindAreaPath(a->area_object, b->area_object, EnterableAreaCost(this), path);
}

// ---- Diplomatic actions and espionage.

bool Country::CanPerformDiplomaticAction(uint32_t action, uint32_t variant, uint32_t target) const {
  // This action has no target, so it is answered before the target is looked up.
  if (action == 26) return CanLiberateAnyNation();
  const Country* other = Existing(target);
  if (!other) return false;
  const int32_t cost = relations.GetDiplomaticActionCost(action, variant, other);
  // Money is cut to a whole number first: 5.9 pays a cost of 5, 4.9 does not. An action without
  // cost passes even when money is below zero.
  if (cost > 0 && cost > static_cast<int32_t>(money)) return false;
  // Worked out once for the cases below. Those that leave it out, such as 12, 13, 15 and 27, are
  // not held back by the diplomatic date.
  const bool valid = IsValidDiplomaticTarget(target);
  const Relation& r = relations.Get(target);
  switch (action) {
    case 0: return CanDeclareWarOn(target, false);
    case 1: return CanOfferAlliance(target);
    case 2:
      return alliance && CanOfferAlliance(target) && CanInviteToAlliance(alliance, target) &&
             CanJoinAllianceByPolicy(alliance);
    case 3: return other->alliance && CanJoinAllianceByPolicy(other->alliance) && valid;
    case 4: return alliance && CanLeaveAlliance(alliance) && valid;
    case 5: return alliance && CanBanFromAlliance(alliance, target);
    case 6:
    case 7: return valid;
    case 8: return !r.access && !IsAtWarWith(target) && valid;
    case 9: {
      if (!r.access) return false;
      // Access cannot be given up while one of our units still stands in a province the target
      // owns.
      for (const ListNode<Unit*>* u = units.GetHead(); u; u = u->next) {
        const Province* p = u->deleted || !u->value ? nullptr : u->value->GetProvince();
        if (p && p->owner == other) return false;
      }
      return valid;
    }
    case 10: return other->relations.HasAccess(GetIndex()) && valid;
    case 11: return IsSameAlliance(target) && other->military_control[GetIndex()] == 0 && valid;
    case 12: return true;
    case 13:
    case 27: return IsSameAlliance(target);
    case 14:
      return !IsAtWarWith(target) && !relations.IsGuaranteeing(target) && !IsIsolationist(*this) && valid;
    case 15: return HasConquered(target);
    case 16: return IsAtWarWith(target) && CanForcePuppet(target) && valid;
    case 17: return claims[target] != 0 && valid;
    case 18:
    case 21: {
      const uint32_t theirs = other->relations.master, ours = relations.master;
      // Either side may have a master only if that master is the other side; a tie to a third
      // country rules the action out.
      return !IsAtWarWith(target) && (theirs == 0 || theirs == GetIndex()) && (ours == 0 || ours == target) && valid;
    }
    case 19: return !r.warOverride && !IsAtWarWith(target) && valid;
    case 20: return r.warOverride && valid;
    case 22: return r.trade && valid;
    case 23: {
      if (const List<Treaty*>* treaties = GetTreatyList())
        for (const ListNode<Treaty*>* n = treaties->GetHead(); n; n = n->next) {
          const Treaty* t = n->deleted ? nullptr : n->value;
          // For this action variant is the id of a treaty, and this country must be one of its two
          // parties.
          if (t && t->GetTypedId()->id == variant && (t->first == GetIndex() || t->second == GetIndex())) return valid;
        }
      return false;
    }
    case 24: return IsAtWarWith(target) && valid;
    case 25: return other->relations.master == GetIndex() && valid;
    default: return false;
  }
}

bool Country::CanDoEspionageAction(uint32_t action, uint32_t variant, uint32_t target) const {
  if (target >= static_cast<uint32_t>(kCountryCount)) return false;
  const Country* other = Existing(target);
  // The asking country pays, so its own money decides.
  const bool affordable = money > relations.GetSpyActionCost(action, variant, other);
  const uint32_t agents = per_country_value[target];
  // Nothing against a country before the wait its last mission left there has passed (the
  // date the espionage notice set, before today); the intelligence panel shows that date.
  const bool running = !spy_report_dates[target].IsNotBefore(Today());
  if (target == GetIndex()) {
    if (action == 14) return affordable && running && agents >= 1;
    if (action == 2) return affordable && running && agents < 10;
    return false;
  }
  const bool open = running && allies[target] == 0;
  switch (action) {
    case 0: case 1: case 3: case 4: case 5: case 7: case 11: case 12: case 14:
      return affordable && open && agents >= 1;
    case 6: return affordable && open && agents >= 1 && other && !other->research_teams.IsEmpty();
    case 13: return running && agents >= 1;
    case 2: return open && affordable && agents < 10;
    default: return false;
  }
}

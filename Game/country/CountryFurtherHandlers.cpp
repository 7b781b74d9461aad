// The country's smaller handlers: god mode, new units, leaders and carried units changing
// hands, cores, the unit switches, manpower, elections, relations, constructions cancelled,
// technology gifts and white peace.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/CountryNames.h"
#include "country/ResearchProjects.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Construction.h"
#include "rules/DiplomaticChanges.h"
#include "rules/RelationFlags.h"
#include "rules/RequestHelpers.h"
#include "rules/War.h"
#include "world/Province.h"

namespace {

constexpr int32_t kMessageGainTech = 9;
// OnWhitePeace chooses between these two: 46 when the local player belongs to either side of the
// war, 47 when he only looks on.
constexpr int32_t kMessageWhitePeaceUs = 46;
constexpr int32_t kMessageWhitePeaceOther = 47;

// An id that names something other than a unit gives null here, just as a missing object does, so
// callers test one result for both cases.
Unit* UnitOf(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

// The event record carries the float as its raw 32 bits. Copying the bytes keeps them as they are,
// where a cast would convert the number: 0x3F800000 must become 1.0, not 1065353216.0.
float FloatBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The unit event's unit; none when the event is short or the unit is gone.
// The unit settings' events carry the 22-byte record: the unit at 14, two flag bytes.
Unit* EventUnit(const CKQEvent* event) {
  const auto* p = RecordOf<Size22Payload>(event);
  return p ? UnitOf(p->unit) : nullptr;
}

// A leader who commands no unit goes to the pool of the unit's controller.
void ReturnToPool(Leader* leader, Unit& from) {
  // The pool belongs to whoever controls the unit now; the owner is only the fallback. With
  // neither, no pool can hold the leader and he is deleted below, so a caller must not use the
  // pointer after this call.
  Country* home = from.GetController() ? from.GetController() : from.owner;
  from.SetLeader(nullptr);
  leader->SetUnit(nullptr);
  if (home && !home->leaders.Contains(leader))
    home->leaders.AddTail(leader);
  else if (!home)
    delete leader;
}

}  // namespace

int Country::SetGodMode(CKQEvent* event) {
  // Any event type other than the enabling one switches the mode off.
  god_mode = event->GetType() == CKQEVT_ENABLE_GODMODE ? 1 : 0;
  return 0;
}

int Country::OnTransferOneLeader(CKQEvent* event) {
  const auto* p = RecordOf<TransferOneLeaderPayload>(event);
  Unit* from = p ? UnitOf(p->fromUnit) : nullptr;
  Unit* to = p ? UnitOf(p->toUnit) : nullptr;
  // Both units are looked up before anything changes, so a request with one unit gone leaves the
  // leader where he is.
  if (!from || !to) return 3;
  from->ReleaseLeader(p->leader);
  to->AssignLeader(p->leader);
  return 3;
}

int Country::OnTransferAllLeaders(CKQEvent* event) {
  const auto* p = RecordOf<TransferAllArmiesPayload>(event);
  Unit* from = p ? UnitOf(p->fromUnit) : nullptr;
  Unit* to = p ? UnitOf(p->toUnit) : nullptr;
  if (!from || !to || !from->leader) return 3;
  const Leader* mover = from->leader;
  const Leader* held = to->GetLeader();
  // The lower rank value is the higher rank; on equal ranks the more skilled leads.
  const bool moves = mover->rank < held->rank || (mover->rank == held->rank && mover->skill > held->skill);
  // A full tie keeps the present commander: rank 2 with skill 3 does not replace rank 2 with skill
  // 3, while rank 1 with skill 0 replaces rank 2 with skill 5.
  if (!moves) return 3;
  // The displaced leader must go first: ReturnToPool clears the target's leader, and run later it
  // would remove the newcomer instead.
  if (to->leader) ReturnToPool(to->leader, *to);
  Leader* leader = from->leader;
  from->SetLeader(nullptr);
  leader->SetUnit(to);
  to->SetLeader(leader);
  return 3;
}

int Country::OnTransferAllArmies(CKQEvent* event) {
  const auto* p = RecordOf<TransferAllArmiesPayload>(event);
  Unit* from = p ? UnitOf(p->fromUnit) : nullptr;
  Unit* to = p ? UnitOf(p->toUnit) : nullptr;
  // A carrier unloading onto itself would take the same unit off and put it back on without end.
  if (!from || !to || from == to) return 3;
  if (auto* fleet = from->AsNavalUnit()) {
    auto* target = to->AsNavalUnit();
    if (!target) return 3;
    // Two passes, first the carried units that are not air units, then the air units. A refusal in
    // the first pass ends only that pass; the air units are still tried.
    for (const bool air : {false, true})
      for (bool moved = true; moved;) {
        // Each scan moves one unit and then starts again from the head, because removing the unit
        // changes the list being walked. The loop ends when a scan finds nothing more of its kind
        // or the target refuses a unit; units not yet reached then stay aboard the old carrier.
        moved = false;
        for (ListNode<Unit*>* n = fleet->carried.GetHead(); n; n = n->next) {
          Unit* u = n->deleted ? nullptr : n->value;
          if (!u || u->IsAir() != air) continue;
          fleet->carried.Remove(u);
          u->aboard = nullptr;
          // A unit the other carrier cannot take stays where it was put down.
          moved = target->LoadUnit(u);
          break;
        }
      }
  } else if (auto* air = from->AsAirUnit()) {
    auto* target = to->AsAirUnit();
    if (!target) return 3;
    // The same one-unit scan as for fleets, without the split by kind: the first refusal ends the
    // whole transfer.
    for (bool moved = true; moved;) {
      moved = false;
      for (ListNode<Unit*>* n = air->carried.GetHead(); n; n = n->next) {
        Unit* u = n->deleted ? nullptr : n->value;
        if (!u) continue;
        air->carried.Remove(u);
        u->aboard = nullptr;
        moved = target->LoadUnit(u);
        break;
      }
    }
  }
  return 3;
}

namespace {

// A new unit's request: the province must be one of the map's and the id still free.
const CreateArmyPayload* CreationRequest(const CKQEvent* event) {
  const auto* p = RecordOf<CreateArmyPayload>(event);
  // An id already in use is refused, so a repeated request cannot make a second unit under the
  // same id.
  if (!p || p->unit.IsNull() || FindObject(p->unit)) return nullptr;
  // The range is tested before the lookup, and an id within range must still have a province
  // behind it.
  if (p->provinceId >= kProvinceCount || !GetProvince(p->provinceId)) return nullptr;
  return p;
}

// The name may come from the network: it is read within its field.
std::string NameOf(const CreateArmyPayload& p) { return std::string(p.name, strnlen(p.name, sizeof p.name)); }

}  // namespace

int Country::OnCreateArmy(CKQEvent* event) {
  // The string made by NameOf lives only until the creation call returns, so its characters are
  // good for that call and no longer.
  if (const auto* p = CreationRequest(event))
    if (Unit* unit = CreateArmy(p->provinceId, p->unit, GetGameDate(), p->id18, p->leader, NameOf(*p).c_str()))
      unit->RefreshCounter();
  return 3;
}

int Country::OnCreateAir(CKQEvent* event) {
  if (const auto* p = CreationRequest(event))
    if (Unit* unit = CreateAirUnit(p->provinceId, p->unit, GetGameDate(), p->id18, p->leader, NameOf(*p).c_str()))
      unit->RefreshCounter();
  return 3;
}

int Country::OnCreateFleet(CKQEvent* event) {
  if (const auto* p = CreationRequest(event))
    if (Unit* unit = CreateFleet(p->provinceId, p->unit, GetGameDate(), p->id18, p->leader, NameOf(*p).c_str()))
      unit->RefreshCounter();
  return 3;
}

int Country::OnCreateArmyOnFleet(CKQEvent* event) {
  const auto* p = RecordOf<CreateArmyOnFleetPayload>(event);
  // CreationRequest is not used here because this record names a fleet instead of a province; the
  // test for a null or taken id is therefore repeated.
  if (!p || p->unit.IsNull() || FindObject(p->unit)) return 3;
  Unit* carrier = UnitOf(p->fleet);
  NavalUnit* fleet = carrier ? carrier->AsNavalUnit() : nullptr;
  // The new army boards one of the country's own fleets only.
  if (!fleet || carrier->owner != this) return 3;
  // The army is made with province 0 since it goes straight aboard. The fleet is checked before
  // this point, so a bad carrier never leaves a new army behind.
  LandUnit* army = CreateArmy(0, p->unit, GetGameDate(), kNullId, kNullId, "");
  if (!army) return 3;
  fleet->LoadUnit(army);
  army->RefreshCounter();
  return 3;
}

int Country::OnAddCore(CKQEvent* event) {
  const auto* p = RecordOf<ProvincePayload>(event);
  // A missing record is turned into kProvinceCount, the first id out of range, so the test below
  // rejects a short event and a bad id alike.
  const uint32_t province = p ? p->provinceId : kProvinceCount;
  if (province < kProvinceCount && !national_provinces.Contains(province)) national_provinces.AddTail(province);
  return 3;
}

int Country::OnRemoveCore(CKQEvent* event) {
  if (const auto* p = RecordOf<ProvincePayload>(event)) {
    const uint32_t province = p->provinceId;
    national_provinces.Remove(province);
  }
  return 3;
}

int Country::OnPrioUnit(CKQEvent* event) {
  // The event flips the switch and does not say which state is wanted. Applied twice it changes
  // nothing, so every machine must handle it exactly once to stay in step.
  if (Unit* unit = EventUnit(event)) unit->prioritized = unit->prioritized ? 0 : 1;
  return 3;
}

int Country::OnCanReinforceUnit(CKQEvent* event) {
  if (Unit* unit = EventUnit(event)) unit->canReinforce = unit->canReinforce ? 0 : 1;
  return 3;
}

int Country::OnCanUpgradeUnit(CKQEvent* event) {
  if (Unit* unit = EventUnit(event)) unit->canUpgrade = unit->canUpgrade ? 0 : 1;
  return 3;
}

int Country::OnCanUpgradeUnitType(CKQEvent* event) {
  const auto* p = RecordOf<CanUpgradeUnitTypePayload>(event);
  // Unlike the unit switches, the permission is stored as given, so a repeated event does no harm.
  // The bound protects the array from an index out of the event.
  if (p && p->unitType < static_cast<uint32_t>(kDivisionTypes)) can_upgrade_unit_type[p->unitType] = p->permission;
  return 3;
}

int Country::OnCanUpgradeBrigadeType(CKQEvent* event) {
  // The record is shared with the division types; here its unitType field indexes the brigade
  // types and has their bound.
  const auto* p = RecordOf<CanUpgradeUnitTypePayload>(event);
  if (p && p->unitType < static_cast<uint32_t>(kBrigadeTypes)) can_upgrade_brigade_type[p->unitType] = p->permission;
  return 3;
}

int Country::OnGainManpower(CKQEvent* event) {
  // The unsigned field holds a signed amount. Going through int32_t first lets 0xFFFFFFF6 take
  // away 10 instead of adding 4294967286.
  if (const auto* p = RecordOf<IntValuePayload>(event))
    AddManpower(static_cast<float>(static_cast<int32_t>(p->value)));
  return 3;
}

int Country::OnPastElection(CKQEvent* event) {
  if (const auto* p = RecordOf<IntValuePayload>(event)) {
    const uint32_t value = p->value;
    if (!past_elections.Contains(value)) past_elections.AddTail(value);
  }
  return 3;
}

int Country::OnExecRelation(CKQEvent* event) {
  const auto* p = RecordOf<ReqRelationPayload>(event);
  Country* other = p ? GetCountryByIndex(static_cast<int32_t>(p->other)) : nullptr;
  if (!other || other == this) return 3;
  Relation& mine = relations.Get(p->other);
  mine.SetValue(mine.value + FloatBits(p->change));
  // The other side receives the resulting value, not the change, so both ends agree even if they
  // had drifted apart. With 20 here, 15 there and a change of 10, both are set from this side's
  // 30.
  other->relations.Get(GetIndex()).SetValue(mine.value);
  return 3;
}

int Country::OnCancelConstruction(CKQEvent* event) {
  const auto* p = RecordOf<OrderIdPayload>(event);
  const auto* site = p ? dynamic_cast<Construction*>(FindObject(p->object)) : nullptr;
  if (!site) return 3;
  const Province* where = GetProvince(site->province);
  if (!where) return 3;
  // The site is not removed here. The cancellation becomes an expiry event addressed to the
  // province, whose handling does the rest; the new event is handed to ExecEvent and not freed
  // here.
  auto* expire = new OrderIdEvent(CKQEVT_EXPIRE_CONSTRUCTION, *where->GetTypedId());
  expire->Record().object = p->object;
  expire->Record().value = 0;
  ExecEvent(expire);
  return 3;
}

int Country::OnGetTech(CKQEvent* event) {
  const auto* p = RecordOf<GetTechPayload>(event);
  TechApplication* technology = p ? FindTechApplication(p->technology) : nullptr;
  Country* giver = p ? GetCountryByIndex(static_cast<int32_t>(p->giver)) : nullptr;
  if (!technology || !giver) return 0;
  // The giver is charged before the test for a technology already held, so the cost falls due even
  // when the gift adds nothing.
  giver->AddMoney(-static_cast<float>(giver->relations.GetDiplomaticActionCost(DIP_TRADE, 0, this)));
  const TypedId id = *technology->GetTypedId();
  if (known_techs.Contains(id) || deactivated_techs.Contains(id)) return 0;
  known_techs.AddTail(id);
  // The id is already in known_techs when the effects run, so they see the technology as known.
  // Only the authority runs them, while the list is updated wherever the event is handled.
  if (IsAuthority()) technology->effects.commands.Execute(this, nullptr, nullptr);
  if (IsLocalPlayer())
    NotifyPlayerTexts(kMessageGainTech, giver->GetIndex(), {technology->GetName(), giver->GetName()}, 0);
  EndResearchProjectsOf(*this, technology);
  return 0;
}

int Country::OnWhitePeace(CKQEvent* event) {
  const auto* p = RecordOf<WhitePeacePayload>(event);
  TypedId warId;
  if (p) std::memcpy(&warId, p->opaque, sizeof warId);
  auto* war = p ? dynamic_cast<War*>(FindObject(warId)) : nullptr;
  if (!war || !war->GetAttackers() || !war->GetDefenders()) return 3;
  const List<uint32_t>& attackers = war->GetAttackers()->GetMembers();
  const List<uint32_t>& defenders = war->GetDefenders()->GetMembers();
  // Stays -1 when no country is the local player's; the member test rejects it before the cast to
  // unsigned.
  int32_t player = -1;
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (CountryTable[i] && CountryTable[i]->IsLocalPlayer()) player = i;
  const auto member = [](const List<uint32_t>& side, int32_t c) {
    return c >= 0 && side.Contains(static_cast<uint32_t>(c));
  };
  const bool playerAttacks = member(attackers, player);
  const bool playerIn = playerAttacks || member(defenders, player);
  // The local player's side is named first. For an onlooker the defenders come first, because
  // playerAttacks is false.
  const List<uint32_t>& firstSide = playerAttacks ? attackers : defenders;
  const List<uint32_t>& secondSide = playerAttacks ? defenders : attackers;
  const std::string first = JoinCountryNames(firstSide, kCountryCount, kCountryCount);
  const std::string second = JoinCountryNames(secondSide, kCountryCount, kCountryCount);
  NotifyPlayerTexts(playerIn ? kMessageWhitePeaceUs : kMessageWhitePeaceOther, GetIndex(), {first, second}, 0);
  // The members are copied because the last loop still needs them after the war and its lists are
  // deleted.
  std::vector<uint32_t> a, b;
  for (const ListNode<uint32_t>* n = attackers.GetHead(); n; n = n->next)
    if (!n->deleted) a.push_back(n->value);
  for (const ListNode<uint32_t>* n = defenders.GetHead(); n; n = n->next)
    if (!n->deleted) b.push_back(n->value);
  // Every attacker makes peace with every defender: two against three gives six pairs, each
  // settled in both directions before occupied provinces go back.
  for (const uint32_t x : a)
    for (const uint32_t y : b) {
      Country* cx = GetCountryByIndex(static_cast<int32_t>(x));
      Country* cy = GetCountryByIndex(static_cast<int32_t>(y));
      if (cx) cx->MakePeaceWith(y);
      if (cy) cy->MakePeaceWith(x);
      ReturnOccupiedProvinces(x, y);
      ReturnOccupiedProvinces(y, x);
      AIEventRouter::Broadcast2(AIEventRouter::kPeace, x, y);
    }
  // The war is deleted only if the global list really held it, and leaves that list first so no
  // dangling pointer stays there.
  if (TheGlobals && TheGlobals->wars.Remove(war)) delete war;
  // The flags are recomputed once the war is gone, and the units are reviewed last so that they
  // are judged by the new state.
  RecomputeRelationFlags();
  for (const std::vector<uint32_t>* side : {&a, &b})
    for (const uint32_t c : *side)
      if (Country* country = GetCountryByIndex(static_cast<int32_t>(c))) country->ReviewUnitsAfterWarChange();
  return 3;
}

// A raider's attempt at the enemy convoys passing through its sea province: a stand-in fleet
// for the convoy's ships there fights one exchange of fire in a battle that lives only
// inside the call.
#include <algorithm>
#include <cstring>
#include <memory>

#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "data/Minister.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/ConvoyRaid.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/Convoy.h"
#include "world/Province.h"

namespace {

constexpr int32_t kIntelligencePosition = 5;
constexpr int32_t kNavalIntelligenceSpecialist = 32;
// Serves as threshold and offset alike: CountRaidLosses skips a ship at or under it and takes the
// same amount off a transport's loss before scaling the rest.
constexpr float kCountedLoss = 4.99f;
constexpr uint32_t kConvoyRaidNotice = 36;

Convoy* FindConvoy(const Unit& raider, float detection) {
  for (int32_t c = 0; c < kCountryCount; ++c) {
    Country* country = CountryTable[c];
    if (!country || !raider.owner->IsAtWarWith(static_cast<uint32_t>(c))) continue;
    for (ListNode<RegisteredObject*>* n = country->convoys.GetHead(); n; n = n->next) {
      auto* convoy = n->deleted ? nullptr : dynamic_cast<Convoy*>(n->value);
      if (!convoy || convoy->transports <= 0 || !convoy->RouteContains(raider.location)) continue;
      if (static_cast<float>(platform::AuthorityRand() % 50) < detection) return convoy;
    }
  }
  return nullptr;
}

// The loop rounds a fractional count up: 2.3 makes ships for i = 0, 1 and 2, so three, while 0
// makes none. The ships take model 0 of their type; without an owner or such a record they keep
// the constructor's figures.
void AddShips(NavalUnit& fleet, Country* owner, int32_t type, float count) {
  const DivisionModel* model = owner ? owner->GetUnitModel(type, 0) : nullptr;
  for (int32_t i = 0; static_cast<float>(i) < count; ++i) {
    auto* ship = new Ship(kNullId, owner);
    if (model) ship->ApplyModel(*model);
    // ApplyModel writes the type too, so the requested one is set after it. CountRaidLosses tells
    // escorts from transports by this field.
    ship->type = type;
    ship->strength = ship->max_strength;
    ship->unit = &fleet;
    fleet.divisions.AddTail(ship);
  }
}

// The side takes the unit without telling it: the battle stays off the unit's lists.
void QuietJoin(CombatSide& side, Unit& unit) {
  if (unit.owner && !side.HasCountry(unit.owner->GetIndex())) side.countries.push_back(unit.owner->GetIndex());
  side.ConsiderLeader(unit.GetLeader());
  side.joinedDivisions += unit.divisions.GetCount();
  side.GetUnits().AddTail(&unit);
}

}  // namespace

// With 20 ships on a route of 8 provinces the share is 2.5; with 3 ships it is 0.375 and becomes
// 1. A kind with no ships stays at 0, and a route length of 0 divides by 1.
float ConvoyShipsMet(int32_t ships, float provinces) {
  const float share = static_cast<float>(ships) / (provinces > 0.0f ? provinces : 1.0f);
  return share > 0.0f && share < 1.0f ? 1.0f : share;
}

// Reads losses that are still pending, so strength is the ship's strength before the exchange. A
// transport with 34.99 pending and strength 100 counts as 30 / 15 + 1 = 3; with strength 19.99 it
// counts as 2, however large the pending loss.
RaidLosses CountRaidLosses(const List<Division*>& ships) {
  RaidLosses losses;
  for (const ListNode<Division*>* n = ships.GetHead(); n; n = n->next) {
    const Division* ship = n->deleted ? nullptr : n->value;
    if (!ship || ship->pendingStrengthLoss <= kCountedLoss) continue;
    if (ship->type == kDestroyer)
      losses.escortsSunk += 1.0f;
    else
      losses.transportsLost +=
          (std::min(ship->pendingStrengthLoss, ship->strength) - kCountedLoss) * (1.0f / 15.0f) + 1.0f;
  }
  return losses;
}

// The sum is cut to a whole number: one escort and 2.5 transports give 2 + 2.5 + 1 = 5.5, so 5. A
// raid that sinks nothing still gives 1.
uint32_t RaidExperience(const RaidLosses& losses) {
  return static_cast<uint32_t>(static_cast<int32_t>(2.0f * losses.escortsSunk + losses.transportsLost + 1.0f));
}

void Unit::RaidConvoys() {
  if (!owner || (!IsNaval() && !IsAir()) || mission.IsBelowThreshold(this)) return;
  float detection = 0.0f;
  float attack = 0.0f;
  for (const ListNode<Division*>* n = divisions.GetHead(); n; n = n->next) {
    const Division* d = n->deleted ? nullptr : n->value;
    if (!d) continue;
    // Organisation and strength run to 100, so the factor scales their product to a share: 50 and
    // 80 give 0.4. Attack adds up over the unit, while detection is the best single value.
    const float share = d->organisation * d->strength * 0.0001f;
    if (const auto* ship = dynamic_cast<const Ship*>(d); ship && IsNaval()) {
      detection = std::max(detection, ship->GetSurfaceDetection());
      attack += ship->GetConvoyAttack() * share;
    } else if (const auto* wing = dynamic_cast<const AirWing*>(d); wing && IsAir()) {
      detection = std::max(detection, wing->GetSurfaceDetection());
      attack += wing->GetNavalAttack() * share;
    }
  }
  if (const Country* home = GetController())
    if (const Minister* m = home->GetMinister(kIntelligencePosition); m && m->personality == kNavalIntelligenceSpecialist)
      detection += 2.0f;
  const float efficiency = owner->GetMissionEfficiency(IsAir() ? MISSION_CONVOY_AIR_RAIDING : MISSION_CONVOY_RAIDING);
  detection *= efficiency;
  attack *= efficiency;

  Convoy* convoy = FindConvoy(*this, detection);
  if (!convoy || divisions.IsEmpty()) return;
  // An air raider's attack counts fivefold, so 6 stands up to a defence of 30. Above the threshold
  // the convoy is only reported as spotted, and lastActivity stays as it was.
  const float threshold = IsAir() ? attack * 5.0f : attack;
  if (convoy->GetDefenceValue() > threshold) {
    ExecEventNetLocal(new SimpleEvent(CKQEVT_CONVOY_SPOTTED, *GetTypedId()));
    return;
  }

  Country* convoyOwner = convoy->GetOwner();
  auto stand = std::make_unique<NavalUnit>(kNullId, convoyOwner);
  stand->SetOwner(convoyOwner);
  const float provinces = convoy->route.IsEmpty() ? 1.0f : static_cast<float>(convoy->route.GetCount());
  const float escorts = ConvoyShipsMet(convoy->escorts, provinces);
  const float transports = ConvoyShipsMet(convoy->transports, provinces);
  AddShips(*stand, convoyOwner, kDestroyer, escorts);
  AddShips(*stand, convoyOwner, kTransport, transports);

  if (!stand->divisions.IsEmpty()) {
    // Joining and fighting the temporary battle may change these two members, so they are kept
    // here and put back once the battle is destroyed.
    const TypedId remembered = currentCombat;
    const MoveHook hook = moveHook;
    std::unique_ptr<Combat> battle;
    if (IsNaval()) {
      auto naval = std::make_unique<Navalcombat>(kNullId, location, GetGameDate());
      naval->convoyBattle = 1;
      battle = std::move(naval);
    } else {
      battle = std::make_unique<Bombardment>(kNavalStrike, kNullId, location, GetGameDate());
    }
    QuietJoin(*battle->attacker, *this);
    QuietJoin(*battle->defender, *stand);
    battle->ResetPhaseFlags();
    if (auto* naval = dynamic_cast<Navalcombat*>(battle.get())) {
      naval->distance = 0.0f;
      naval->NavalSide(true).position = 1.0f;
      naval->NavalSide(false).position = 0.4f;
    }
    battle->attacker->Fire(*battle->defender);
    battle->defender->Fire(*battle->attacker);
    const RaidLosses losses = CountRaidLosses(stand->divisions);
    const float sunk = losses.escortsSunk;
    const float lost = losses.transportsLost;
    if (sunk > 0.0f || lost > 0.0f) {
      AIEventRouter::Broadcast2(kConvoyRaidNotice, convoy->country, location);
      auto* losses = new ConvoyLossesEvent(CKQEVT_CONVOY_LOSSES, *convoy->GetTypedId());
      std::memcpy(&losses->Record().convoy, convoy->GetTypedId(), sizeof losses->Record().convoy);
      // The event carries whole numbers cut down from the fractions, so 2.6 transports are
      // reported as 2. The experience further down is worked out from the uncut losses.
      losses->Record().escortsSunk = static_cast<uint32_t>(static_cast<int32_t>(sunk));
      losses->Record().transportLosses = static_cast<uint32_t>(static_cast<int32_t>(lost));
      losses->Record().province = location;
      std::memcpy(&losses->Record().raider, GetTypedId(), sizeof losses->Record().raider);
      PostEventNetLocal(losses);
    }
    if (Province* here = GetProvince()) {
      here->convoy = GetGameDate();
      Province::NoteConvoyDateChanged();
    }
    battles.Remove(*battle->GetTypedId());
    auto* experience = new IntValueEvent(CKQEVT_GAIN_UNIT_EXP, *GetTypedId());
    experience->Record().value = RaidExperience(losses);
    PostEventNetLocal(experience);
    battle->attacker->EndPhase();
    // The battle leaves nothing behind: its sides let go of both units untold.
    battle->attacker->GetUnits().RemoveAll();
    battle->defender->GetUnits().RemoveAll();
    // The battle goes before the two members are restored, so nothing its destruction writes to
    // them can outlast the call.
    battle.reset();
    currentCombat = remembered;
    moveHook = hook;
  }
  stand->ignoreEvents = 1;
  stand.reset();
  lastActivity = GetGameDate();
}

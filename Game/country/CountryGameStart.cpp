// A country at the start of play, and the small handlers of its units, leaders and revolt
// risk: a name given, a modifier of the revolt risk, a leader put in command.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "country/ScriptedEventHooks.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/ScenarioHeader.h"
#include "data/Technology.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

constexpr float kLeastReadiness = 0.001f;
constexpr float kCabinetFitDistance = 4.0f;
const TypedId kSecretWeaponExtra{kTechIdType, 15500};

bool IsSavedGame() { return TheScenarioHeader && TheScenarioHeader->IsSavedGame(); }

// The nearest province with a base the unit may use, over every province id; the first found
// wins a tie. 0 when none.
uint32_t FindNearestBase(const Unit& unit, const Country& controller, bool naval) {
  uint32_t best = 0;
  float bestDistance = 0.0f;
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (!p || !(naval ? p->GetNavalBase() != nullptr : p->GetAirBase() != nullptr)) continue;
    if (!controller.CanEnterProvince(p)) continue;
    const float d = GetProvinceDistance(static_cast<uint32_t>(unit.location), id);
    if (best == 0 || d < bestDistance) {
      best = id;
      bestDistance = d;
    }
  }
  return best;
}

bool HasUsableBase(const Unit& unit, const Country& controller, bool naval) {
  const Province* p = GetProvince(static_cast<uint32_t>(unit.location));
  if (!p || !controller.CanEnterProvince(p)) return false;
  return naval ? p->GetNavalBase() != nullptr : p->GetAirBase() != nullptr;
}

}  // namespace

void Country::StartUnitsForPlay() {
  const float suppliesBefore = supplies_consumed;
  const bool loaded = IsSavedGame() != 0;
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    unit->RefreshCounter();
    if (unit->readiness < kLeastReadiness) {
      unit->readiness = kLeastReadiness;
      unit->UpdateFlag();
    }
    const bool naval = unit->IsNaval();
    // A saved game's units keep the base they were saved with, as the game saved would.
    if ((naval || unit->IsAir()) && unit->location > 0 && !loaded) {
      const Country* controller = unit->GetController() ? unit->GetController() : this;
      if (!HasUsableBase(*unit, *controller, naval))
        if (const uint32_t base = FindNearestBase(*unit, *controller, naval)) unit->base = base;
    }
    const uint32_t where = (naval || unit->IsAir()) && unit->base != 0 ? unit->base
                                                                        : static_cast<uint32_t>(unit->location);
    // A loaded game's units drew theirs before it was saved: a load must not change the stocks.
    for (ListNode<Division*>* d = unit->divisions.GetHead(); d && !loaded; d = d->next) {
      if (d->deleted || !d->value) continue;
      const float fuel = d->value->GetDailyFuelConsumption();
      DrawFuel(fuel, fuel, where, 1);
      DrawSupplies(d->value->GetDailySupplyConsumption(), where, 1);
    }
  }
  SaveDebugLog("units done \r\n");
  if (!loaded) supplies_need = (supplies_consumed - suppliesBefore) * 24.0f;
}

void Country::DeactivateSecretWeapons() {
  const auto deactivate = [&](const TypedId& id) {
    if (!known_techs.Contains(id) && !deactivated_techs.Contains(id)) deactivated_techs.AddTail(id);
  };
  if (const Technology* secret = GetTechnologyArea(kTechSecretWeapons))
    for (const ListNode<TechApplication*>* n = secret->applications.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) deactivate(*n->value->GetTypedId());
  if (FindTechApplication(kSecretWeaponExtra)) deactivate(kSecretWeaponExtra);
  // An invention that activates a secret weapon frees it again.
  std::vector<uint32_t> activated;
  for (const ListNode<TypedId>* n = inventions.GetHead(); n; n = n->next)
    if (!n->deleted) CollectActivatedTechs(n->value, activated);
  for (const uint32_t which : activated) deactivated_techs.Remove(TypedId(kTechIdType, which));
}

int Country::OnGameStarted(CKQEvent* event) {
  const char* name = GetName();
  SaveDebugLog("Setting up %s \r\n", name);
  SaveDebugLog("Setting Capital %s \r\n", name);
  EnsureCapital();
  // The capital in use while the real one is lost is no part of a saved game: chosen again as
  // the game's hours choose it, before the reach and the computer's plans read it, or a loaded
  // game would start from its lost capital.
  if (IsSavedGame()) ChooseReplacementCapital();
  if (IsLocalPlayer()) {
    SaveDebugLog("Setting Fowl %s \r\n", name);
    OnDiplomacyChanged();
  }
  if (TheGlobals) {
    List<Minister*> mine;
    TheGlobals->CollectCountryMinisters(GetIndex(), mine);
    for (const ListNode<Minister*>* n = mine.GetHead(); n; n = n->next)
      if (!n->deleted && n->value)
        ExecEvent(new EventMinister(CKQEVT_ADD_MINISTER, typedId, static_cast<uint32_t>(n->value->position),
                                    *n->value->GetTypedId(), 1));
  }
  // The leaders of the tables join their country as its ministers do; a saved game keeps its own.
  if (TheGlobals && !IsSavedGame()) TheGlobals->AssignCountryLeaders(GetIndex());
  SaveDebugLog("Goverment %s \r\n", name);
  RefitCabinet(kCabinetFitDistance);
  if (!IsSavedGame()) InitRelationValues();
  ComputeCapitalDistances();
  RecomputeBorderStatistics();
  // The network session clears its own boot-up mark when the game starts.
  ResetPlanLimit();
  UpdateDailyIC();
  UpdateTransportCapacity();
  UpdateMilitaryStrength();
  StartUnitsForPlay();
  UnitList all;
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) all.AddTail(n->value);
  all.ClearExileMarks();
  ApplyReinforcementAndUpgrades(false);
  ForwardEventToMember(event);
  StartAI();
  if (IsAuthority()) RunScheduleRandomEvent(static_cast<int>(GetIndex()));
  // The convoys keep their end ports and routes registered from their own reading. A saved game
  // was written after its day's run: a second one would move the convoys' ships on again, and the
  // game loaded would no longer be the game saved.
  if (!IsSavedGame()) RunAutomation(true);
  UpdateReach();
  if (!IsSavedGame()) DeactivateSecretWeapons();
  SaveDebugLog("Setting up %s DONE\r\n", name);
  return 0;
}

int Country::OnRenameObject(CKQEvent* event) {
  const auto* p = RecordOf<RenameObjectPayload>(event);
  if (!p) return 3;
  // The name may come from the network: it is read within its field.
  const std::string name(p->name, strnlen(p->name, sizeof p->name));
  if (p->object.type == 4) {
    if (Province* province = GetProvince(p->object.id)) province->SetName(name.c_str());
  } else if (auto* unit = dynamic_cast<Unit*>(FindObject(p->object))) {
    unit->SetName(name.c_str());
  }
  return 3;
}

int Country::OnChangeModifier(CKQEvent* event) {
  const auto* p = RecordOf<ChangeModifierPayload>(event);
  if (!p) return 3;
  // The amount comes from the network or a command list: the sum stops at the field's ends.
  const int64_t risk = int64_t{revoltrisk} + static_cast<int32_t>(p->amount);
  revoltrisk = static_cast<int32_t>(std::clamp<int64_t>(risk, INT32_MIN, INT32_MAX));
  const GameDate until = GetGameDate().Plus(p->duration);
  if (!revoltriskdate.IsNotBefore(until)) revoltriskdate = until;
  return 3;
}

int Country::OnActivateLeader(CKQEvent* event) {
  const auto* p = RecordOf<Size26Payload>(event);
  Leader* leader = p ? FindLeaderById(p->leader) : nullptr;
  if (!leader) return 3;
  auto* unit = dynamic_cast<Unit*>(FindObject(p->unit));
  if (unit && !unit->deleteRequested) {
    // The unit takes him over from wherever he was; the leader he replaces goes back to the
    // pool of the unit's country.
    unit->AssignLeader(p->leader);
    leaders.Remove(leader);
    return 3;
  }
  if (leader->unit) {
    // He cannot be both in a pool and in command.
    if (leader->unit->leader == leader) leader->unit->SetLeader(nullptr);
    leader->SetUnit(nullptr);
  }
  leader->dormant = 0;
  if (!leaders.Contains(leader)) leaders.AddTail(leader);
  return 3;
}

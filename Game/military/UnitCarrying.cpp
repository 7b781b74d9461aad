// Armies taken aboard fleets and air units, and dropped from the air.
#include "events/SessionState.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/CombatServer.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

// Off the map: out of its province's list, placed nowhere.
void TakeOffMap(Unit& unit) {
  if (Province* p = unit.GetProvince()) p->RemoveUnit(&unit);
  unit.UpdateFlag();
  unit.location = 0;
  if (UnitSprite* figure = unit.GetFigure()) figure->SetPosition(-100, -100);
  if (auto* army = dynamic_cast<LandUnit*>(&unit)) army->digIn = 0.0f;
}

}  // namespace

bool NavalUnit::LoadUnit(Unit* unit) {
  if (!unit || carried.Contains(unit)) return true;
  carried.AddTail(unit);
  unit->aboard = &carried;
  unit->prevprov = 0;
  TakeOffMap(*unit);
  unit->mission.Set(MISSION_NONE, location, 0.02f, true, false, GameDate(), GameDate());
  // Aboard, it fights no more.
  if (unit->IsInCombat() && IsAuthority()) WithdrawFromAllBattles(unit);
  return true;
}

bool NavalUnit::LoadAirUnit(AirUnit* air) {
  if (!air || carried.Contains(air)) return true;
  carried.AddTail(air);
  air->aboard = &carried;
  air->SetBase(location);
  air->SetCarrierId(*GetTypedId());
  air->prevprov = 0;
  TakeOffMap(*air);
  return true;
}

// The deck is the same hold as the armies'.
void NavalUnit::UnboardAirUnit(AirUnit* air) { UnboardUnit(air); }

void AirUnit::EnterProvince(uint32_t provinceId, NavalUnit* carrier) {
  if (location == 0) {
    NavalUnit* fleet = carrier ? carrier : GetCarrierFleet();
    if (fleet) {
      const uint32_t deck = fleet->location;
      fleet->UnboardAirUnit(this);
      // It took off from where the fleet was.
      prevprov = deck;
    } else if (aboard) {
      aboard->Remove(this);
      aboard = nullptr;
    }
  }
  ArriveInProvince(provinceId);
}

bool AirUnit::LoadUnit(Unit* unit) {
  if (!unit || carried.Contains(unit)) return true;
  carried.AddTail(unit);
  unit->aboard = &carried;
  unit->prevprov = unit->location;
  TakeOffMap(*unit);
  return true;
}

void AirUnit::DropUnit(Unit* unit) {
  if (!unit) return;
  carried.Remove(unit);
  unit->prevprov = 0;
  if (auto* army = dynamic_cast<LandUnit*>(unit)) army->digIn = 0.0f;
  if (unit->aboard == &carried) unit->aboard = nullptr;
  if (location != 0) unit->ArriveInProvince(location);
}

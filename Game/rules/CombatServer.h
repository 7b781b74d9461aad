#pragma once
// The battle server (2,2) and the checks that start, join and end battles when units meet;
// all act on the authority only.
#include <cstdint>

#include "core/Identity.h"

class Combat;
class Country;
class Province;
class Unit;

class CombatServer : public FixedIdObject {
 public:
  CombatServer() { SetId(TypedId(2, 2)); }
  // A unit's removal (33), a battle's end (36), a move cancelled (48): 3 for those, else 0.
  int HandleEvent(CKQEvent* event) override;
  // The unit leaves the battle on every machine (the removal event, run here and sent).
  static void PostRemoveUnit(Combat& battle, Unit* unit, bool attacking);
  // The unit leaves every battle it takes part in; or that one battle.
  static void RemoveUnitFromBattles(Unit* unit);
  static void RemoveUnitFromCombat(Combat& battle, Unit* unit);
};

// Once per unit and game hour: battles joined or started, control taken by a land unit.
// `foundAt`: the object registry's stamp for the unit's id type when the unit was found under
// its id, so that the unit is looked up again only after a change (0: not known).
void CheckProvinceOccupation(Unit* unit, uint32_t provinceId, uint64_t foundAt = 0);
// The kind of the battle joined or started; 0 for none.
uint32_t JoinBattle(Province& province, Unit* unit);
uint32_t StartBattle(Province& province, Unit* unit);
uint32_t JoinMissionBattle(Province& province, Unit* unit);
void StartMissionBattle(Province& province, Unit* unit);
// Executed on every machine: the province makes the battle; then the two units and the
// province's others are placed. A battle the province did not register is logged.
void CreateBattle(Province& province, uint32_t kind, const TypedId& id, Unit* attacker, Unit* defender);
void DeleteBattle(Combat& battle);
void IssueCombatRemoveUnit(Combat& battle, Unit* unit, bool attacking);
void WithdrawFromBattle(Combat& battle, Unit* unit);
void WithdrawFromAllBattles(Unit* unit);
// Ends the country's battles that no longer have two sides, then checks its idle units.
void ValidateCountryBattles(Country* country);
// The battle the unit fights in its own province; none.
Combat* GetCurrentBattle(const Unit* unit);
// The naval strike's detection: some ship's roll (0..999 from the authority's generator) lies
// below the air unit's surface detection plus the ship's visibility.
bool DetectFleet(const Unit& air, const Unit& fleet);

#pragma once
// A battle in a province: its kind, the two sides' units and the phases fought. The province
// creates it when it executes the creation event and owns it until the deletion event.
#include <cstdint>
#include <vector>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/NamedObject.h"

class CKQEvent;
class Combat;
class Country;
class Unit;

// Battle kinds: the numbers of the creation event.
enum CombatKind : uint32_t {
  kLandCombat = 1,
  kNavalCombat = 2,
  kAirCombat = 3,
  kGroundStrike = 4,
  kNavalStrike = 5,
  kStrategicStrike = 6,
  kPortStrike = 7,
  kAirbaseStrike = 8,
};

// One side of a battle: its units by id, so a unit gone meanwhile is only not found.
class CombatSide {
 public:
  bool Contains(const Unit* unit) const;
  // Some unit of the side belongs to the country.
  bool ContainsOwner(const Country* country) const;
  // The owner of the side's first unit still there; none for an empty side.
  Country* GetCountry() const;
  // Some unit of the side has a division to fight with.
  bool CanFight() const;
  void Add(Unit* unit);
  bool Remove(const Unit* unit);
  // On the authority, once the battle has fought its minimum phases: the unit (or the whole
  // side for none) retreats towards the province, on every machine. Else nothing.
  void Retreat(Combat& battle, Unit* unit, uint32_t province);

  std::vector<TypedId> units;
};

class Combat : public NamedObject, public RegisteredObject {
 public:
  Combat(uint32_t kind, const TypedId& id, uint32_t province, const GameDate& date);
  // Takes the battle out of its units' battle lists.
  ~Combat() override;
  // Before an owning list deletes the battle: its units leave it, so none keeps its id.
  void EndOfLife();

  // Removal of a unit (33) and the start (35); 3 for those, else 0.
  int HandleEvent(CKQEvent* event) override;
  const char* GetName() const override { return NamedObject::GetName(); }

  // 2 for air battles, 4 for naval battles, 0 for the others.
  uint32_t GetMinimumPhases() const;
  // False when a side has no unit that can fight.
  bool IsValid() const;
  // A unit or none on a side; the battle enters the unit's battle list.
  void AddAttacker(Unit* unit);
  void AddDefender(Unit* unit);
  // On the authority: the side the unit's owner belongs to (its own or an ally's units, else
  // the side of a country it is at war with); not when it already stands on a side.
  bool TryAddUnit(Unit* unit);
  // Ends the battle: it is deleted on every machine.
  void Result();
  bool IsAttacker(const Unit* unit) const { return attackers.Contains(unit); }
  const TypedId& GetId() const { return typedId; }

  uint32_t kind;
  uint32_t province;
  TypedId secondId;  // filled by the province after construction
  uint32_t phases = 0;  // phases fought
  GameDate startDate;
  uint8_t started = 0;  // the start event has run
  CombatSide attackers;
  CombatSide defenders;
};

// Kinds 4, 5 and 7 bomb a target on the ground or at sea, 6 and 8 strike installations.
inline bool IsBombardmentKind(uint32_t kind) {
  return kind == kGroundStrike || kind == kNavalStrike || kind == kPortStrike;
}
inline bool IsStrategicBombardmentKind(uint32_t kind) { return kind == kStrategicStrike || kind == kAirbaseStrike; }
inline bool IsCombatKind(uint32_t kind) { return kind >= kLandCombat && kind <= kAirbaseStrike; }

// The registered battle of the id; none for another object or none.
Combat* FindCombat(const TypedId& id);
// Takes a dying unit off the sides of all its battles.
void ReleaseUnitFromBattles(Unit* unit);

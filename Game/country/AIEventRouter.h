#pragma once
// Tells the computer opponent's agents what happens in the game.
#include <cstdint>

class Country;
class CountryArea;
class SeaArea;
class Unit;

class AIEventRouter {
 public:
  // Kinds of notice the agents subscribe to.
  static constexpr uint32_t kPeace = 22;
  static constexpr uint32_t kArmyStopped = 3;
  static constexpr uint32_t kFleetStopped = 4;
  static constexpr uint32_t kAirStopped = 5;
  static constexpr uint32_t kArmyDeleted = 0;
  static constexpr uint32_t kFleetDeleted = 1;
  static constexpr uint32_t kAirDeleted = 2;

  // A subscriber to the unit notices. PENDING(agents): the unit's own agent first, then the
  // agents subscribed to the kind.
  using UnitNotice = void (*)(uint32_t kind, Unit* unit);
  static void SubscribeUnitNotices(UnitNotice notice);
  static void UnsubscribeUnitNotices(UnitNotice notice);
  // On the machine with authority only: hands the unit to every subscriber.
  static void BroadcastUnit(uint32_t kind, Unit* unit);
  // A unit is gone: the agents let it go.
  static void NotifyArmyDeleted(Unit* unit) { BroadcastUnit(kArmyDeleted, unit); }
  static void NotifyFleetDeleted(Unit* unit) { BroadcastUnit(kFleetDeleted, unit); }
  static void NotifyAirDeleted(Unit* unit) { BroadcastUnit(kAirDeleted, unit); }

  // Tells the computer opponent about every running war.
  static void ReplayWars();
  // Hands the two values to every agent subscribed to the kind.
  static void Broadcast2(uint32_t kind, uint32_t first, uint32_t second);

  // A sea area now borders / no longer borders a country area: a computer-run controller's
  // King learns it.
  static void NotifySeaAreaAdded(CountryArea* area, SeaArea* sea);
  static void NotifySeaAreaRemoved(CountryArea* area, SeaArea* sea);
  // A control area is destroyed: a computer-run country drops the plans that target it.
  static void NotifyTargetGone(Country* country, CountryArea* area);
};

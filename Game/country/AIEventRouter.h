#pragma once
// The notices the model's state publishes to the computer opponent. The state calls the
// publishing functions below as things happen; the agents (Game/ai) subscribe to the
// channels they want. The state never includes the computer opponent: this set of
// callbacks is the only way it reaches it. Every notice is delivered at once, inside the
// model step that publishes it, to the subscribers in the order they subscribed; a
// subscriber may unsubscribe while it is told.
#include <cstdint>

class Country;
class CountryArea;
class SeaArea;
class Unit;

class AIEventRouter {
 public:
  // Unit notices (BroadcastUnit): the kind, army / fleet / air unit.
  static constexpr uint32_t kArmyArrived = 0;  // arrived or finished; an army also on embarking
  static constexpr uint32_t kFleetArrived = 1;
  static constexpr uint32_t kAirArrived = 2;
  static constexpr uint32_t kArmyStopped = 3;  // Unit::Stop of a moving unit
  static constexpr uint32_t kFleetStopped = 4;
  static constexpr uint32_t kAirStopped = 5;
  static constexpr uint32_t kArmyCombatStarted = 15;  // its first battle began
  static constexpr uint32_t kArmyCombatEnded = 18;    // its last battle ended
  // Deletion notices (NotifyArmyDeleted and its twins), a channel of their own.
  static constexpr uint32_t kArmyDeleted = 0;
  static constexpr uint32_t kFleetDeleted = 1;
  static constexpr uint32_t kAirDeleted = 2;
  // Two-value notices (Broadcast2).
  static constexpr uint32_t kPeace = 22;  // the two countries made peace
  static constexpr uint32_t kWarStarted = 23;  // the first country is at war with the second
  static constexpr uint32_t kProvinceOwnerChanged = 26;  // the old owner and the province
  static constexpr uint32_t kRebelArmyCreated = 27;  // the rebels and the army's province

  using UnitNotice = void (*)(uint32_t kind, Unit* unit);
  using ValueNotice = void (*)(uint32_t kind, uint32_t first, uint32_t second);
  using SeaAreaNotice = void (*)(bool bordering, CountryArea* area, SeaArea* sea);
  using TargetNotice = void (*)(Country* country, CountryArea* area);

  // Unit notices run on the machine with authority only: when a moving unit stops
  // (Unit::Stop), arrives or finishes its move step (the unit's arrival), or joins its first
  // and leaves its last battle. PENDING(agents): the unit's own agent first, then the
  // agents subscribed to the kind.
  static void SubscribeUnitNotices(UnitNotice notice);
  static void UnsubscribeUnitNotices(UnitNotice notice);
  static void BroadcastUnit(uint32_t kind, Unit* unit);

  // A unit is gone: Country::DeleteUnit tells it (on the machine with authority only)
  // before it takes the unit off its lists, so the agents may still read it.
  static void SubscribeDeletionNotices(UnitNotice notice);
  static void UnsubscribeDeletionNotices(UnitNotice notice);
  static void NotifyArmyDeleted(Unit* unit) { NotifyDeleted(kArmyDeleted, unit); }
  static void NotifyFleetDeleted(Unit* unit) { NotifyDeleted(kFleetDeleted, unit); }
  static void NotifyAirDeleted(Unit* unit) { NotifyDeleted(kAirDeleted, unit); }

  // Two countries or a country and a value, on every machine: peace between two countries
  // (the diplomatic changes, kind 22), a leader taken into a country's service (the leader
  // server, with the leader's category).
  static void SubscribeValueNotices(ValueNotice notice);
  static void UnsubscribeValueNotices(ValueNotice notice);
  static void Broadcast2(uint32_t kind, uint32_t first, uint32_t second);

  // A sea area now borders (true) or no longer borders a country area: the area links as
  // provinces change hands. Told only when the area's controller is computer-run (its King).
  static void SubscribeSeaAreaNotices(SeaAreaNotice notice);
  static void UnsubscribeSeaAreaNotices(SeaAreaNotice notice);
  static void NotifySeaAreaAdded(CountryArea* area, SeaArea* sea);
  static void NotifySeaAreaRemoved(CountryArea* area, SeaArea* sea);

  // A control area is destroyed (emptied or absorbed as provinces change controller): a
  // computer-run country drops the plans that target it. Told before the area is freed.
  static void SubscribeTargetNotices(TargetNotice notice);
  static void UnsubscribeTargetNotices(TargetNotice notice);
  static void NotifyTargetGone(Country* country, CountryArea* area);

  // Once a game has started, on the machine with authority (a game-started step the
  // computer opponent installs): it is told about every running war.
  static void ReplayWars();

 private:
  static void NotifyDeleted(uint32_t kind, Unit* unit);
};

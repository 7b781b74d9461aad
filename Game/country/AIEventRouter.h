#pragma once
// The notices the model's state publishes to the computer opponent. The state calls the
// publishing functions below as things happen; the agents (Game/ai) subscribe to the kinds
// they want. The state never includes the computer opponent: these lists of AIObject are the
// only way it reaches it. Every notice is delivered at once, inside the model step that
// publishes it, and only on the machine with authority (the only one with agents). Within a
// kind, agents that subscribed at the front (plans) are told first, the most recent first,
// then the others in the order they subscribed. A subscriber may unsubscribe while it is
// told; its entry is cleared and dropped by the walk.
#include <cstdint>

class AIObject;
class Combat;
class Country;
class CountryArea;
class SeaArea;
class Unit;

class AIEventRouter {
 public:
  static constexpr int kKindCount = 37;
  // Unit notices (BroadcastUnit): the kind, then +1 for a fleet and +2 for an air unit.
  static constexpr uint32_t kArmyArrived = 0;  // arrived or finished; an army also on embarking
  static constexpr uint32_t kFleetArrived = 1;
  static constexpr uint32_t kAirArrived = 2;
  static constexpr uint32_t kArmyStopped = 3;  // Unit::Stop of a moving unit
  static constexpr uint32_t kFleetStopped = 4;
  static constexpr uint32_t kAirStopped = 5;
  static constexpr uint32_t kArmyFinished = 6;  // the unit carried out its orders
  static constexpr uint32_t kFleetFinished = 7;
  static constexpr uint32_t kAirFinished = 8;
  static constexpr uint32_t kArmyDeleted = 9;  // the unit is being deleted
  static constexpr uint32_t kFleetDeleted = 10;
  static constexpr uint32_t kAirDeleted = 11;
  static constexpr uint32_t kArmyCombatStarted = 15;  // its first battle began
  static constexpr uint32_t kArmyCombatEnded = 18;    // its last battle ended
  static constexpr uint32_t kCombatOutcome = 21;
  // Two-value notices (Broadcast2).
  static constexpr uint32_t kPeace = 22;  // the two countries made peace
  static constexpr uint32_t kWarStarted = 23;  // the first country is at war with the second
  static constexpr uint32_t kProvinceControlChanged = 25;  // the old controller and the province
  static constexpr uint32_t kProvinceOwnerChanged = 26;  // the old owner and the province
  static constexpr uint32_t kRebelArmyCreated = 27;  // the rebels and the army's province
  static constexpr uint32_t kJoinedAlliance = 29;  // the country and the alliance id
  static constexpr uint32_t kLeftAlliance = 30;
  static constexpr uint32_t kLeaderActivated = 35;  // the country and the leader's category
  static constexpr uint32_t kConvoyAttacked = 36;  // the convoy's owner and the province

  using SeaAreaNotice = void (*)(bool bordering, CountryArea* area, SeaArea* sea);
  using TargetNotice = void (*)(Country* country, CountryArea* area);

  // The agents' lists. Subscribing twice gives two entries and two calls; Unsubscribe clears
  // the first entry only. Forget clears every entry of the agent (it is being deleted).
  static void Subscribe(int kind, AIObject* agent, bool atFront);
  static void Unsubscribe(int kind, AIObject* agent);
  static void Forget(AIObject* agent);
  // Empties every list (the end of a game). True.
  static bool Clear();

  // The unit's commanding agent first, then every subscriber of the kind: a unit stopped
  // (Unit::Stop), arrived or embarked, or joining its first and leaving its last battle.
  static void BroadcastUnit(uint32_t kind, Unit* unit);

  // A unit carried out its orders: its agent is offered it back, the kind is told, and a
  // unit left without an agent is offered to its computer-run owner's active King.
  static void NotifyArmyFinished(Unit* unit) { NotifyFinished(kArmyFinished, unit); }
  static void NotifyFleetFinished(Unit* unit) { NotifyFinished(kFleetFinished, unit); }
  static void NotifyAirFinished(Unit* unit) { NotifyFinished(kAirFinished, unit); }

  // A unit is gone: Country::DeleteUnit tells it before it takes the unit off its lists, so
  // the agents may still read it. Its agent lets it go first, then the kind is told.
  static void NotifyArmyDeleted(Unit* unit) { NotifyDeleted(kArmyDeleted, unit); }
  static void NotifyFleetDeleted(Unit* unit) { NotifyDeleted(kFleetDeleted, unit); }
  static void NotifyAirDeleted(Unit* unit) { NotifyDeleted(kAirDeleted, unit); }

  // A battle ended, once per unit of each side: 0 its side won, 1 lost, 2 neither.
  static void NotifyCombatOutcome(Unit* unit, Combat* combat, int outcome);

  // Two countries or a country and a value, by kind (see the kinds above): the values are
  // country indices, province ids, an alliance id or a leader category.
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
  // computer opponent installs): every pair of countries at war, first side against second.
  static void ReplayWars();
  // True while ReplayWars tells its wars: the war was there before the game started.
  static bool IsReplayingWars();

 private:
  static void NotifyFinished(uint32_t kind, Unit* unit);
  static void NotifyDeleted(uint32_t kind, Unit* unit);
};

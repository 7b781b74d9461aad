#pragma once
// A scripted event: its texts and picture, who and when it may fire for, its trigger and
// its four actions. Its identity is a part of its own, (7, event id), found in the
// receiver registry; events for it reach the scripted event's own handler, not the
// identity's.
#include <cstdint>
#include <string>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "data/EventAction.h"
#include "scripting/Trigger.h"

class Country;
class GameEvent;
class ScriptReader;

class GameEventIdentity : public IdentifiedObject {
 public:
  explicit GameEventIdentity(GameEvent* owner) : owner(owner) {}
  GameEvent* GetOwner() const { return owner; }

 private:
  GameEvent* owner;
};

inline constexpr uint16_t kGameEventIdType = 7;
inline constexpr int32_t kEventActionCount = 4;

class GameEvent : public NamedObject {
 public:
  // No id: never registered, never found.
  GameEvent();
  explicit GameEvent(uint32_t eventId);

  // An event block after its opening brace, up to and including the closing brace: 0 at
  // the brace, -1 when the input ends first. An unknown key stops the program through the
  // reader's parse-error report. Texts longer than their fields are cut.
  int32_t Read(ScriptReader& reader);
  // The identity (7, id), registered.
  void SetId(int32_t id);
  // Spreads a dated start over offset days with the game's generator.
  void RandomizeDate();
  bool EvaluateTrigger();
  // The death date when it is later than the start, else the start plus offset days.
  GameDate GetLastDate() const;
  // Before the death date; never without one.
  bool IsBeforeDeathDate() const;
  // The owner of the event's province; null for none.
  Country* GetProvinceOwner() const;
  bool HasEndGameCommand() const;
  // The action's name, or the text of EVENTACT<id><A..D>.
  std::string GetActionLabel(int32_t action) const;

  GameEventIdentity& GetIdentity() { return identity; }
  const TypedId& GetId() const { return *identity.GetTypedId(); }

  List<ListPair> pickedTargets;  // {target id, command type} chosen for automatic targets
  Country* firingCountry = nullptr;
  char desc[4096] = {};
  char name[256] = {};
  char picture[260] = "events_empty";
  int32_t province = -1;
  int32_t style = 0;
  uint8_t awaitingChoice = 0;
  uint8_t asleep = 0;
  uint8_t persistent = 0;
  uint8_t invention = 0;
  uint8_t random = 0;
  // Aligned, so their packed fields can be bound to references.
  alignas(4) GameDate dateAsRead;
  alignas(4) GameDate date;
  alignas(4) GameDate deathDate;
  int32_t offset = 0;
  int32_t country = 0;  // 0: any country
  EventAction actions[kEventActionCount];
  AndTrigger trigger;
  uint8_t aiOnly = 0;

 private:
  GameEventIdentity identity;
};

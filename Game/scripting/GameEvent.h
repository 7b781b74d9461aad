#pragma once
// A scripted event: its texts and picture, who and when it may fire for, its trigger and
// its four actions. Its identity is a part of its own, (7, event id), found in the
// receiver registry; events for it reach the scripted event's own handler, not the
// identity's.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "data/EventAction.h"
#include "scripting/Trigger.h"

class CKQEvent;
class Country;
class EventCommand;
class GameEvent;
class ScriptReader;

class GameEventIdentity : public IdentifiedObject {
 public:
  explicit GameEventIdentity(GameEvent* owner) : owner(owner) {}
  GameEvent* GetOwner() const { return owner; }
  // Forwarded to the scripted event.
  int HandleEvent(CKQEvent* event) override;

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

  // Firing (160) and a choice (132); 3 for those, 0 for anything else. A firing counts only
  // from the host; a choice only from the host or the leader of the country it was offered
  // to, while it awaits one, for an action 0..3.
  int HandleEvent(CKQEvent* event) override;
  // The title, as the command descriptions name the event.
  const char* GetName() const override { return name; }
  // Fills in the automatic targets of the action's commands for the firing country.
  void ResolveOperands(int32_t action);
  bool IsCommandValid(const EventCommand& command) const;
  // A random event's action is invalid with one invalid command; other events lose the
  // invalid commands for good.
  bool ValidateAction(int32_t action);
  // Books, announces and (with authority) executes the choice for the firing country.
  void ChooseAction(int32_t choice);
  // The choice of the firing country to every machine; from a client through the host.
  void PostChoice(int32_t choice);
  // The computer's pick by the actions' chances, with the authority's generator.
  int32_t ChooseByComputer() const;
  // The title and description filled in for display, the actions validated.
  void GetTexts();
  bool HasAnyCommands() const;
  // The indices the event was offered to and awaits an answer from.
  const std::vector<int32_t>& GetOfferedTo() const { return offeredTo; }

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
  void Fire(CKQEvent* event);
  void TakeChoice(CKQEvent* event);
  // Validates A to D; false at the first invalid one, with its console line.
  bool ValidateActions();

  GameEventIdentity identity;
  std::vector<int32_t> offeredTo;
};

// The last province, country, leader or minister an automatic target picked, in any event;
// -1 before the first pick. Not saved.
extern int32_t LastPickedTarget;

// What the interface does with a scripted event: the local player's pop-up and the log line
// of his choice. Installed from above; without one there is no pop-up and no line.
class EventPresenter {
 public:
  virtual ~EventPresenter() = default;
  virtual void OpenPopup(GameEvent& event) = 0;
  // The dated line of the message log (and history.txt) for the choice text.
  virtual void LogChoice(const char* key, const std::string& label, const std::string& name) = 0;
  // The text with each "%t" replaced by the form of address for the local player.
  virtual std::string ExpandMasterCall(const std::string& text) = 0;
};
void InstallEventPresenter(EventPresenter* presenter);
EventPresenter* GetEventPresenter();

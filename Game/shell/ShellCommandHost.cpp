#include "shell/ShellCommandHost.h"

#include "data/CommandHost.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "shell/GameSession.h"
#include "ui/PlayerCountry.h"

namespace {

class ShellCommandHost : public CommandHost {
 public:
  int32_t GetEventCountry(const NamedObject& scriptedEvent) override {
    const auto* event = dynamic_cast<const GameEvent*>(&scriptedEvent);
    return event ? event->country : 0;
  }
  TypedId GetEventId(const GameEvent& event) override { return event.GetId(); }
  void SleepEvent(NamedObject& scriptedEvent) override {
    auto* event = dynamic_cast<GameEvent*>(&scriptedEvent);
    if (!event) return;
    event->asleep = 1;
    if (TheEventDatabase) TheEventDatabase->MarkEventHappened(event);
  }
  bool SwitchScenario(const char* name, int32_t when, bool readTempSave) override {
    // The session drops '+', '?' and '*' and refuses names leaving the scenarios folder.
    return TheGameSession && TheGameSession->RequestLoad(name, static_cast<uint32_t>(when), readTempSave ? 1 : 0);
  }
  void DeclareWinner(int32_t outcome, const TypedId& eventId) override {
    if (LocalPlayerCountry) LocalPlayerCountry->DeclareWinner(true, outcome, eventId);
  }
  void SetKingCountryValue(Country& country, uint32_t target, float value) override {
    // PENDING(king): King::SetCountryValue(target, value) on the King of a computer-run country.
    static_cast<void>(country);
    static_cast<void>(target);
    static_cast<void>(value);
  }
};

ShellCommandHost g_host;

}  // namespace

void InstallShellCommandHost() { InstallCommandHost(&g_host); }
void RemoveShellCommandHost() { InstallCommandHost(nullptr); }

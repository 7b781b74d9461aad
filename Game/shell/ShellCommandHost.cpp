#include "shell/ShellCommandHost.h"

#include <string>

#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "core/ScriptFile.h"
#include "data/CommandHost.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "scenario/ScenarioReader.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "shell/GameSession.h"
#include "ui/LocalPlayer.h"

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
    if (TheLocalPlayer) TheLocalPlayer->DeclareWinner(true, outcome, eventId);
  }
  std::string PeekScenarioName(const char* name) override {
    const std::string path = std::string("scenarios\\") + (name ? name : "");
    if (!name || !name[0] || path.size() > 255) return {};
    ScriptFile file(path.c_str(), "r");
    if (!file.IsOpen()) return {};
    ScenarioReader reader(&file);
    // The preview writes its name and header into Globals and the scenario header: the
    // running game's stay out of its reach.
    Globals* globals = TheGlobals;
    ScenarioHeader* header = TheScenarioHeader;
    TheGlobals = nullptr;
    TheScenarioHeader = nullptr;
    ReadScenarioPreview(reader);
    delete TheScenarioHeader;
    TheScenarioHeader = header;
    TheGlobals = globals;
    return reader.name;
  }
  void SetKingCountryValue(Country& country, uint32_t target, float value) override {
    // Only the machine with authority has Kings.
    if (auto* computer = ComputerLeader::Of(&country))
      if (King* king = computer->GetKing()) king->SetCountryValue(target, value);
  }
};

ShellCommandHost g_host;

}  // namespace

void InstallShellCommandHost() { InstallCommandHost(&g_host); }
void RemoveShellCommandHost() { InstallCommandHost(nullptr); }

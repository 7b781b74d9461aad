#include "shell/Seams.h"

#include "ai/AISeams.h"
#include "core/GameDate.h"
#include "core/MessagePump.h"
#include "country/CountrySeams.h"
#include "data/DataSeams.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "engine/Display.h"
#include "engine/EngineSeams.h"
#include "events/EventRouting.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "military/BattleHistory.h"
#include "military/Mission.h"
#include "rules/Development.h"
#include "net/NetSeams.h"
#include "net/NetSession.h"
#include "rules/RulesSeams.h"
#include "scripting/ScriptingSeams.h"
#include "shell/ChatSeams.h"
#include "shell/DateText.h"
#include "shell/FrontEndManager.h"
#include "shell/FrontEndScreen.h"
#include "shell/GameSession.h"
#include "shell/LoadingWindow.h"
#include "shell/MainLoop.h"
#include "shell/ShellCommandHost.h"
#include "shell/ShellConsoleHost.h"
#include "shell/ShellEventPresenter.h"
#include "shell/VersionBlock.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/LocalPlayer.h"
#include "ui/QuestionDialog.h"
#include "ui/UiSeams.h"
#include "ui/economy/ProductionQueueEntry.h"
#include "world/WorldSeams.h"

namespace {

// The calendar's tick count runs from the scenario's start date at the clock's rate.
TickScale GameTickScale() {
  // Both parts are read anew on each call, so a new start date or clock rate counts from the next
  // call on. Without globals the count starts at hour 0, and without a timer the rate is 0.
  return {TheGlobals ? TheGlobals->startDate.ToHours() : 0,
          TheGameTimer ? static_cast<int>(TheGameTimer->ticksPerHour) : 0};
}

// Serves both the front end's broadcast slot and its input handler, so either path ends in the
// same Update.
int FrontEndUpdate(CKQEvent* event) { return TheFrontEndManager ? TheFrontEndManager->Update(event) : 0; }

// The player country's saves, game-over value and end request are the game session's.
const PlayerSessionLink kPlayerSessionLink{
    [](const char* name) {
      // SavePending is raised only after the session has accepted the name; false means that no
      // save was requested. The save itself is not made here.
      if (!TheGameSession || !TheGameSession->SetName(name)) return false;
      TheGameSession->SavePending = 1;
      return true;
    },
    [](uint32_t value) {
      if (TheGameSession) TheGameSession->ReturnToFrontEnd = value;
    },
    [] { return TheGameSession && TheGameSession->EndRequested != 0; },
    [] {
      // Only raises the mark, which the function before this one reads back; the session is not
      // ended inside this call.
      if (TheGameSession) TheGameSession->EndRequested = 1;
    },
    [] { return TheGameSession && TheGameSession->SavePending != 0; },
    [] { return TheGameSession ? TheGameSession->SavesWritten : 0u; }};

}  // namespace

void InstallShellSeams() {
  InstallMessagePump(PumpWindowMessage);
  InstallTickScaleSource(GameTickScale);
  InstallDisplayResetHook(FreeFrontEndShadows);
  TheSessionState.game = []() -> GameFacts* { return TheGameSession; };
  TheSessionState.frontEnd = []() -> FrontEndFacts* { return TheFrontEndManager; };
  SetBroadcastHandler(BroadcastSlot::GameSession,
                      [](CKQEvent* event) { return TheGameSession ? TheGameSession->HandleEvent(event) : 0; });
  SetBroadcastHandler(BroadcastSlot::FrontEnd, FrontEndUpdate);
  SetGameStartedStep(GameStartedStep::SavedDraws, [] {
    if (TheGameSession) TheGameSession->RestoreSavedDraws();
  });
  SetFrontEndInputHandler(FrontEndUpdate);
  Mission::InstallDateText(static_cast<void (*)(char*, size_t, const GameDate&)>(FormatGameDateTime));
  BattleHistory::InstallDateText(static_cast<void (*)(char*, size_t, const GameDate&)>(FormatGameDate));
  MessageCenter::InstallDateText(static_cast<void (*)(char*, size_t, const GameDate&)>(FormatGameDateTime));
  Development::InstallDateText(static_cast<void (*)(char*, size_t, const GameDate&)>(FormatGameDate));
  ProductionQueueEntry::InstallDateText(
      static_cast<void (*)(char*, size_t, const GameDate&)>(FormatGameDateTimeShort));
  // The status bar's date and the tooltips' dates.
  LocalPlayer::InstallDateTexts(
      static_cast<void (*)(char*, size_t, const GameDate&)>(FormatGameDate),
      static_cast<void (*)(char*, size_t, const GameDate&)>(FormatGameDateTime),
      static_cast<void (*)(char*, size_t, const GameDate&)>(FormatGameDateTimeShort));
  ScenarioHeader::InstallVersionText([] { return static_cast<const char*>(TheVersionBlock.text); });
  InstallLoadingWindowProgress();
  SetHostDropDialog([] {
    if (TheGameScreen) new QuestionDialog("HOST_DROP_MSG_CLIENT", 0);
  });
  InstallShellCommandHost();
  InstallShellEventPresenter();
  InstallChatSeams();
  InstallPlayerSessionLink(&kPlayerSessionLink);
  InstallShellConsoleHost();
}

void RemoveShellSeams() {
  RemoveShellConsoleHost();
  InstallPlayerSessionLink(nullptr);
  RemoveChatSeams();
  RemoveShellEventPresenter();
  RemoveShellCommandHost();
  SetHostDropDialog(nullptr);
  RemoveLoadingWindowProgress();
  ScenarioHeader::InstallVersionText(nullptr);
  MessageCenter::InstallDateText(nullptr);
  Mission::InstallDateText(nullptr);
  ProductionQueueEntry::InstallDateText(nullptr);
  BattleHistory::InstallDateText(nullptr);
  Development::InstallDateText(nullptr);
  LocalPlayer::InstallDateTexts(nullptr, nullptr);
  SetFrontEndInputHandler(nullptr);
  SetGameStartedStep(GameStartedStep::SavedDraws, nullptr);
  SetBroadcastHandler(BroadcastSlot::FrontEnd, nullptr);
  SetBroadcastHandler(BroadcastSlot::GameSession, nullptr);
  TheSessionState.frontEnd = nullptr;
  TheSessionState.game = nullptr;
  InstallDisplayResetHook(nullptr);
  InstallTickScaleSource(nullptr);
  InstallMessagePump(nullptr);
}

// An installer added here needs its counterpart at the mirrored place in RemoveSeams.
void InstallSeams() {
  InstallEventsSeams();
  InstallEngineSeams();
  InstallWorldSeams();
  InstallCountrySeams();
  InstallRulesSeams();
  InstallDataSeams();
  InstallScriptingSeams();
  InstallAISeams();
  InstallUiSeams();
  InstallNetSeams();
  InstallShellSeams();
}

void RemoveSeams() {
  RemoveShellSeams();
  RemoveNetSeams();
  RemoveUiSeams();
  RemoveAISeams();
  RemoveScriptingSeams();
  RemoveDataSeams();
  RemoveRulesSeams();
  RemoveCountrySeams();
  RemoveWorldSeams();
  RemoveEngineSeams();
  RemoveEventsSeams();
}

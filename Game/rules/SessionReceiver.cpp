#include "rules/SessionReceiver.h"

#include "core/Log.h"
#include "country/CountryTable.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameClock.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/SessionState.h"

SessionReceiver* TheSessionReceiver = nullptr;
TypedId WinnerId = kNullId;

namespace {

SessionReceiver::ExecuteEventHook g_executeEvent = nullptr;
SessionReceiver::EndGameHook g_endGame = nullptr;
SessionReceiver::PingHook g_ping = nullptr;

int32_t LocalPlayerCountry() {
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (CountryControllerTable[i] == 1) return i;
  return -1;
}

void RunTimerDate(SessionReceiver& receiver, CKQEvent* event) {
  const auto& timerDate = *reinterpret_cast<const TimerHourPayload*>(event->GetPayload());
  // A signed count on the wire: zero or less runs nothing.
  const int32_t hours = static_cast<int32_t>(timerDate.hours);
  // A message of 24 hours runs; one of 25 is dropped whole, before the stored random value
  // changes.
  if (hours > kMaxTimerHours) {
    SaveDebugLog("Timer date dropped: %d hours in one message\n", hours);
    return;
  }
  receiver.randomValue = timerDate.randomValue;
  for (int32_t i = 0; i < hours; ++i) {
    // The date moves first, so that receivers of the hour event see the new hour. Three hours give
    // three events, and each carries the full count of 3.
    GameClock::AdvanceDate(1);
    auto* hour = new TimerHourEvent(CKQEVT_TIMER_HOUR, kBroadcastId);
    hour->Record().hours = timerDate.hours;
    hour->Record().randomValue = timerDate.randomValue;
    ExecEvent(hour);
  }
}

void RunWinner(SessionReceiver& receiver, CKQEvent* event) {
  const auto& winner = *reinterpret_cast<const WeHaveAWinnerPayload*>(event->GetPayload());
  receiver.endCode = winner.endCode;
  WinnerId = winner.winnerId;
  // With no winner id the timer stops and the end-of-game hook is called directly; otherwise only
  // a notice is posted.
  if (WinnerId.IsNull()) {
    if (TheGameTimer) TheGameTimer->Stop();
    if (g_endGame) g_endGame(LocalPlayerCountry(), static_cast<int32_t>(winner.winner));
    return;
  }
  auto* notice = new GameWinnerEvent(CKQEVT_GAME_WINNER, kBroadcastId);
  // The field holds this machine's own country, which differs between machines, so the notice is
  // flagged as local and not for sending.
  notice->Record().winner = static_cast<uint32_t>(LocalPlayerCountry());
  notice->sendFlag = 0;
  notice->localFlag = 1;
  PostEvent(notice);
}

}  // namespace

void SessionReceiver::InstallExecuteEventHook(ExecuteEventHook hook) { g_executeEvent = hook; }
void SessionReceiver::InstallEndGameHook(EndGameHook hook) { g_endGame = hook; }
void SessionReceiver::InstallPingHook(PingHook hook) { g_ping = hook; }

int SessionReceiver::HandleEvent(CKQEvent* event) {
  const uint16_t type = event->GetType();
  const uint32_t size = event->GetPayloadCapacity();
  switch (type) {
    case CKQEVT_TIMER_DATE:
      if (size >= sizeof(TimerHourPayload)) RunTimerDate(*this, event);
      return 3;
    case CKQEVT_WE_HAVE_A_WINNER:
    case CKQEVT_EXECUTE_EVENT:
      // The game's end and its scripted events are the host's to decide, as its hours are: no
      // other machine may send them.
      if (type == CKQEVT_EXECUTE_EVENT) {
        if (g_executeEvent) g_executeEvent(event);
      } else if (size >= sizeof(WeHaveAWinnerPayload)) {
        RunWinner(*this, event);
      }
      return 0;
    case CKQEVT_PING: {
      if (size < sizeof(IntValuePayload)) return 0;
      const uint32_t player = reinterpret_cast<const IntValuePayload*>(event->GetPayload())->value;
      const NetworkFacts* net = GetNetworkFacts();
      // The index comes from the message, so one outside the player list is ignored.
      if (net && player < net->playerCount && g_ping) g_ping(player);
      return 0;
    }
    default:
      return 0;
  }
}

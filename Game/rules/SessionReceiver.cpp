#include "rules/SessionReceiver.h"


#include "core/Log.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameClock.h"
#include "events/Posting.h"

SessionReceiver* TheSessionReceiver = nullptr;

int SessionReceiver::HandleEvent(CKQEvent* event) {
  if (event->GetType() != CKQEVT_TIMER_DATE || event->GetSize() < sizeof(TimerHourPayload)) return 0;
  const auto& timerDate = *reinterpret_cast<const TimerHourPayload*>(event->GetPayload());
  // A signed count on the wire: zero or less runs nothing.
  const int32_t hours = static_cast<int32_t>(timerDate.hours);
  if (hours > kMaxTimerHours) {
    SaveDebugLog("Timer date dropped: %d hours in one message\n", hours);
    return 3;
  }
  randomValue = timerDate.randomValue;
  for (int32_t i = 0; i < hours; ++i) {
    GameClock::AdvanceDate(1);
    auto* hour = new TimerHourEvent(CKQEVT_TIMER_HOUR, kBroadcastId);
    hour->Record().hours = timerDate.hours;
    hour->Record().randomValue = timerDate.randomValue;
    ExecEvent(hour);
  }
  return 3;
}

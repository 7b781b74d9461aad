#include "events/GameClock.h"

#include <cmath>

#include "core/Identity.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "core/UserSettings.h"

void GameClock::Tick() {
  GameTimer* timer = TheGameTimer;
  if (!timer) return;
  const uint32_t snapshot = timer->runningTicks.load(std::memory_order_acquire);
  if (TheUserSettings) {
    const uint32_t speed = TheUserSettings->gameSpeed;
    timer->ticksPerHour = kTicksPerHour[speed < 8 ? speed : 7];
  }

  const uint32_t total = timer->totalTicks.load(std::memory_order_acquire);
  const auto delta = static_cast<int32_t>(total - timer->totalTicksSeen);
  timer->totalTicksSeen = total;
  if (delta <= 0) return;

  auto* animation = new TickAnimationsEvent(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  animation->Record().ticks = static_cast<uint32_t>(delta);
  ExecEvent(animation);

  if (!IsAuthority()) return;

  // While a dated event is due and not yet run the clock waits for the queue; the ticks
  // that pass meanwhile are dropped, not caught up.
  CKQEvent* next = TheScheduler->PeekDated();
  if (!next || next->GetPayload()->stamp.IsAfter(timer->date)) {
    // Setting a date sets the count back (a scenario's start read while the clock stood):
    // ticks from before it are no game time, and as an unsigned difference they would be
    // billions of hours.
    const auto ran = static_cast<int32_t>(snapshot - timer->runningTicksTaken);
    if (ran > 0) timer->hourFraction += static_cast<float>(ran) / static_cast<float>(timer->ticksPerHour);
  }
  timer->runningTicksTaken = snapshot;

  // In floating point: an hour count beyond an int's range must not turn negative.
  if (!(timer->hourFraction >= 1.0f)) return;
  timer->hourFraction -= std::floor(timer->hourFraction);
  // One game hour per frame at most; the rest is dropped.
  const int hours = 1;

  auto* timerDate = new TimerHourEvent(CKQEVT_TIMER_DATE, kSessionReceiverId);
  timerDate->Record().hours = static_cast<uint32_t>(hours);
  // Only this machine draws it; the others take it from the event (the weather's seed).
  timerDate->Record().randomValue = static_cast<uint32_t>(platform::AuthorityRand());
  PostEventNetLocal(timerDate);
}

namespace {
void RaiseDateEvent(uint16_t type, const GameDate& date) {
  auto* event = new TimerDayEvent(type, kBroadcastId);
  event->Record().date = date;
  ExecEvent(event);
}
}  // namespace

void GameClock::AdvanceDate(int hours) {
  GameTimer* timer = TheGameTimer;
  if (!timer) return;
  GameDate& date = timer->date;
  const GameDate before = date;
  date.AddHours(hours);
  if (date.IsAfter(kLastDate)) {
    date = kLastDate;
    return;
  }
  if (kFirstDate.IsAfter(date)) date = kFirstDate;

  if (date.day != before.day) RaiseDateEvent(CKQEVT_TIMER_DAY, date);
  if (date.month != before.month) RaiseDateEvent(CKQEVT_TIMER_MONTH, date);
  if (date.year != before.year) {
    RaiseDateEvent(CKQEVT_TIMER_YEAR, date);
    ExecEvent(new SimpleEvent(CKQEVT_EYR_ADD_ANOTHER_YEAR, kBroadcastId));
  }
}

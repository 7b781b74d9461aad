#include "events/GameTimer.h"

#include "core/Log.h"
#include "events/SessionState.h"
#include "platform/TickSource.h"

GameTimer* TheGameTimer = nullptr;

namespace {
std::atomic<void (*)()> g_tickHook{nullptr};
}  // namespace

void GameTimer::SetTickHook(void (*hook)()) { g_tickHook.store(hook, std::memory_order_release); }

GameTimer::GameTimer() = default;

GameTimer::~GameTimer() {
  if (source) source->Stop();
}

int GameTimer::HandleEvent(CKQEvent* /*event*/) { return 0; }

bool GameTimer::Create(uint32_t intervalMs, platform::TickSource* source) {
  // Made again around the intro film: the old timer must not keep ticking.
  if (TheGameTimer) Shutdown();
  auto* timer = new GameTimer;
  timer->intervalMs = intervalMs;
  if (source) {
    timer->source = source;
  } else {
    timer->ownedSource = std::make_unique<platform::ThreadTickSource>();
    timer->source = timer->ownedSource.get();
  }
  TheGameTimer = timer;
  timer->runningTicks.store(1);
  timer->totalTicks.store(1);
  timer->totalTicksSeen = 1;
  return timer->source->Arm(intervalMs, &GameTimer::OnTimer, timer, &timer->timerId) != 0;
}

void GameTimer::Shutdown() {
  GameTimer* timer = TheGameTimer;
  if (!timer) return;
  const uint32_t id = timer->timerId.load();
  if (id)
    timer->source->Kill(id);
  else
    ReportCriticalError("Timer didn't shut down properly\r\n");
  // Waits for a tick in progress, so the object is never freed under the timer thread.
  timer->source->Stop();
  TheGameTimer = nullptr;
  delete timer;
}

void GameTimer::OnTimer(uint32_t id, void* context) {
  auto* timer = static_cast<GameTimer*>(context);
  if (id != timer->timerId.load(std::memory_order_acquire)) return;
  timer->source->Kill(id);
  timer->totalTicks.fetch_add(1, std::memory_order_release);
  // The local country changes only while the clock is stopped; the flag is read first. A game
  // with no player of this machine (the computer leads every country) runs unpaused.
  if (timer->running.load(std::memory_order_acquire)) {
    const LocalPlayerFacts* player = GetLocalPlayer();
    if (!player || !player->IsPaused()) timer->runningTicks.fetch_add(1, std::memory_order_release);
  }
  if (void (*hook)() = g_tickHook.load(std::memory_order_acquire)) hook();
  timer->source->Arm(timer->intervalMs, &GameTimer::OnTimer, timer, &timer->timerId);
}

void GameTimer::Resume() {
  if (!IsGameRunning()) return;
  if (IsWaitingForPlayers()) return;
  const LocalPlayerFacts* player = GetLocalPlayer();
  if (player && player->pauseWindowShown) return;
  running.store(1, std::memory_order_release);
}

void GameTimer::SetDate(const GameDate& newDate) {
  date = newDate;
  const auto ticks = static_cast<uint32_t>(date.ToTicks());
  runningTicks.store(ticks, std::memory_order_release);
  // The clock counts on from here: what it had taken and gathered belongs to the old date.
  runningTicksTaken = ticks;
  hourFraction = 0.0f;
}

// The game timer's one-shot timers on their own thread: each arming fires once, a callback
// that re-arms keeps the ticks coming, a killed timer stays silent, and stopping waits for a
// callback in progress.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/TickSource.h"

namespace {

using namespace std::chrono_literals;

struct Probe {
  platform::TickSource* source = nullptr;
  std::atomic<uint32_t> fired{0};
  std::atomic<uint32_t> lastId{0};
  std::atomic<bool> otherThread{false};
  std::thread::id mainThread = std::this_thread::get_id();
  bool rearm = false;
  std::atomic<uint32_t> armedId{0};
  std::chrono::milliseconds sleep{0};
  std::atomic<bool> callbackDone{false};

  static void OnTick(uint32_t id, void* context) {
    auto* p = static_cast<Probe*>(context);
    p->lastId = id;
    p->otherThread = std::this_thread::get_id() != p->mainThread;
    if (p->sleep.count()) std::this_thread::sleep_for(p->sleep);
    if (p->rearm) p->source->Arm(1, &Probe::OnTick, p, &p->armedId);
    p->callbackDone = true;
    ++p->fired;
  }
};

// Waits up to two seconds for the condition; sanitizer builds run slowly.
template <class F>
bool WaitFor(F condition) {
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(ThreadTickSource, AnArmingFiresOnceOnTheTimerThread) {
  platform::ThreadTickSource source;
  Probe probe;
  probe.source = &source;
  const uint32_t id = source.Arm(5, &Probe::OnTick, &probe, &probe.armedId);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(probe.armedId.load(), id);
  ASSERT_TRUE(WaitFor([&] { return probe.fired.load() == 1; }));
  EXPECT_EQ(probe.lastId.load(), id);
  EXPECT_TRUE(probe.otherThread.load());
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(probe.fired.load(), 1u);  // one-shot: nothing until armed again

  const uint32_t next = source.Arm(1, &Probe::OnTick, &probe);
  EXPECT_NE(next, 0u);
  EXPECT_NE(next, id);
  ASSERT_TRUE(WaitFor([&] { return probe.fired.load() == 2; }));
}

TEST(ThreadTickSource, ACallbackThatReArmsKeepsTickingUntilKilled) {
  platform::ThreadTickSource source;
  Probe probe;
  probe.source = &source;
  probe.rearm = true;
  source.Arm(1, &Probe::OnTick, &probe, &probe.armedId);
  ASSERT_TRUE(WaitFor([&] { return probe.fired.load() >= 5; }));
  source.Stop();  // no re-arming from here on
  const uint32_t after = probe.fired.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(probe.fired.load(), after);
}

TEST(ThreadTickSource, AKilledTimerNeverFires) {
  platform::ThreadTickSource source;
  Probe probe;
  probe.source = &source;
  const uint32_t id = source.Arm(40, &Probe::OnTick, &probe);
  source.Kill(id + 1);  // another id: still armed
  source.Kill(id);
  std::this_thread::sleep_for(80ms);
  EXPECT_EQ(probe.fired.load(), 0u);
}

TEST(ThreadTickSource, StopWaitsForTheRunningCallbackAndRefusesArming) {
  platform::ThreadTickSource source;
  Probe probe;
  probe.source = &source;
  probe.sleep = 60ms;
  source.Arm(1, &Probe::OnTick, &probe);
  ASSERT_TRUE(WaitFor([&] { return probe.lastId.load() != 0; }));  // inside the callback
  source.Stop();
  EXPECT_TRUE(probe.callbackDone.load());
  std::atomic<uint32_t> id{77};
  EXPECT_EQ(source.Arm(1, &Probe::OnTick, &probe, &id), 0u);
  EXPECT_EQ(id.load(), 0u);
}

TEST(ManualTickSource, FiresOnlyWhenToldAndOnlyWhileArmed) {
  platform::ManualTickSource source;
  Probe probe;
  probe.source = &source;
  source.Arm(15, &Probe::OnTick, &probe);
  source.Tick(3);  // the callback does not re-arm: one firing
  EXPECT_EQ(probe.fired.load(), 1u);
  probe.rearm = true;
  source.Arm(15, &Probe::OnTick, &probe);
  source.Tick(3);
  EXPECT_EQ(probe.fired.load(), 4u);
  EXPECT_FALSE(probe.otherThread.load());
  source.Stop();
  source.Tick(3);
  EXPECT_EQ(probe.fired.load(), 4u);
  EXPECT_EQ(source.Arm(15, &Probe::OnTick, &probe), 0u);
}

}  // namespace

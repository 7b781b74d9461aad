#pragma once
// Test scaffolding for the event system: a clean scheduler, clock and session for each case,
// and receivers that record what reached them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Identity.h"
#include "core/Log.h"
#include "country/Country.h"
#include "engine/UIElement.h"
#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "net/NetSession.h"
#include "platform/PathResolver.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "support/TestDir.h"

namespace qortest {

// The country notes every event it is handed and answers 3: the country's rules have no part
// in the event system's tests.
inline EventRecorder& Heard(Country& country) { return Lead<EventRecorder>(country, 3); }

// A screen element that adds up the animation ticks it is handed.
class CountingElement : public UIElement {
 public:
  int HandleEvent(CKQEvent* e) override {
    ticks += reinterpret_cast<TickAnimationsPayload*>(e->GetPayload())->ticks;
    return 0;
  }
  uint32_t ticks = 0;
};

// An undated header-only event to a receiver.
inline SimpleEvent* Simple(uint16_t type, const TypedId& receiver) { return new SimpleEvent(type, receiver); }
inline SimpleEvent* Dated(uint16_t type, const GameDate& stamp, const TypedId& receiver = TypedId(3, 1)) {
  auto* e = new SimpleEvent(type, receiver);
  e->GetPayload()->stamp = stamp;
  return e;
}

// Every global the event system reads, cleared for each case and put back after it.
class EventWorld : public ::testing::Test {
 public:
  void SetUp() override {
    dataDir = FreshDir().string();
    platform::SetDataRoot(dataDir);
    platform::ClearPathCache();
    DebugFlag = 0;
    netSessionService.emplace(TheNetSession, nullptr);
    gameSessionService.emplace(TheGameSession, nullptr);
    frontEndService.emplace(TheFrontEndManager, nullptr);
    schedulerService.emplace(TheScheduler, &scheduler);
    timerService.emplace(TheGameTimer, &timer);
    timer.date = GameDate(0, 0, 0, 1936);
  }
  void TearDown() override {
    for (auto*& c : CountryTable) c = nullptr;
    timerService.reset();
    schedulerService.reset();
    frontEndService.reset();
    gameSessionService.reset();
    netSessionService.reset();
    DebugFlag = 0;
  }

  std::string ReadFile(const std::string& name) const;

  std::string dataDir;
  Scheduler scheduler;
  GameTimer timer;

 private:
  std::optional<ScopedService<NetSession>> netSessionService;
  std::optional<ScopedService<GameSession>> gameSessionService;
  std::optional<ScopedService<FrontEndManager>> frontEndService;
  std::optional<ScopedService<Scheduler>> schedulerService;
  std::optional<ScopedService<GameTimer>> timerService;
};

inline std::string EventWorld::ReadFile(const std::string& name) const {
  std::string path = dataDir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

}  // namespace qortest

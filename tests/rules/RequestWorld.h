#pragma once
// A small game for request tests: three countries, a few provinces, and recorders standing in
// for the game-rule servers and the countries, so that every event a helper hands to the
// event system is seen with its flags and bytes when it is delivered.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/Identity.h"
#include "country/Country.h"
#include "country/CountryController.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "rules/GameReceiver.h"
#include "rules/Treaty.h"
#include "support/ScopedService.h"
#include "world/Province.h"

// Holds a copy of the payload, so it stays readable whatever becomes of the event. Offsets count
// from the payload's start and need no alignment, because the readers use memcpy; the caller must
// keep offset plus width within bytes.size().
struct Delivered {
  uint16_t type;
  TypedId receiver;
  uint8_t send;
  uint8_t local;
  std::vector<uint8_t> bytes;

  uint32_t U32(size_t offset) const {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  }
  uint16_t U16(size_t offset) const {
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 2);
    return v;
  }
  float F32(size_t offset) const {
    float v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  }
  // Six bytes: a two-byte type, then the four-byte id.
  TypedId Id(size_t offset) const {
    TypedId v;
    std::memcpy(&v, bytes.data() + offset, 6);
    return v;
  }
};

// Null outside a running test, in which case Record drops the event and answers 0.
inline std::vector<Delivered>* g_delivered = nullptr;

inline int Record(CKQEvent* event) {
  if (!g_delivered) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(event->GetPayload());
  g_delivered->push_back(
      {event->GetType(), event->GetReceiver(), event->sendFlag, event->localFlag, {p, p + event->GetSize()}});
  return 3;
}

// One per server slot; the one in slot 1 also takes what goes to all servers, so such an
// event is recorded once.
class RecordingServer : public FixedIdObject {
 public:
  explicit RecordingServer(uint32_t slotId) : slot(slotId) {}
  int HandleEvent(CKQEvent* event) override {
    const uint32_t id = event->GetReceiver().id;
    if (id == slot || (slot == 1 && id == 0xFFFFFFFF)) return Record(event);
    return 0;
  }

 private:
  uint32_t slot;
};

// Whoever leads a country of the game: every event the country receives is recorded and
// stops there; the computer leads it when the test says so.
class RecordingLeader : public CountryController {
 public:
  using CountryController::CountryController;
  int Receive(CKQEvent* event) override { return Record(event); }
  bool IsComputer() const override { return computer; }
  bool computer = false;
};

// A country whose events are recorded, and its controller.
inline std::unique_ptr<Country> MakeRecordingCountry(uint32_t index, RecordingLeader** leader = nullptr) {
  auto country = std::make_unique<Country>(index);
  auto made = std::make_unique<RecordingLeader>(*country);
  if (leader) *leader = made.get();
  country->SetCountryController(std::move(made));
  return country;
}

class RequestWorld : public ::testing::Test {
 protected:
  static constexpr uint32_t kA = 1, kB = 2, kC = 3;

  void SetUp() override {
    g_delivered = &delivered;
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(16);
    timer = std::make_unique<GameTimer>();
    timer->date = GameDate(0, 28, 4, 1936);
    timerService.emplace(TheGameTimer, timer.get());
    globals = std::make_unique<Globals>();
    globalsService.emplace(TheGlobals, globals.get());
    receiver = std::make_unique<GameReceiver>();
    receiverService.emplace(TheGameReceiver, receiver.get());
    for (uint32_t slot : {1u, 3u, 6u, 9u}) {
      servers.push_back(std::make_unique<RecordingServer>(slot));
      receiver->SetServer(slot, servers.back().get());
    }
    for (uint32_t i : {kA, kB, kC}) {
      countries[i] = MakeRecordingCountry(i, &leaders[i]);
      countrySlots[i].emplace(CountryTable[i], countries[i].get());
    }
    localPlayer.emplace(CountryControllerTable[kA], 1u);
  }

  void TearDown() override {
    TheScheduler->Clear();
    TheScheduler->SendOutgoing();
    DeleteAllTreaties();
    globalsService.reset();
    globals.reset();
    localPlayer.reset();
    for (uint32_t i : {kA, kB, kC}) {
      countrySlots[i].reset();
      countries[i].reset();
      leaders[i] = nullptr;
    }
    receiverService.reset();
    receiver.reset();
    servers.clear();
    timerService.reset();
    timer.reset();
    DestroyProvinceArray();
    DestroyIdRegistries();
    g_delivered = nullptr;
  }

  Country& A() { return *countries[kA]; }
  Country& B() { return *countries[kB]; }
  Country& C() { return *countries[kC]; }
  RecordingLeader& LeaderOf(uint32_t index) { return *leaders[index]; }

  // Delivers whatever the helpers queued.
  void RunQueued() { TheScheduler->RunAll(); }

  std::vector<Delivered> delivered;
  std::vector<std::unique_ptr<RecordingServer>> servers;
  std::unique_ptr<Country> countries[4];
  RecordingLeader* leaders[4] = {};

 private:
  std::unique_ptr<GameTimer> timer;
  std::unique_ptr<GameReceiver> receiver;
  std::unique_ptr<Globals> globals;
  // Optional, so that TearDown can end each scope at a chosen point, ahead of the object it refers
  // to.
  std::optional<ScopedService<GameTimer>> timerService;
  std::optional<ScopedService<Globals>> globalsService;
  std::optional<ScopedService<GameReceiver>> receiverService;
  std::optional<ScopedService<Country>> countrySlots[4];
  std::optional<ScopedValue<uint32_t>> localPlayer;
};

// The treaties of the type in the game's list.
inline size_t TreatyCount(uint32_t type) {
  // A treaty marked deleted can still be linked in the list, hence the check of the flag.
  size_t n = 0;
  for (ListNode<Treaty*>* t = GetTreatyList()->GetHead(); t; t = t->next)
    if (!t->deleted && t->value->type == type) ++n;
  return n;
}

#pragma once
// The players of one network session in one process, joined by net's loopback: each has
// its own scheduler, session object, front-end and game facts and (optionally) data folder.
// Player i has the player id i + 1 and slot i; player 0 hosts. Use(i) makes a player the
// current machine; Settle() lets every machine take and run what the others sent. The
// front end's broadcast slot goes to the current machine's handler, and every event it
// sees is recorded.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/CKQEvent.h"
#include "events/EventRouting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "net/NetSeams.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"
#include "platform/PathResolver.h"

namespace qortest {

class LoopbackSession {
 public:
  struct Seen {
    uint16_t type;
    std::vector<uint8_t> payload;
  };

  struct Machine {
    Scheduler scheduler;
    NetSession session;
    FrontEndFacts frontEnd;
    GameFacts game;
    std::filesystem::path dataRoot;  // empty: the data root is left as it is
    std::function<int(CKQEvent*)> handler;
    std::vector<Seen> seen;

    size_t Count(uint16_t type) const {
      size_t n = 0;
      for (const auto& s : seen) n += s.type == type;
      return n;
    }
  };

  explicit LoopbackSession(int players) {
    previousScheduler = TheScheduler;
    previousSession = TheNetSession;
    InstallNetSeams();
    SetBroadcastHandler(BroadcastSlot::FrontEnd, Offer);
    TheSessionState.frontEnd = []() -> FrontEndFacts* { return current ? &current->frontEnd : nullptr; };
    TheSessionState.game = []() -> GameFacts* { return current ? &current->game : nullptr; };
    for (int i = 0; i < players; ++i) {
      auto m = std::make_unique<Machine>();
      m->frontEnd.active = 1;
      NetSession& s = m->session;
      LoopbackNetwork::Endpoint* endpoint = network.Join(static_cast<uint32_t>(i + 1));
      endpoint->name = "player" + std::to_string(i);
      s.transport = endpoint;
      s.active = true;
      s.host = i == 0;
      s.hostPlayerId = 1;
      s.localPlayerId = static_cast<uint32_t>(i + 1);
      s.ownSlot = i;
      s.playerCount = static_cast<uint32_t>(players);
      for (int k = 0; k < players; ++k) {
        s.slots[k].dpid = static_cast<uint32_t>(k + 1);
        s.slots[k].name = "player" + std::to_string(k);
        s.slots[k].inUse = 1;
      }
      machines.push_back(std::move(m));
    }
  }

  ~LoopbackSession() {
    current = nullptr;
    SetBroadcastHandler(BroadcastSlot::FrontEnd, nullptr);
    TheSessionState.frontEnd = nullptr;
    TheSessionState.game = nullptr;
    RemoveNetSeams();
    machines.clear();
    TheScheduler = previousScheduler;
    TheNetSession = previousSession;
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }

  LoopbackSession(const LoopbackSession&) = delete;
  LoopbackSession& operator=(const LoopbackSession&) = delete;

  Machine& operator[](int i) { return *machines[static_cast<size_t>(i)]; }
  int Size() const { return static_cast<int>(machines.size()); }

  Machine& Use(int i) {
    Machine& m = *machines[static_cast<size_t>(i)];
    current = &m;
    TheScheduler = &m.scheduler;
    TheNetSession = &m.session;
    if (!m.dataRoot.empty()) {
      platform::SetDataRoot(m.dataRoot.string());
      platform::ClearPathCache();
    }
    return m;
  }

  // Every machine in turn takes its messages and runs its events, until all are quiet.
  void Settle(int rounds = 8) {
    for (int r = 0; r < rounds; ++r)
      for (int i = 0; i < Size(); ++i) {
        Machine& m = Use(i);
        m.session.ReceiveAll();
        m.scheduler.RunAll();
        m.scheduler.SendOutgoing();
      }
  }

 private:
  static int Offer(CKQEvent* event) {
    if (!current) return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(event->GetPayload());
    current->seen.push_back({event->GetType(), std::vector<uint8_t>(bytes, bytes + event->GetSize())});
    return current->handler ? current->handler(event) : 0;
  }

  inline static Machine* current = nullptr;
  LoopbackNetwork network;
  std::vector<std::unique_ptr<Machine>> machines;
  Scheduler* previousScheduler = nullptr;
  NetSession* previousSession = nullptr;
};

}  // namespace qortest

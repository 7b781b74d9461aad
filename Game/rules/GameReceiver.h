#pragma once
// The game-rule receiver with the fixed id (2,1): every event addressed to a type-2 id
// reaches it, and on the authority it passes the event on to the server with that id.
#include <cstdint>

#include "core/Identity.h"

class GameReceiver : public FixedIdObject {
 public:
  static constexpr uint32_t kServerSlots = 11;

  GameReceiver() { SetId(kGameReceiverId); }

  // Id -1 (also the broadcast) goes to every server in turn; ids 1, 2, 3, 5, 6, 9 and 10
  // to that server alone. Nothing happens off the authority.
  int HandleEvent(CKQEvent* event) override;

  // The server that takes events for (2, id); ids without a server slot are refused.
  bool SetServer(uint32_t id, FixedIdObject* server);

 private:
  FixedIdObject* servers[kServerSlots] = {};
};

// Created by the session start; none before.
extern GameReceiver* TheGameReceiver;

#pragma once
// The game-rule receiver with the fixed id (2,1): every event addressed to a type-2 id
// reaches it, and it passes the event on to the server with that id.
#include "core/Identity.h"

class GameReceiver : public FixedIdObject {
 public:
  GameReceiver() { SetId(kGameReceiverId); }
};

// Created by the session start; none before.
extern GameReceiver* TheGameReceiver;

#pragma once
// The session-wide receiver (8,1): turns the timer-date events into game hours.
#include <cstdint>

#include "core/Identity.h"

class SessionReceiver : public IdentifiedObject {
 public:
  SessionReceiver() { SetId(kSessionReceiverId); }

  int HandleEvent(CKQEvent* event) override;

  // The random value of the last timer-date event, the same on every machine.
  uint32_t randomValue = 0;
};

// None before the session creates it.
extern SessionReceiver* TheSessionReceiver;

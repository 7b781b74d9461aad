#pragma once
// The session-wide receiver (8,1): turns the timer-date events into game hours.
#include <cstdint>

#include "core/Identity.h"

// The host's clock posts one hour a frame; a message with more than a day's hours comes from no
// real host and would hold the frame far past its budget.
inline constexpr int32_t kMaxTimerHours = 24;

class SessionReceiver : public IdentifiedObject {
 public:
  SessionReceiver() { SetId(kSessionReceiverId); }

  int HandleEvent(CKQEvent* event) override;

  // The random value of the last timer-date event, the same on every machine.
  uint32_t randomValue = 0;
};

// None before the session creates it.
extern SessionReceiver* TheSessionReceiver;

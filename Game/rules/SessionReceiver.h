#pragma once
// The session-wide receiver (8,1): turns the timer-date events into game hours, keeps the
// end-of-game result, runs scripted events and takes the players' ping answers.
#include <cstdint>

#include "core/Identity.h"

// The host's clock posts one hour a frame; a message with more than a day's hours comes from no
// real host and would hold the frame far past its budget.
inline constexpr int32_t kMaxTimerHours = 24;

class SessionReceiver : public IdentifiedObject {
 public:
  SessionReceiver() { SetId(kSessionReceiverId); }

  // Always 0 for the events it takes; the winner and scripted events count only when they
  // are this machine's own or came from the host.
  int HandleEvent(CKQEvent* event) override;

  // The random value of the last timer-date event, the same on every machine.
  uint32_t randomValue = 0;
  // The end-of-game code (0..8) of the last winner event; the end screens choose by it.
  uint32_t endCode = 0;

  // Filled from above: the scripted events' executor, the end-of-game window (local
  // player's country index, winner's index) and the session's answer to a ping.
  // Scripting installs the first, the interface the second, the session the ping.
  using ExecuteEventHook = void (*)(CKQEvent* event);
  using EndGameHook = void (*)(int32_t localCountry, int32_t winnerCountry);
  using PingHook = void (*)(uint32_t playerIndex);
  static void InstallExecuteEventHook(ExecuteEventHook hook);
  static void InstallEndGameHook(EndGameHook hook);
  static void InstallPingHook(PingHook hook);
};

// None before the session creates it.
extern SessionReceiver* TheSessionReceiver;

// The winner of the game; the null id until a winner event names one. A load clears it.
extern TypedId WinnerId;

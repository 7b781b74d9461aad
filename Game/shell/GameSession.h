#pragma once
// The running game object; one global pointer, none before a game is loaded.
#include "events/SessionState.h"

class CKQEvent;

// Its facts (started, game over, waiting, running, tutorial) are the ones the session
// questions read.
class GameSession : public GameFacts {
 public:
  virtual ~GameSession() = default;

  // Notes the start and the end of the game; returns 0 for every event.
  virtual int HandleEvent(CKQEvent* event);
};

extern GameSession* TheGameSession;

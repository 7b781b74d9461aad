#pragma once
// The running game object; one global pointer, none before a game is loaded.

class CKQEvent;

class GameSession {
 public:
  virtual ~GameSession() = default;

  // Notes the start and the end of the game; returns 0 for every event.
  virtual int HandleEvent(CKQEvent* event);

  bool started = false;            // its handler has seen the game-started event
  bool gameOver = false;           // its handler has seen the game-end event
  bool waitingForPlayers = false;  // the clock is held until every player is in
  bool running = false;            // a game is running (pausing pop-ups may pause)
  bool tutorial = false;           // the scenario header marks a tutorial chapter
};

extern GameSession* TheGameSession;

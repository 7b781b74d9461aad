#pragma once
// What the game model asks of the session it runs in. Each fact lives once, in the object
// that owns it: the network session (net), the game session and the front end (shell), the
// local player's country (ui). Those objects hold their facts in the blocks below; each
// owner installs at start-up the lookup of its current object, so a question reads the
// owner's own field, and pointing an owner's service at another object (as a test with two
// machines in one process does) swaps its facts with it.
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/GameDate.h"
#include "events/GameTimer.h"

class CKQEvent;

// The network session's facts. All clear, or no session: this machine is the authority.
struct NetworkFacts {
  bool active = false;       // a session is open
  bool host = false;         // this machine hosts it
  uint32_t playerCount = 0;  // players in the session, this one included
  uint32_t hostPlayerId = 0;  // the host's player id
  // Which country each player leads; the session keeps it from its player slots.
  struct Lead {
    uint32_t playerId = 0;
    int32_t country = -1;
  };
  std::vector<Lead> leaders = {};
  int32_t ownSlot = 0;  // this machine's player slot
};

// The game session's facts. No session: no game runs, none has started.
struct GameFacts {
  bool started = false;            // its handler has seen the game-started event
  bool gameOver = false;           // its handler has seen the game-end event
  bool waitingForPlayers = false;  // the clock is held until every player is in
  bool running = false;            // a game is running (pausing pop-ups may pause)
  bool tutorial = false;           // the scenario header marks a tutorial chapter
  uint8_t tally = 0;               // the supply draws count their tallies at any hour
};

// The front end's facts.
struct FrontEndFacts {
  uint8_t active = 0;  // set while a screen is open
};

// The local player's pause. The timer thread reads the flag on every tick.
class LocalPlayerFacts {
 public:
  // Counted pause: each on needs its off; the flag clears when the count is back to zero.
  void SetPause(bool on);
  bool IsPaused() const { return paused.load(std::memory_order_acquire) != 0; }

  uint8_t pauseWindowShown = 0;  // the pause window is up; the clock is not resumed then

 private:
  std::atomic<uint8_t> paused{0};
  uint32_t pauseCount = 0;
};

// Where the current owners are found. A lookup not installed, or answering null, means the
// owner has no object now.
struct SessionState {
  NetworkFacts* (*network)() = nullptr;
  GameFacts* (*game)() = nullptr;
  FrontEndFacts* (*frontEnd)() = nullptr;
  // Also called on the timer thread. The local player changes only while the game clock's
  // running flag is clear, so the timer thread never sees it change under it.
  std::atomic<LocalPlayerFacts* (*)()> localPlayer{nullptr};
};

extern SessionState TheSessionState;

// The current game date: the game timer's date (inline: the model asks for it many times an
// hour).
inline GameDate GetGameDate() { return TheGameTimer ? TheGameTimer->date : GameDate(); }

// True unless this machine is a client of an active network session.
bool IsAuthority();
// True while a network session is open.
bool IsNetworkActive();
// True while a game runs and the front end is not shown.
bool IsGameRunning();
// True while the front end (the menus before and between games) is shown.
bool IsFrontEndActive();
// True while the loaded scenario is a tutorial chapter.
bool IsTutorialGame();
// True when the network session holds more than one player.
bool IsMultiplayerGame();
// True while the local player may select and command every unit.
bool IsFullControl();
// True while computer-run countries accept every offer and demand of a human-run country:
// in a game of one player only.
// Every reader of the accept-all switch goes through here.
bool IsAcceptAll();
// True once the game session has seen the game-started event.
bool HasGameStarted();
// True while the game clock is held until every player is in.
bool IsWaitingForPlayers();
// Lets the clock go when every player is in.
void StopWaitingForPlayers();
// The country index the player of the network id leads; -1 for none or without a session.
int32_t CountryLedBy(uint32_t playerId);
// The event is this machine's own or came from the session's host.
bool IsFromHostOrLocal(const CKQEvent& event);
// The current owners' facts, for questions not asked above; null while the owner has none.
GameFacts* GetGameFacts();
NetworkFacts* GetNetworkFacts();
// The local player; none outside a game.
LocalPlayerFacts* GetLocalPlayer();
// True while the local player's game is paused; false without a local player.
bool IsLocalPlayerPaused();

// The seams events installs in the layers below it: the game date of the history log.
void InstallEventsSeams();
void RemoveEventsSeams();

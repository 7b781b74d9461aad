/*
 * Answers questions about the session by calling the installed lookups anew each time, so no fact
 * is kept here and a swapped owner is seen at the next question. Missing lookups and null answers
 * give a fixed default: without a network this machine decides, without a game nothing runs or has
 * started. The bool questions build on the null-checking getters and on each other. The history
 * log reaches the game date through the seam installed at the end.
 */
#include "events/SessionState.h"

#include "events/CKQEvent.h"

#include "core/Log.h"
#include "events/ConsoleSwitches.h"
#include "events/GameTimer.h"

SessionState TheSessionState;

namespace {

FrontEndFacts* FrontEnd() { return TheSessionState.frontEnd ? TheSessionState.frontEnd() : nullptr; }

// The history log's date: the game date once a game has started.
bool HistoryDate(GameDate& date) {
  if (!HasGameStarted()) return false;
  date = GetGameDate();
  return true;
}

}  // namespace

void LocalPlayerFacts::SetPause(bool on) {
  if (on) {
    ++pauseCount;
    paused.store(1, std::memory_order_release);
  } else {
    // An off without an on is ignored; otherwise the unsigned count would wrap around and hold the
    // pause. After two ons, the first off leaves the game paused.
    if (pauseCount > 0) --pauseCount;
    if (pauseCount == 0) paused.store(0, std::memory_order_release);
  }
}

NetworkFacts* GetNetworkFacts() { return TheSessionState.network ? TheSessionState.network() : nullptr; }

GameFacts* GetGameFacts() { return TheSessionState.game ? TheSessionState.game() : nullptr; }

bool IsAuthority() {
  const NetworkFacts* net = GetNetworkFacts();
  return !net || !net->active || net->host;
}

bool IsNetworkActive() {
  const NetworkFacts* net = GetNetworkFacts();
  return net && net->active;
}

bool IsGameRunning() {
  if (IsFrontEndActive()) return false;
  const GameFacts* game = GetGameFacts();
  return game && game->running;
}

bool IsFrontEndActive() {
  const FrontEndFacts* frontEnd = FrontEnd();
  return frontEnd && frontEnd->active;
}

bool IsFullControl() { return ConsoleSwitches.fullControl != 0; }

// A cheat that favours humans: with more than one player it would favour some of them.
bool IsAcceptAll() { return ConsoleSwitches.acceptAll != 0 && !IsMultiplayerGame(); }

bool IsTutorialGame() {
  const GameFacts* game = GetGameFacts();
  return game && game->tutorial;
}

bool IsMultiplayerGame() {
  const NetworkFacts* net = GetNetworkFacts();
  return net && net->playerCount > 1;
}

bool HasGameStarted() {
  const GameFacts* game = GetGameFacts();
  return game && game->started;
}

bool IsWaitingForPlayers() {
  const GameFacts* game = GetGameFacts();
  return game && game->waitingForPlayers;
}

void StopWaitingForPlayers() {
  if (GameFacts* game = GetGameFacts()) game->waitingForPlayers = false;
}

LocalPlayerFacts* GetLocalPlayer() {
  // Loaded once, so the pointer tested is the one called even if another thread changes the lookup
  // in between.
  LocalPlayerFacts* (*lookup)() = TheSessionState.localPlayer.load(std::memory_order_acquire);
  return lookup ? lookup() : nullptr;
}

bool IsLocalPlayerPaused() {
  const LocalPlayerFacts* player = GetLocalPlayer();
  return player && player->IsPaused();
}

void InstallEventsSeams() { SetHistoryDateSource(HistoryDate); }

void RemoveEventsSeams() { SetHistoryDateSource(nullptr); }

int32_t CountryLedBy(uint32_t playerId) {
  const NetworkFacts* net = GetNetworkFacts();
  // Id 0 is the default of an unfilled lead, so it must not be searched for.
  if (!net || playerId == 0) return -1;
  for (const NetworkFacts::Lead& lead : net->leaders)
    if (lead.playerId == playerId) return lead.country;
  return -1;
}

bool IsFromHostOrLocal(const CKQEvent& event) {
  if (event.fromPlayer == 0) return true;
  const NetworkFacts* net = GetNetworkFacts();
  return net && event.fromPlayer == net->hostPlayerId;
}

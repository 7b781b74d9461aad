#include "shell/GameSession.h"

#include "events/CKQEvent.h"
#include "events/EventTypes.h"

GameSession* TheGameSession = nullptr;

int GameSession::HandleEvent(CKQEvent* event) {
  switch (event->GetType()) {
    case CKQEVT_GAME_END:
      gameOver = true;
      break;
    case CKQEVT_GAME_STARTED:
      started = true;
      break;
    default:
      break;
  }
  return 0;
}

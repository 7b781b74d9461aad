#include "shell/GameSession.h"

GameSession* TheGameSession = nullptr;

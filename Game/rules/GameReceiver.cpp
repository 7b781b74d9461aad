#include "rules/GameReceiver.h"

GameReceiver* TheGameReceiver = nullptr;

#include "ui/RequestMessages.h"

#include <cstdint>

#include "core/TextDatabase.h"
#include "engine/MessageDialog.h"
#include "rules/RequestHelpers.h"
#include "ui/GameScreen.h"

namespace {

// Short messages wait for the player: their timer closes them only after about eleven minutes.
constexpr int32_t kRequestMessageDelay = 666;

void ShowOnGameScreen(const char* textKey) {
  // The game screen owns and frees its windows; without one nobody could show it.
  if (!TheGameScreen) return;
  new MessageDialog(GetText(textKey), kRequestMessageDelay);
}

}  // namespace

void InstallRequestMessageSeam() { InstallRequestMessage(ShowOnGameScreen); }

void RemoveRequestMessageSeam() { InstallRequestMessage(nullptr); }

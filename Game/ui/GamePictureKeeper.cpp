#include "ui/GamePictureKeeper.h"

#include "core/ChangeCount.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/PriorityList.h"
#include "engine/VideoPlayer.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "ui/InfoMarkers.h"
#include "ui/PauseWindow.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"

GamePictureKeeper TheGamePictureKeeper;

std::optional<GamePictureKeeper::Inputs> GamePictureKeeper::Current() {
  LocalPlayer* country = TheLocalPlayer;
  CImage* buffer = Display::backBuffer;
  if (!country || !buffer || !TheMap || !TheGameScreen || !AnimationList) return std::nullopt;
  if (!TheGameTimer || TheGameTimer->IsRunning() || IsMultiplayerGame()) return std::nullopt;
  // Held buttons repeat, drag and scroll lists on the timer.
  if (TheInputState.leftButtonDown || TheInputState.rightButtonDown) return std::nullopt;
  if ((TheConsoleWindow && TheConsoleWindow->height != 0) || (TheVideoPlayer && TheVideoPlayer->IsPlaying()))
    return std::nullopt;
  if (TheMap->NeedsRedraw() || (TheInfoMarkerList && TheInfoMarkerList->GetCount() != 0)) return std::nullopt;
  if (const PauseWindow* pause = country->pauseWindow.get(); pause && pause->countdown) return std::nullopt;

  Inputs in;
  in.backBuffer = buffer;
  in.width = buffer->width;
  in.height = buffer->height;
  in.pointerX = TheInputState.pointerX;
  in.pointerY = TheInputState.pointerY;
  in.shift = TheInputState.shiftDown;
  in.ctrl = TheInputState.ctrlDown;
  in.mouseSuppressed = TheInputState.mouseSuppressed;
  in.tooltipDue = country->IsDelayedTooltipDue();
  in.changes = ChangeCount();
  in.mapChanges = TheMap->GetChangeCounter();
  const MapPoint origin = TheMap->GetOrigin();
  in.originX = origin.x;
  in.originY = origin.y;
  in.zoom = TheMap->GetZoom();
  in.mapMode = TheMap->GetMapMode();
  in.drawFlags = TheMap->GetDrawFlags();
  in.selectedProvince = TheMap->GetSelectedProvince();
  in.country = country;
  in.panel = country->currentPanel;
  in.windows = TheGameScreen->windows.GetCount();
  in.drawList = AnimationList->GetCount();
  in.listeners = TheGameScreen->inputListeners.size();
  in.buttons = TheGameScreen->interfaceButtons.size();
  in.cursor = Display::currentCursor;
  return in;
}

bool GamePictureKeeper::KeepPicture() {
  const std::optional<Inputs> now = Current();
  const bool quiet = now && last && *now == *last;
  last = now;
  quietFrames = quiet ? quietFrames + 1 : 0;
  if (quietFrames <= kSettleFrames) return false;
  ++keptFrames;
  return true;
}

void GamePictureKeeper::Forget() {
  last.reset();
  quietFrames = 0;
}

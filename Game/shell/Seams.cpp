#include "shell/Seams.h"

#include "core/MessagePump.h"
#include "shell/FrontEndScreen.h"
#include "shell/MainLoop.h"
#include "ui/UiEngineSeams.h"
#include "world/MapView.h"

void InstallSeams() {
  InstallMessagePump(PumpWindowMessage);
  InstallMapViewSeams();
  InstallUiEngineSeams();
  InstallFrontEndSeams();
}

void RemoveSeams() {
  RemoveFrontEndSeams();
  RemoveUiEngineSeams();
  RemoveMapViewSeams();
  InstallMessagePump(nullptr);
}

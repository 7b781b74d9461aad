#include "shell/Seams.h"

#include "core/MessagePump.h"
#include "shell/MainLoop.h"
#include "ui/RequestMessages.h"

void InstallSeams() {
  InstallMessagePump(PumpWindowMessage);
  InstallRequestMessageSeam();
}

void RemoveSeams() {
  InstallMessagePump(nullptr);
  RemoveRequestMessageSeam();
}

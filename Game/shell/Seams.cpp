#include "shell/Seams.h"

#include "core/MessagePump.h"
#include "shell/MainLoop.h"

void InstallSeams() {
  InstallMessagePump(PumpWindowMessage);
}

void RemoveSeams() {
  InstallMessagePump(nullptr);
}

// The local player's chat key.
#include "engine/TextInput.h"
#include "events/SessionState.h"
#include "ui/ChatLog.h"
#include "ui/ChatWindow.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"

namespace {
constexpr int32_t kChatLineY = 728;
}  // namespace

int32_t LocalPlayer::OpenChatInput() {
  if (!IsNetworkActive()) return 0;
  if (chatWindow) {
    chatWindow->focused = true;
    chatWindow->caretShown = true;
    return 3;
  }
  if (TheMessageLogWindow) {
    TheMessageLogWindow->savedExpanded = TheMessageLogWindow->expanded;
    TheMessageLogWindow->expanded = 0;
  }
  chatWindow = std::make_unique<ChatWindow>(IsMapPanelActive() ? 264 : 8, kChatLineY);
  return 3;
}

// The game screen's step for the chat input line.
#include <algorithm>
#include <string>

#include "events/EventClasses.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "ui/ChatSlots.h"
#include "ui/ChatWindow.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"

int GameScreen::HandleChatInput(CKQEvent* event) {
  LocalPlayer* country = TheLocalPlayer;
  if (!country || !country->chatWindow) return kNotHandled;
  ChatWindow& window = *country->chatWindow;
  const int answer = window.HandleEvent(event);
  if (answer == kCloseMe) {
    // Esc: nothing sent, and the log band stays as the window left it.
    country->chatWindow.reset();
    return kConsumed;
  }
  if (answer == kNotHandled || !window.entered) return answer;
  if (TheMessageLogWindow) TheMessageLogWindow->expanded = TheMessageLogWindow->savedExpanded;
  const NetworkFacts* net = GetNetworkFacts();
  ChatSlots* slots = GetChatSlots();
  const int32_t own = net ? net->ownSlot : 0;
  const uint32_t count = net ? std::min<uint32_t>(net->playerCount, ChatSlots::kSlotCount) : 0;
  const uint32_t ownId = slots ? slots->Get(own).playerId : 0;
  const std::string text(window.text.get());
  const auto scope = static_cast<uint32_t>(ChatScope);
  for (uint32_t i = 0; i < count; ++i) {
    const ChatPlayer player = slots ? slots->Get(static_cast<int32_t>(i)) : ChatPlayer{};
    const auto sender = static_cast<uint32_t>(own);
    // The sender sees its own line; the others get it from the network only.
    if (static_cast<int32_t>(i) == own || (ownId != 0 && player.playerId == ownId))
      PostEvent(new ChatStringEvent(text.c_str(), sender, sender, scope));
    else if (player.recipient)
      ExecEventNetOnly(new ChatStringEvent(text.c_str(), sender, i, scope));
  }
  country->chatWindow.reset();
  return answer;
}

/*
 * Gives the chat access to the session's player slots through one static adapter. It looks up
 * TheNetSession anew on each call, so it can stay installed while sessions come and go.
 */
#include "shell/ChatSeams.h"

#include "net/NetSession.h"
#include "ui/ChatSlots.h"

namespace {

// Reads whichever session is current.
class SessionChatSlots : public ChatSlots {
 public:
  ChatPlayer Get(int32_t index) const override {
    ChatPlayer player;
    // Without a session, or for an index outside the slots, the caller gets a default ChatPlayer.
    if (!TheNetSession || index < 0 || index >= NetSession::kMaxPlayers) return player;
    const PlayerSlot& slot = TheNetSession->slots[static_cast<size_t>(index)];
    player.playerId = slot.dpid;
    player.name = slot.name;
    player.country = slot.country;
    player.gone = slot.left != 0;
    player.started = slot.started != 0;
    player.recipient = slot.chatRecipient != 0;
    return player;
  }
  void SetRecipient(int32_t index, bool chosen) override {
    if (TheNetSession && index >= 0 && index < NetSession::kMaxPlayers)
      TheNetSession->slots[static_cast<size_t>(index)].chatRecipient = chosen ? 1 : 0;
  }
};

SessionChatSlots g_slots;

}  // namespace

void InstallChatSeams() { InstallChatSlots(&g_slots); }
void RemoveChatSeams() { InstallChatSlots(nullptr); }

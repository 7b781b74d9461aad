#pragma once
// The network session's player slots as the chat sees them. ui cannot reach the session, so
// the shell installs a view of it; without one the chat sees no players.
#include <cstdint>
#include <string>

struct ChatPlayer {
  uint32_t playerId = 0;
  std::string name;        // empty: the slot has no name
  int32_t country = -1;
  bool gone = false;       // left or was dropped
  bool started = false;    // its game has reported its start
  bool recipient = false;  // chat lines go to this player
};

class ChatSlots {
 public:
  virtual ~ChatSlots() = default;
  static constexpr int32_t kSlotCount = 32;
  // Slot 0..31; an empty record for any other.
  virtual ChatPlayer Get(int32_t slot) const = 0;
  // The choice outlives the chat window: it is the session's.
  virtual void SetRecipient(int32_t slot, bool chosen) = 0;
};

void InstallChatSlots(ChatSlots* slots);
ChatSlots* GetChatSlots();

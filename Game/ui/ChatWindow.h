#pragma once
// The chat input line of a network game: a text field, one toggle button per player in play
// (pressed: chat lines go to that player) and five group buttons. The recipients are the
// session's and outlive the window, like ChatScope.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/TextInput.h"

class Button;
class GenericButton;

// The recipient group of the last choice, sent with every chat line; never reset.
enum ChatScopeValue : int32_t { kChatAll = 0, kChatCoop = 1, kChatAllies = 2, kChatEnemy = 3, kChatCustom = 4 };
extern int32_t ChatScope;

// The text of a scope as the receiver shows it; empty for an unknown scope.
const char* ChatScopeText(uint32_t scope);

class ChatWindow : public TextInput {
 public:
  static constexpr int32_t kMaxText = 256;
  static constexpr int32_t kDrawPriority = 5100;
  // The group buttons, in field order.
  enum Group : int32_t { kNeighbor, kEnemy, kAllies, kAll, kNone, kGroupCount };

  // The text field at (x, y); the player buttons stand above it, slot 0 lowest.
  ChatWindow(int32_t x, int32_t y);
  ~ChatWindow() override;
  ChatWindow(const ChatWindow&) = delete;
  ChatWindow& operator=(const ChatWindow&) = delete;

  // 1 on Esc; 3 when a button took the event; else the text field's answer.
  int HandleEvent(CKQEvent* event) override;
  // The darkened rectangle, the player buttons with their players' names, the group buttons
  // and the text field.
  int Draw(uint32_t pass) override;

  std::array<std::unique_ptr<Button>, 32> playerButtons;
  std::array<std::unique_ptr<GenericButton>, kGroupCount> groupButtons;
  int32_t height = 0, width = 0, top = 0, left = 0;

 private:
  // Slots below the player count with a button, other than the local one.
  bool IsOtherPlayer(int32_t slot) const;
  void Choose(int32_t slot, bool chosen);
  void ApplyGroup(Group group);
};

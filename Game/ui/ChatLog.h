#pragma once
// The chat lines that reach the local player: each goes into the message log and is held
// here, with its sender's waving flag, for 18 timer units.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/UIElement.h"

class Drawable;
class UiTimer;

struct ChatLine {
  static constexpr uint32_t kLifeUnits = 18;
  // Country 0: no flag.
  ChatLine(int32_t country, std::string line);
  ~ChatLine();
  ChatLine(const ChatLine&) = delete;
  ChatLine& operator=(const ChatLine&) = delete;

  std::unique_ptr<Drawable> flag;
  std::string text;
  std::unique_ptr<UiTimer> expiry;
};

class ChatLog : public UIElement {
 public:
  static constexpr int32_t kDrawPriority = 4900;
  // The longest chat text a display line carries.
  static constexpr size_t kMaxChatText = 256;

  ChatLog();
  ~ChatLog() override;
  ChatLog(const ChatLog&) = delete;
  ChatLog& operator=(const ChatLog&) = delete;

  // Chat lines to this machine's slot are kept and logged; the animation tick ages them.
  // Always 0: the event goes on.
  int HandleEvent(CKQEvent* event) override;
  // The lines top down from below the top bar, beside the sidebar while a map panel shows.
  int Draw(uint32_t pass) override;

  std::vector<std::unique_ptr<ChatLine>> lines;  // oldest first
};

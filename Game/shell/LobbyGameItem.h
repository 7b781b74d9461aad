#pragma once
// An entry of the lobby's games list: the game's name, cut with "..." to 150 pixels, that
// marks itself selected on a click on it or up to 20 pixels right of it.
#include <cstdint>
#include <string>

#include "engine/Widget.h"

class LobbyGameItem : public Widget {
 public:
  static constexpr int32_t kMaxTextWidth = 150;
  static constexpr int32_t kClickSlack = 20;
  static constexpr int32_t kMarkWidth = 130;
  static constexpr int32_t kMarkLevel = 20;

  LobbyGameItem(const std::string& name, int32_t gameId, bool selected);

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  int32_t GetWidth() override;
  bool HitTest(int32_t px, int32_t py) override;

  int32_t gameId = 0;
  Font* font = nullptr;
  uint8_t selected = 0;
  std::string name;
  std::string displayText;
};

// The leading characters of the text that stay below maxWidth, then "..." once a character
// would reach it; the whole text when it stays below.
std::string CutToWidth(const Font* font, const std::string& text, int32_t maxWidth);

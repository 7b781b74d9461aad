#pragma once
// One player in the player list of the multiplayer set-up screens: the name, cut to fit,
// and at the right the chosen country, or the progress of the saved-game transfer.
#include <cstdint>

#include "engine/Widget.h"

class Font;

class PlayerRow : public Widget {
 public:
  static constexpr int32_t kNameWidth = 216;
  static constexpr size_t kTextSize = 256;
  static constexpr size_t kShortTextSize = 266;

  // A name of kTextSize characters or more is cut.
  PlayerRow(Font* font, const char* name, uint32_t slot);
  ~PlayerRow() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  // The pixel width of the shortened name.
  int32_t GetWidth() override;
  // From x to x + width + 20 and y to y + height, ends included.
  bool HitTest(int32_t px, int32_t py) override;
  // Replaces the shortened name only.
  void SetText(const char* name);

  uint32_t slot = 0;
  Font* font = nullptr;
  uint8_t selected = 0;
  char text[kTextSize] = {};
  char shortText[kShortTextSize] = {};
};

// The name as the row shows it: once the glyph widths taken so far reach 216 pixels, the
// character just taken becomes "..." and the text ends. Always terminated.
void ShortenPlayerName(const Font* font, const char* name, char* out, size_t outSize);

// The saved-game transfer's progress for a player slot, in percent; -1 when no transfer
// runs for it. None is installed until the host's file sender exists.
using TransferProgressQuery = int32_t (*)(uint32_t slot);
void InstallTransferProgressQuery(TransferProgressQuery query);

#pragma once
// The yes-or-no question to the local player during a game. Its texts come from a key prefix
// K (K_HEADER, K_1..K_6, K_BTN1, K_BTN2); the first button (Enter) answers 298, the second
// 299, each with the answer id, to the local player on this machine only. It opens at the
// head of the game screen's windows and holds a single-player game paused while open.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TypedId.h"
#include "ui/GameMessagePopup.h"


class QuestionDialog : public GameMessagePopup {
 public:
  QuestionDialog(const char* keyPrefix, uint32_t answerId);
  ~QuestionDialog() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Build();

  std::unique_ptr<GenericButton> firstButton;
  std::unique_ptr<GenericButton> secondButton;
  std::string keyPrefix;
  TypedId receiver;
  uint32_t answerId = 0;
  // Set when the dialog took a pause; only then does it give one back.
  bool holdsPause = false;

 private:
  void Answer(uint16_t type);
};

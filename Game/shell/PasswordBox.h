#pragma once
// The small window in which the online lobby asks for a game's password. The lobby hands
// it events until HandleEvent answers 1, then reads the password and deletes the box.
#include <cstdint>
#include <string>

#include "engine/Drawable.h"
#include "engine/TextInput.h"

class CKQEvent;

class PasswordBox {
 public:
  static constexpr const char* kPanelImage = "gfx\\interface\\searchpanel.bmp";
  static constexpr const char* kFontPath = "gfx\\fonts\\eurostilecond14bold.bmp";
  static constexpr int32_t kInputWidth = 550;
  static constexpr int32_t kMaxPasswordLength = 100;

  PasswordBox();
  virtual ~PasswordBox() = default;
  PasswordBox(const PasswordBox&) = delete;
  PasswordBox& operator=(const PasswordBox&) = delete;

  // 1 when the box is done (confirmed, Enter or Escape), 3 when it took the event, else 0.
  virtual int HandleEvent(CKQEvent* event);
  virtual void Draw();

  // The text entered; empty after Escape.
  const char* GetPassword() const { return input.text.get(); }

  Drawable panel;
  TextInput input;
  std::string title;
};

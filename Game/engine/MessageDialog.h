#pragma once
// A framed window with a text and an OK button that closes it; it also closes by itself
// when its time runs out. Both kinds put themselves at the head of the window host's
// list (the game screen's), which deletes them when they ask to close.
#include <cstdint>

#include "engine/Dialog.h"

class GenericButton;
class UiTimer;

class MessageDialog : public Dialog {
 public:
  // Lays the text out word-wrapped and sizes the window to it.
  MessageDialog(const char* text, int32_t delay);
  MessageDialog(const char* title, const char* text, int32_t delay);
  ~MessageDialog() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  GenericButton* okButton = nullptr;
  UiTimer* closeTimer = nullptr;

 protected:
  // A window of the caller's size and place; the caller draws the content.
  MessageDialog(int32_t width, int32_t height, const Point* position);

 private:
  void Layout(const char* title, const char* text, bool alwaysWrap);
  void Finish(int32_t delay);
};

class OkDialog : public MessageDialog {
 public:
  OkDialog(int32_t width, int32_t height, const Point* position) : MessageDialog(width, height, position) {}
};

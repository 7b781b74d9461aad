#pragma once
// The one-line text entry field: focus on a click, a blinking caret, editing by key
// events, horizontal scrolling that keeps the caret in view, and an entered flag raised
// by Enter. Owners forward events to it and read the text and the flag directly.
#include <cstdint>
#include <memory>

#include "engine/CommandSink.h"
#include "engine/UIElement.h"

class CImageBase;
class Font;

class TextInput : public UIElement, public CommandSink {
 public:
  TextInput(int32_t x, int32_t y, int32_t width, int32_t maxLength, Font* font, CImageBase* destination,
            const char* initialText);
  ~TextInput() override = default;

  int HandleEvent(CKQEvent* event) override;
  int OnCommand(CKQEvent* event) override { return HandleEvent(event); }
  int Draw(uint32_t arg) override;

  void SetPosition(int32_t x, int32_t y);
  void Clear();
  void SetText(const char* newText);
  // The caret after the last character, scrolled into view (as the End key does).
  void MoveCaretToEnd();
  void SetColorCode(const char* code);
  int32_t GetLength() const;

  CImageBase* destination = nullptr;
  Font* font = nullptr;
  std::unique_ptr<char[]> text;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t caret = 0;
  int32_t capacity = 0;
  int32_t blinkCounter = 0;
  bool focused = true;
  bool caretShown = true;
  bool entered = false;
  int32_t firstVisible = 0;
  int32_t width = 0;
  bool digitsOnly = false;
  bool shadowed = false;
  bool fileNameMode = false;
  // Owners set the colour; white until they do.
  uint16_t colour = 0xFFFF;
  // When set, every character is shown as this one (secrets are never drawn).
  char maskChar = 0;

 private:
  void HandleKey(int32_t code);
  void Scroll();
  int32_t GlyphWidth(uint8_t c) const;
  uint8_t ShownChar(int32_t i) const { return static_cast<uint8_t>(maskChar ? maskChar : text[i]); }
};

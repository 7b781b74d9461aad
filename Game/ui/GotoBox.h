#pragma once
// The one-line search field that moves the map view to a place: a province by its number or
// name, or a country by its name (then its capital). '?' or the key left of 1 opens it; it
// holds a single-player clock while open.
#include <cstdint>
#include <memory>
#include <string>

class CKQEvent;
class Drawable;
class TextInput;

class GotoBox {
 public:
  static constexpr int32_t kMaxLength = 100;

  GotoBox();
  virtual ~GotoBox();
  GotoBox(const GotoBox&) = delete;
  GotoBox& operator=(const GotoBox&) = delete;

  // Closed: 3 for the opening key, else 0. Open: the input's answer, 3 for Esc.
  virtual int HandleEvent(CKQEvent* event);
  virtual int Draw(uint32_t arg);

  void Close();

  std::unique_ptr<Drawable> panel;
  std::unique_ptr<TextInput> input;
  bool open = false;
  const char* prompt = nullptr;
  // Set while the box holds a pause of the local player; only that pause is given back.
  bool holdsPause = false;
};

// The province a typed text names: its number 1..2607, else the first province from 1 on
// whose name it is, else the capital of the first country of that name; case is ignored.
// 0 when none.
uint32_t FindGotoTarget(const std::string& text);

#pragma once
// The in-game console: a drop-down text band over the game with an input line, a scroll-back
// of 200 lines and the history of entered commands. The frame function and the input code
// call it directly; it is in no window list.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "engine/UIElement.h"

class Font;

class ConsoleWindow : public UIElement {
 public:
  static constexpr int32_t kShownHeight = 300;
  static constexpr int32_t kMaxInput = 100;
  static constexpr int32_t kMaxLines = 200;
  static constexpr size_t kPrintBuffer = 1024;

  enum LineKind : uint32_t { kEntered = 0, kOutput = 1 };
  struct Line {
    uint32_t kind = kOutput;
    std::string text;
  };

  // Closed, empty, echo off.
  ConsoleWindow();
  ~ConsoleWindow() override;
  ConsoleWindow(const ConsoleWindow&) = delete;
  ConsoleWindow& operator=(const ConsoleWindow&) = delete;

  // The toggle (80) flips it; while open every key is taken (3); anything else passes (0).
  int HandleEvent(CKQEvent* event) override;
  // The band, the input line, the lines and the cursor, while it is shown.
  int Draw(uint32_t arg) override;

  // An output line, formatted into 1023 characters at most.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The same, only while echo is on (the traces of a command's event).
  void PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Runs the input line (ConsoleCommands.cpp).
  void ExecuteLine();

  uint8_t open = 0;
  int32_t height = 0;
  int32_t inputLength = 0;
  char input[kMaxInput + 2] = {};
  uint32_t blinkCounter = 0;
  Font* font = nullptr;
  uint8_t echo = 0;
  Line lines[kMaxLines + 1];  // newest first
  int32_t lineCount = 0;
  int32_t commandCount = 0;
  int32_t historyPosition = 0;
  // Set while ExecuteLine runs: a game started meanwhile must not free this console.
  uint8_t executing = 0;

 private:
  // Shifts the lines one slot older and puts the text into slot 0.
  void MakeRoom(const char* text, uint32_t kind);
  // An output line of the formatted text, cut to the print buffer.
  void AddFormatted(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  // The historyPosition-th newest entered line into the input.
  void RecallHistory();
  void DarkenBackground();
  void DrawCursor(int32_t x);
};

// The running game's console (ActiveConsole); none before the first game.
extern ConsoleWindow* TheConsoleWindow;

// A new console for a game that starts. The one before it is freed at once unless it is
// running a line: then it stays until FreeRetiredConsoles.
void ReplaceConsoleWindow();
// Frees the consoles a start replaced while they ran a line.
void FreeRetiredConsoles();
// Frees the console and every retired one (the end of the game).
void DeleteConsoleWindows();

// The model's diagnostic lines (core/ConsoleLines.h) go into the running console's PrintLine.
void InstallConsoleLineSeam();
void RemoveConsoleLineSeam();

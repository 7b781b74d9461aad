/*
 * Takes keys into an input line, runs that line on Enter and draws the scroll-back above it.
 * Output enters through Print, or through PrintLine while echo is on, and both end in MakeRoom,
 * which keeps the newest line in slot 0. The history has no store of its own: RecallHistory
 * searches the same lines for entered ones. A console replaced while it runs a line moves to a
 * retired list, and FreeRetiredConsoles must be called later to free it.
 */
#include "ui/ConsoleWindow.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/ChangeCount.h"
#include "core/ConsoleLines.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"

ConsoleWindow* TheConsoleWindow = nullptr;

namespace {

constexpr char kFontPath[] = "gfx\\fonts\\eurostilecond14.bmp";
constexpr uint16_t kCursorColour = 0xF81F;
constexpr int32_t kKeyUp = 1;
constexpr int32_t kKeyDown = 2;
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyEnter = 13;

std::vector<std::unique_ptr<ConsoleWindow>>& Retired() {
  static std::vector<std::unique_ptr<ConsoleWindow>> retired;
  return retired;
}

// ASCII letters and digits and ten signs; nothing else enters the input line.
bool IsAccepted(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminator of its string, so without the first test a zero byte would be
  // accepted.
  return c != '\0' && std::strchr(" ()*+,-./_", c) != nullptr;
}

}  // namespace

ConsoleWindow::ConsoleWindow() : font(GetFont(kFontPath)) {}

ConsoleWindow::~ConsoleWindow() = default;

// Keeps commandCount equal to the number of entered lines still held. When all 200 slots are full
// the oldest line falls out, and if it was an entered one the count drops with it, so Up cannot
// ask for a command that is gone.
void ConsoleWindow::MakeRoom(const char* text, uint32_t kind) {
  if (lineCount == kMaxLines) {
    if (lines[kMaxLines - 1].kind == kEntered) --commandCount;
  } else {
    ++lineCount;
  }
  for (int32_t i = lineCount - 1; i > 0; --i) lines[i] = std::move(lines[i - 1]);
  lines[0].kind = kind;
  lines[0].text = text ? text : "";
  if (kind == kEntered) ++commandCount;
}

void ConsoleWindow::RecallHistory() {
  int32_t seen = 0;
  for (int32_t i = 0; i < lineCount; ++i) {
    // `seen` advances only on entered lines, since the kind is tested first. Position 2 skips the
    // output and the newest command and stops at the one before.
    if (lines[i].kind != kEntered || ++seen != historyPosition) continue;
    std::snprintf(input, sizeof input, "%.*s", static_cast<int>(kMaxInput), lines[i].text.c_str());
    inputLength = static_cast<int32_t>(std::strlen(input));
    return;
  }
}

int ConsoleWindow::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  if (event->GetType() == CKQEVT_TOGGLE_CONSOLE) {
    open = open ? 0 : 1;
    // A closed console leaves the screen at once: a paused game may see no further event that
    // would hide it.
    height = open ? kShownHeight : 0;
    MarkChanged();
    return kNotHandled;
  }
  if (!open) {
    height = 0;
    return kNotHandled;
  }
  // The size is checked before the payload is read as an InputPayload; a shorter event is passed
  // on.
  if (event->GetType() != CKQEVT_KEYUP || event->GetSize() < sizeof(InputPayload)) return kNotHandled;
  const auto key = static_cast<int32_t>(reinterpret_cast<const InputPayload*>(event->GetPayload())->keyCode);
  switch (key) {
    case kKeyUp:
      // Position 0 means nothing is recalled, 1 is the newest command and commandCount the oldest.
      // Down stops at 1.
      if (commandCount > 0 && historyPosition < commandCount) {
        ++historyPosition;
        RecallHistory();
      }
      break;
    case kKeyDown:
      if (historyPosition > 1) {
        --historyPosition;
        RecallHistory();
      }
      break;
    case kKeyEnter:
      input[inputLength] = '\0';
      // Must run before the input is cleared, because it is the input that gets executed.
      ExecuteLine();
      historyPosition = 0;
      inputLength = 0;
      input[0] = '\0';
      break;
    case kKeyBackspace:
      if (inputLength > 0) input[--inputLength] = '\0';
      break;
    default: {
      const auto c = static_cast<unsigned char>(key & 0xFF);
      // At most 100 characters are taken, so the terminator lands at index 100 at the latest,
      // inside the 102 bytes.
      if (inputLength < kMaxInput && IsAccepted(c)) {
        input[inputLength++] = static_cast<char>(c);
        input[inputLength] = '\0';
      }
      break;
    }
  }
  return kConsumed;
}

void ConsoleWindow::DarkenBackground() {
  CImage* screen = Display::backBuffer;
  if (screen) screen->DarkenRect(Rect{0, 0, screen->width / 2, kShownHeight});
}

void ConsoleWindow::DrawCursor(int32_t x) {
  CImage* screen = Display::backBuffer;
  if (!screen || screen->bytesPerPixel != 2) return;
  uint8_t* base = screen->Lock();
  if (!base) return;
  for (int32_t y = kShownHeight - 8; y < kShownHeight && y < screen->height; ++y) {
    // The pitch is added while the pointer still counts bytes; after the cast it would count
    // pixels.
    auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * screen->pitch);
    for (int32_t px = x; px < x + 8; ++px)
      if (px >= 0 && px < screen->width) row[px] = kCursorColour;
  }
  screen->Unlock();
}

int ConsoleWindow::Draw(uint32_t /*arg*/) {
  input[inputLength] = '\0';
  if (height != kShownHeight) return 0;
  DarkenBackground();
  CImage* screen = Display::backBuffer;
  int32_t end = 0;
  if (font && screen) {
    const int32_t lineHeight = font->cellHeight;
    char shown[kMaxInput + 8];
    std::snprintf(shown, sizeof shown, "%%070%s", input);
    end = font->DrawText(shown, 0, kShownHeight - lineHeight, screen, 0xFFFF);
    for (int32_t i = 0; i < lineCount; ++i) {
      const int32_t y = kShownHeight - (i + 2) * lineHeight;
      if (y <= 0) break;
      font->DrawText(lines[i].text.c_str(), 0, y, screen, 0xFFFF);
    }
  }
  ++blinkCounter;
  // Bit 2 changes every four draws: the cursor shows for four and is gone for four.
  if (blinkCounter & 4) DrawCursor(end);
  return 0;
}

void ConsoleWindow::AddFormatted(const char* format, va_list args) {
  char buffer[kPrintBuffer];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  MakeRoom(buffer, kOutput);
}

void ConsoleWindow::Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AddFormatted(format, args);
  va_end(args);
}

void ConsoleWindow::PrintLine(const char* format, ...) {
  if (!echo) return;
  va_list args;
  va_start(args, format);
  AddFormatted(format, args);
  va_end(args);
}

void ReplaceConsoleWindow() {
  ConsoleWindow* old = std::exchange(TheConsoleWindow, nullptr);
  // A console running a line is still in use further up the call stack, so deleting it here would
  // pull the object from under ExecuteLine.
  if (old && old->executing)
    Retired().emplace_back(old);
  else
    delete old;
  TheConsoleWindow = new ConsoleWindow;
}

void FreeRetiredConsoles() {
  std::erase_if(Retired(), [](const std::unique_ptr<ConsoleWindow>& c) { return !c->executing; });
}

void DeleteConsoleWindows() {
  delete std::exchange(TheConsoleWindow, nullptr);
  // Frees the retired consoles without looking at `executing`, so no console may be running a line
  // at this point.
  Retired().clear();
}

void InstallConsoleLineSeam() {
  InstallConsoleLineHook([](const char* line) {
    // Passed as an argument, not as the format, so percent signs in the line stay plain text.
    if (TheConsoleWindow) TheConsoleWindow->PrintLine("%s", line);
  });
}

void RemoveConsoleLineSeam() { InstallConsoleLineHook({}); }

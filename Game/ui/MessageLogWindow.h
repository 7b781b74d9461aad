#pragma once
// The message log: the band of dated lines at the foot of the game screen, newest at the
// bottom, made anew for every game load. Every line also goes to history.txt. A line keeps
// what it is about (a province, an object, a sidebar panel) so a double click takes the
// player there. The band collapses to one button and opens again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/List.h"
#include "core/TypedId.h"
#include "engine/UIElement.h"
#include "engine/Widget.h"

class Button;
class Drawable;
class Font;
class WidgetList;

struct MessageLogEntry {
  explicit MessageLogEntry(std::string line) : text(std::move(line)) {}
  void SetSubject(const TypedId& id) { subject = id; }
  const TypedId& GetSubject() const { return subject; }
  int32_t GetPanel() const { return panel; }

  std::string text;
  int32_t province = -1;  // -1: none
  int32_t panel = -1;     // the local player's sidebar panel; -1: none
  TypedId subject;
};

// The text cut into display lines narrower than width by the measure: words are never split,
// a continuation line starts with four blanks, a line break (CR LF counts once) ends a line
// and the next starts unindented, and a word wider than the whole width stands alone.
std::vector<std::string> WrapLogText(const char* text, int32_t width,
                                     const std::function<int32_t(const std::string&)>& measure);

// One line of the log's list: the entry's text wrapped once, at construction.
class MessageLogLine : public Widget {
 public:
  static constexpr int32_t kTextIndent = 20;
  // colour -1: the log's text colour.
  MessageLogLine(Font* font, const char* text, const char* picturePath, int32_t width, uint32_t tag, int32_t colour);
  ~MessageLogLine() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  int32_t GetWidth() override { return width; }
  // Edges included, the indent counted in.
  bool Contains(int32_t px, int32_t py);
  void SetPicture(const char* path);
  int32_t GetType() const { return type; }

  std::vector<std::string> lines;
  uint32_t tag = 0;
  int32_t width = 0;  // the text's width: the width given less the indent
  Font* font = nullptr;
  std::unique_ptr<Drawable> picture;
  int32_t type = -1;                  // the message type; -1 for a line without one
  MessageLogEntry* entry = nullptr;   // the log's, which outlives the line
  uint16_t lineColour = 0;
};

class MessageLogWindow : public UIElement {
 public:
  static constexpr int32_t kMaxEntries = 100;
  static constexpr int32_t kBandLeft = 256;

  MessageLogWindow();
  ~MessageLogWindow() override;
  MessageLogWindow(const MessageLogWindow&) = delete;
  MessageLogWindow& operator=(const MessageLogWindow&) = delete;

  // Takes the entry: the list, history.txt (its text unchanged), the ledger's history page
  // and a new line of the band, scrolled into view. type -1: a line without message type.
  void Add(std::unique_ptr<MessageLogEntry> entry, int32_t type);
  // The oldest entry and its line go, when there is one.
  void RemoveOldest();
  size_t GetCount() const { return entries.size(); }
  // While the band is open, every point at or below its top edge is the band's.
  bool HitTest(int32_t px, int32_t py) const;
  // 3 when a button opened or closed the band.
  int HandleEvent(CKQEvent* event) override;
  // Pass 0 only.
  int Draw(uint32_t arg) override;
  int32_t BandTop() const;

  std::vector<std::unique_ptr<MessageLogEntry>> entries;  // oldest first
  std::unique_ptr<Button> minimiseButton;
  std::unique_ptr<Button> maximiseButton;
  std::unique_ptr<WidgetList> lineList;
  int32_t panelHeight = 0;
  uint8_t expanded = 1;
  uint8_t savedExpanded = 0;
};

// The running game's log window; none outside a game.
extern MessageLogWindow* TheMessageLogWindow;

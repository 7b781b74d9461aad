#pragma once
// The lines of the message settings page: headings and one selectable line per message type,
// its name wrapped once and the icon of its current choice in front.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Widget.h"

class Drawable;
class Font;

// One line of the page's table, in display order; the table ends with a line of kind kEnd.
struct MessageSettingsRow {
  enum Kind : int32_t { kMessage = 0, kHeading = 1, kEnd = 2 };
  int32_t type;  // the message type; 199 on a heading
  int32_t kind;
  const char* headerKey;
  const char* fontPath;
};
// The page's 170 lines and the closing record.
const std::vector<MessageSettingsRow>& MessageSettingsRows();

class MessageSettingsLine : public Widget {
 public:
  static constexpr int32_t kTextIndent = 20;

  MessageSettingsLine(Font* font, const char* text, const char* picturePath, int32_t width, uint32_t tag);
  ~MessageSettingsLine() override;

  // A left-button release inside selects the line; the answer is 0, so the list sees it too.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  int32_t GetWidth() override { return width; }
  bool GetFlag() override { return true; }
  // Edges included, the indent counted in.
  bool Contains(int32_t px, int32_t py);
  void SetPicture(const char* path);

  std::vector<std::string> lines;
  uint32_t tag = 0;  // the line's message type
  int32_t width = 0;
  Font* font = nullptr;
  std::unique_ptr<Drawable> picture;
  uint8_t selected = 0;
};

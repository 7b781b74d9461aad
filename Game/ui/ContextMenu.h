#pragma once
// The small pop-up menu of text entries that a right click opens at the pointer: entries with
// a command and a parameter, separators, and the framed window it shows in. The player
// country owns the open menu; choosing an enabled entry runs its command on the local player's
// country and moves the frame away, so the next event closes the menu.
#include <cstdint>

#include "engine/Dialog.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"

class ContextMenu;

class ContextMenuItem : public SelectableTextLabel {
 public:
  static constexpr int32_t kMaxTextWidth = 200;
  static constexpr int32_t kHeight = 12;

  ContextMenuItem(uint32_t command, const char* text, uint8_t enabled, uint32_t parameter);

  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return textWidth; }

  uint32_t GetCommand() const { return static_cast<uint32_t>(value); }

  int32_t textWidth = 0;
  uint32_t parameter = 0;
};

// A line between groups of entries; its width of 0 makes it never chosen.
class MenuSeparator : public Widget {
 public:
  static constexpr int32_t kHeight = 5;

  explicit MenuSeparator(ContextMenu* owner);

  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return 0; }

  ContextMenu* menu = nullptr;  // not owned
};

// The dialog the menu shows in, in the game screen's window list. A left release is left to
// the menu's list.
class ContextMenuFrame : public Dialog {
 public:
  explicit ContextMenuFrame(ContextMenu* owner) : menu(owner) {}
  // The window list may delete the frame itself (close all windows): the menu forgets it.
  ~ContextMenuFrame() override;

  int HandleEvent(CKQEvent* event) override;

  ContextMenu* menu = nullptr;  // not owned
};

class ContextMenu : public WidgetList {
 public:
  static constexpr int32_t kMaxHeight = 570;
  // Where the list stands inside the frame, and where the pointer rests on opening.
  static constexpr int32_t kListX = 10, kListY = 12;
  static constexpr int32_t kPointerX = 14, kPointerY = 16;

  ContextMenu();
  // Takes the frame off the game screen and deletes it; the list deletes the entries.
  ~ContextMenu() override;
  ContextMenu(const ContextMenu&) = delete;
  ContextMenu& operator=(const ContextMenu&) = delete;

  void AddItem(uint32_t command, const char* text, bool enabled, uint32_t parameter = 0);
  void AddSeparator();
  // Lays the menu out and shows its frame at the pointer, held on the screen.
  void Open();
  // 1 (close me) while the pointer is outside the frame, or once the frame is gone;
  // otherwise the list's answer, a left release inside counting as taken.
  int HandleEvent(CKQEvent* event) override;
  // The entries into the frame's image, then the image onto the back buffer.
  int Draw(uint32_t arg) override;
  // The list's choice of an entry: a grey one does nothing.
  void SelectItem(Widget* item) override;
  void OnItemChosen(Widget* item);

  ContextMenuFrame* frame = nullptr;  // owned; shown in the game screen's window list

 private:
  void RenderEntries();
};

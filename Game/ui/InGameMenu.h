#pragma once
// The in-game menu window: save, options, hints, quit and back. While open it has the first
// refusal of every event (input and broadcasts); in a single-player game the clock stands
// still meanwhile.
#include <cstdint>
#include <memory>
#include <string>

#include "core/GameDate.h"
#include "engine/UIElement.h"

class Button;
class Drawable;
class FileListDialog;
class OptionsDialog;

class InGameMenu : public UIElement {
 public:
  static constexpr int32_t kDrawPriority = 8999;
  enum ButtonIndex { kSave, kOptions, kHints, kQuit, kBack, kButtonCount };
  static constexpr const char* kSaveFolder = "scenarios\\save games";

  InGameMenu();
  ~InGameMenu() override;
  InGameMenu(const InGameMenu&) = delete;
  InGameMenu& operator=(const InGameMenu&) = delete;

  // 1 once the menu is closing (its layer then deletes it); a button's or dialog's answer, or 0.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Strictly inside the background.
  bool HitTest(int32_t px, int32_t py) const;

  std::unique_ptr<Drawable> background;
  std::unique_ptr<Button> buttons[kButtonCount];
  bool saveDialogOpen = false;
  bool loadDialogOpen = false;
  bool optionsOpen = false;
  bool closing = false;
  std::unique_ptr<FileListDialog> saveDialog;
  std::unique_ptr<OptionsDialog> optionsDialog;

 private:
  int HandleSaveDialog(CKQEvent* event);
  int OnButton(int32_t index, int result);
};

// The default name of a save: the country's name, the year, the month's text and the day
// counted from 1, joined by underscores.
std::string DefaultSaveName(const char* countryName, const GameDate& date);
// The typed save name under the save folder, or empty when it would leave it (a separator,
// "..", a drive) or is empty.
std::string SaveGamePath(const std::string& selectedPath);

// Opens the menu unless one is open; it is kept in TheInGameMenu.
void OpenInGameMenu();
// Deletes the open menu and one still closing: the game they belong to has ended. Left open,
// the next front end's input would all go to a menu of a game that is over.
void CloseInGameMenus();

// The top-left corner of the menu's background on the screen.
extern int32_t InGameMenuX, InGameMenuY;
// None while the menu is closed.
extern InGameMenu* TheInGameMenu;

#pragma once
// The player's display choices per message type. Every choice is kept three times: the
// built-in default, the current choice and a backup taken while a settings dialog is open.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TypedId.h"
#include "world/PlayerMessage.h"

class CKQEvent;
class Drawable;
class GenericButton;
class MessageSettingsLine;
class RadioButton;
class RadioGroup;
class UserSettings;
class WidgetList;
struct GameDate;

// Which copy of a choice.
inline constexpr int32_t kChoiceDefault = 0;
inline constexpr int32_t kChoiceCurrent = 1;
inline constexpr int32_t kChoiceBackup = 2;

struct MessageSetting {
  uint32_t id = 0;     // the type number, equal to the record's index
  uint32_t group = 0;  // the kind of pop-up that shows the type
  uint8_t display[3][2] = {};  // per copy: inBox, shown
  uint8_t pause[3] = {};       // per copy: the pop-up holds the game paused
  const char* key = "";
  uint32_t colour = 0;  // index into the frame colours

  bool PausesGame() const { return pause[kChoiceCurrent] != 0; }
  bool IsShown() const { return display[kChoiceCurrent][1] != 0; }
  bool IsInBox() const { return display[kChoiceCurrent][0] != 0; }
};

// The choices as the settings dialogs number them.
inline constexpr int32_t kDoNotDisplay = 1;
inline constexpr int32_t kDisplayInLog = 2;
inline constexpr int32_t kDisplayInBox = 3;
inline constexpr int32_t kDisplayPause = 4;

struct FrameColour {
  uint32_t red, green, blue;
};
// The pop-up frame colours a type's colour index picks.
extern const FrameColour MessageFrameColours[9];

class MessageCenter {
 public:
  MessageCenter();
  ~MessageCenter();
  // A copy is of the type table only; the settings page stays with its object.
  MessageCenter(const MessageCenter& other);
  MessageCenter& operator=(const MessageCenter& other);

  // The record of a type; none outside 0..198.
  MessageSetting* GetSetting(int32_t type);

  // The type table and the player's choices
  // The 199 types with their keys, groups, colours and default choices; every copy equal.
  void BuildTable();
  // The current choices from the settings record's three arrays, and back into them.
  void LoadUserChoices(const UserSettings& settings);
  void StoreUserChoices(UserSettings& settings) const;
  // Writes choice 1..4 into the current copy; other numbers change nothing.
  void SetChoice(int32_t type, int32_t choice);
  // The current choice's number 1..4; 0 for no such type.
  int32_t GetChoice(int32_t type) const;
  // A diplomatic proposal's type whose player wants it in a box.
  bool IsProposalInBox(int32_t type) const;
  // The frame colour of the type's pop-up; the first colour for no such type.
  FrameColour GetFrameColour(int32_t type) const;
  // Messages to the local player
  // Every overload of the message layouts (world/PlayerMessage.h) ends here: nothing for a
  // type not shown; a log line; for a type in a box the log line first, then the pop-up.
  void Notify(const PlayerMessage& message);
  template <typename... Args>
  void Notify(int32_t type, uint32_t country, Args&&... args) {
    Notify(PlayerMessage(type, country, std::forward<Args>(args)...));
  }
  // The model's older forms: one text and a province (its name as a further text), or the
  // texts in the order of the type's layout, h first; province 0 is none.
  void NotifyText(int32_t type, uint32_t country, const char* text, const char* provinceName, uint32_t province);
  void NotifyTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts, uint32_t province);
  // False, leaving the text alone, when the type is not shown; else the pop-up text (header
  // and rows joined with ';', up to the first empty row after row 1) for a type in a box, or
  // its log text, with the form of address filled in.
  bool PrepareTexts(int32_t type, std::string& text) const;
  // Each "%t" becomes the form of address the local player's victory points give; without a
  // local player the first one.
  static void ExpandTitle(std::string& text);
  // One finished text by the type's current inBox: a dated log line, or a sound and the pop-up
  // of the type's group.
  void Route(int32_t type, uint32_t country, const std::string& text, int32_t province, const TypedId& subject,
             int32_t panel);
  // How the log line writes the game date; the shell installs it. None: no date.
  using DateText = void (*)(char* buffer, size_t size, const GameDate& date);
  static void InstallDateText(DateText text);

  // The message settings page of the options window: the types under four headings, each
  // with the icon of its choice, and the four choices of the selected one.
  // Builds the page in the parent picture; backs up every type's current choice.
  void OpenSettings(Drawable* parent);
  // 0 while closed; 1 when OK or CANCEL ends the page; otherwise 3 or a control's answer.
  int HandleEvent(CKQEvent* event);
  int Draw(uint32_t arg);
  void CloseSettings();
  // The radio button of selectedType's choice.
  void SelectChoiceOfType();
  // The selected radio button's choice into selectedType's current flags.
  void ApplyChoiceToType();
  // Every type back to its defaults, or to the backup taken when a dialog opened.
  void RestoreDefaults(int32_t type);
  void RestoreBackup(int32_t type);
  void TakeBackup(int32_t type);

  MessageSettingsLine* currentRow = nullptr;
  Drawable* parent = nullptr;
  std::unique_ptr<WidgetList> rowList;
  std::unique_ptr<RadioGroup> radioGroup;
  uint8_t open = 0;
  int32_t selectedType = -1;
  std::unique_ptr<GenericButton> okButton, cancelButton, defaultButton;
  std::unique_ptr<Drawable> background;
  RadioButton* radios[4] = {};

  MessageSetting settings[kMessageTypeCount];

 private:
  void EnableFirstRadio(int32_t type);
};

// The icon of a type's current choice on the settings page; none when it is not shown.
const char* MessageChoiceIcon(int32_t choice);

// The one message centre; it lives from program start to exit.
extern MessageCenter TheMessageCenter;

// The settings record's message arrays go through the table on every load and save.
void InstallMessageChoiceSeam();
void RemoveMessageChoiceSeam();

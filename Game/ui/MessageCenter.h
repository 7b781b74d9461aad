#pragma once
// The player's display choices per message type. Every choice is kept three times: the
// built-in default, the current choice and a backup taken while a settings dialog is open.
#include <cstdint>
#include <deque>
#include <string>

class UserSettings;

inline constexpr int32_t kMessageTypeCount = 199;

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
  // A game message for the local player, kept while its type is shown or boxed.
  // PENDING(message pop-ups): the pop-up and the message box show it.
  void Notify(int32_t type, uint32_t country, const char* text, const char* provinceName, uint32_t province);

  struct Message {
    int32_t type = 0;
    uint32_t country = 0;
    std::string text;
    std::string provinceName;
    uint32_t province = 0;
  };
  std::deque<Message> recent;  // the newest last, at most kRecentMessages
  static constexpr size_t kRecentMessages = 64;

  MessageSetting settings[kMessageTypeCount];
};

// The one message centre; it lives from program start to exit.
extern MessageCenter TheMessageCenter;

// The settings record's message arrays go through the table on every load and save.
void InstallMessageChoiceSeam();
void RemoveMessageChoiceSeam();

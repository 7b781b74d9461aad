#pragma once
// Effect commands and the actions that hold them: an event's choices and a technology's
// effects are read by the same action-block reader.
#include <cstdint>
#include <string>

#include "core/List.h"

class Country;
class GameEvent;
class ScriptReader;
struct Token;

inline constexpr int32_t kCommandVp = 18;
inline constexpr int32_t kCommandEndGame = 38;
inline constexpr int32_t kCommandNewModel = 131;
inline constexpr int32_t kCommandTextSize = 256;

class EventCommand {
 public:
  // A command block after its opening brace, up to and including the closing brace: 0 at
  // the brace, -1 when the input ends first. An unknown key, type keyword or operand word
  // stops the program through the reader's parse-error report.
  int32_t Read(ScriptReader& reader);
  // The command type of a type keyword. Without a reader an unknown keyword gives vp.
  static int32_t ParseType(ScriptReader* reader, const Token& word);
  // An operand word as a number, read by the command's type as far as it is known yet;
  // may fill name and set the brigade or class flag.
  float ParseWhichOrValue(ScriptReader* reader, const Token& word, bool isWhich);
  // A one-line text for the player of what the command will do; changes nothing.
  std::string Describe() const;
  // A number with five significant digits, the point kept and trailing zeros dropped: 12.,
  // 0.25, 1.2346e+006.
  static std::string ValueText(float value);
  // The text of a which-type number (land, naval, air, us, them, ...).
  static std::string WhichTypeText(int32_t which);

  float GetValue() const { return value; }
  int32_t GetWhich() const { return which; }
  int32_t GetWhen() const { return when; }
  int32_t GetWhere() const { return where; }
  int32_t GetWhichAsRead() const { return whichAsRead; }
  const char* GetName() const { return name; }
  uint32_t GetWhichToken() const { return whichToken; }
  bool IsBrigade() const { return brigadeFlag != 0; }
  void SetWhere(int32_t w) { where = w; }

  int32_t type = 0;
  float value = 0.0f;
  int32_t which = 0;
  int32_t when = 0;
  int32_t where = 0;
  float valueAsRead = 0.0f;
  int32_t whichAsRead = 0;
  int32_t whereAsRead = 0;
  char name[kCommandTextSize] = {};  // longer texts are cut
  uint32_t whichToken = 0;
  uint8_t brigadeFlag = 0;   // an operand named a brigade type
  uint8_t categoryFlag = 0;  // an operand was land, naval or air
};

// Owns its commands, in file order.
class CommandList : public List<EventCommand*> {
 public:
  CommandList() = default;
  ~CommandList() override;
  void DeleteAll();
  // Applies every command once, in order, on behalf of the country, on the machine with
  // authority only (elsewhere nothing): each becomes game events that every machine sees.
  // The event is the scripted event whose action runs (null for a technology's effects),
  // provinceOwner the owner of its province (null for none).
  void Execute(Country* country, GameEvent* event, Country* provinceOwner) const;
  // A technology taken back: the same walk, with its lasting modifiers posted negated (or
  // their opposite event); what it granted or set going once is not repeated.
  void Revert(Country* country, GameEvent* event, Country* provinceOwner) const;
  // A technology the country holds from the start takes its lasting effects: each such
  // command becomes a game event for the country, processed here at once and not sent.
  void PostCommands(Country* country) const;
};

class EventAction {
 public:
  EventAction() = default;
  ~EventAction() = default;
  EventAction(const EventAction&) = delete;
  EventAction& operator=(const EventAction&) = delete;

  // An action block after its opening brace: name, ai_chance and command blocks; any other
  // key stops the program through the reader's parse-error report. 0 at the closing brace
  // (consumed), -1 when the input ends first.
  int32_t Read(ScriptReader& reader);

  CommandList commands;
  int32_t aiChance = -1;  // -1: not given
  std::string name;       // the button text, looked up as a text key
};

// The command type of a keyword text, compared without regard to case; -1 for none.
int32_t CommandTypeFromKeyword(const char* text);
// The keyword of a command type; null for a type without one.
const char* CommandTypeToKeyword(int32_t type);

#pragma once
// Effect commands and the actions that hold them: an event's choices and a technology's
// effects are read by the same action-block reader.
#include <cstdint>
#include <string>

#include "core/List.h"

class Country;
class ScriptReader;

inline constexpr int32_t kCommandNewModel = 131;
inline constexpr int32_t kCommandTextSize = 256;

class EventCommand {
 public:
  // A command block after its opening brace, up to and including the closing brace. 0 at
  // the brace, -1 when the input ends first. The type is -1 until a type key is read.
  int32_t Read(ScriptReader& reader);
  // A one-line text of the command.
  std::string Describe() const;

  int32_t type = 0;
  int32_t which = 0;
  float value = 0.0f;
  int32_t when = 0;
  int32_t where = 0;
  float valueAsRead = 0.0f;
  int32_t whichAsRead = 0;
  int32_t whereAsRead = 0;
  char name[kCommandTextSize] = {};
  uint32_t whichToken = 0;
  uint8_t brigadeFlag = 0;   // which names a brigade type
  uint8_t categoryFlag = 0;  // which names land, naval or air
};

// Owns its commands, in file order.
class CommandList : public List<EventCommand*> {
 public:
  CommandList() = default;
  ~CommandList() override;
  void DeleteAll();
  // A technology the country holds from the start takes its lasting effects: each such
  // command becomes a game event for the country, processed here at once and not sent.
  // PENDING(command executor): no command kind is posted yet; each is passed over.
  void PostCommands(Country* country) const;
};

class EventAction {
 public:
  // An action block after its opening brace: name, ai_chance and command blocks; other keys
  // are passed over. 0 at the closing brace (consumed), -1 when the input ends first.
  int32_t Read(ScriptReader& reader);

  std::string name;
  int32_t aiChance = 0;
  CommandList commands;
};

// The command type of a keyword text, compared without regard to case; -1 for none.
int32_t CommandTypeFromKeyword(const char* text);
// The keyword of a command type; null for a type without one.
const char* CommandTypeToKeyword(int32_t type);

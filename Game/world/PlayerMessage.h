#pragma once
// A message for the local player as the model raises it: its type, the country it concerns,
// the text arguments in the pop-up text's order (the header argument h first, then t1..t4),
// which of them the log line takes, and what it points at (a province, or a subject object
// with a sidebar panel). The table of the 199 message types lives here too, so the model, the
// interface and the sample data agree on keys, kinds of pop-up and argument layouts.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/TypedId.h"

inline constexpr int32_t kMessageTypeCount = 199;

// The argument layouts the game raises messages with (the names count the 32-bit argument
// words after the type and tell layouts of one length apart). kNone: a type nobody raises
// with arguments.
enum class MessageForm : uint8_t { kNone, k2b, k3a, k3b, k4a, k4b, k4c, k5a, k5b, k5c, k6b, k6d, k7a, k7b, k8a };

struct MessageFormShape {
  uint8_t texts = 0;       // text arguments, h included
  bool logHeader = false;  // the log line takes h as well; otherwise from t1 on
};
MessageFormShape GetMessageFormShape(MessageForm form);

// One message type: its text key, the kind of pop-up (0 plain, 1 province, 2 subject and
// panel, 4 diplomatic proposal), its default choice ('N', 'L', 'B' or 'P'), its frame colour
// and the layout it is raised with.
struct MessageTypeInfo {
  const char* key;
  uint32_t group;
  char choice;
  uint32_t colour;
  MessageForm form;
};
// The type's row; a row without key or arguments for a type outside 0..198.
const MessageTypeInfo& GetMessageTypeInfo(int32_t type);

// Types whose log line takes t2 before t1.
bool SwapsLogArguments(int32_t type);

// A text argument: a text ("%s") or a number ("%d").
struct MessageArg {
  MessageArg(const char* t) : text(t ? t : "") {}          // NOLINT(google-explicit-constructor)
  MessageArg(std::string t) : text(std::move(t)) {}        // NOLINT(google-explicit-constructor)
  explicit MessageArg(int32_t n) : number(n), isNumber(true) {}

  std::string text;
  int32_t number = 0;
  bool isNumber = false;
};

// Marks the layouts whose log line takes the header argument too (espionage results).
struct LogWithHeader {};
inline constexpr LogWithHeader kLogWithHeader{};

struct PlayerMessage {
  using Arg = const MessageArg&;
  PlayerMessage(int32_t type, uint32_t country, Arg h, LogWithHeader);                              // +2b
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1);                                     // +3a
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, LogWithHeader);                      // +3b
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2);                             // +4a
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2, LogWithHeader);              // +4b
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, int32_t province);                   // +4c
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2, Arg t3);                     // +5a
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2, Arg t3, LogWithHeader);      // +5b
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2, int32_t province);           // +5c
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2, Arg t3, int32_t province);   // +6b
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, const TypedId& subject, int32_t panel);  // +6d
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2, Arg t3, Arg t4,
                int32_t province);                                                                  // +7a
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2, const TypedId& subject,
                int32_t panel);                                                                     // +7b
  PlayerMessage(int32_t type, uint32_t country, Arg h, Arg t1, Arg t2, Arg t3, const TypedId& subject,
                int32_t panel);                                                                     // +8a
  // The texts as the type's layout takes them (missing ones empty), at the province.
  static PlayerMessage FromTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts,
                                 int32_t province);

  int32_t type = 0;
  uint32_t country = 0;
  std::vector<MessageArg> args;  // h, t1, ... as the pop-up text takes them
  std::vector<uint8_t> logArgs;  // indices into args, in the log text's order
  int32_t province = -1;
  TypedId subject;
  int32_t panel = -1;

 private:
  PlayerMessage(int32_t type, uint32_t country, std::vector<MessageArg> args, bool logHeader);
};

// Raises the message for the local player (the callers decide it is his); nothing happens
// without the local player's side.
void NotifyPlayerMessage(const PlayerMessage& message);
template <typename... Args>
void NotifyPlayerMessage(int32_t type, uint32_t country, Args&&... args) {
  NotifyPlayerMessage(PlayerMessage(type, country, std::forward<Args>(args)...));
}

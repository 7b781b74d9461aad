#include "ChatTexts.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> ChatTexts() {
  return {
      // What a receiver shows in parentheses after the sender's name.
      {"TCHAT_ALL", "to all"},
      {"TCHAT_COOP", "to team"},
      {"TCHAT_ALLIES", "to allies"},
      {"TCHAT_ENEMY", "to enemies"},
      {"TCHAT_CUSTOM", "private"},
      // The group buttons of the chat line.
      {"CHAT_ALL", "All"},
      {"CHAT_NONE", "None"},
      {"CHAT_ALLIES", "Allies"},
      {"CHAT_ENEMY", "Enemies"},
      {"CHAT_NEIGHBOR", "Team"},
      // The player-drop window.
      {"PLAYERLAG_HEADER", "Waiting for players"},
      {"BTN_SAVEQUIT", "Save and quit"},
      {"BTN_DROPCONT", "Drop and continue"},
  };
}

}  // namespace sample

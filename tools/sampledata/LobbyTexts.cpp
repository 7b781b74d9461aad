/*
 * Supplies the wording of the online lobby as one fixed list of key and text pairs. The list is
 * built anew on each call and depends on no file or other state, so it can be requested at any
 * time and the caller may change its copy freely.
 */
#include "LobbyTexts.h"

namespace sample {

// Not every value is a whole sentence. "'s game" and "has left the channel." need a name in front,
// while "A new game is open: " and "A game was launched by " end in a space so that a name can
// follow directly. Trimming that space would run the words together. "has left the channel." has
// no leading space, so the gap after the name is not part of the text.
std::vector<std::pair<std::string, std::string>> LobbyTexts() {
  return {
      {"GL_GAME_NAME", "QOR2"},
      {"GL_NO_CHANNEL", "NO CHANNEL"},
      {"GRISLINK_CHAT_HEADLINE", "Chat"},
      {"GRISLINK_PLAYER_LIST_HEADLINE", "Players"},
      {"GRISLINK_CURRENT_GAMES_HEADLINE", "Open games"},
      {"GRISLINK_GAME_INFO", "Game details"},
      {"GL_NOT_CREATE_CONNECT_THREAD", "The lobby connection could not be started."},
      {"GL_NOT_CREATE_STATUS_THREAD", "The lobby status could not be started."},
      {"GL_GETTING_CHANNEL_LIST", "Getting the channel list..."},
      {"GL_CHOOSE_CHANNEL", "Choose a channel."},
      {"GL_CHANGING_CHANNEL", "Changing the channel..."},
      {"GL_GAME_CHANNEL_FOUND", "Channel found."},
      {"GL_SERVER_TIMED_OUT", "The lobby server did not answer in time."},
      {"GL_CONNECTION_BROKE", "The connection to the lobby broke."},
      {"GL_GAME_NOT_FOUND", "The lobby does not know this game."},
      {"GL_CHANNEL_NOT_FOUND", "The channel could not be found."},
      {"GL_NO_CONNECTION", "No connection to the lobby."},
      {"GL_ERROR_RPC_THREAD", "The lobby's message channel could not be started."},
      {"GL_PLAYER_LOGGED_IN_TO_CHANNEL", "has entered the channel."},
      {"GL_USER_LEFT_CHANNEL", "has left the channel."},
      {"GL_USER_EXISTS_CHANNEL", "A player of that name is already in the channel."},
      {"GL_HOST_GAME_NAME", "'s game"},
      {"GL_GAME_STARTED_WITH_NAME", "A new game is open: "},
      {"GL_GAME_EXISTS", "A game of that name is already open."},
      {"GL_GAME_LIMIT_REACHED", "No more games can be opened in this channel."},
      {"GL_GAME_FULL", "The game is full."},
      {"GL_GAME_JOINED_FAILED_NOT_EXIST", "The game does not exist any more."},
      {"GL_GAME_LEAVE_HOST", "The host has left the game."},
      {"GL_RPC_UPDATE_MESSAGE_GAME_LAUNCH", "A game was launched by "},
      {"GL_RPC_UPDATE_MESSAGE_GAME_FORCE_LEAVE", "You were made to leave the game."},
      {"GL_WRONG_PASSWORD", "The password is not the game's."},
      {"GL_VERSION", "Version: "},
      {"GL_GAME_INFO_HOSTED_BY", "Hosted by"},
      {"GL_GAME_INFO_PLAYERS", "Players:"},
  };
}

}  // namespace sample

#include "engine/MusicPlayer.h"

// The local player's country is not yet part of the game: outside a game the lobby list plays.
int32_t GetStandardPlaylist() { return MusicPlayer::kLobby; }

#include "engine/MusicPlayer.h"
#include "engine/WindowHost.h"

// Outside a game the lobby list plays; in a game the war or the peace list.
int32_t GetStandardPlaylist() {
  WindowHost* host = GetWindowHost();
  const std::optional<bool> atWar = host ? host->IsLocalPlayerAtWar() : std::nullopt;
  if (!atWar) return MusicPlayer::kLobby;
  return *atWar ? MusicPlayer::kWar : MusicPlayer::kPeace;
}

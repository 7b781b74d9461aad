#include "engine/MusicPlayer.h"

namespace {
LocalWarQuery g_atWar = nullptr;
}

void InstallLocalWarQuery(LocalWarQuery query) { g_atWar = query; }

// Outside a game the lobby list plays; in a game the war or the peace list.
int32_t GetStandardPlaylist() {
  const std::optional<bool> atWar = g_atWar ? g_atWar() : std::nullopt;
  if (!atWar) return MusicPlayer::kLobby;
  return *atWar ? MusicPlayer::kWar : MusicPlayer::kPeace;
}

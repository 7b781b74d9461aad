#include "engine/MusicPlayer.h"
#include "ui/PlayerCountry.h"

// Outside a game the lobby list plays; in a game the war or the peace list.
int32_t GetStandardPlaylist() {
  if (!LocalPlayerCountry) return MusicPlayer::kLobby;
  return LocalPlayerCountry->IsAtWar() ? MusicPlayer::kWar : MusicPlayer::kPeace;
}

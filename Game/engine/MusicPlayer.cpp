#include "engine/MusicPlayer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/DataPath.h"
#include "core/File.h"
#include "platform/GameRandom.h"
#include "platform/PathResolver.h"
#include "core/UserSettings.h"

char MusicFolder[256] = "music";
bool MusicSwitchedOff = false;
MusicPlayer* TheMusicPlayer = nullptr;
// Kept outside the player, so a later StartMusic does not begin with the first entry again.
bool FirstTrackPending = true;

Mp3Player::Mp3Player() : Mp3Player(platform::OpenAudio()) {}

Mp3Player::Mp3Player(platform::AudioBackend* backend) : audio(backend) {}

Mp3Player::~Mp3Player() {
  if (audio && open) audio->CloseMusic();
}

bool Mp3Player::Open(const char* path) {
  if (audio && open) audio->CloseMusic();
  // Reset before the checks, so a failed Open leaves a stopped player without a file.
  open = false;
  state = kStopped;
  if (!audio || !path) return false;
  auto host = ResolveDataFile(path);
  if (!host || !audio->OpenMusic(*host)) return false;
  open = true;
  // The volume may have been set before this track was opened, so it is passed on again.
  audio->SetMusicVolume(volume);
  return true;
}

void Mp3Player::Start(bool wait) {
  if (state == kPaused || state == kStopped) {
    if (audio && open) audio->RunMusic();
    // Set even without a track: IsFinished then reports true at once and a waiting Start does not
    // hang.
    state = kPlaying;
  }
  while (wait && !IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void Mp3Player::Stop() {
  if (state == kPlaying || state == kPaused) {
    if (audio && open) audio->StopMusic();
  }
  state = kStopped;
}

void Mp3Player::TogglePause() {
  if (state == kPlaying) {
    if (audio && open) audio->PauseMusic();
    state = kPaused;
  } else {
    // Reached from kStopped as well as kPaused, so toggling a stopped player starts it.
    if (audio && open) audio->RunMusic();
    state = kPlaying;
  }
}

void Mp3Player::SetVolume(int32_t v) {
  volume = v;
  if (audio) audio->SetMusicVolume(v);
}

int32_t Mp3Player::GetVolume() { return volume; }

// Kept for the caller; the music plays centred.
void Mp3Player::SetBalance(int32_t b) { balance = b; }

int32_t Mp3Player::GetBalance() { return balance; }

bool Mp3Player::IsFinished() {
  if (state != kPlaying) return false;
  // Without a track nothing will ever complete.
  if (!audio || !open) return true;
  if (!audio->TakeMusicCompleted()) return false;
  // Only the backend is stopped; state stays kPlaying until Open, Stop or a failed PlayNextTrack
  // changes it.
  audio->StopMusic();
  return true;
}

MusicPlayer::~MusicPlayer() {
  for (int32_t n = 0; n < kPlaylistCount; ++n) ClearPlaylist(n);
}

void MusicPlayer::ClearPlaylist(int32_t n) {
  if (n < 0 || n >= kPlaylistCount) return;
  // A list read or emptied anew has its turn again.
  if (n == waitingList) waitingList = -1;
  // The lists own their names as new[] arrays, which must be freed before the nodes go.
  for (auto* node = playlists[n].GetHead(); node; node = node->next) delete[] node->value;
  playlists[n].RemoveAll();
}

void MusicPlayer::LoadPlaylist(int32_t n, const char* file) {
  if (n < 0 || n >= kPlaylistCount || !file) return;
  ClearPlaylist(n);
  char path[File::kPathSize];
  const int len = std::snprintf(path, sizeof path, "%s\\%s", MusicFolder, file);
  // A cut-off path could name another file, so it is refused.
  if (len < 0 || static_cast<size_t>(len) >= sizeof path) return;
  if (!FileExists(path)) return;
  File f(path);
  if (f.failed || f.size > kMaxPlaylistBytes) return;
  // Read whole: a last line without a line end is still a name, not a read error.
  std::string text(f.size, '\0');
  if (!f.Read(text.data(), f.size)) return;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    // Skips names of one or two characters as well as the empty piece between CR and LF:
    // "intro\r\nab\r\n" adds only "intro".
    if (end - start > 2) {
      char* name = new char[end - start + 1];
      std::memcpy(name, text.data() + start, end - start);
      name[end - start] = '\0';
      playlists[n].AddTail(name);
    }
    start = end + 1;
  }
}

bool MusicPlayer::HasCustomPlaylist() const { return !playlists[kCustom].IsEmpty(); }

int32_t MusicPlayer::ChoosePlaylist(int32_t standardList) const {
  // A filled custom list overrides whichever standard list is due.
  return HasCustomPlaylist() ? int32_t(kCustom) : standardList;
}

bool MusicPlayer::OpenTrack(const char* name) {
  char path[512];
  const int len = std::snprintf(path, sizeof path, "%s/%s.mp3", MusicFolder, name);
  return len >= 0 && static_cast<size_t>(len) < sizeof path && Open(path);
}

void MusicPlayer::PlayNextTrack() {
  if (MusicSwitchedOff) return;
  const int32_t chosen = ChoosePlaylist(GetStandardPlaylist());
  const List<char*>& list = playlists[chosen];
  bool opened = false;
  if (const uint32_t n = list.GetCount(); n > 0) {
    // The choice of a track never shifts the game's own random sequence, nor the cosmetic one.
    const uint32_t r = FirstTrackPending ? 0 : static_cast<uint32_t>(platform::MusicRandom().Next()) % n;
    FirstTrackPending = false;
    // A track that cannot be opened gives its turn to the next one of the list.
    for (uint32_t tried = 0; tried < n && !opened; ++tried) opened = OpenTrack(list.GetAt((r + tried) % n));
  } else if (!defaultTrack.empty()) {
    opened = OpenTrack(defaultTrack.c_str());
  } else {
    return;
  }
  if (!opened) {
    // Nothing of the list plays: it is not tried again on every pass, only on its next turn.
    state = kStopped;
    waitingList = chosen;
    return;
  }
  waitingList = -1;
  Start(false);
  SetMusicVolume(TheUserSettings ? TheUserSettings->musicVolume : 100);
}

bool MusicPlayer::IsWaitingForTurn() const {
  // The wait ends when another list becomes the chosen one, for instance when the standard list
  // changes; -1 means no list is waiting.
  return waitingList >= 0 && ChoosePlaylist(GetStandardPlaylist()) == waitingList;
}

int32_t MusicVolumeToAttenuation(int32_t value) {
  // 100 gives 0, 50 gives -1000 and 5 gives -1900; 4 would give -1920 and drops to -10000.
  const int32_t v = (value - 100) * 20;
  return v < -1900 ? -10000 : v;
}

// Takes the settings' scale with 100 as full volume, whereas SetVolume takes the converted value.
void MusicPlayer::SetMusicVolume(int32_t value) { SetVolume(MusicVolumeToAttenuation(value)); }

void StartMusic() {
  // The old player goes first, so its destructor closes its music before the new one opens a
  // track.
  delete TheMusicPlayer;
  TheMusicPlayer = new MusicPlayer();
  TheMusicPlayer->LoadPlaylist(MusicPlayer::kLobby, "lobby.txt");
  TheMusicPlayer->LoadPlaylist(MusicPlayer::kWar, "war.txt");
  TheMusicPlayer->LoadPlaylist(MusicPlayer::kPeace, "peace.txt");
  TheMusicPlayer->PlayNextTrack();
}

void StopMusic() {
  delete TheMusicPlayer;
  TheMusicPlayer = nullptr;
}

void UpdateMusic() {
  if (!TheMusicPlayer) return;
  // A paused track is neither finished nor stopped, so it is left alone.
  if ((TheMusicPlayer->IsFinished() || TheMusicPlayer->state == TrackPlayer::kStopped) &&
      !TheMusicPlayer->IsWaitingForTurn())
    TheMusicPlayer->PlayNextTrack();
}

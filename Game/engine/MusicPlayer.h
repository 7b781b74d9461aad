#pragma once
// Background music: mp3 tracks played one at a time, chosen at random from the playlist
// that fits the game: lobby outside a game, war or peace by the local player's country,
// or a custom list whenever one is set.
#include <cstdint>
#include <string>

#include "core/List.h"
#include "platform/AudioBackend.h"

class TrackPlayer {
 public:
  enum State : int32_t { kPlaying = 0, kStopped = 1, kPaused = 2 };

  TrackPlayer() = default;
  TrackPlayer(const TrackPlayer&) = delete;
  TrackPlayer& operator=(const TrackPlayer&) = delete;
  virtual ~TrackPlayer() = default;

  virtual bool Open(const char* path) = 0;
  virtual void Start(bool wait) = 0;
  virtual void Stop() = 0;
  virtual void TogglePause() = 0;
  virtual void SetVolume(int32_t hundredthsOfDecibel) = 0;
  virtual int32_t GetVolume() = 0;
  virtual void SetBalance(int32_t balance) = 0;
  virtual int32_t GetBalance() = 0;
  virtual bool IsFinished() = 0;

  int32_t state = kStopped;
};

class Mp3Player : public TrackPlayer {
 public:
  // Plays through the platform's audio device.
  Mp3Player();
  // Plays through the given backend; none plays nothing.
  explicit Mp3Player(platform::AudioBackend* backend);
  ~Mp3Player() override;

  // Opens a data-folder path (mod folder first); false when it cannot be decoded.
  bool Open(const char* path) override;
  void Start(bool wait) override;
  void Stop() override;
  void TogglePause() override;
  void SetVolume(int32_t hundredthsOfDecibel) override;
  int32_t GetVolume() override;
  void SetBalance(int32_t balance) override;
  int32_t GetBalance() override;
  // While playing: true once the track has played to its end (it is then stopped).
  bool IsFinished() override;

 protected:
  platform::AudioBackend* audio = nullptr;
  bool open = false;
  int32_t volume = 0;
  int32_t balance = 0;
};

class MusicPlayer : public Mp3Player {
 public:
  enum Playlist : int32_t { kLobby = 0, kWar = 1, kPeace = 2, kCustom = 3, kPlaylistCount = 4 };
  // A playlist is a short list of names; a longer file is not read.
  static constexpr uint32_t kMaxPlaylistBytes = 1u << 20;

  MusicPlayer() = default;
  explicit MusicPlayer(platform::AudioBackend* backend) : Mp3Player(backend) {}
  ~MusicPlayer() override;

  // Replaces list n with the names in a playlist file of the music folder; a missing
  // file leaves it empty.
  void LoadPlaylist(int32_t n, const char* file);
  void ClearPlaylist(int32_t n);
  bool HasCustomPlaylist() const;
  // The list the next track comes from, given the standard list for the game's situation.
  int32_t ChoosePlaylist(int32_t standardList) const;
  // Chooses and starts a track; a track that cannot be opened passes to the next of its
  // list. When none opens the player stays stopped and the list waits for its next turn.
  void PlayNextTrack();
  // True while the list the situation chooses is one none of whose tracks opened; its next
  // turn comes when another list is chosen, or it is read again, or a change of songs asks.
  bool IsWaitingForTurn() const;
  // The volume of the graph from the music volume setting 0..100.
  void SetMusicVolume(int32_t value);

  std::string defaultTrack;
  List<char*> playlists[kPlaylistCount];

 private:
  bool OpenTrack(const char* name);

  int32_t waitingList = -1;  // the list none of whose tracks opened; -1 none
};

// The standard list for the game's situation, as the window host tells it: lobby without
// a host or a local player's country, war while it is at war, peace otherwise.
int32_t GetStandardPlaylist();

// Attenuation of a music volume setting: (value - 100) x 20, silent below -1900.
int32_t MusicVolumeToAttenuation(int32_t value);

// The start-up settings of the music, which the shell reads from settings.cfg.
// The folder of the playlists and mp3 files; "music" unless the settings name another.
extern char MusicFolder[256];
// Set when settings.cfg switches the music off; no track is started then.
extern bool MusicSwitchedOff;

extern MusicPlayer* TheMusicPlayer;
// Set at program start: the first track chosen is the first of its list.
extern bool FirstTrackPending;

void StartMusic();
void StopMusic();
// Once per main-loop pass: a finished or stopped track is followed by the next, unless the
// list's tracks could not be opened and it waits for its next turn.
void UpdateMusic();

// The audio backend on SDL2_mixer: sound buffers play on mixer channels, music is Mix_Music.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/AudioBackend.h"

namespace platform {

// 2000 is 20 decibels for each factor of ten, times 100: -2000 gives 0.1 and -600 about 0.5.
// Values above 0 cannot amplify.
double AttenuationToGain(int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel >= 0) return 1.0;
  if (hundredthsOfDecibel < kVolumeSilent) hundredthsOfDecibel = kVolumeSilent;
  return std::pow(10.0, hundredthsOfDecibel / 2000.0);
}

// Scales the gain to the mixer's 0 to 128: -600 gives 128 * 0.501, rounded to 64.
int AttenuationToMixerVolume(int32_t hundredthsOfDecibel) {
  return static_cast<int>(std::lround(MIX_MAX_VOLUME * AttenuationToGain(hundredthsOfDecibel)));
}

// Pan only weakens the side it moves away from: 600 gives left 128 and right 255, -600 the
// reverse.
void PanToMixerLevels(int32_t pan, uint8_t& left, uint8_t& right) {
  left = static_cast<uint8_t>(std::lround(255 * AttenuationToGain(pan > 0 ? -pan : 0)));
  right = static_cast<uint8_t>(std::lround(255 * AttenuationToGain(pan < 0 ? pan : 0)));
}

namespace {

constexpr int kFirstChannels = 128;
constexpr int kMoreChannels = 64;
// Growing from 128 in steps of 64 reaches this limit exactly, after 30 steps.
constexpr int kMaxChannels = 2048;

// The samples of one wave, shared by a buffer and its duplicates; converted to the
// device format once per playback rate.
struct Samples {
  WaveFormat format;
  std::vector<uint8_t> data;
  std::map<uint32_t, Mix_Chunk*> chunks;  // by playback rate
  ~Samples() {
    // Mix_FreeChunk also halts channels still playing the chunk, so this must run while the mixer
    // is open.
    for (auto& [rate, chunk] : chunks) Mix_FreeChunk(chunk);
  }
};

struct Buffer {
  std::shared_ptr<Samples> samples;
  // Only a claim: it counts while owner_ names this buffer for the channel, which HoldsChannel
  // checks. A sound that ends by itself leaves the number here.
  int channel = -1;  // the mixer channel while this buffer holds one
  bool loop = false;
  int32_t volume = 0;
  int32_t pan = 0;
  uint32_t frequency = 0;
};

class MixerAudioBackend final : public AudioBackend {
 public:
  MixerAudioBackend(int rate, Uint16 format, int channels) : rate_(rate), format_(format), channels_(channels) {
    // The mixer's answer is kept rather than the number asked for, so that owner_ has one entry
    // for each real channel. An owner of 0 means nobody, as ids start at 1.
    channelCount_ = Mix_AllocateChannels(kFirstChannels);
    owner_.assign(static_cast<size_t>(channelCount_), 0);
  }

  ~MixerAudioBackend() override {
    // Playback stops before anything it reads is freed, and the buffers free their chunks before
    // the mixer closes. The last three calls undo MakeMixerAudioBackend in reverse order.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    buffers_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SoundBufferId CreateBuffer(const WaveFormat& format, const uint8_t* samples, uint32_t length) override {
    if (!IsPlayableFormat(format)) return 0;
    auto s = std::make_shared<Samples>();
    s->format = format;
    // Only whole frames are kept: 16-bit stereo has 4-byte frames, so a length of 10 keeps 8
    // bytes.
    const uint32_t frame = format.channels * (format.bitsPerSample / 8u);
    s->data.assign(samples, samples + (length / frame) * frame);
    std::lock_guard lock(mutex_);
    return AddBuffer(std::move(s));
  }

  SoundBufferId DuplicateBuffer(SoundBufferId source) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(source);
    if (!b) return 0;
    // Both buffers point at the same samples and converted chunks, yet each can hold its own
    // channel, so one wave can sound several times at once.
    return AddBuffer(b->samples);
  }

  void ReleaseBuffer(SoundBufferId id) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b) return;
    // The channel is halted before the erase, which may drop the last reference to the samples and
    // free the chunk being played.
    if (HoldsChannel(id, *b)) {
      Mix_HaltChannel(b->channel);
      owner_[static_cast<size_t>(b->channel)] = 0;
    }
    buffers_.erase(id);
  }

  bool Play(SoundBufferId id, bool loop) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b) return false;
    const bool loopChanged = b->loop != loop;
    b->loop = loop;
    // Mix_Playing is also true for a paused channel, so the pause is tested inside: a sound held
    // by Stop goes on from where it was.
    if (HoldsChannel(id, *b) && Mix_Playing(b->channel)) {
      if (Mix_Paused(b->channel)) {
        ApplyLevels(*b);
        Mix_Resume(b->channel);
        return true;
      }
      if (!loopChanged) return true;
      // A channel keeps the loop setting it was started with: start again with the new one.
      Mix_HaltChannel(b->channel);
      owner_[static_cast<size_t>(b->channel)] = 0;
      b->channel = -1;
    }
    // The chunk comes before the channel, so a failed conversion leaves no channel claimed.
    Mix_Chunk* chunk = ChunkFor(*b);
    if (!chunk) return false;
    const int ch = FreeChannel();
    if (ch < 0) return false;
    // Taking over the entry also ends the claim of an earlier buffer whose sound finished on this
    // channel.
    owner_[static_cast<size_t>(ch)] = id;
    b->channel = ch;
    // Volume and panning belong to the channel, which may still have those of its last sound, so
    // they are set before the start. ApplyLevels reads b->channel, which must be set by then.
    ApplyLevels(*b);
    // A loop count of -1 repeats without end and 0 plays once. On failure the claim is undone.
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
      owner_[static_cast<size_t>(ch)] = 0;
      b->channel = -1;
      return false;
    }
    return true;
  }

  bool Stop(SoundBufferId id) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b) return false;
    // Pausing keeps both position and channel. FreeChannel sees a paused channel as busy, so it is
    // not given away before Rewind or ReleaseBuffer lets it go.
    if (HoldsChannel(id, *b) && Mix_Playing(b->channel)) Mix_Pause(b->channel);
    return true;
  }

  bool Rewind(SoundBufferId id) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b) return false;
    if (HoldsChannel(id, *b)) {
      // A playing buffer starts again from the beginning; a stopped one waits there.
      const bool running = Mix_Playing(b->channel) && !Mix_Paused(b->channel);
      const int ch = b->channel;
      Mix_HaltChannel(ch);
      // A running sound restarts on the same channel, with the chunk for the current frequency. A
      // paused one gives its channel back, and the next Play starts it from the beginning on any
      // free one.
      if (running && ChunkFor(*b)) {
        ApplyLevels(*b);
        Mix_PlayChannel(ch, ChunkFor(*b), b->loop ? -1 : 0);
      } else {
        owner_[static_cast<size_t>(ch)] = 0;
        b->channel = -1;
      }
    }
    return true;
  }

  bool SetVolume(SoundBufferId id, int32_t volume) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b) return false;
    // Stored even without a channel; Play applies it at the next start.
    b->volume = volume;
    if (HoldsChannel(id, *b)) ApplyLevels(*b);
    return true;
  }

  bool SetPan(SoundBufferId id, int32_t pan) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b) return false;
    b->pan = pan;
    if (HoldsChannel(id, *b)) ApplyLevels(*b);
    return true;
  }

  // A channel's rate cannot change while it plays: the new rate sounds from the next start.
  bool SetFrequency(SoundBufferId id, uint32_t hertz) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b || hertz < kMinSoundRate || hertz > kMaxSoundRate) return false;
    b->frequency = hertz;
    return true;
  }

  uint32_t GetStatus(SoundBufferId id) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    // A sound that has ended may still own its channel, so ownership alone does not mean playing.
    if (!b || !HoldsChannel(id, *b) || !Mix_Playing(b->channel) || Mix_Paused(b->channel)) return 0;
    return kBufferPlaying | (b->loop ? kBufferLooping : 0);
  }

  bool OpenMusic(const std::string& hostPath) override {
    // The old track goes first, so a failed open leaves no music loaded.
    CloseMusic();
    // By what the file holds first, so that a track in any format the mixer plays may carry
    // the name the playlists give; then by its name, for mp3 files without a header.
    if (SDL_RWops* file = SDL_RWFromFile(hostPath.c_str(), "rb")) music_ = Mix_LoadMUS_RW(file, 1);
    if (!music_) music_ = Mix_LoadMUS(hostPath.c_str());
    return music_ != nullptr;
  }

  void CloseMusic() override {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicStarted_ = false;
  }

  bool RunMusic() override {
    if (!music_) return false;
    if (musicStarted_ && Mix_PausedMusic()) {
      Mix_ResumeMusic();
      return true;
    }
    if (musicStarted_ && Mix_PlayingMusic()) return true;
    // One pass through the track, so that it ends and TakeMusicCompleted can report it.
    if (Mix_PlayMusic(music_, 1) < 0) return false;
    Mix_VolumeMusic(AttenuationToMixerVolume(musicVolume_));
    musicStarted_ = true;
    return true;
  }

  void PauseMusic() override {
    if (music_ && musicStarted_) Mix_PauseMusic();
  }

  void StopMusic() override {
    if (!music_) return;
    Mix_HaltMusic();
    // Cleared so that a deliberate stop is not reported as a completed track.
    musicStarted_ = false;
  }

  void SetMusicVolume(int32_t volume) override {
    musicVolume_ = volume;
    Mix_VolumeMusic(AttenuationToMixerVolume(volume));
  }

  bool TakeMusicCompleted() override {
    // Paused music still counts as playing here, so a pause is not taken for the end. Clearing the
    // flag makes each ending reported once.
    if (!music_ || !musicStarted_ || Mix_PlayingMusic()) return false;
    musicStarted_ = false;
    return true;
  }

 private:
  SoundBufferId AddBuffer(std::shared_ptr<Samples> samples) {
    const SoundBufferId id = nextId_++;
    Buffer b;
    // The rate is read before the samples are moved from.
    b.frequency = samples->format.samplesPerSec;
    b.samples = std::move(samples);
    buffers_.emplace(id, std::move(b));
    return id;
  }

  // Call with mutex_ held. The pointer stays good while other buffers are added, until this one is
  // erased.
  Buffer* Find(SoundBufferId id) {
    auto it = buffers_.find(id);
    return it == buffers_.end() ? nullptr : &it->second;
  }

  bool HoldsChannel(SoundBufferId id, const Buffer& b) const {
    return b.channel >= 0 && b.channel < channelCount_ && owner_[static_cast<size_t>(b.channel)] == id;
  }

  // A channel that is neither playing nor held paused; the mixer grows when all are busy.
  int FreeChannel() {
    for (int ch = 0; ch < channelCount_; ++ch)
      if (!Mix_Playing(ch)) return ch;
    if (channelCount_ >= kMaxChannels) return -1;
    // The first channel the growth adds, if the mixer grants more; owner_ grows along with the
    // count.
    const int first = channelCount_;
    channelCount_ = Mix_AllocateChannels(channelCount_ + kMoreChannels);
    owner_.resize(static_cast<size_t>(channelCount_), 0);
    return first < channelCount_ ? first : -1;
  }

  void ApplyLevels(const Buffer& b) {
    Mix_Volume(b.channel, AttenuationToMixerVolume(b.volume));
    uint8_t left = 255, right = 255;
    PanToMixerLevels(b.pan, left, right);
    Mix_SetPanning(b.channel, left, right);
  }

  // The samples as the device plays them at the buffer's rate: resampled from that rate to
  // the device's, which changes pitch and speed together as a changed frequency should.
  Mix_Chunk* ChunkFor(Buffer& b) {
    Samples& s = *b.samples;
    auto it = s.chunks.find(b.frequency);
    // Each rate is converted once; duplicates find the chunk here too.
    if (it != s.chunks.end()) return it->second;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = s.format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(s.format.channels), static_cast<int>(b.frequency),
                          format_, static_cast<Uint8>(channels_), rate_) < 0)
      return nullptr;
    const size_t len = s.data.size();
    // The converter counts in int.
    if (cvt.len_mult > 0 && len > static_cast<size_t>(INT_MAX / cvt.len_mult) - 8) return nullptr;
    // SDL converts in place, so the buffer must hold the largest intermediate result, not just the
    // source. The extra 8 bytes keep the request above zero for an empty wave.
    auto* buf = static_cast<Uint8*>(SDL_malloc(len * static_cast<size_t>(cvt.len_mult) + 8));
    if (!buf) return nullptr;
    if (len) std::memcpy(buf, s.data.data(), len);
    cvt.buf = buf;
    cvt.len = static_cast<int>(len);
    Uint32 outLen = static_cast<Uint32>(len);
    if (cvt.needed) {
      if (SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(buf);
        return nullptr;
      }
      outLen = static_cast<Uint32>(cvt.len_cvt);
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
      SDL_free(buf);
      return nullptr;
    }
    // Tells Mix_FreeChunk to free abuf along with the chunk, so both must come from SDL_malloc.
    chunk->allocated = 1;
    chunk->abuf = buf;
    chunk->alen = outLen;
    chunk->volume = MIX_MAX_VOLUME;
    s.chunks.emplace(b.frequency, chunk);
    return chunk;
  }

  // PlaySound runs on the timer thread as well as on the main thread.
  std::mutex mutex_;
  int rate_;
  Uint16 format_;
  int channels_;
  int channelCount_ = 0;
  std::vector<SoundBufferId> owner_;  // the buffer each channel plays for
  std::unordered_map<SoundBufferId, Buffer> buffers_;
  SoundBufferId nextId_ = 1;

  // The music methods do not take mutex_, so calls to them must not overlap.
  Mix_Music* music_ = nullptr;
  bool musicStarted_ = false;
  int32_t musicVolume_ = 0;
};

std::mutex g_backendMutex;
std::unique_ptr<AudioBackend> g_backend;
// Set even when opening fails, so OpenAudio does not try again until CloseAudio clears it.
bool g_opened = false;

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return nullptr;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The device may open with another format than the one asked for; ChunkFor must convert to the
  // real one.
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  return std::make_unique<MixerAudioBackend>(rate, format, channels);
}

AudioBackend* OpenAudio() {
  std::lock_guard lock(g_backendMutex);
  if (!g_backend && !g_opened) {
    g_opened = true;
    g_backend = MakeMixerAudioBackend();
  }
  return g_backend.get();
}

void InstallAudioBackend(std::unique_ptr<AudioBackend> backend) {
  std::lock_guard lock(g_backendMutex);
  // Destroys any backend installed before. Installing null makes OpenAudio return null without
  // opening a device.
  g_backend = std::move(backend);
  g_opened = true;
}

void CloseAudio() {
  std::lock_guard lock(g_backendMutex);
  // Pointers from OpenAudio dangle after this; the next OpenAudio makes a new backend.
  g_backend.reset();
  g_opened = false;
}

}  // namespace platform

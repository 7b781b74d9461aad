// The audio backend on SDL2_mixer: sound buffers play on mixer channels, music is Mix_Music.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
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
  int channel = -1;  // the mixer channel while this buffer holds one
  bool loop = false;
  int32_t volume = 0;
  int32_t pan = 0;
  uint32_t frequency = 0;
  // What the channel plays: the samples at this rate, from this byte of their chunk on.
  uint32_t playingRate = 0;
  uint32_t startOffset = 0;
  // The rest of the samples from a point inside (turned round for a loop, so that looping it
  // sounds as the whole would from there), while the channel plays it.
  Mix_Chunk* partial = nullptr;
};

// Counts the bytes the mixer takes from a channel, so that its play position is known.
void CountMixedBytes(int /*channel*/, void* /*stream*/, int length, void* counter) {
  if (length > 0) static_cast<std::atomic<uint64_t>*>(counter)->fetch_add(static_cast<uint64_t>(length));
}

void FreePartial(Buffer& b) {
  if (!b.partial) return;
  SDL_free(b.partial->abuf);
  SDL_free(b.partial);
  b.partial = nullptr;
}

class MixerAudioBackend final : public AudioBackend {
 public:
  MixerAudioBackend(int rate, Uint16 format, int channels)
      : rate_(rate), format_(format), channels_(channels), mixed_(new std::atomic<uint64_t>[kMaxChannels]) {
    channelCount_ = Mix_AllocateChannels(kFirstChannels);
    owner_.assign(static_cast<size_t>(channelCount_), 0);
    for (int ch = 0; ch < kMaxChannels; ++ch) mixed_[ch] = 0;
  }

  ~MixerAudioBackend() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [id, b] : buffers_) FreePartial(b);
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
    if (HoldsChannel(id, *b)) {
      Mix_HaltChannel(b->channel);
      owner_[static_cast<size_t>(b->channel)] = 0;
    }
    FreePartial(*b);
    buffers_.erase(id);
  }

  bool Play(SoundBufferId id, bool loop) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b) return false;
    const bool loopChanged = b->loop != loop;
    b->loop = loop;
    if (HoldsChannel(id, *b) && Mix_Playing(b->channel)) {
      if (Mix_Paused(b->channel)) {
        // A rate set while it waited sounds from where it stopped.
        if (b->playingRate != b->frequency && !loopChanged) return Reseat(*b);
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
    Mix_Chunk* chunk = ChunkFor(*b);
    if (!chunk) return false;
    const int ch = FreeChannel();
    if (ch < 0) return false;
    owner_[static_cast<size_t>(ch)] = id;
    b->channel = ch;
    FreePartial(*b);
    if (!StartChannel(*b, chunk, b->frequency, 0)) {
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
      FreePartial(*b);
      if (!(running && ChunkFor(*b) && StartChannel(*b, ChunkFor(*b), b->frequency, 0))) {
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

  // A playing buffer goes on at the new rate from where it is; a stopped one takes it when it
  // plays again.
  bool SetFrequency(SoundBufferId id, uint32_t hertz) override {
    std::lock_guard lock(mutex_);
    Buffer* b = Find(id);
    if (!b || hertz < kMinSoundRate || hertz > kMaxSoundRate) return false;
    b->frequency = hertz;
    if (HoldsChannel(id, *b) && Mix_Playing(b->channel) && !Mix_Paused(b->channel) && b->playingRate != hertz)
      Reseat(*b);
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

  // Plays the chunk on the buffer's channel, counting from offset in the samples at rate.
  bool StartChannel(Buffer& b, Mix_Chunk* chunk, uint32_t rate, uint32_t offset) {
    const int ch = b.channel;
    ApplyLevels(b);
    mixed_[ch] = 0;
    Mix_RegisterEffect(ch, CountMixedBytes, nullptr, &mixed_[ch]);
    if (Mix_PlayChannel(ch, chunk, b.loop ? -1 : 0) < 0) return false;
    b.playingRate = rate;
    b.startOffset = offset;
    return true;
  }

  // Plays on at the buffer's frequency from the point of the sound the channel has reached
  // (also when it was paused there).
  bool Reseat(Buffer& b) {
    Mix_Chunk* was = ChunkFor(b, b.playingRate);
    Mix_Chunk* next = ChunkFor(b);
    if (!was || !next || was->alen == 0) return false;
    const int ch = b.channel;
    uint64_t at = uint64_t{b.startOffset} + mixed_[ch].load();
    at = b.loop ? at % was->alen : std::min<uint64_t>(at, was->alen);
    const uint32_t frame = static_cast<uint32_t>(channels_) * ((SDL_AUDIO_BITSIZE(format_) + 7) / 8);
    uint64_t offset = at * next->alen / was->alen;
    offset -= offset % frame;
    Mix_HaltChannel(ch);
    FreePartial(b);
    if (offset >= next->alen) {
      // Nothing is left to play.
      owner_[static_cast<size_t>(ch)] = 0;
      b.channel = -1;
      return true;
    }
    const auto cut = static_cast<uint32_t>(offset);
    const uint32_t rest = next->alen - cut;
    const uint32_t length = b.loop ? next->alen : rest;
    auto* bytes = static_cast<Uint8*>(SDL_malloc(length));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!bytes || !chunk) {
      SDL_free(bytes);
      SDL_free(chunk);
      owner_[static_cast<size_t>(ch)] = 0;
      b.channel = -1;
      return false;
    }
    std::memcpy(bytes, next->abuf + cut, rest);
    if (b.loop) std::memcpy(bytes + rest, next->abuf, cut);
    chunk->allocated = 0;
    chunk->abuf = bytes;
    chunk->alen = length;
    chunk->volume = MIX_MAX_VOLUME;
    b.partial = chunk;
    if (!StartChannel(b, chunk, b.frequency, cut)) {
      owner_[static_cast<size_t>(ch)] = 0;
      b.channel = -1;
      FreePartial(b);
      return false;
    }
    return true;
  }

  void ApplyLevels(const Buffer& b) {
    Mix_Volume(b.channel, AttenuationToMixerVolume(b.volume));
    uint8_t left = 255, right = 255;
    PanToMixerLevels(b.pan, left, right);
    Mix_SetPanning(b.channel, left, right);
  }

  // The samples as the device plays them at the buffer's rate: resampled from that rate to
  // the device's, which changes pitch and speed together as a changed frequency should.
  Mix_Chunk* ChunkFor(Buffer& b) { return ChunkFor(b, b.frequency); }
  Mix_Chunk* ChunkFor(Buffer& b, uint32_t frequency) {
    Samples& s = *b.samples;
    auto it = s.chunks.find(frequency);
    if (it != s.chunks.end()) return it->second;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = s.format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(s.format.channels), static_cast<int>(frequency),
                          format_, static_cast<Uint8>(channels_), rate_) < 0)
      return nullptr;
    const size_t len = s.data.size();
    // The converter counts in int.
    if (cvt.len_mult > 0 && len > static_cast<size_t>(INT_MAX / cvt.len_mult) - 8) return nullptr;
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
    chunk->allocated = 1;
    chunk->abuf = buf;
    chunk->alen = outLen;
    chunk->volume = MIX_MAX_VOLUME;
    s.chunks.emplace(frequency, chunk);
    return chunk;
  }

  // PlaySound runs on the timer thread as well as on the main thread.
  std::mutex mutex_;
  int rate_;
  Uint16 format_;
  int channels_;
  int channelCount_ = 0;
  std::vector<SoundBufferId> owner_;  // the buffer each channel plays for
  std::unique_ptr<std::atomic<uint64_t>[]> mixed_;  // bytes the mixer took per channel since its start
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

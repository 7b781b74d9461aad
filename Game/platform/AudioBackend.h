#pragma once
// The audio device as the game's sound code sees it: sound buffers filled from PCM wave
// data (duplicates share their samples), each with its own volume, pan, frequency and
// play position, plus one music track at a time. Volumes and pans are in hundredths of
// a decibel: volume -10000 (silent) .. 0 (full), pan -10000 (left only) .. 10000 (right only).
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The format block of a wave file's "fmt " chunk.
struct WaveFormat {
  uint16_t formatTag = 0;  // 1 = integer PCM
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// The sample rates a buffer may be created or played at; the resampler's output length grows
// with the ratio to the device's rate, so rates far below it would overflow it.
inline constexpr uint32_t kMinSoundRate = 100;
inline constexpr uint32_t kMaxSoundRate = 200000;

// True when the mixer converts the format: integer PCM, one or two channels of 8 or 16 bits,
// blocks of one sample per channel, a rate in range.
inline bool IsPlayableFormat(const WaveFormat& f) {
  return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
         f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSec >= kMinSoundRate &&
         f.samplesPerSec <= kMaxSoundRate;
}

// Status bits of a sound buffer.
inline constexpr uint32_t kBufferPlaying = 0x1;
inline constexpr uint32_t kBufferLooping = 0x4;

inline constexpr int32_t kVolumeSilent = -10000;
inline constexpr int32_t kVolumeFull = 0;

// Gain factor of an attenuation in hundredths of a decibel (0 → 1.0, -10000 → 0.00001).
double AttenuationToGain(int32_t hundredthsOfDecibel);
// Mixer volume 0..128 of an attenuation.
int AttenuationToMixerVolume(int32_t hundredthsOfDecibel);
// Left and right levels 0..255 of a pan: the side away from the pan is attenuated by |pan|.
void PanToMixerLevels(int32_t pan, uint8_t& left, uint8_t& right);

// Buffer handles are positive; 0 is no buffer.
using SoundBufferId = int32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // A new buffer with its own copy of the samples; 0 when the format cannot be played.
  virtual SoundBufferId CreateBuffer(const WaveFormat& format, const uint8_t* samples, uint32_t length) = 0;
  // A new buffer sharing the samples of another; 0 when that buffer does not exist.
  virtual SoundBufferId DuplicateBuffer(SoundBufferId source) = 0;
  virtual void ReleaseBuffer(SoundBufferId buffer) = 0;

  // Plays from the current position (where Stop left it, or the start).
  virtual bool Play(SoundBufferId buffer, bool loop) = 0;
  // Stops and keeps the position.
  virtual bool Stop(SoundBufferId buffer) = 0;
  // Moves the play position back to the start.
  virtual bool Rewind(SoundBufferId buffer) = 0;
  virtual bool SetVolume(SoundBufferId buffer, int32_t hundredthsOfDecibel) = 0;
  virtual bool SetPan(SoundBufferId buffer, int32_t pan) = 0;
  // Playback rate in samples per second; the samples' own rate plays them unchanged.
  virtual bool SetFrequency(SoundBufferId buffer, uint32_t hertz) = 0;
  // kBufferPlaying and kBufferLooping bits.
  virtual uint32_t GetStatus(SoundBufferId buffer) = 0;

  // Music: opening replaces the current track (stopped, at its start).
  virtual bool OpenMusic(const std::string& hostPath) = 0;
  virtual void CloseMusic() = 0;
  // Runs the track from its current position.
  virtual bool RunMusic() = 0;
  virtual void PauseMusic() = 0;
  // Stops and rewinds to the start.
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(int32_t hundredthsOfDecibel) = 0;
  // True once after the running track has played to its end.
  virtual bool TakeMusicCompleted() = 0;
};

// The backend chosen at start-up. OpenAudio makes the SDL2_mixer one on first use;
// nothing when the audio device cannot be opened.
AudioBackend* OpenAudio();
// Replaces the backend (tests install a recording one); null closes it.
void InstallAudioBackend(std::unique_ptr<AudioBackend> backend);
// Closes the device at shutdown.
void CloseAudio();

// The SDL2_mixer backend, or nothing when the device does not open.
std::unique_ptr<AudioBackend> MakeMixerAudioBackend();

}  // namespace platform

#pragma once
// The sound device: up to 128 loaded sounds (slots, filled in load order), each playable
// as up to 64 simultaneous copies that share its samples.
#include <cstdint>
#include <mutex>

#include "engine/SoundInterface.h"
#include "platform/AudioBackend.h"

class DirectSoundDevice : public SoundInterface {
 public:
  static constexpr int32_t kCopies = 64;
  static constexpr int32_t kSlots = 128;
  static constexpr int32_t kNameSize = 64;
  // Effects are short; a larger file is refused before it is read into memory.
  static constexpr uint32_t kMaxWaveFileBytes = 64u << 20;

  enum BufferState : uint32_t { kIdle = 0, kStarted = 1, kPaused = 2 };
  struct BufferStatus {
    uint32_t state = kIdle;
    uint8_t loop = 0;
  };

  // Opens the platform's audio device; without one every load fails.
  DirectSoundDevice();
  // Uses the given backend (none: no device).
  explicit DirectSoundDevice(platform::AudioBackend* backend);
  ~DirectSoundDevice() override;

  bool Load(int32_t id, const char* file, bool multi) override;
  void Release(int32_t slot) override;
  void Play(int32_t id, bool loop, int32_t volume, int32_t pan) override;
  void StopAll(int32_t slot) override;
  void Pause(int32_t slot) override;
  void Resume(int32_t slot) override;
  void SetFrequency(int32_t slot, int32_t hertz) override;
  void SetPan(int32_t slot, int32_t pan) override;
  void SetMasterVolume(int32_t volume) override;
  void SetVolume(int32_t slot, int32_t volume) override;
  bool IsPlaying(int32_t slot) override;

  platform::AudioBackend* device = nullptr;
  platform::SoundBufferId buffers[kCopies][kSlots] = {};  // [copy][slot]; 0 = none
  int32_t loadedCount = 0;
  BufferStatus states[kCopies][kSlots] = {};
  char names[kSlots][kNameSize];
  int32_t slotOfId[kSlots];  // -1 for ids never loaded

 private:
  bool IsSlot(int32_t slot) const { return slot >= 0 && slot < kSlots; }
  bool IsMulti(int32_t slot) const { return buffers[1][slot] != 0; }
  int32_t CopyCount(int32_t slot) const { return IsMulti(slot) ? kCopies : 1; }
  platform::SoundBufferId CreateBuffer(const char* file);
  void SetVolumeLocked(int32_t slot, int32_t volume);

  // The pattern player plays from the timer thread while the interface plays and loads on
  // the main thread.
  std::recursive_mutex mutex_;
};

// Set once the no-device message has been shown.
extern bool SoundDeviceMessageShown;

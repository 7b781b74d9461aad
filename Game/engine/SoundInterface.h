#pragma once
// The game's sound effects, named by small ids and played through one global device.
#include <cstdint>

class SoundInterface {
 public:
  SoundInterface() = default;
  SoundInterface(const SoundInterface&) = delete;
  SoundInterface& operator=(const SoundInterface&) = delete;
  virtual ~SoundInterface() = default;

  virtual bool Load(int32_t id, const char* file, bool multi) = 0;
  virtual void Release(int32_t slot) = 0;
  virtual void Play(int32_t id, bool loop, int32_t volume, int32_t pan) = 0;
  virtual void PlayOneOf5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
  virtual void PlayOneOf4(int32_t a, int32_t b, int32_t c, int32_t d);
  virtual void PlayOneOf3(int32_t a, int32_t b, int32_t c);
  virtual void PlayOneOf2(int32_t a, int32_t b);
  // Once, at the master volume, pan 128.
  virtual void PlaySound(int32_t id);
  virtual void StopAll(int32_t slot) = 0;
  virtual void Pause(int32_t slot) = 0;
  virtual void Resume(int32_t slot) = 0;
  virtual void SetFrequency(int32_t slot, int32_t hertz) = 0;
  virtual void SetPan(int32_t slot, int32_t pan) = 0;
  // The base only keeps the value.
  virtual void SetMasterVolume(int32_t volume);
  virtual void SetVolume(int32_t slot, int32_t volume) = 0;
  virtual bool IsPlaying(int32_t slot) = 0;

  int32_t masterVolume = 10000;  // 0 .. 10000
};

// The one sound device; none before start-up creates it or when it was destroyed.
extern SoundInterface* TheSoundInterface;

// Makes the device and keeps it in TheSoundInterface (replacing any earlier one).
void CreateSoundDevice();
// Destroys the device. Taken under the pattern player's lock, so the timer thread is
// never in the middle of playing through it.
void DestroySoundDevice();
// PlaySound on the device when there is one.
void PlaySoundEffect(int32_t id);

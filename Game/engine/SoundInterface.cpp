/*
 * Picks among sound ids at random and owns the global sound device. The PlayOneOf calls end in
 * PlaySound, which hands the current masterVolume to the device's Play, while PlaySoundEffect does
 * nothing as long as no device exists. Creating and destroying swap the global pointer under the
 * pattern player's mutex.
 */
#include "engine/SoundInterface.h"

#include <mutex>

#include "engine/DirectSoundDevice.h"
#include "engine/PatternPlayer.h"
#include "platform/GameRandom.h"

SoundInterface* TheSoundInterface = nullptr;

void SoundInterface::PlayOneOf5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  const int32_t ids[5] = {a, b, c, d, e};
  PlaySound(ids[platform::CosmeticRand() % 5]);
}

void SoundInterface::PlayOneOf4(int32_t a, int32_t b, int32_t c, int32_t d) {
  const int32_t ids[4] = {a, b, c, d};
  PlaySound(ids[platform::CosmeticRand() & 3]);
}

void SoundInterface::PlayOneOf3(int32_t a, int32_t b, int32_t c) {
  const int32_t ids[3] = {a, b, c};
  PlaySound(ids[platform::CosmeticRand() % 3]);
}

void SoundInterface::PlayOneOf2(int32_t a, int32_t b) { PlaySound((platform::CosmeticRand() & 1) ? b : a); }

void SoundInterface::PlaySound(int32_t id) { Play(id, false, masterVolume, 128); }

void SoundInterface::SetMasterVolume(int32_t volume) { masterVolume = volume; }

void PlaySoundEffect(int32_t id) {
  if (TheSoundInterface) TheSoundInterface->PlaySound(id);
}

void CreateSoundDevice() {
  auto* device = new DirectSoundDevice();
  SoundInterface* old;
  {
    std::lock_guard lock(ThePatternPlayer.GetMutex());
    old = TheSoundInterface;
    TheSoundInterface = device;
  }
  // Deleted after the lock is released: the pointer already names the new device, so a thread that
  // takes the mutex now cannot pick up the old one.
  delete old;
}

void DestroySoundDevice() {
  SoundInterface* old;
  {
    std::lock_guard lock(ThePatternPlayer.GetMutex());
    old = TheSoundInterface;
    TheSoundInterface = nullptr;
  }
  delete old;
}

/*
 * Replaces the sound device in tests: Play appends the id to a list under a mutex, and the other
 * calls do nothing but return a fixed answer.
 */
#pragma once
// A sound device that only notes which ids were played.
#include <mutex>
#include <vector>

#include "engine/SoundInterface.h"

class RecordingSounds : public SoundInterface {
 public:
  bool Load(int32_t, const char*, bool) override { return true; }
  void Release(int32_t) override {}
  // May be called from a timer thread while the test reads the count.
  void Play(int32_t id, bool, int32_t, int32_t) override {
    std::lock_guard lock(mutex);
    played.push_back(id);
  }
  void StopAll(int32_t) override {}
  void Pause(int32_t) override {}
  void Resume(int32_t) override {}
  void SetFrequency(int32_t, int32_t) override {}
  void SetPan(int32_t, int32_t) override {}
  void SetVolume(int32_t, int32_t) override {}
  bool IsPlaying(int32_t) override { return false; }
  size_t Count() {
    std::lock_guard lock(mutex);
    return played.size();
  }

  std::mutex mutex;
  // Read directly by tests when no other thread is playing.
  std::vector<int32_t> played;
};

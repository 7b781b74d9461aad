#pragma once
// An audio backend without a device: it keeps what a device would hold and records what
// was asked of it, so the sound, pattern and music code can be checked headless.
#include <map>
#include <utility>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"

namespace platform {

class RecordingAudioBackend final : public AudioBackend {
 public:
  struct Buffer {
    int sampleSet = 0;  // buffers sharing samples have the same number
    WaveFormat format;
    std::vector<uint8_t> samples;
    bool playing = false;
    bool loop = false;
    bool atStart = true;
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0;
    int plays = 0;
  };
  struct PlayRecord {
    SoundBufferId buffer;
    bool loop;
    int32_t volume;
    int32_t pan;
  };

  SoundBufferId CreateBuffer(const WaveFormat& format, const uint8_t* samples, uint32_t length) override;
  SoundBufferId DuplicateBuffer(SoundBufferId source) override;
  void ReleaseBuffer(SoundBufferId buffer) override;
  bool Play(SoundBufferId buffer, bool loop) override;
  bool Stop(SoundBufferId buffer) override;
  bool Rewind(SoundBufferId buffer) override;
  bool SetVolume(SoundBufferId buffer, int32_t hundredthsOfDecibel) override;
  bool SetPan(SoundBufferId buffer, int32_t pan) override;
  bool SetFrequency(SoundBufferId buffer, uint32_t hertz) override;
  uint32_t GetStatus(SoundBufferId buffer) override;

  bool OpenMusic(const std::string& hostPath) override;
  void CloseMusic() override;
  bool RunMusic() override;
  void PauseMusic() override;
  void StopMusic() override;
  void SetMusicVolume(int32_t hundredthsOfDecibel) override;
  bool TakeMusicCompleted() override;

  // Test controls and views; all under the backend's lock.
  void FinishBuffer(SoundBufferId buffer);  // a non-looping sound reaches its end
  void FinishMusic();                       // the running track reaches its end
  bool HasBuffer(SoundBufferId buffer) const;
  Buffer GetBuffer(SoundBufferId buffer) const;
  size_t BufferCount() const;
  int SampleSetCount() const;  // distinct sample data created
  std::vector<PlayRecord> TakePlays();

  std::string musicPath;  // the open track, empty when none
  bool musicRunning = false;
  bool musicPaused = false;
  bool musicAtStart = true;
  int32_t musicVolume = 0;
  int musicOpens = 0;
  bool failMusicOpen = false;  // OpenMusic fails (an undecodable file)

 private:
  mutable std::mutex mutex_;
  std::map<SoundBufferId, Buffer> buffers_;
  std::vector<PlayRecord> plays_;
  SoundBufferId nextId_ = 1;
  int sampleSets_ = 0;
  bool musicCompleted_ = false;
};

}  // namespace platform

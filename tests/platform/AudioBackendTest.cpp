#include "platform/AudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

// The values follow 128 * 10^(hundredths / 2000): -2000 gives 12.8, rounded to 13. Anything above
// 0 is held at full volume, so 500 gives 128.
TEST(AudioConversions, AttenuationToMixerVolume) {
  struct Case {
    int32_t hundredths;
    int mixer;
  };
  // -6 dB is about half the amplitude; -100 dB and anything below is silence.
  for (const Case c : {Case{0, 128}, Case{500, 128}, Case{-600, 64}, Case{-2000, 13}, Case{-10000, 0},
                       Case{-20000, 0}})
    EXPECT_EQ(platform::AttenuationToMixerVolume(c.hundredths), c.mixer) << c.hundredths;
}

TEST(AudioConversions, PanAttenuatesTheOtherSide) {
  struct Case {
    int32_t pan;
    uint8_t left, right;
  };
  // A positive pan lowers the left side and a negative one the right, while the other stays at
  // 255. Pan 128 gives 255 * 10^(-128 / 2000), about 220.
  for (const Case c : {Case{0, 255, 255}, Case{128, 220, 255}, Case{-600, 255, 128}, Case{600, 128, 255},
                       Case{10000, 0, 255}, Case{-10000, 255, 0}}) {
    uint8_t left = 0, right = 0;
    platform::PanToMixerLevels(c.pan, left, right);
    EXPECT_EQ(left, c.left) << c.pan;
    EXPECT_EQ(right, c.right) << c.pan;
  }
}

// The SDL2_mixer backend on the dummy audio driver: buffers, duplicates and status.
TEST(MixerAudioBackend, PlaysBuffersOnChannelsHeadless) {
  auto audio = platform::MakeMixerAudioBackend();
  if (!audio) GTEST_SKIP() << "no audio driver";
  // One channel of 16-bit samples: 22050 a second at 2 bytes each make 44100 bytes a second.
  platform::WaveFormat format{1, 1, 22050, 44100, 2, 16};
  std::vector<uint8_t> samples(22050 * 2, 0x10);  // one second
  const auto a = audio->CreateBuffer(format, samples.data(), static_cast<uint32_t>(samples.size()));
  ASSERT_NE(a, 0);
  platform::WaveFormat adpcm = format;
  adpcm.formatTag = 2;
  EXPECT_EQ(audio->CreateBuffer(adpcm, samples.data(), 100), 0);
  EXPECT_EQ(audio->DuplicateBuffer(999), 0);

  std::vector<platform::SoundBufferId> copies{a};
  for (int i = 1; i < 200; ++i) copies.push_back(audio->DuplicateBuffer(a));
  for (auto b : copies) {
    ASSERT_NE(b, 0);
    EXPECT_TRUE(audio->SetVolume(b, -600));
    EXPECT_TRUE(audio->SetPan(b, 300));
    EXPECT_TRUE(audio->Play(b, false));
  }
  // More copies than the first channels: the mixer grew for them.
  for (auto b : copies) EXPECT_EQ(audio->GetStatus(b), platform::kBufferPlaying);
  // Playing a buffer that is already playing is allowed and switches it to looping.
  EXPECT_TRUE(audio->Play(a, true));
  EXPECT_EQ(audio->GetStatus(a), platform::kBufferPlaying | platform::kBufferLooping);
  EXPECT_TRUE(audio->Stop(a));
  EXPECT_EQ(audio->GetStatus(a), 0u);
  EXPECT_TRUE(audio->Play(a, true));
  EXPECT_NE(audio->GetStatus(a), 0u);
  EXPECT_TRUE(audio->Rewind(a));
  EXPECT_TRUE(audio->SetFrequency(a, 44100));
  audio->ReleaseBuffer(a);
  EXPECT_EQ(audio->GetStatus(a), 0u);
  EXPECT_FALSE(audio->Play(a, false));
  EXPECT_NE(audio->GetStatus(copies[1]), 0u);  // the duplicates keep the shared samples

  // With no track opened there is nothing to run, and no completion is left to take.
  EXPECT_FALSE(audio->OpenMusic("/nonexistent/track.mp3"));
  EXPECT_FALSE(audio->RunMusic());
  EXPECT_FALSE(audio->TakeMusicCompleted());
}

namespace {

// Waits until the buffer stops playing or the time is up; the seconds it took.
double SecondsUntilSilent(platform::AudioBackend& audio, platform::SoundBufferId b, double limit) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const double gone = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (audio.GetStatus(b) == 0 || gone > limit) return gone;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

// The dummy driver takes the samples at the device's pace: a sound four seconds long at its own
// rate lasts half a second at eight times that rate, also when the rate changes as it plays or
// while it is stopped; its duplicates keep their own rate.
TEST(MixerAudioBackend, AFrequencyChangeReachesAPlayingOrStoppedBuffer) {
  auto audio = platform::MakeMixerAudioBackend();
  if (!audio) GTEST_SKIP() << "no audio driver";
  platform::WaveFormat format{1, 1, 11025, 22050, 2, 16};
  std::vector<uint8_t> samples(11025 * 2 * 4, 0x10);  // four seconds
  const auto playing = audio->CreateBuffer(format, samples.data(), static_cast<uint32_t>(samples.size()));
  const auto unchanged = audio->DuplicateBuffer(playing);
  const auto stopped = audio->DuplicateBuffer(playing);
  const auto looping = audio->DuplicateBuffer(playing);
  ASSERT_NE(playing, 0);
  for (auto b : {playing, unchanged, stopped}) ASSERT_TRUE(audio->Play(b, false));
  ASSERT_TRUE(audio->Play(looping, true));
  ASSERT_TRUE(audio->Stop(stopped));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(audio->GetStatus(playing), platform::kBufferPlaying) << "still playing before the change";
  ASSERT_TRUE(audio->SetFrequency(playing, 88200));
  ASSERT_TRUE(audio->SetFrequency(stopped, 88200));
  ASSERT_TRUE(audio->SetFrequency(looping, 88200));
  ASSERT_TRUE(audio->Play(stopped, false));
  EXPECT_LT(SecondsUntilSilent(*audio, playing, 3.0), 2.5) << "the rest of the sound at eight times the rate";
  EXPECT_LT(SecondsUntilSilent(*audio, stopped, 3.0), 2.5) << "resumed at the rate set while it waited";
  EXPECT_EQ(audio->GetStatus(unchanged), platform::kBufferPlaying) << "a duplicate keeps its own rate";
  EXPECT_EQ(audio->GetStatus(looping), platform::kBufferPlaying | platform::kBufferLooping)
      << "a loop goes on looping at the new rate";
  EXPECT_TRUE(audio->Rewind(looping));
  EXPECT_EQ(audio->GetStatus(looping), platform::kBufferPlaying | platform::kBufferLooping);
  audio->ReleaseBuffer(looping);
  EXPECT_GT(SecondsUntilSilent(*audio, unchanged, 5.0), 0.5) << "the duplicate plays its four seconds";
}

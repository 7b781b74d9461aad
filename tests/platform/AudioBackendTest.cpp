/*
 * Checks the conversions from hundredths of a decibel to the mixer's volume and pan scales, then
 * drives the mixer backend through the life of its buffers. Buffers are known by id, and an id of
 * 0 means that none was made.
 */
#include "platform/AudioBackend.h"

#include <gtest/gtest.h>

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

/*
 * Checks loading, playing and mixing of sounds against an audio backend that records what reaches
 * its buffers. The fixture writes two good wave files and a broken one into a new folder, and
 * points the data root there. A sound id leads to a slot, and a slot holds one buffer or, for a
 * multi sound, 64 copies. Buffers and states are therefore indexed by copy first and slot second.
 */
#include "engine/DirectSoundDevice.h"

#include <gtest/gtest.h>

#include "WaveBuilder.h"
#include "platform/PathResolver.h"
#include "platform/RecordingAudioBackend.h"
#include "support/TestDir.h"

using platform::RecordingAudioBackend;

namespace {

class DirectSoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    platform::ClearPathCache();
    wavetest::WriteFile(dir / "sfx" / "wave" / "boom.wav", wavetest::GoodWave(200).b);
    wavetest::WriteFile(dir / "sfx" / "wave" / "click.wav", wavetest::GoodWave(20).b);
    // Only a format chunk and no sample data, so loading it has to fail although the file exists.
    wavetest::WriteFile(dir / "sfx" / "wave" / "broken.wav", wavetest::Wave({wavetest::FormatChunk()}).b);
    device = std::make_unique<DirectSoundDevice>(&audio);
  }
  void TearDown() override {
    // The device goes first, while the backend it was given still exists.
    device.reset();
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }
  // Returns a snapshot of the recorded buffer, so it has to be called again after each action.
  RecordingAudioBackend::Buffer Buf(int copy, int slot) { return audio.GetBuffer(device->buffers[copy][slot]); }

  std::filesystem::path dir;
  RecordingAudioBackend audio;
  std::unique_ptr<DirectSoundDevice> device;
};

}  // namespace

TEST_F(DirectSoundDeviceTest, SameFileUnderTwoIdsSharesOneSampleSet) {
  ASSERT_TRUE(device->Load(0, "sfx\\wave\\boom.wav", false));
  ASSERT_TRUE(device->Load(1, "sfx\\wave\\click.wav", false));
  ASSERT_TRUE(device->Load(2, "sfx\\wave\\boom.wav", false));
  EXPECT_EQ(device->loadedCount, 3);
  EXPECT_EQ(audio.SampleSetCount(), 2);
  // Each load gets its own buffer, so the two ids can play independently, while the samples behind
  // them are held once.
  EXPECT_NE(device->buffers[0][0], device->buffers[0][2]);
  EXPECT_EQ(Buf(0, 0).sampleSet, Buf(0, 2).sampleSet);
  EXPECT_EQ(Buf(0, 0).samples.size(), 400u);
  EXPECT_STREQ(device->names[2], "sfx\\wave\\boom.wav");
  EXPECT_STREQ(device->names[3], "empty");
  EXPECT_EQ(device->slotOfId[2], 2);
}

TEST_F(DirectSoundDeviceTest, FailedLoadsTakeNoSlot) {
  EXPECT_FALSE(device->Load(0, "sfx\\wave\\missing.wav", false));
  EXPECT_FALSE(device->Load(0, "sfx\\wave\\broken.wav", false));
  EXPECT_FALSE(device->Load(-1, "sfx\\wave\\boom.wav", false));
  // Valid ids run from 0 to 127, so -1 and 128 are the nearest ones outside on either side.
  EXPECT_FALSE(device->Load(128, "sfx\\wave\\boom.wav", false));
  EXPECT_EQ(device->loadedCount, 0);
  EXPECT_EQ(audio.BufferCount(), 0u);
}

TEST_F(DirectSoundDeviceTest, SlotsRunOutAfter128Loads) {
  for (int i = 0; i < 128; ++i) ASSERT_TRUE(device->Load(i % 128, "sfx\\wave\\click.wav", false)) << i;
  // Id 5 is already loaded, but loading it again would need another slot, and all 128 are taken.
  EXPECT_FALSE(device->Load(5, "sfx\\wave\\click.wav", false));
  EXPECT_EQ(device->loadedCount, 128);
  EXPECT_EQ(audio.SampleSetCount(), 1);
}

TEST_F(DirectSoundDeviceTest, MultiSoundUsesAFreeCopyAndRestartsCopyZeroWhenAllAreBusy) {
  ASSERT_TRUE(device->Load(0, "sfx\\wave\\boom.wav", true));
  EXPECT_EQ(audio.BufferCount(), 64u);
  for (int c = 1; c < 64; ++c) ASSERT_EQ(Buf(c, 0).sampleSet, Buf(0, 0).sampleSet);
  // Nine plays with no copy finishing take copies 0 to 8, one play each.
  for (int i = 0; i < 9; ++i) device->PlaySound(0);
  for (int c = 0; c < 9; ++c) EXPECT_EQ(Buf(c, 0).plays, 1) << c;
  EXPECT_EQ(Buf(9, 0).plays, 0);
  EXPECT_TRUE(device->IsPlaying(0));
  // A finished copy is free again.
  audio.FinishBuffer(device->buffers[4][0]);
  device->PlaySound(0);
  EXPECT_EQ(Buf(4, 0).plays, 2);
  // These 55 plays fill copies 9 to 63, so the next play finds none free and restarts copy 0.
  for (int i = 9; i < 64; ++i) device->PlaySound(0);
  EXPECT_EQ(Buf(63, 0).plays, 1);
  device->PlaySound(0);
  EXPECT_EQ(Buf(0, 0).plays, 2);
  EXPECT_EQ(device->states[0][0].state, DirectSoundDevice::kStarted);
}

TEST_F(DirectSoundDeviceTest, VolumeAndPanReachTheBuffersInHundredthsOfDecibels) {
  ASSERT_TRUE(device->Load(0, "sfx\\wave\\boom.wav", false));
  device->PlaySound(0);
  EXPECT_EQ(Buf(0, 0).volume, 0);
  EXPECT_EQ(Buf(0, 0).pan, 128);
  device->Play(0, true, 7500, -300);
  // Volume 10000 is full and maps to 0, so 7500 gives 7500 - 10000 = -2500, or 25 dB quieter.
  EXPECT_EQ(Buf(0, 0).volume, -2500);
  EXPECT_EQ(Buf(0, 0).pan, -300);
  EXPECT_TRUE(Buf(0, 0).loop);

  struct Case {
    int32_t volume;
    int32_t expected;
  };
  // The volume is held within 0 to 10000 before it is shifted: 12000 ends at 0 and -5 at -10000.
  for (const Case c : {Case{12000, 0}, Case{10000, 0}, Case{4000, -6000}, Case{0, -10000}, Case{-5, -10000}}) {
    device->SetVolume(0, c.volume);
    EXPECT_EQ(Buf(0, 0).volume, c.expected) << c.volume;
  }
  device->SetVolume(-1, 5000);  // no slot: nothing happens
  for (const Case c : {Case{20000, 10000}, Case{-20000, -10000}, Case{250, 250}}) {
    device->SetPan(0, c.volume);
    EXPECT_EQ(Buf(0, 0).pan, c.expected);
  }
  // The same pairs serve for pan and frequency; here the field named volume holds a frequency,
  // kept within 100 to 200000.
  for (const Case c : {Case{50, 100}, Case{300000, 200000}, Case{44100, 44100}}) {
    device->SetFrequency(0, c.volume);
    EXPECT_EQ(Buf(0, 0).frequency, static_cast<uint32_t>(c.expected));
  }
  // The master volume is given in percent and stored times 100. It reaches the playing buffer at
  // once, 5000 - 10000 = -5000, and still holds for the next play.
  device->SetMasterVolume(50);
  EXPECT_EQ(device->masterVolume, 5000);
  EXPECT_EQ(Buf(0, 0).volume, -5000);
  device->PlaySound(0);
  EXPECT_EQ(Buf(0, 0).volume, -5000);
}

TEST_F(DirectSoundDeviceTest, PauseAndResumeKeepTheLoop) {
  ASSERT_TRUE(device->Load(0, "sfx\\wave\\boom.wav", false));
  ASSERT_TRUE(device->Load(1, "sfx\\wave\\click.wav", true));
  device->Play(0, true, 10000, 0);
  device->Play(1, true, 10000, 0);
  // Copy 0 is still busy with the loop, so this play goes to copy 1 without looping. Pause and
  // Resume must keep that difference for each copy.
  device->Play(1, false, 10000, 0);
  device->Pause(0);
  device->Pause(1);
  EXPECT_FALSE(device->IsPlaying(0));
  EXPECT_FALSE(device->IsPlaying(1));
  EXPECT_EQ(device->states[0][0].state, DirectSoundDevice::kPaused);
  EXPECT_EQ(device->states[1][1].state, DirectSoundDevice::kPaused);
  EXPECT_EQ(device->states[2][1].state, DirectSoundDevice::kIdle);
  device->Resume(0);
  device->Resume(1);
  EXPECT_TRUE(Buf(0, 0).playing && Buf(0, 0).loop);
  EXPECT_TRUE(Buf(0, 1).playing && Buf(0, 1).loop);
  EXPECT_TRUE(Buf(1, 1).playing && !Buf(1, 1).loop);
  // Resume restarts only copies that were paused; copy 2 was idle and stays silent.
  EXPECT_FALSE(Buf(2, 1).playing);
  device->StopAll(1);
  EXPECT_FALSE(device->IsPlaying(1));
  device->Release(0);
  EXPECT_EQ(device->buffers[0][0], 0);
  // 1 + 64 buffers were made, and releasing id 0 gives back its single one.
  EXPECT_EQ(audio.BufferCount(), 64u);
}

TEST_F(DirectSoundDeviceTest, OutOfRangeIdsAndSlotsAreIgnored) {
  ASSERT_TRUE(device->Load(0, "sfx\\wave\\boom.wav", false));
  for (int32_t bad : {-1, 128, 100000}) {
    device->Play(bad, false, 10000, 0);
    device->Pause(bad);
    device->Resume(bad);
    device->StopAll(bad);
    device->Release(bad);
    device->SetPan(bad, 0);
    device->SetFrequency(bad, 1000);
    EXPECT_FALSE(device->IsPlaying(bad));
  }
  // Empties the record, so that the check below sees only plays made after this point.
  audio.TakePlays();
  device->Play(7, false, 10000, 0);  // an id never loaded plays nothing, not slot 0
  EXPECT_TRUE(audio.TakePlays().empty());
}

TEST(DirectSoundDeviceWithoutDevice, EveryLoadFailsAndTheMessageShowsOnce) {
  // The flag is global and may be set from an earlier test, so it is cleared to prove that this
  // load sets it.
  SoundDeviceMessageShown = false;
  DirectSoundDevice device(nullptr);
  EXPECT_FALSE(device.Load(0, "sfx\\wave\\boom.wav", false));
  EXPECT_TRUE(SoundDeviceMessageShown);
  EXPECT_FALSE(device.Load(1, "sfx\\wave\\boom.wav", false));
  device.PlaySound(0);
  EXPECT_FALSE(device.IsPlaying(0));
}

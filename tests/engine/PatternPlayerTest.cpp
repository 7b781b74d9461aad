/*
 * Checks the scripted sound patterns: a Pattern walks through an array of PatternSteps, one Step
 * call per tick, and plays sounds at a volume set by its distance from the listening point.
 * ThePatternPlayer holds a list of patterns and steps them all in Update, deleting those that
 * reach an end step and clearing their owners' handles. RecordingSounds takes the place of the
 * sound device, so the tests compare played ids and tick numbers. The random generator picks among
 * a step's sounds, so where several are possible the tests check a range of ids. The last test
 * runs Update on a second thread while the main thread adds and removes.
 */
#include "engine/PatternPlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "RecordingSounds.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/MapView.h"
#include "world/WorldSeams.h"

namespace {

class PatternPlayerTest : public ::testing::Test {
 protected:
  RecordingSounds sounds;
  // Declared after the recorder, so it is destroyed first, while the recorder still exists.
  ScopedService<SoundInterface> soundService{TheSoundInterface, &sounds};
};

constexpr PatternStep MakeStep(uint32_t kind, uint8_t count, uint32_t sound = 5, uint8_t fixedVolume = 128,
                               int8_t alternatives = 1) {
  // The three sounds get consecutive ids; with the default of one alternative, the first is the
  // one played.
  return PatternStep{kind, count, {}, sound, sound + 1, sound + 2, fixedVolume, 128, alternatives, {}};
}

}  // namespace

TEST_F(PatternPlayerTest, VolumeFallsWithDistanceFromTheViewCentre) {
  struct Case {
    int32_t dx, dy, volume;
  };
  // The volume is 192 less one for every 8 units of distance, and not below 0: at 800 it is 192 -
  // 100 = 92, at 1535 it is 192 - 191 = 1, and at 1536 it reaches 0.
  const Case cases[] = {{0, 0, 192}, {8, 0, 191}, {800, 0, 92}, {1535, 0, 1}, {1536, 0, 0}, {0, 1600, 0},
                        {-100000, 0, 0}};
  for (const Case& c : cases) {
    Pattern p(BombardmentPattern, 4, 5000, 3000);
    EXPECT_EQ(p.GetVolume(5000 + c.dx, 3000 + c.dy), c.volume) << c.dx << "," << c.dy;
  }
  Pattern everywhere(BombardmentPattern, 4);
  // A pattern built without a position ignores the point it is asked about.
  EXPECT_EQ(everywhere.GetVolume(123456, -5), 128);
}

TEST_F(PatternPlayerTest, BombardmentPlaysItsFirstStepOnceThenRepeatsStepsOneAndTwo) {
  Pattern p(BombardmentPattern, 4, 100, 100);
  platform::RandomGenerator random;
  std::vector<int32_t> played;
  std::vector<int> ticks;
  // The first sound comes on tick 1 and the counts that follow are multiplied by the period of 4:
  // 33 * 4 = 132 ticks later is tick 133, then 30 * 4 = 120 more gives 253. The five counts add up
  // to 157, so the last sound falls on tick 629, the last of the loop.
  for (int t = 1; t <= 1 + (33 + 30 + 32 + 30 + 32) * 4; ++t) {
    // The step has to be read before Step, which moves current on.
    const int32_t step = p.current;
    const size_t before = sounds.Count();
    ASSERT_TRUE(p.Step(100, 100, random));
    if (sounds.Count() != before) {
      // Step 3 is the jump back. It is followed within the same tick, so the sound heard then
      // belongs to step 1.
      played.push_back(step == 3 ? 1 : step);
      ticks.push_back(t);
    }
  }
  EXPECT_EQ(played, (std::vector<int32_t>{0, 1, 2, 1, 2, 1}));
  EXPECT_EQ(ticks, (std::vector<int>{1, 133, 253, 381, 501, 629}));
  for (int32_t id : sounds.played) EXPECT_TRUE(id >= 0 && id <= 2) << id;
}

TEST_F(PatternPlayerTest, LandBattleRepeatsAllNineSteps) {
  Pattern p(LandBattlePattern, 1, 0, 0);
  platform::RandomGenerator random;
  std::vector<int32_t> played;
  for (int t = 0; t < 2000 && played.size() < 11; ++t) {
    // Step 9 is the jump, and the sound of that tick is that of step 0.
    const int32_t step = p.current == 9 ? 0 : p.current;
    const size_t before = sounds.Count();
    p.Step(0, 0, random);
    if (sounds.Count() != before) played.push_back(step);
  }
  EXPECT_EQ(played, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
}

TEST_F(PatternPlayerTest, FarPatternAdvancesSilently) {
  Pattern near(NavalBattlePattern, 4, 2000, 2000);
  // At 1600 units the volume is 0. The pattern must still keep time, so that it is at the right
  // place when the view comes nearer.
  Pattern far(NavalBattlePattern, 4, 2000 + 1600, 2000);
  platform::RandomGenerator random;
  for (int t = 0; t < 300; ++t) far.Step(2000, 2000, random);
  EXPECT_EQ(sounds.Count(), 0u);
  for (int t = 0; t < 300; ++t) near.Step(2000, 2000, random);
  EXPECT_EQ(far.current, near.current);
  EXPECT_EQ(far.counter, near.counter);
  EXPECT_GT(sounds.Count(), 0u);
  for (int32_t id : sounds.played) EXPECT_TRUE(id == 3 || id == 4) << id;
}

TEST_F(PatternPlayerTest, PlayerStepsAroundTheMapViewCentre) {
  CImage back(1024, 768, 16, 1);
  // The view's centre is the map origin plus half the back buffer, here 512 and 384, so a buffer
  // must be set before Update is called without a point.
  Display::backBuffer = &back;
  ScopedSeams seams(InstallWorldSeams, RemoveWorldSeams);
  SetMapViewOrigin(1000, 500);
  Pattern* atCentre = new Pattern(AirBattlePattern, 4, 1000 + 512, 500 + 384);
  Pattern* far = new Pattern(AirBattlePattern, 4, 1000 + 512 + 1600, 500 + 384);
  // Heard only if the view still looked at the map's corner.
  Pattern* atCorner = new Pattern(AirBattlePattern, 4, 0, 0);
  ThePatternPlayer.Add(atCentre);
  ThePatternPlayer.Add(far);
  ThePatternPlayer.Add(atCorner);
  ThePatternPlayer.Update();
  EXPECT_EQ(sounds.played, (std::vector<int32_t>{atCentre->lastSound}));
  EXPECT_EQ(far->current, 1);
  // Removing by plain pointer tells whether the pattern was in the list and leaves it alive, so
  // the test deletes it afterwards. The second removal of the same pattern finds nothing and
  // returns false.
  EXPECT_TRUE(ThePatternPlayer.Remove(atCentre));
  EXPECT_TRUE(ThePatternPlayer.Remove(far));
  EXPECT_FALSE(ThePatternPlayer.Remove(far));
  EXPECT_TRUE(ThePatternPlayer.Remove(atCorner));
  delete atCentre;
  delete far;
  delete atCorner;
  SetMapViewOrigin(0, 0);
  // The buffer is a local object, so the global pointer must be cleared before it goes.
  Display::backBuffer = nullptr;
}

TEST_F(PatternPlayerTest, PositionlessPatternUsesTheStepVolume) {
  // The volume is that of the step current when the period ends (here the jump).
  static const PatternStep silent[] = {MakeStep(PatternStep::kPlay, 1, 5, 0), MakeStep(PatternStep::kJump, 0, 0, 0)};
  static const PatternStep loud[] = {MakeStep(PatternStep::kPlay, 1, 7, 1), MakeStep(PatternStep::kJump, 0, 0, 1)};
  Pattern a(silent, 1), b(loud, 1);
  platform::RandomGenerator random;
  for (int t = 0; t < 5; ++t) a.Step(0, 0, random);
  EXPECT_EQ(sounds.Count(), 0u);
  // A sound is still chosen and remembered at volume 0; it is just not sent to the device.
  EXPECT_EQ(a.lastSound, 5);
  for (int t = 0; t < 5; ++t) b.Step(99999, 99999, random);
  // One count with a period of 1 gives a sound on each of the five ticks. The distant listening
  // point makes no difference without a position.
  EXPECT_EQ(sounds.played, (std::vector<int32_t>(5, 7)));
}

TEST_F(PatternPlayerTest, AlternativesStayWithinTheThreeSounds) {
  // Step data may hold any signed byte here: 100 is held to the three sounds that exist, and -7
  // comes down to the first one.
  static const PatternStep odd[] = {MakeStep(PatternStep::kPlay, 1, 20, 128, 100),
                                    MakeStep(PatternStep::kPlay, 1, 30, 128, -7), MakeStep(PatternStep::kJump, 0)};
  Pattern p(odd, 1);
  platform::RandomGenerator random;
  for (int t = 0; t < 200; ++t) p.Step(0, 0, random);
  for (int32_t id : sounds.played) EXPECT_TRUE((id >= 20 && id <= 22) || id == 30) << id;
}

TEST_F(PatternPlayerTest, EndStepDeletesThePatternAndClearsItsOwnersHandle) {
  static const PatternStep ends[] = {MakeStep(PatternStep::kEnd, 0)};
  static const PatternStep waitThenEnd[] = {MakeStep(PatternStep::kWait, 2), MakeStep(PatternStep::kEnd, 0)};
  Pattern* first = new Pattern(ends, 4);
  Pattern* handle = first;
  // The handle's address is stored with the entry, so the variable must outlive the entry or be
  // given to Remove first.
  ThePatternPlayer.Add(first, &handle);
  ThePatternPlayer.Add(first, &handle);  // a second add keeps one entry
  EXPECT_EQ(ThePatternPlayer.GetCount(), 1u);
  ThePatternPlayer.Update(0, 0);
  EXPECT_EQ(ThePatternPlayer.GetCount(), 0u);
  EXPECT_EQ(handle, nullptr);
  ThePatternPlayer.Remove(&handle);  // the owner's stop after the end does nothing

  Pattern* second = new Pattern(waitThenEnd, 1);
  Pattern* handle2 = second;
  ThePatternPlayer.Add(second, &handle2);
  // A wait of 2 with a period of 1 covers two updates; the third one reaches the end step and
  // deletes the pattern.
  ThePatternPlayer.Update(0, 0);
  ThePatternPlayer.Update(0, 0);
  EXPECT_EQ(handle2, second);
  ThePatternPlayer.Update(0, 0);
  EXPECT_EQ(handle2, nullptr);

  Pattern* third = new Pattern(BombardmentPattern, 4);
  Pattern* handle3 = third;
  ThePatternPlayer.Add(third, &handle3);
  ThePatternPlayer.Remove(&handle3);  // the owner's stop while running deletes it
  EXPECT_EQ(handle3, nullptr);
  EXPECT_EQ(ThePatternPlayer.GetCount(), 0u);
}

TEST_F(PatternPlayerTest, StepsThatNeverWaitDoNotHangTheTick) {
  // Neither step uses up a tick, so following them until one waits would loop for ever. Step has
  // to give up and report the pattern as still running.
  static const PatternStep spin[] = {MakeStep(PatternStep::kPlay, 0, 1, 0), MakeStep(PatternStep::kJump, 0)};
  static const PatternStep jumpToSelf[] = {MakeStep(PatternStep::kJump, 0)};
  Pattern a(spin, 1), b(jumpToSelf, 1);
  platform::RandomGenerator random;
  EXPECT_TRUE(a.Step(0, 0, random));
  EXPECT_TRUE(b.Step(0, 0, random));
}

TEST_F(PatternPlayerTest, TimerThreadAndMainThreadShareTheList) {
  std::atomic<bool> stop{false};
  std::thread timer([&] {
    while (!stop) ThePatternPlayer.Update(0, 0);
  });
  static const PatternStep ends[] = {MakeStep(PatternStep::kPlay, 1), MakeStep(PatternStep::kEnd, 0)};
  for (int i = 0; i < 2000; ++i) {
    Pattern* owned = new Pattern(i % 2 ? ends : BombardmentPattern, 1);
    Pattern* handle = owned;
    ThePatternPlayer.Add(owned, &handle);
    if (i % 3 == 0) std::this_thread::yield();
    // With the two-step pattern the timer may already have deleted the object and cleared the
    // handle, while the bombardment is still running here. Remove must cope with both, so the main
    // thread goes through the handle and does not touch the object after Add. The handle is local
    // to this pass, and no entry may point to it once the pass ends.
    ThePatternPlayer.Remove(&handle);
  }
  stop = true;
  timer.join();
  EXPECT_EQ(ThePatternPlayer.GetCount(), 0u);
}

// A technology taken back: its lasting modifiers posted negated or undone, everything it
// granted or set going once left alone.
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "core/NamedCounter.h"

namespace {

using namespace commandtest;

class CommandRevert : public CommandWorld {};

TEST_F(CommandRevert, StatisticsAndTerrainModifiersAreNegated) {
  // The arguments of F32 and I32 are positions inside the event: the value sits at 14 and the
  // target at 22. Events come back in command order, so seen[0] answers command 98 and seen[1]
  // answers command 167.
  const auto seen = Revert({{98, 2.0f, kInfantry}, {167, 10.0f, kInfantry}});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, CKQEVT_UPDATE_DIVISION_VALUE);
  EXPECT_FLOAT_EQ(seen[0].F32(14), -2.0f);
  EXPECT_EQ(seen[0].I32(22), kInfantry);
  EXPECT_EQ(seen[1].type, CKQEVT_UNIT_MODIFIER);
  EXPECT_FLOAT_EQ(seen[1].F32(14), -10.0f);
  EXPECT_EQ(seen[1].I32(22), 8) << "mountain_attack";

  // With the last field set to 1, the 2 is no longer a single target: one command fans out into
  // nine events for the targets 12 to 20 in rising order, and each carries the full -1.5 rather
  // than a share of it.
  const auto air = Revert({{98, 1.5f, 2, 0, 0, 0, 1}});
  ASSERT_EQ(air.size(), 9u);
  for (size_t i = 0; i < air.size(); ++i) {
    EXPECT_EQ(air[i].I32(22), static_cast<int32_t>(12 + i));
    EXPECT_FLOAT_EQ(air[i].F32(14), -1.5f);
  }
}

TEST_F(CommandRevert, EachNegatedModifierCarriesMinusItsValue) {
  const struct {
    Cmd command;
    uint16_t event;
    // The position is given per row because it can't be derived from the command: 258, 261 and 262
    // carry their value at 18, while 204, which also has the operand 3, carries it at 14.
    size_t offset;
  } cases[] = {
      {{151, 0.5f}, CKQEVT_EFFICIENCY_MODIFIER, 14},      {{154, 0.5f}, CKQEVT_EFFICIENCY_MODIFIER, 14},
      {{155, 0.5f}, CKQEVT_HQ_SUPPLY_EFF, 14},            {{156, 0.5f}, CKQEVT_HQ_COMBAT_EVENT_CHANCE, 14},
      {{215, 0.5f}, CKQEVT_COUNTERATTACK_CHANCE, 14},     {{221, 0.5f}, CKQEVT_BREAKTHROUGH_CHANCE, 14},
      {{258, 0.5f, 3}, CKQEVT_TASK_EFFICIENCY, 18},       {{261, 0.5f, 3}, CKQEVT_MAX_POSITIONING, 18},
      {{262, 0.5f, 3}, CKQEVT_MIN_POSITIONING, 18},       {{204, 0.5f, 3}, CKQEVT_UNIT_MODIFIER, 14},
  };
  for (const auto& k : cases) {
    // Commands are reverted one at a time so that a size of exactly 1 rules out a second event,
    // and the ASSERT stops before seen[0] is read from an empty result.
    const auto seen = Revert({k.command});
    ASSERT_EQ(seen.size(), 1u) << k.command.type;
    EXPECT_EQ(seen[0].type, k.event);
    EXPECT_FLOAT_EQ(seen[0].F32(k.offset), -0.5f) << k.command.type;
  }
  EXPECT_TRUE(Revert({{175, 1.0f}}).empty()) << "paradrop_attack still does nothing";
}

TEST_F(CommandRevert, DeactivateIsUndoneOtherModifiersPostAsGained) {
  const auto seen = Revert({{205, 0, 5105}, {253, 0.1f}, {245, 0.2f}, {150, 0.3f, 7}});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].type, CKQEVT_REACTIVATE_TECH);
  EXPECT_EQ(seen[0].I32(14), 5105);
  EXPECT_EQ(seen[1].type, CKQEVT_RESEARCH_MOD);
  EXPECT_FLOAT_EQ(seen[1].F32(14), 0.1f);
  EXPECT_FLOAT_EQ(seen[2].F32(14), 0.2f);
  EXPECT_FLOAT_EQ(seen[3].F32(14), 0.3f);
}

TEST_F(CommandRevert, WhatWasGrantedOrSetGoingOnceIsNotRepeated) {
  EXPECT_TRUE(Revert({{32, 0, static_cast<int32_t>(kB)},  // war
                      {6, 0, static_cast<int32_t>(kB)},   // alliance
                      {210, 0.0f, 0, 2},                  // add_corps
                      {209, 0.0f},                        // add_division
                      {24, 3.0f, static_cast<int32_t>(kB)},
                      {12, 50.0f, static_cast<int32_t>(kB)},
                      {8, 10.0f},
                      {73, 5.0f},
                      {90, 5.0f},
                      {243, 50.0f, 2},
                      {60, 0, 4210},
                      {226, 0, 5},
                      {235, 2.0f, static_cast<int32_t>(kB)},
                      {269, 1.0f, 0, 0, 0, 0, 0, "f"}})
                  .empty());
  // An empty event list can't show a change made directly to the game state, so the flag and the
  // division pool are looked at as well.
  EXPECT_EQ(TheGlobals->GetFlags()->Find("f"), nullptr);
  EXPECT_EQ(A().division_pool.GetCount(), 0u);
}

TEST_F(CommandRevert, OnlyTheMachineWithAuthorityTakesBack) {
  // Both commands post events in the tests above, so the empty result here comes from the client
  // role alone.
  world.Use(TwoMachines::kClient);
  EXPECT_TRUE(Revert({{98, 2.0f, kInfantry}, {205, 0, 5105}}).empty());
}

}  // namespace

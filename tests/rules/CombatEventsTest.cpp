// Combat events: the record, its block in saved games, the per-phase roll of a land battle's
// sides, the hourly expiry and the event reaching the other machine.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "core/DataDirFixture.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatEvent.h"
#include "rules/CombatServer.h"
#include "rules/UnitServer.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

// Combat events are checked in three settings: the bare record with its factors and keywords, its
// text block, and the event held by a land battle. The block tests install a hook that turns a
// parse error into an exception, which the fixture's Load catches and returns as text. The battle
// tests either call ChooseCombatEvent on a side directly or send an hourly timer event to
// TheGlobals, which also covers expiry. The roll depends on the leader's skill and the country's
// chances, and it is skipped while the battle holds an event. In the last test both machines
// receive the same ticks, but only the host may use up random numbers.
TEST(CombatEventRecord, FactorsByKindAndSide) {
  struct Case {
    uint32_t kind;
    float strengthAttacker, strengthDefender, organisationAttacker, organisationDefender;
  };
  // The columns are strength and then organisation, attacker before defender in each pair. Kinds 7
  // and 99 lie outside the seven known ones and must leave hits unchanged at a factor of 1.
  const Case cases[] = {{0, 1.25f, 1.0f, 1.0f, 1.5f},  {1, 1.0f, 1.25f, 1.5f, 1.0f}, {2, 1.75f, 1.0f, 1.0f, 0.9f},
                        {3, 1.2f, 0.8f, 1.2f, 0.8f},   {4, 0.5f, 1.0f, 1.0f, 1.0f},  {5, 0.5f, 0.5f, 0.25f, 0.75f},
                        {6, 1.0f, 0.8f, 1.5f, 1.0f},   {7, 1.0f, 1.0f, 1.0f, 1.0f},  {99, 1.0f, 1.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    const CombatEvent e(c.kind, GameDate());
    EXPECT_EQ(e.GetStrengthHitFactor(false), c.strengthAttacker) << c.kind;
    EXPECT_EQ(e.GetStrengthHitFactor(true), c.strengthDefender) << c.kind;
    EXPECT_EQ(e.GetOrganisationHitFactor(false), c.organisationAttacker) << c.kind;
    EXPECT_EQ(e.GetOrganisationHitFactor(true), c.organisationDefender) << c.kind;
  }
  // The loop runs one step past either end, to -1 and 8, which must not count as defender kinds.
  for (int32_t k = -1; k <= 8; ++k) EXPECT_EQ(CombatEvent::IsDefenderKind(k), k == 0 || k == 4 || k == 5) << k;
  EXPECT_EQ(CombatEvent().kind, kNoCombatEvent);
}

TEST(CombatEventRecord, KeywordsAndTexts) {
  // The round trip alone would also pass if both tables were shifted alike, so the check of kind 4
  // against delay pins one real pairing.
  for (int32_t k = 0; k < 7; ++k) {
    EXPECT_EQ(CombatEventKindFromKeyword(CombatEventKindToKeyword(k)), k);
  }
  EXPECT_EQ(CombatEventKindToKeyword(4), static_cast<uint32_t>(KW_delay));
  EXPECT_EQ(CombatEventKindToKeyword(7), static_cast<uint32_t>(KW_breakthrough)) << "written back as breakthrough";
  EXPECT_EQ(CombatEventKindToKeyword(-1), static_cast<uint32_t>(KW_breakthrough));
  EXPECT_EQ(CombatEventKindFromKeyword(KW_type), 7);
  EXPECT_STREQ(GetCombatEventName(7), "");
  EXPECT_STREQ(GetCombatEventDescription(-1), "");
}

TEST(CombatEventRecord, FastSidesEncircleMoreOften) {
  struct Case {
    float speed, factor;
  };
  // Speeds 0 and 3.9 both give 1, while 5 gives 1.2 and 12 gives 1.4, so the factor does not grow
  // in proportion to the speed.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{3.9f, 1.0f}, Case{5.0f, 1.2f}, Case{12.0f, 1.4f}})
    EXPECT_FLOAT_EQ(CombatEvent::GetSpeedFactor(c.speed), c.factor) << c.speed;
}

// The parser does not expect its exit hook to return. Throwing keeps to that and still gives
// control back to the test.
[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class CombatEventBlock : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(Throw);
  }
  void TearDown() override {
    // The hook is set globally, so it is taken out again before later tests run.
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }
  // Loads the text after the block's brace; the parse error's text, or "".
  std::string Load(CombatEvent& e, const std::string& text, int32_t& result) {
    // The reader works on a file, so the text is first stored under the data directory. When the
    // parser throws, result is not assigned and keeps the caller's value.
    Put("e.txt", text);
    ScriptFile file("e.txt", "r");
    ScriptReader reader(&file);
    try {
      result = e.Load(reader);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(CombatEventBlock, ReadsTypeAndDateAndStopsAtACutBlock) {
  // An unknown type word leaves no event kind and is not an error. A type without an equals sign
  // is passed over, and the later type = assault counts. A cut block returns -1 but keeps what was
  // read before the cut.
  struct Case {
    const char* text;
    int32_t result;
    uint32_t kind;
    GameDate end;
  } cases[] = {
      {"type = delay }", 0, kDelay, GameDate()},
      {"type = ambush date = { year = 1940 month = june day = 3 hour = 7 } }", 0, kAmbush, GameDate(7, 3, 5, 1940)},
      {"type = infantry }", 0, kNoCombatEvent, GameDate()},
      {"type delay type = assault }", 0, kAssault, GameDate()},
      {"type = breakthrough", -1, kBreakthrough, GameDate()},
      {"date = { year = 1940", -1, kNoCombatEvent, GameDate(0, 0, 0, 1940)},
  };
  for (const Case& c : cases) {
    CombatEvent e;
    // The value 99 is no result of Load, so a call that failed to set the result would be noticed.
    int32_t result = 99;
    EXPECT_EQ(Load(e, c.text, result), "") << c.text;
    EXPECT_EQ(result, c.result) << c.text;
    EXPECT_EQ(e.kind, c.kind) << c.text;
    // The end date is compared for complete blocks only; the row cut inside its date checks the
    // result and the kind.
    if (c.result == 0) {
      EXPECT_EQ(e.end, c.end) << c.text;
    }
  }
}

TEST_F(CombatEventBlock, AnUnexpectedFieldIsAParseError) {
  CombatEvent e;
  int32_t result = 99;
  EXPECT_NE(Load(e, "kind = delay }", result).find("CombatEvent : Unexpected field"), std::string::npos);
}

TEST_F(CombatEventBlock, SavedBlockReadsBack) {
  const CombatEvent saved(kEncirclement, GameDate(5, 11, 8, 1941));
  // Save hands over a newly built node, which the unique_ptr frees at the end of the test.
  std::unique_ptr<ScriptBlockNode> block(saved.Save());
  // The order matters to the checks below: the type comes first and the date last, with nothing
  // else in the block.
  ASSERT_EQ(block->children.GetCount(), 2u);
  ScriptNode* type = block->children.GetHead()->value;
  EXPECT_EQ(type->GetKeyword(), static_cast<uint32_t>(KW_type));
  EXPECT_EQ(type->GetValue()->GetKeyword(), static_cast<uint32_t>(KW_encirclement));
  EXPECT_EQ(block->children.GetTail()->value->GetKeyword(), static_cast<uint32_t>(KW_date));
}

// ---- The roll and the expiry, on two machines.

constexpr uint32_t kA = 1, kB = 2;
const GameDate kStart(12, 1, 5, 1938);

class CombatEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 3, [&](int i) {
      TwoMachines::Link(1, 2);
      TwoMachines::Link(2, 3);
      for (uint32_t id = 1; id <= 3; ++id) GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
      CountryTable[kA]->relations.Get(kB).war = 1;
      CountryTable[kB]->relations.Get(kA).war = 1;
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
      // This entry is the number of divisions that a land leader of rank 0 can command.
      TheGlobals->combatValues[26] = 6.0f;
    });
  }
  // Armies that cannot hurt each other: the battle lasts.
  TypedId Add(uint32_t owner, uint32_t province, int32_t skill) {
    return world.AddUnit(owner, province, TwoMachines::kArmy, 1, kInfantry, [skill](Unit& u) {
      u.SetOwner(u.owner);
      u.defaultLeader.skill = skill;
      for (auto* n = u.divisions.GetHead(); n; n = n->next) n->value->organisation = 30.0f;
    });
  }
  // Sets one chance for all event kinds of both countries, on the machine that is current at the
  // time of the call.
  static void Chances(float chance) {
    for (uint32_t c : {kA, kB})
      for (float& f : CountryTable[c]->combat_event_chances) f = chance;
  }
  std::unique_ptr<Combat> Battle(const TypedId& a, const TypedId& d) {
    // The battle is built directly and belongs to the caller, so a test can roll for a side as
    // often as it likes without any hour passing.
    std::unique_ptr<Combat> battle(NewCombat(kLandCombat, NewTypedId(), 2, GetGameDate()));
    battle->OnAddUnit(TwoMachines::UnitOf(a), true);
    battle->OnAddUnit(TwoMachines::UnitOf(d), false);
    return battle;
  }

  TwoMachines world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
};

TEST_F(CombatEventsTest, ALeaderOfSkillZeroNeverGainsOne) {
  Chances(1.0f);
  const TypedId a = Add(kA, 1, 0), d = Add(kB, 2, 0);
  // Chances and frequency are set high on purpose, so that the skill of 0 is what keeps the event
  // away.
  CountryTable[kA]->sce_frequency = 50.0f;
  auto battle = Battle(a, d);
  for (int i = 0; i < 500; ++i) {
    battle->attacker->ChooseCombatEvent();
    battle->defender->ChooseCombatEvent();
  }
  EXPECT_EQ(battle->combatEvent, nullptr);
}

TEST_F(CombatEventsTest, EachSideGainsOnlyItsOwnKinds) {
  // A chance of 1 would make the first kind of a side win whenever a roll succeeds, so the other
  // kinds would not be seen. At 0.3 the later ones get their turn.
  Chances(0.3f);
  const TypedId a = Add(kA, 1, 10), d = Add(kB, 2, 10);
  auto battle = Battle(a, d);
  std::set<uint32_t> attackers, defenders;
  for (int i = 0; i < 3000; ++i) {
    for (CombatSide* side : {battle->attacker, battle->defender}) {
      // An event that is held blocks the roll, so it is cleared before each side tries again.
      battle->SetCombatEvent(nullptr);
      side->ChooseCombatEvent();
      if (battle->combatEvent) (side->isAttacker ? attackers : defenders).insert(battle->combatEvent->kind);
    }
  }
  EXPECT_EQ(attackers, (std::set<uint32_t>{kAssault, kEncirclement, kAmbush, kBreakthrough}));
  EXPECT_EQ(defenders, (std::set<uint32_t>{kCounterattack, kDelay, kTacticalWithdrawal}));
}

TEST_F(CombatEventsTest, AnEventHeldStopsTheRollsAndLastsEightHours) {
  Chances(1.0f);
  const TypedId a = Add(kA, 1, 10), d = Add(kB, 2, 10);
  auto battle = Battle(a, d);
  // Even at a chance of 1 a single call may bring no event, hence the repeated tries with an upper
  // bound.
  for (int i = 0; i < 200 && !battle->combatEvent; ++i) battle->attacker->ChooseCombatEvent();
  ASSERT_NE(battle->combatEvent, nullptr);
  EXPECT_EQ(battle->combatEvent->kind, kAssault) << "the first attacker's kind at a sure chance";
  GameDate end = kStart;
  // The event starts at 12:00 and must therefore end at 20:00 on the same day.
  end.AddHours(8);
  EXPECT_EQ(battle->combatEvent->end, end);
  const CombatEvent* held = battle->combatEvent;
  battle->defender->ChooseCombatEvent();
  // The pointers are compared, not the kinds, so replacing the event with an equal one would fail
  // too.
  EXPECT_EQ(battle->combatEvent, held);
}

TEST_F(CombatEventsTest, AnEventEndingNowSurvivesThisHoursTick) {
  const TypedId a = Add(kA, 1, 0), d = Add(kB, 2, 0);
  const TypedId id = NewTypedId();
  CreateBattle(*GetProvince(2), kLandCombat, id, TwoMachines::UnitOf(a), TwoMachines::UnitOf(d));
  Combat* battle = FindCombat(id);
  ASSERT_NE(battle, nullptr);
  // The event ends at the current hour. The first tick, at 12:00, must keep it and the second, at
  // 13:00, must remove it: an event goes once its end lies before the current date. Both leaders
  // have skill 0, so no new event can take its place.
  battle->SetCombatEvent(new CombatEvent(kDelay, kStart));
  SimpleEvent hour(CKQEVT_TIMER_HOUR, kBroadcastId);
  TheGlobals->HandleEvent(&hour);
  ASSERT_NE(battle->combatEvent, nullptr);
  GameDate next = kStart;
  next.AddHours(1);
  world.SetDate(next);
  TheGlobals->HandleEvent(&hour);
  EXPECT_EQ(battle->combatEvent, nullptr);
}

TEST_F(CombatEventsTest, TheChosenKindReachesTheOtherMachine) {
  Chances(1.0f);
  const TypedId a = Add(kA, 1, 10), d = Add(kB, 2, 10);
  const TypedId id = NewTypedId();
  CreateBattle(*GetProvince(2), kLandCombat, id, TwoMachines::UnitOf(a), TwoMachines::UnitOf(d));
  world.Settle();
  // Read after the battle has started on both machines, so that only the hourly ticks lie between
  // this value and the comparison at the end.
  const uint32_t clientDraws = world.RandomState(TwoMachines::kClient);
  GameDate now = kStart;
  int seen = 0;
  for (int hour = 0; hour < 60; ++hour) {
    now.AddHours(1);
    world.SetDate(now);
    // Both machines handle the hour before Settle delivers the host's choice; comparing earlier
    // could catch the client one message behind.
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      world.Use(i);
      SimpleEvent tick(CKQEVT_TIMER_HOUR, kBroadcastId);
      TheGlobals->HandleEvent(&tick);
    }
    world.Settle();
    uint32_t kinds[2];
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      world.Use(i);
      const Combat* battle = FindCombat(id);
      ASSERT_NE(battle, nullptr) << "hour " << hour;
      // The machine constants serve directly as indexes into the array of two.
      kinds[i] = battle->combatEvent ? battle->combatEvent->kind : kNoCombatEvent;
    }
    EXPECT_EQ(kinds[0], kinds[1]) << "hour " << hour;
    if (kinds[0] != kNoCombatEvent) ++seen;
  }
  world.Use(TwoMachines::kHost);
  // Without this check the test would also pass if no event ever occurred and both machines agreed
  // on having none.
  EXPECT_GT(seen, 0);
  EXPECT_EQ(world.RandomState(TwoMachines::kClient), clientDraws) << "only the host rolls";
}

}  // namespace

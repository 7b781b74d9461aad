// The 1936 sample game saved in the middle of a land and a naval battle: read back, it holds
// the same battles and history, writes the same bytes again, and the battles fight on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "DataChecks.h"
#include "Scenario1936Fixture.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "military/BattleHistory.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "scenario/SaveGameWriter.h"
#include "scripting/EventDatabase.h"

namespace {

namespace fs = std::filesystem;
using sampletest::Scenario1936;

// Battle starts a fight and Look reduces it to plain values, so a battle can be compared with
// itself after its object has been deleted and rebuilt under the same id.
class BattleSave1936 : public Scenario1936 {
 protected:
  // The battles go before the base class's teardown, because DropBattles reaches them through the
  // scheduler and the province table.
  void TearDown() override {
    DropBattles();
    Scenario1936::TearDown();
  }
  // The scheduler is emptied before the combats are deleted, so nothing still queued can run
  // against a deleted battle. It may be called repeatedly: the test calls it twice and TearDown
  // once more.
  static void DropBattles() {
    if (TheScheduler) TheScheduler->Clear();
    for (uint32_t id = 0; id < kProvinceCount; ++id)
      if (Province* p = GetProvince(id)) p->DeleteCombats();
  }
  // The first unit of the country of the kind that stands in a province.
  Unit* UnitOf(const char* tag, bool naval) {
    Country* c = Tagged(tag);
    if (!c) return nullptr;
    // List nodes marked deleted, units at location 0 and air units are passed over. The result is
    // null when no unit fits, which the test asserts against before starting a battle.
    for (auto* n = c->units.GetHead(); n; n = n->next)
      if (Unit* u = n->deleted ? nullptr : n->value; u && u->location != 0 && u->IsNaval() == naval && !u->IsAir())
        return u;
    return nullptr;
  }
  // Started as the combat server starts one, in the defender's province.
  TypedId Battle(uint32_t kind, Unit* attacker, Unit* defender) {
    // The id is made first because the combat and the start event must carry the same one;
    // FindCombat later looks the battle up by it.
    const TypedId id = NewTypedId();
    Combat* b = GetProvince(defender->location)->StartCombat(kNullId, kind, id);
    b->startDate = timer.date;
    b->PostAddAttacker(attacker);
    b->PostAddDefender(defender);
    auto* started = new CombatCreateEvent(CKQEVT_COMBAT_STARTED, id);
    started->Record().kind = kind;
    started->Record().battle = id;
    started->Record().date = timer.date;
    // Announced once both sides have joined. The test expects each battle to be in the history
    // after this has run.
    ExecEventNetLocal(started);
    return id;
  }
  // The defaults stand for a battle that was not found. The test's battles have phases 3 and 5, so
  // one lost in loading compares unequal to its earlier picture.
  struct Seen {
    uint32_t phase = 0, event = kNoCombatEvent, attackers = 0, defenders = 0;
    std::vector<TypedId> sunk;
    float distance = -1.0f;
    bool operator==(const Seen&) const = default;
  };
  static Seen Look(const TypedId& id) {
    Seen s;
    const Combat* b = FindCombat(id);
    if (!b) return s;
    s.phase = b->phase;
    s.event = b->combatEvent ? b->combatEvent->kind : kNoCombatEvent;
    s.attackers = b->attacker->GetUnits().GetCount();
    s.defenders = b->defender->GetUnits().GetCount();
    s.sunk = b->sunkShips;
    // A land battle fails the cast and keeps -1, so a battle read back as the wrong kind shows up
    // here too.
    if (const auto* naval = dynamic_cast<const Navalcombat*>(b)) s.distance = naval->distance;
    return s;
  }

  BattleHistory history;
  // Declared after history so that it is destroyed first, while the object it was given still
  // exists.
  ScopedService<BattleHistory> historyService{TheBattleHistory, &history};
};

TEST_F(BattleSave1936, RunningBattlesReadBackWriteTheSameBytesAndFightOn) {
  const fs::path root = sampletest::PrivateScenariosRoot("battle-save");
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();
  auto events = std::make_unique<EventDatabase>();
  ScopedService<EventDatabase> eventService{TheEventDatabase, events.get()};
  InitIdRegistries(kNullId, 0);  // as a game starts: events reach the battles
  Read("scenarios\\save games\\1936 sample.kqg");

  Unit* army = UnitOf("GER", false);
  Unit* enemyArmy = UnitOf("FRA", false);
  Unit* fleet = UnitOf("GER", true);
  Unit* enemyFleet = UnitOf("ENG", true);
  ASSERT_TRUE(army && enemyArmy && fleet && enemyFleet);
  const TypedId land = Battle(kLandCombat, army, enemyArmy);
  const TypedId sea = Battle(kNavalCombat, fleet, enemyFleet);
  Combat* l = FindCombat(land);
  Combat* s = FindCombat(sea);
  ASSERT_TRUE(l && s);
  ASSERT_EQ(l->attacker->GetUnits().GetCount(), 1u);
  // The states are set by hand to values unlike the defaults, so a field the save leaves out makes
  // the comparison fail.
  l->phase = 3;
  GameDate end = timer.date;
  end.AddHours(8);
  l->SetCombatEvent(new CombatEvent(kAssault, end));
  s->phase = 5;
  s->sunkShips.push_back(*enemyFleet->divisions.GetHead()->value->GetTypedId());
  // 0.375 is 3/8, exact in binary and short in decimal, so the exact comparison in Seen does not
  // hang on rounding.
  static_cast<Navalcombat*>(s)->distance = 0.375f;
  const Seen landBefore = Look(land);
  const Seen seaBefore = Look(sea);
  ASSERT_GE(history.GetCount(), 2u) << "both battles are recorded";
  const size_t recorded = history.GetCount();

  ASSERT_EQ(SaveGameFile("scenarios\\save games\\battles.kqg"), 0);
  // Read into memory now, because the second save writes to the same file name.
  const sampletest::Bytes first = sampletest::ReadAll(root / "scenarios" / "save games" / "battles.kqg");

  // A new program state, as when the game is loaded.
  DropBattles();
  history.Clear();
  ClearWorld();
  InitIdRegistries(kNullId, 0);
  ReadProvinceTable();
  Globals fresh;
  ScopedService<Globals> freshService{TheGlobals, &fresh};
  events = std::make_unique<EventDatabase>();
  ScopedService<EventDatabase> freshEvents{TheEventDatabase, events.get()};
  Read("scenarios\\save games\\battles.kqg");
  EXPECT_EQ(Look(land), landBefore);
  EXPECT_EQ(Look(sea), seaBefore);
  EXPECT_EQ(history.GetCount(), recorded);
  ASSERT_EQ(SaveGameFile("scenarios\\save games\\battles.kqg"), 0);
  // The bytes also cover what Seen does not hold. This must come before the clock moves, or the
  // date and phases would differ.
  EXPECT_TRUE(sampletest::ReadAll(root / "scenarios" / "save games" / "battles.kqg") == first);

  // The next hour's phase follows the saved count.
  timer.date.AddHours(1);
  // DropBattles emptied the scheduler, so phases 4 and 6 show that the loaded battles were queued
  // again.
  TheScheduler->RunAll();
  EXPECT_EQ(Look(land).phase, landBefore.phase + 1);
  EXPECT_EQ(Look(sea).phase, seaBefore.phase + 1);
  // The message is evaluated on failure only, so front() is not called on an empty list.
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  DropBattles();
  fs::remove_all(root);
}

}  // namespace

// The 1936 sample game with ships sunk in battle: saved, read back and saved again, the whole
// game writes the same bytes, and the sunk ships come back with their sinkers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataChecks.h"
#include "Scenario1936Fixture.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/GameLists.h"
#include "military/Unit.h"
#include "scenario/SaveGameWriter.h"
#include "scripting/EventDatabase.h"

namespace {

namespace fs = std::filesystem;
using sampletest::Scenario1936;

class SunkShipsSave1936 : public Scenario1936 {
 protected:
  void TearDown() override {
    ClearSunkShips();
    Scenario1936::TearDown();
  }
  // The ships of the country's fleets that stand in a province, in unit and division order.
  std::vector<Division*> ShipsOf(const char* tag) {
    std::vector<Division*> ships;
    Country* c = Tagged(tag);
    if (!c) return ships;
    for (auto* n = c->units.GetHead(); n; n = n->next)
      if (Unit* u = n->deleted ? nullptr : n->value; u && u->location != 0 && u->IsNaval())
        for (auto* d = u->divisions.GetHead(); d; d = d->next)
          if (!d->deleted && d->value) ships.push_back(d->value);
    return ships;
  }
  // Lost in battle, as the combat server reports it to the ship's owner.
  static void Sink(const Division& ship, const Division& sinker) {
    auto* e = new KillDivisionEvent(CKQEVT_KILL_DIVISION, *ship.owner->GetTypedId());
    e->Record().division = *ship.GetTypedId();
    e->Record().killer = *sinker.GetTypedId();
    e->Record().flag = 0;
    ExecEvent(e);
  }
  struct Sunk {
    TypedId ship, sinker;
    std::string name;
    int32_t type = 0;
    uint32_t country = 0;
    bool operator==(const Sunk&) const = default;
  };
  static std::vector<Sunk> Listed() {
    std::vector<Sunk> out;
    for (auto* n = SunkShipList().GetHead(); n; n = n->next)
      if (const Division* s = n->deleted || !n->value ? nullptr : n->value->ship)
        out.push_back({*s->GetTypedId(), s->sunkBy, s->GetName(), s->type, s->country});
    return out;
  }
};

TEST_F(SunkShipsSave1936, AGameWithSunkShipsSavedReadAndSavedAgainWritesTheSameBytes) {
  const fs::path root = sampletest::PrivateScenariosRoot("sunk-save");
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();
  auto events = std::make_unique<EventDatabase>();
  ScopedService<EventDatabase> eventService{TheEventDatabase, events.get()};
  InitIdRegistries(kNullId, 0);  // as a game starts: events reach the countries
  Read("scenarios\\save games\\1936 sample.kqg");

  const std::vector<Division*> german = ShipsOf("GER");
  const std::vector<Division*> british = ShipsOf("ENG");
  ASSERT_GE(german.size(), 2u);
  ASSERT_GE(british.size(), 2u);
  Division* raider = german[0];
  const TypedId raiderId = *raider->GetTypedId();
  const TypedId avenger = *british[0]->GetTypedId();
  // Two British ships go down to one German raider, then a German ship to a British one.
  Sink(*british[1], *raider);
  if (british.size() > 2) Sink(*british[2], *raider);
  Sink(*german[1], *british[0]);
  const std::vector<Sunk> sunk = Listed();
  ASSERT_EQ(sunk.size(), british.size() > 2 ? 3u : 2u);
  EXPECT_EQ(sunk.front().sinker, raiderId);
  EXPECT_EQ(sunk.back().sinker, avenger);
  const int32_t raiderKills = raider->GetSunkCount();
  EXPECT_EQ(raiderKills, static_cast<int32_t>(sunk.size()) - 1);

  const fs::path saved = root / "scenarios" / "save games" / "sunk.kqg";
  ASSERT_EQ(SaveGameFile("scenarios\\save games\\sunk.kqg"), 0);
  const sampletest::Bytes first = sampletest::ReadAll(saved);
  ASSERT_NE(std::string(first.begin(), first.end()).find("sunk"), std::string::npos) << "the sunk ships are saved";

  // A new program state, as when the game is loaded.
  ClearSunkShips();
  ClearWorld();
  InitIdRegistries(kNullId, 0);
  ReadProvinceTable();
  Globals fresh;
  ScopedService<Globals> freshService{TheGlobals, &fresh};
  events = std::make_unique<EventDatabase>();
  ScopedService<EventDatabase> freshEvents{TheEventDatabase, events.get()};
  Read("scenarios\\save games\\sunk.kqg");
  EXPECT_EQ(Listed(), sunk) << "the same ships in the order they went down";
  const Division* readRaider = FindDivision(raiderId);
  ASSERT_NE(readRaider, nullptr);
  EXPECT_EQ(readRaider->GetSunkCount(), raiderKills);

  ASSERT_EQ(SaveGameFile("scenarios\\save games\\sunk.kqg"), 0);
  const sampletest::Bytes second = sampletest::ReadAll(saved);
  EXPECT_EQ(second.size(), first.size());
  EXPECT_TRUE(second == first) << "the whole saved game is byte-identical";
  fs::remove_all(root);
}

}  // namespace

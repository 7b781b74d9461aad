// A province's battles, bombing damage and reports, and its anti-aircraft fire.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CombatEvent.h"
#include "world/Province.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"

namespace {

// One notification as the local player's side received it; the fourth and fifth arguments of
// notify are dropped because no test checks them.
struct Message {
  int32_t type;
  uint32_t country;
  std::string text;
};
// At namespace level because the notify lambda in SetUp captures nothing and so can't reach the
// fixture. It outlives a single test, hence the clear in SetUp.
std::vector<Message> Messages;

class ProvinceBombingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray();
    // The vector is offset by one from the country indices: countries[0] is country 1, which owns
    // and holds the province, and countries[1] is country 2, the default attacker in Raid.
    // CountryTable gets plain pointers; the vector keeps ownership.
    for (uint32_t i : {1u, 2u}) {
      countries.push_back(std::make_unique<Country>(i));
      CountryTable[i] = countries.back().get();
    }
    p = GetProvince(1);
    p->terrain = 0;
    p->owner = p->controller = countries[0].get();
    for (auto [key, text] : {std::pair{"BOMB_IC", "%.1f industry"}, {"BOMB_INFRA", "%.0f%% infrastructure"},
                             {"BOMB_AA", "%s guns"}, {"BOMB_OIL", "%.0f oil"}, {"NODAMAGE", "no damage"}}) {
      // The database gets a heap copy with room for the terminating zero, and the fixture keeps no
      // pointer to it.
      char* copy = new char[std::strlen(text) + 1];
      std::strcpy(copy, text);
      TheTextDatabase.Insert(key, copy);
    }
    Messages.clear();
    side.emplace();
    side->notify = [](int32_t type, uint32_t country, const char* text, const char*, uint32_t) {
      Messages.push_back({type, country, text});
    };
  }
  void TearDown() override {
    side.reset();
    TheTextDatabase.ClearAll();
    CountryControllerTable[1] = CountryControllerTable[2] = 0;
    // The provinces go while the countries still exist, because p->owner and p->controller point
    // at them. The countries themselves are freed with the fixture, after their table entries are
    // cleared below.
    DestroyProvinceArray();
    for (auto& c : countries) CountryTable[c->GetIndex()] = nullptr;
  }
  // A building of the kind at the level, owned by the province.
  void Build(int32_t kind, float level) {
    // Base and current level start equal, so the building is undamaged. Calling this again for the
    // same kind puts a new building in the slot, which the anti-aircraft cases rely on.
    auto* building = new ProvinceImprovement();
    building->SetKind(kind);
    building->baseLevel = building->currentLevel = level;
    p->SetImprovement(kind, building);
  }
  static BombardDamagePayload Raid(uint32_t attacker = 2) {
    // Zeroing the payload means no damage at all: its damage fields carry the bits of floats in
    // uint32_t, and all-zero bits are 0.0f. Tests therefore write amounts with std::bit_cast;
    // assigning 3.0f directly would store the integer 3.
    BombardDamagePayload raid{};
    raid.attacker = attacker;
    return raid;
  }

  std::vector<std::unique_ptr<Country>> countries;
  Province* p = nullptr;
  std::optional<qortest::ScopedLocalPlayerSide> side;
};

TEST_F(ProvinceBombingTest, BattleKindsAndTheSharedList) {
  struct Case {
    uint32_t kind;
    bool made;
  };
  const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true},
                        {5, true},  {6, true}, {7, true}, {8, true}, {9, false}};
  // Ids rise even for refused kinds, so no two attempts share one and FindCombat can't return an
  // earlier battle.
  uint32_t next = 1;
  for (const Case& c : cases) {
    const TypedId id(12, next++);
    Combat* battle = p->StartCombat(TypedId(7, 3), c.kind, id);
    EXPECT_EQ(battle != nullptr, c.made) << "kind " << c.kind;
    if (!battle) continue;
    EXPECT_EQ(battle->kind, c.kind);
    EXPECT_EQ(battle->secondId, TypedId(7, 3));
    EXPECT_EQ(p->FindCombat(id), battle);
  }
  // Ten kinds were tried and 0 and 9 refused, which leaves eight battles.
  EXPECT_EQ(p->combats->GetCount(), 8u);
  p->DeleteCombats();
  EXPECT_EQ(p->combats, nullptr);

  // Two battles share one list, which goes with the last of them.
  p->StartCombat(kNullId, kLandCombat, TypedId(12, 100));
  List<Combat*>* list = p->combats;
  p->StartCombat(kNullId, kAirCombat, TypedId(12, 101));
  EXPECT_EQ(p->combats, list);
  EXPECT_EQ(list->GetCount(), 2u);
  p->RemoveCombat(TypedId(12, 555));  // none of its battles
  p->RemoveCombat(TypedId(12, 100));
  // An assertion that stops the test, since the next line looks up the remaining battle and
  // dereferences the result. The same pointer shows that removing one of two battles keeps the
  // list.
  ASSERT_EQ(p->combats, list);
  EXPECT_EQ(p->FindCombat(TypedId(12, 101))->kind, static_cast<uint32_t>(kAirCombat));
  p->RemoveCombat(TypedId(12, 101));
  EXPECT_EQ(p->combats, nullptr);
  EXPECT_FALSE(p->HasCombat());

  // A new table row ends the battles with their list.
  p->StartCombat(kNullId, kNavalCombat, TypedId(12, 102));
  p->Reset();
  EXPECT_EQ(p->combats, nullptr);
  // The battle must also be gone from the lookup by id, not just from the province.
  EXPECT_EQ(FindObject(TypedId(12, 102)), nullptr);
}

// The hourly expiry keeps the provinces with battles between walks: a battle begun or ended since
// the last walk is seen by the next one.
TEST_F(ProvinceBombingTest, BattleEventsExpireInEveryProvinceWithBattlesAtEachWalk) {
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  timer.date = GameDate(0, 1, 0, 1936);
  Globals globals;
  GameDate over = timer.date;
  // Expiry is judged against timer.date: an event ending one hour before it is over, one ending
  // five hours after it is still in force.
  over.AddHours(-1);
  GameDate later = timer.date;
  later.AddHours(5);
  globals.ExpireCombatEvents();  // no province has battles yet
  Province* other = GetProvince(2);
  Combat* first = p->StartCombat(kNullId, kLandCombat, TypedId(12, 200));
  first->SetCombatEvent(new CombatEvent(1, over));
  Combat* lasting = p->StartCombat(kNullId, kLandCombat, TypedId(12, 201));
  lasting->SetCombatEvent(new CombatEvent(1, later));
  globals.ExpireCombatEvents();
  EXPECT_FALSE(first->HasCombatEventKind(1)) << "a province whose first battle began after the last walk";
  EXPECT_TRUE(lasting->HasCombatEventKind(1)) << "an event still in force stays";
  Combat* second = other->StartCombat(kNullId, kLandCombat, TypedId(12, 202));
  second->SetCombatEvent(new CombatEvent(1, over));
  // No battle begins in this province between the two walks, so the event expires only if the
  // earlier walk left the province among those to visit.
  lasting->SetCombatEvent(new CombatEvent(1, over));
  globals.ExpireCombatEvents();
  EXPECT_FALSE(second->HasCombatEventKind(1));
  EXPECT_FALSE(lasting->HasCombatEventKind(1)) << "the province kept from the walk before";
  // Both battles of this province end between walks, so the next walk must cope with a province
  // that no longer has a list and still reach the other one.
  p->RemoveCombat(TypedId(12, 200));
  p->RemoveCombat(TypedId(12, 201));
  second->SetCombatEvent(new CombatEvent(1, over));
  globals.ExpireCombatEvents();
  EXPECT_FALSE(second->HasCombatEventKind(1)) << "after another province's last battle ended";
  other->RemoveCombat(TypedId(12, 202));
}

// The events from the network: the battle kind and the attacker's index are checked first.
TEST_F(ProvinceBombingTest, EventsCheckTheirNumbers) {
  // The valid kind comes last and all four events use the same battle id. The handler returns 3
  // for refused kinds too, so the count of one below is what shows that three were turned away.
  for (uint32_t kind : {0u, 9u, 0xFFFFFFFFu, 1u}) {
    CombatCreateEvent create(29, *p->GetTypedId());
    create.Record().kind = kind;
    create.Record().battle = TypedId(12, 40);
    EXPECT_EQ(p->HandleEvent(&create), 3);
  }
  ASSERT_TRUE(p->HasCombat());
  EXPECT_EQ(p->combats->GetCount(), 1u);
  // The same event class serves for removal under type 30, and the battle id is all that is filled
  // in here.
  CombatCreateEvent remove(30, *p->GetTypedId());
  remove.Record().battle = TypedId(12, 40);
  EXPECT_EQ(p->HandleEvent(&remove), 3);
  EXPECT_EQ(p->combats, nullptr);

  Build(kIndustry, 5.0f);
  BombardDamageEvent raid(266, *p->GetTypedId());
  raid.Record().attacker = 123456;
  raid.Record().improvementDamage[kIndustry] = std::bit_cast<uint32_t>(1.0f);
  raid.Record().reportOnly = 1;
  // Country 1 holds the province and is now the local player, so a raid with a valid attacker
  // would be reported. The silence below thus comes from the attacker's index.
  CountryControllerTable[1] = 1;
  EXPECT_EQ(p->HandleEvent(&raid), 3);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(p->GetIndustry(), 5.0f);
  // Without reportOnly the damage is applied even though the attacker's index is out of range: 5 -
  // 1 leaves industry at 4.
  raid.Record().reportOnly = 0;
  EXPECT_EQ(p->HandleEvent(&raid), 3);
  EXPECT_EQ(p->GetIndustry(), 4.0f);
}

TEST_F(ProvinceBombingTest, RaidReports) {
  struct Case {
    const char* name;
    int32_t kind;  // improvement damaged, or -1
    float damage;
    float oil;
    const char* report;
  };
  // Infrastructure damage is a fraction that the report multiplies by 100, so 0.25 reads as 25%.
  // Several parts are joined with a comma and a space.
  const Case cases[] = {
      {"infrastructure in percent", kInfrastructure, 0.25f, 0.0f, "25% infrastructure"},
      {"nothing", -1, 0.0f, 0.0f, "no damage"},
      {"buildings, then resources", kIndustry, 3.0f, 5.0f, "3.0 industry, 5 oil"},
      // A translation whose conversion does not fit the number is shown as it stands.
      {"unfit text", kAntiAir, 1.0f, 0.0f, "%s guns"},
  };
  for (const Case& c : cases) {
    BombardDamagePayload raid = Raid();
    if (c.kind >= 0) raid.improvementDamage[c.kind] = std::bit_cast<uint32_t>(c.damage);
    raid.oil = std::bit_cast<uint32_t>(c.oil);
    EXPECT_EQ(Province::BuildBombingReport(raid), c.report) << c.name;
  }
}

TEST_F(ProvinceBombingTest, ReportsGoToTheLocalPlayerOnly) {
  struct Case {
    const char* name;
    uint32_t attacker;
    uint32_t localPlayer;  // 0 for none
    bool held;
    uint8_t visible;
    int32_t message;  // 0 for none
  };
  // The attacker's side is told with 143, the holder's with 145, and a player who is neither gets
  // 144 if the province is visible. With no holder there is no message, even for the attacker.
  // Index 7 differs from 9999 in that the fixture simply has no country there.
  const Case cases[] = {
      {"we bombed", 2, 2, true, 0, 143},
      {"we were bombed", 2, 1, true, 0, 145},
      {"a province we see", 2, 0, true, 1, 144},
      {"a province we do not see", 2, 0, true, 0, 0},
      {"nobody holds it", 2, 2, false, 1, 0},
      {"attacker index out of range", 9999, 1, true, 1, 0},
      {"no country at the attacker's index", 7, 1, true, 1, 0},
  };
  for (const Case& c : cases) {
    Messages.clear();
    // Both entries are written in each case, so the local player of the case before doesn't
    // linger; 0 leaves neither country to the player.
    CountryControllerTable[1] = c.localPlayer == 1 ? 1 : 0;
    CountryControllerTable[2] = c.localPlayer == 2 ? 1 : 0;
    p->controller = c.held ? countries[0].get() : nullptr;
    p->visible = c.visible;
    p->ReportBombingDamage(Raid(c.attacker));
    if (c.message == 0) {
      EXPECT_TRUE(Messages.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(Messages.size(), 1u) << c.name;
    EXPECT_EQ(Messages[0].type, c.message) << c.name;
    EXPECT_EQ(Messages[0].country, c.attacker) << c.name;
    // Raid carries no damage, so this also shows that a fruitless raid is still reported.
    EXPECT_EQ(Messages[0].text, "no damage") << c.name;
  }
}

TEST_F(ProvinceBombingTest, DamageStaysWithinTheLevels) {
  Build(kIndustry, 2.0f);
  Build(kAntiAir, 5.0f);
  Build(kLandFort, 4.0f);
  p->oil = 10.0f;
  p->metal = 3.0f;
  BombardDamagePayload raid = Raid();
  // More than the building has: 2 - 3 stops at 0 instead of going negative.
  raid.improvementDamage[kIndustry] = std::bit_cast<uint32_t>(3.0f);
  raid.improvementDamage[kAntiAir] = std::bit_cast<uint32_t>(-20.0f);  // raises, up to the maximum
  raid.improvementDamage[kRadarStation] = std::bit_cast<uint32_t>(-5.0f);  // an empty slot stays empty
  raid.oil = std::bit_cast<uint32_t>(4.0f);
  raid.metal = std::bit_cast<uint32_t>(0x7FC00000u);  // no number: no damage
  p->ApplyBombingDamage(raid);
  EXPECT_EQ(p->GetIndustry(), 0.0f);
  EXPECT_EQ(p->GetImprovement(kAntiAir)->currentLevel, GetImprovementMaxLevel(kAntiAir));
  EXPECT_EQ(p->GetImprovement(kRadarStation), ProvinceImprovement::GetEmpty());
  // Empty slots share this one object, so a level raised on it would show up in every empty slot.
  EXPECT_EQ(ProvinceImprovement::GetEmpty()->currentLevel, 0.0f);
  EXPECT_EQ(p->oil, 6.0f);
  EXPECT_EQ(p->metal, 3.0f);

  // The first number hits the land fort, 4 - 3 = 1, and the second the coastal fort, whose slot is
  // empty and stays so. The 7 below exceeds the remaining level and stops at 0.
  p->ApplyFortressDamage(3, 2);
  EXPECT_EQ(p->GetLandFortLevel(), 1.0f);
  EXPECT_EQ(p->GetImprovement(kCoastalFort), ProvinceImprovement::GetEmpty());
  p->ApplyFortressDamage(7, 0);
  EXPECT_EQ(p->GetLandFortLevel(), 0.0f);
}

// The number of draws the authority's generator made since it stood at the state: only the
// machine with authority fires the guns.
int DrawsSince(uint32_t state) {
  platform::RandomGenerator replay(state);
  for (int n = 0; n < 100000; ++n) {
    if (replay.State() == platform::AuthorityRandom().State()) return n;
    replay.Next();
  }
  return -1;
}

TEST_F(ProvinceBombingTest, GunsFireTheirLevelRoundedUp) {
  struct Case {
    const char* name;
    float level;
    float factor;
    bool owned;
    int shots;
  };
  const Case cases[] = {
      {"2.5 guns", 2.5f, 1.0f, true, 3},
      {"0.3 guns", 0.3f, 1.0f, true, 1},
      {"2 guns", 2.0f, 1.0f, true, 2},
      {"no factor", 2.5f, 0.0f, true, 0},
      {"no owner", 2.5f, 1.0f, false, 0},
  };
  for (const Case& c : cases) {
    Build(kAntiAir, c.level);
    p->owner = c.owned ? countries[0].get() : nullptr;
    countries[0]->AA_efficiency = c.factor;
    ArmyDivision division(kNullId, countries[0].get());
    List<Division*> targets;
    targets.AddTail(&division);
    platform::AuthorityRandom().Seed(77);
    p->FireAntiAir(targets, false);
    // A land division has no evasion: one pick and one damage draw a shot.
    EXPECT_EQ(DrawsSince(77), 2 * c.shots) << c.name;
    EXPECT_GE(division.pendingStrengthLoss, 1.0f * static_cast<float>(c.shots)) << c.name;
    EXPECT_LE(division.pendingStrengthLoss, 3.0f * static_cast<float>(c.shots)) << c.name;
  }
}

TEST_F(ProvinceBombingTest, HitsByDivisionClass) {
  struct Case {
    const char* name;
    bool ship;
    float strength;
    bool noStrengthLoss;
    bool losesStrength;
    bool losesOrganisation;
  };
  // A weak ship loses organisation but no strength, while a stronger one loses both. An army loses
  // strength alone, and with noStrengthLoss set it loses nothing.
  const Case cases[] = {
      {"ship below 50", true, 40.0f, false, false, true},
      {"ship at 60", true, 60.0f, false, true, true},
      {"army", false, 100.0f, false, true, false},
      {"army, no strength loss", false, 100.0f, true, false, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Division> d;
    if (c.ship)
      d = std::make_unique<Ship>(kNullId, countries[0].get());
    else
      d = std::make_unique<ArmyDivision>(kNullId, countries[0].get());
    d->strength = c.strength;
    p->ApplyAntiAircraftHit(d.get(), c.noStrengthLoss);
    EXPECT_EQ(d->pendingStrengthLoss > 0.0f, c.losesStrength) << c.name;
    EXPECT_EQ(d->pendingOrganisationLoss > 0.0f, c.losesOrganisation) << c.name;
    if (c.ship) {
      // The generator isn't seeded here, so either of the two possible losses is accepted, with a
      // small tolerance for float rounding.
      const float o = d->pendingOrganisationLoss;
      EXPECT_TRUE(std::fabs(o - 0.3f) < 1e-5f || std::fabs(o - 0.45f) < 1e-5f) << c.name << " " << o;
    }
  }
  // An air wing that can evade counts the shot.
  AirWing wing(kNullId, countries[0].get());
  wing.surfacedefence = 3.0f;
  p->ApplyAntiAircraftHit(&wing, false);
  // Only the count is checked, as the outcome of the shot depends on an unseeded draw.
  EXPECT_EQ(wing.antiAirShotsTaken, 1);
}

TEST_F(ProvinceBombingTest, OnlyTheFirst1024DivisionsCanBeHit) {
  Build(kAntiAir, 10.0f);
  countries[0]->AA_efficiency = 300.0f;  // 3000 shots
  std::vector<std::unique_ptr<ArmyDivision>> divisions;
  List<Division*> targets;
  for (int i = 0; i < 1500; ++i) {
    divisions.push_back(std::make_unique<ArmyDivision>(kNullId, countries[0].get()));
    targets.AddTail(divisions.back().get());
  }
  platform::AuthorityRandom().Seed(5);
  p->FireAntiAir(targets, false);
  int hitInFirst = 0;
  for (int i = 0; i < 1500; ++i) {
    if (i < 1024)
      hitInFirst += divisions[static_cast<size_t>(i)]->pendingStrengthLoss > 0.0f ? 1 : 0;
    else
      EXPECT_EQ(divisions[static_cast<size_t>(i)]->pendingStrengthLoss, 0.0f) << i;
  }
  EXPECT_GT(hitInFirst, 900);
}

}  // namespace

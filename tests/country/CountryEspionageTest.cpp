// Spy missions as the target country takes them, forwarded by the host to both machines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "data/Minister.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "rules/Development.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/TwoMachines.h"
#include "world/PlayerMessage.h"

namespace {

// Runs spy missions of country A against country B on two simulated machines and checks that both
// end in the same state. The fixture builds the two-country world and records the messages raised
// on the host. A test prepares the state on both machines, sends one mission event from the host,
// lets it settle, then compares both machines with the expected result. Country tables belong to
// the current machine, so state is set and read through the helper that visits both, while
// messages are checked for the host alone.
constexpr uint32_t kA = 1, kB = 2;  // A acts (the host's player), B is the target
// The mission events by number: they have no names of their own.
constexpr uint16_t kIntelligence = 443, kSmear = 444, kSabotage = 445, kStealTech = 449, kChangeMode = 452,
                   kAssassination = 455;

class CountryEspionage : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(GameDate(5, 3, 4, 1938), kA, kB, 2, [](int) {
      CountryTable[kA]->money = 100.0f;
    });
    side.notifyTexts = [this](int32_t type, uint32_t, const std::vector<std::string>&, const char*, uint32_t) {
      // Without this check, messages raised while the other machine is current would land in the
      // same lists, and the exact comparisons of the tests would fail.
      if (world.Current() != TwoMachines::kHost) return;
      told.push_back(GetMessageTypeInfo(type).key);
      toldTypes.push_back(type);
    };
  }
  // The mission against B, as the host forwards it.
  void Mission(uint16_t type, bool success, bool undetected, uint32_t position = 0) {
    world.Use(TwoMachines::kHost);
    CKQEvent* e;
    if (type == kAssassination) {
      auto* m = new Type455Event(type, *CountryTable[kB]->GetTypedId());
      m->Record().target = kB;
      m->Record().requester = kA;
      m->Record().success = success;
      m->Record().undetected = undetected;
      m->Record().position = position;
      e = m;
    } else {
      auto* m = new EventDiplomaticRequest(type, *CountryTable[kB]->GetTypedId());
      m->Record().target = kB;
      m->Record().requester = kA;
      m->Record().firstFlag = success;
      m->Record().secondFlag = undetected;
      e = m;
    }
    ExecEventNetLocal(e);
    world.Settle();
    world.Use(TwoMachines::kHost);
  }
  // The step runs once per machine and must look countries up inside itself: a pointer fetched
  // outside would belong to one machine's world.
  void OnBoth(const std::function<void()>& step) {
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      step();
    }
    world.Use(TwoMachines::kHost);
  }

  TwoMachines world;
  qortest::ScopedLocalPlayerSide side;
  std::vector<std::string> told;
  std::vector<int32_t> toldTypes;
};

TEST_F(CountryEspionage, SabotagePicksTheSameItemOnBothMachines) {
  OnBoth([] {
    Country* b = CountryTable[kB];
    b->energy = 7.9f;
    for (uint32_t k = 0; k < 3; ++k) {
      // Allocated inside the step, so both machines get an item of their own with the same id.
      auto* item = new Development(TypedId(4712, 800 + k));
      item->total_progress = k == 0 ? 0.15f : 0.5f;
      b->developments.AddTail(item);
    }
  });
  platform::GameRand();  // the host's generator moves on; the choice must not follow it
  Mission(kSabotage, true, true);
  // The 7 is B's energy of 7.9 with the fraction cut off. If the hours leave remainder 1 by 3, the
  // sum leaves (1 + 7) % 3 = 2 and the third item is hit. Date and energy agree on both machines,
  // unlike the generators.
  const uint32_t expected = (static_cast<uint32_t>(GetGameDate().ToHours()) + 7u) % 3u;
  OnBoth([&] {
    uint32_t k = 0;
    for (auto* n = CountryTable[kB]->developments.GetHead(); n; n = n->next, ++k) {
      const float before = k == 0 ? 0.15f : 0.5f;
      // A hit takes 0.2 of progress but stops at zero: 0.5 becomes 0.3, and 0.15 becomes 0 rather
      // than -0.05.
      const float after = k != expected ? before : k == 0 ? 0.0f : 0.3f;
      EXPECT_NEAR(n->value->total_progress, after, 1e-5f) << k;
    }
  });
  EXPECT_EQ(told, std::vector<std::string>{"SPYPRODS"});
}

TEST_F(CountryEspionage, NothingToStealIsAFailure) {
  OnBoth([] {
    CountryTable[kB]->known_techs.AddTail(TypedId(17, 1010));
    // A already knows B's one technology, so the mission fails although its success flag is set,
    // and the spy count stays at 3.
    CountryTable[kA]->known_techs.AddTail(TypedId(17, 1010));
    CountryTable[kA]->per_country_value[kB] = 3;
  });
  Mission(kStealTech, true, true);
  OnBoth([] {
    EXPECT_TRUE(CountryTable[kA]->blueprints.IsEmpty());
    EXPECT_EQ(CountryTable[kA]->per_country_value[kB], 3u);
  });
  EXPECT_EQ(told, std::vector<std::string>{"SPYBLUEF"});
  // With something to steal the blueprint comes, not the technology.
  OnBoth([] { CountryTable[kB]->known_techs.AddTail(TypedId(17, 1020)); });
  told.clear();
  Mission(kStealTech, true, true);
  OnBoth([] {
    EXPECT_TRUE(CountryTable[kA]->blueprints.Contains(TypedId(17, 1020)));
    EXPECT_FALSE(CountryTable[kA]->known_techs.Contains(TypedId(17, 1020)));
  });
}

TEST_F(CountryEspionage, ADiscoveredSmearCostsRelationsOnBothSidesAndTheSpy) {
  OnBoth([] {
    // Starting 5 above the floor shows the clamp: the loss must end at exactly -200 on both sides.
    CountryTable[kB]->relations.Get(kA).SetValue(-195.0f);
    CountryTable[kA]->relations.Get(kB).SetValue(-195.0f);
    // With no spies left, losing one must leave the count at 0 and not go below it.
    CountryTable[kA]->per_country_value[kB] = 0;
  });
  Mission(kSmear, false, false);
  OnBoth([] {
    EXPECT_FLOAT_EQ(CountryTable[kB]->relations.Get(kA).GetValue(), -200.0f);
    EXPECT_FLOAT_EQ(CountryTable[kA]->relations.Get(kB).GetValue(), -200.0f);
    EXPECT_EQ(CountryTable[kA]->per_country_value[kB], 0u);
    EXPECT_FLOAT_EQ(CountryTable[kB]->dissent, 0.0f);
    // The mission text names the target, then the actor, bounded to its field.
    EXPECT_NE(std::string(CountryTable[kB]->spy_message).find(CountryTable[kB]->GetName()), std::string::npos);
  });
  EXPECT_EQ(told, std::vector<std::string>{"SPYSMF"});
}

TEST_F(CountryEspionage, AnAssassinationNeedsSomeoneToTakeThePost) {
  std::vector<Minister*> made;
  OnBoth([&] {
    auto* victim = new Minister();
    victim->SetId(TypedId(9, 950));
    victim->ownerCountry = kB;
    CountryTable[kB]->SetMinister(3, TypedId(9, 950));
    // Collects the victims of both machines, because the test deletes them itself at the end.
    made.push_back(victim);
  });
  Mission(kAssassination, true, true, 3);
  // No other minister was created to follow, so the post keeps its holder and the failure key is
  // told despite the success flag.
  OnBoth([] { EXPECT_EQ(CountryTable[kB]->ministers[3], TypedId(9, 950)); });
  EXPECT_EQ(told, std::vector<std::string>{"SPYASF"});
  // A position outside the cabinet names nobody.
  told.clear();
  Mission(kAssassination, true, true, 12);
  EXPECT_TRUE(told.empty());
  for (Minister* m : made) delete m;
}

// Several message types share the success's key; the one raised must take the target's name
// into the log line, as the failure's does.
TEST_F(CountryEspionage, AFundingAbroadIsAnsweredWithTheTargetsNameEitherWay) {
  const struct {
    bool success;
    const char* key;
    uint32_t spies;
  } cases[] = {{true, "SPYAS", 1}, {false, "SPYAF", 0}};
  for (const auto& c : cases) {
    // The cases share one world, so the count goes back to 0 first; otherwise the spy won in the
    // first case would still show in the failing one.
    OnBoth([] { CountryTable[kA]->per_country_value[kB] = 0; });
    told.clear();
    toldTypes.clear();
    Mission(kIntelligence, c.success, true);
    OnBoth([&] { EXPECT_EQ(CountryTable[kA]->per_country_value[kB], c.spies) << c.key; });
    // Must stop the test on a mismatch: the two lists grow together, so one key here guarantees
    // that toldTypes[0] exists below.
    ASSERT_EQ(told, std::vector<std::string>{c.key});
    const MessageFormShape shape = GetMessageFormShape(GetMessageTypeInfo(toldTypes[0]).form);
    EXPECT_TRUE(shape.logHeader && shape.texts >= 1) << c.key << " as type " << toldTypes[0] << " logs no target";
  }
}

TEST_F(CountryEspionage, ModeChangesTwiceRestoreTheByteAndSpiesStayWithinTen) {
  OnBoth([] { CountryTable[kA]->per_country_value[kB] = 10; });
  Mission(kIntelligence, true, true);
  const float paidOnce = CountryTable[kA]->money;
  // The count started at 10, so a further success must not make it 11.
  OnBoth([] { EXPECT_EQ(CountryTable[kA]->per_country_value[kB], 10u); });
  Mission(kChangeMode, true, true);
  // The second change undoes the first, which brings the byte back to 0 on both machines.
  Mission(kChangeMode, true, true);
  OnBoth([] { EXPECT_EQ(CountryTable[kA]->allies[kB], 0); });
  EXPECT_LE(CountryTable[kA]->money, paidOnce);
}

}  // namespace

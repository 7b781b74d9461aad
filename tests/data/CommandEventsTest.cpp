// Scripted-event, victory and course-of-game commands through the command host the shell
// installs: here a recording host and a table of scripted events.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CommandFixture.h"
#include "core/NamedObject.h"
#include "data/CommandHost.h"
#include "events/EventRouting.h"

namespace {

using namespace commandtest;

// Scripted events by id, each with its own country field.
std::map<uint32_t, std::pair<NamedObject*, int32_t>>& Events() {
  // One table serves both the lookup set in SetUp, which captures nothing, and RecordingHost. It
  // outlives each test but points to members of the fixture, so TearDown must empty it.
  static std::map<uint32_t, std::pair<NamedObject*, int32_t>> events;
  return events;
}

class RecordingHost : public CommandHost {
 public:
  // Events are matched by address, not by id. An event that is not in the table answers 0, the
  // same as one that has no country.
  int32_t GetEventCountry(const NamedObject& event) override {
    for (const auto& [id, entry] : Events())
      if (entry.first == &event) return entry.second;
    return 0;
  }
  // This id is not in the table. It would turn up in deciders if the end of the game were put down
  // to an event.
  TypedId GetEventId(const GameEvent&) override { return TypedId(7, 99); }
  void SleepEvent(NamedObject& event) override { slept.push_back(&event); }
  bool SwitchScenario(const char* name, int32_t when, bool flag) override {
    switched = name;
    switchWhen = when;
    switchFlag = flag;
    return true;
  }
  void DeclareWinner(int32_t outcome, const TypedId& eventId) override {
    outcomes.push_back(outcome);
    deciders.push_back(eventId);
  }
  void SetKingCountryValue(Country&, uint32_t target, float value) override { kingValues[target] = value; }

  std::vector<NamedObject*> slept;
  std::string switched;
  int32_t switchWhen = 0;
  bool switchFlag = false;
  std::vector<int32_t> outcomes;
  std::vector<TypedId> deciders;
  std::map<uint32_t, float> kingValues;
};

class CommandEvents : public CommandWorld {
 protected:
  void SetUp() override {
    CommandWorld::SetUp();
    // Event 1 belongs to country C and event 2 to none, which gives the trigger test both cases.
    Events()[1] = {&own, static_cast<int32_t>(kC)};
    Events()[2] = {&any, 0};
    SetScriptedEventLookup([](const TypedId& id) -> NamedObject* {
      // Only ids of type 7 are looked up, so another kind of object with number 1 or 2 is not
      // taken for an event.
      const uint32_t key = id.id;
      const auto found = Events().find(key);
      return id.type == 7 && found != Events().end() ? found->second.first : nullptr;
    });
    InstallCommandHost(&host);
  }
  void TearDown() override {
    // The host and both events are members of the fixture, so the global pointers to them are
    // removed before it is destroyed.
    InstallCommandHost(nullptr);
    SetScriptedEventLookup(nullptr);
    Events().clear();
  }

  NamedObject own, any;
  RecordingHost host;
};

TEST_F(CommandEvents, TriggerFiresForTheProvinceOwnerElseTheEventsCountryElseTheExecutingOne) {
  // Event 1 goes to its own country C and event 2, which has none, to the executing country A.
  // Where a province owner B is given, it comes before both.
  const struct {
    int32_t which;
    Country* provinceOwner;
    TypedId country;
  } cases[] = {{1, nullptr, TypedId(3, kC)}, {2, nullptr, TypedId(3, kA)}, {2, CountryTable[kB], TypedId(3, kB)},
               {1, CountryTable[kB], TypedId(3, kB)}};
  for (const auto& k : cases) {
    const auto seen = Run({{17, 0, k.which}}, false, nullptr, k.provinceOwner);
    ASSERT_EQ(seen.size(), 1u) << k.which;
    EXPECT_EQ(seen[0].type, CKQEVT_EXECUTE_EVENT);
    EXPECT_EQ(seen[0].receiver, kScriptedEventReceiverId);
    EXPECT_EQ(seen[0].Id(14), TypedId(7, static_cast<uint32_t>(k.which)));
    EXPECT_EQ(seen[0].Id(20), k.country) << k.which;
    EXPECT_LT(seen[0].U32(26), 32768u) << "a seed of the game's generator";
  }
  // Neither 3 nor -1 is in the table, so triggering and putting to sleep both pass over them.
  EXPECT_TRUE(Execute({{17, 0, 3}, {17, 0, -1}, {31, 0, 3}}).empty()) << "no such event";
  EXPECT_TRUE(host.slept.empty());
}

TEST_F(CommandEvents, SleepSwitchEndAndTheKingGoThroughTheHost) {
  // The switch takes its flag from the value and its 7 from when. The outcome 4.9 is cut to 4. The
  // king command names its target in which and passes 10000 although its own value is 0.
  EXPECT_TRUE(Execute({{31, 0, 2},
                       {36, 1.0f, 0, 0, 7, 0, 0, "1939 Blitz"},
                       {38, 4.9f},
                       {33, 0, static_cast<int32_t>(kB)}})
                  .empty());
  ASSERT_EQ(host.slept.size(), 1u);
  EXPECT_EQ(host.slept[0], &any);
  EXPECT_EQ(host.switched, "1939 Blitz");
  EXPECT_EQ(host.switchWhen, 7);
  EXPECT_TRUE(host.switchFlag);
  EXPECT_EQ(host.outcomes, std::vector<int32_t>{4});
  EXPECT_EQ(host.deciders, std::vector<TypedId>{kNullId}) << "a technology's list has no deciding event";
  EXPECT_FLOAT_EQ(host.kingValues[kB], 10000.0f);
}

TEST_F(CommandEvents, WithoutAHostTheseCommandsDoNothing) {
  // The fixture's host still exists but is no longer installed, so its empty lists show that
  // nobody called it.
  InstallCommandHost(nullptr);
  EXPECT_TRUE(Execute({{31, 0, 2}, {36, 1.0f, 0, 0, 0, 0, 0, "x"}, {38, 1.0f}}).empty());
  EXPECT_TRUE(host.slept.empty());
  EXPECT_TRUE(host.outcomes.empty());
}

}  // namespace

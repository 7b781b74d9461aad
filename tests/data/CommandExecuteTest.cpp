// Effect commands run as game events: what each command posts, to whom, in which order and
// with which posting, seen through the recording sink on two machines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <typeinfo>
#include <vector>

#include "core/NamedCounter.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/EventCatalogue.h"
#include "events/EventTypes.h"
#include "CommandFixture.h"
#include "support/RecordingSink.h"
#include "support/TwoMachines.h"

namespace {

using namespace commandtest;

class CommandExecute : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests use the global flag dictionary on host and client alike, so the callback creates
    // it as part of the start.
    world.StartTwoCountries(kStart, kA, kB, 6, [](int) { TheGlobals->CreateFlags(); });
  }

  // Runs the commands for country A on the current machine and processes what was queued.
  std::vector<RecordedEvent> Execute(std::initializer_list<Cmd> commands) {
    // The sink is cleared before each run, so the result holds this list's events alone. RunAll
    // follows the list because some commands only queue their event; without it those would be
    // absent.
    CommandList list;
    Fill(list, commands);
    sink.Clear();
    list.Execute(CountryTable[kA], nullptr, nullptr);
    TheScheduler->RunAll();
    return sink.events;
  }
  // The way a scenario's load takes: the same steps as Execute, but through PostCommands, which is
  // given the country alone.
  std::vector<RecordedEvent> PostAtLoad(std::initializer_list<Cmd> commands) {
    CommandList list;
    Fill(list, commands);
    sink.Clear();
    list.PostCommands(CountryTable[kA]);
    TheScheduler->RunAll();
    return sink.events;
  }
  static Country& A() { return *CountryTable[kA]; }

  // The sink is declared after the machines and so is destroyed before them.
  TwoMachines world;
  RecordingSink sink;
};

const TypedId kCountryA(3, kA);

TEST_F(CommandExecute, NumbersAreConvertedAsEachCommandSays) {
  // Says how the bytes at the given offset are read. The expected number is kept as a double,
  // which holds each of the three kinds exactly.
  enum Kind { I32, F32, U8 };
  // Types 141 and 8 round to the nearest whole number, halves to the even one: 2.5 gives 2, 3.5
  // gives 4 and 0.5 gives 0. Types 59, 157 and 244 cut towards zero, so 17.9 gives 17 and -2.9
  // gives -2. Type 60 takes its number from which. Type 142 is a percentage, so 50 becomes 0.5.
  // Type 252 cuts 3.9 to 3 but sends it as a float, and with the brigade flag it posts a different
  // event.
  const struct {
    Cmd command;
    uint16_t event;
    size_t offset;
    Kind kind;
    double expected;
  } cases[] = {
      {{141, 2.5f}, CKQEVT_MAX_REACTOR_SIZE, 14, I32, 2},   {{141, 3.5f}, CKQEVT_MAX_REACTOR_SIZE, 14, I32, 4},
      {{141, -2.5f}, CKQEVT_MAX_REACTOR_SIZE, 14, I32, -2}, {{8, 0.5f}, CKQEVT_GAIN_MANPOWER, 14, I32, 0},
      {{8, 1.5f}, CKQEVT_GAIN_MANPOWER, 14, I32, 2},        {{59, 17.9f}, CKQEVT_GAIN_TECH, 14, I32, 17},
      {{60, 0, 4210}, CKQEVT_GAIN_TECH, 14, I32, 4210},     {{157, 2.9f}, CKQEVT_CARRIER_LEVEL, 14, I32, 2},
      {{157, -2.9f}, CKQEVT_CARRIER_LEVEL, 14, I32, -2},    {{244, 3.7f}, CKQEVT_EXTRA_TC, 14, I32, 3},
      {{142, 50.0f}, CKQEVT_NUKE_DAMAGE, 14, F32, 0.5},     {{252, 3.9f, 4}, CKQEVT_SCRAP_DIVISION_MODEL, 18, F32, 3.0},
      {{252, 3.9f, 4, 0, 0, 1}, CKQEVT_SCRAP_BRIGADE_MODEL, 14, I32, 4},
      {{133, 0, 7}, CKQEVT_ACTIVATE_UNIT_TYPE, 18, U8, 0},  // the same event as activate_unit_type
      {{132, 0, 7}, CKQEVT_ACTIVATE_UNIT_TYPE, 18, U8, 1},
      {{145, 1.5f, 2}, CKQEVT_SURPRISE, 18, I32, 2},        {{136, 1.5f, 3}, CKQEVT_BUILDING_PROD_MOD, 14, I32, 3},
      {{153, 0.75f}, CKQEVT_EFFICIENCY_MODIFIER, 18, I32, 2},
      {{80, 4.0f}, CKQEVT_CHANGE_OFFMAP_PRODUCTION, 14, I32, -1},
      {{87, 4.0f}, CKQEVT_CHANGE_OFFMAP_PRODUCTION, 22, F32, 4.0},
  };
  for (const auto& k : cases) {
    const auto seen = Execute({k.command});
    ASSERT_EQ(seen.size(), 1u) << "type " << k.command.type << " value " << k.command.value;
    EXPECT_EQ(seen[0].type, k.event) << k.command.type;
    EXPECT_EQ(seen[0].receiver, kCountryA) << k.command.type;
    if (k.kind == I32)
      EXPECT_EQ(seen[0].I32(k.offset), static_cast<int32_t>(k.expected)) << k.command.type << " " << k.command.value;
    else if (k.kind == U8)
      EXPECT_EQ(seen[0].U8(k.offset), static_cast<uint8_t>(k.expected)) << k.command.type;
    else
      EXPECT_FLOAT_EQ(seen[0].F32(k.offset), static_cast<float>(k.expected)) << k.command.type;
  }
}

TEST_F(CommandExecute, FlagsChangeTheirDictionariesAndOnlyGlobalOnesTellTheOtherMachines) {
  NamedCounterDictionary& global = *TheGlobals->GetFlags();
  NamedCounterDictionary& local = *A().ai_preferences->GetFlags();
  // Works only for a flag that exists, as Find gives null for an unknown name. Absent flags are
  // therefore checked through Find itself.
  const auto value = [](NamedCounterDictionary& d, const char* name) { return d.Find(name)->value; };
  // In a network game each global flag command tells the other machines by a flag event.
  const auto seen =
      Execute({{269, 0.0f, 0, 0, 0, 0, 0, "a"}, {269, 0.5f, 0, 0, 0, 0, 0, "b"}, {269, 3.7f, 0, 0, 0, 0, 0, "c"},
               {270, 0.0f, 0, 0, 0, 0, 0, "d"}, {270, 0.0f, 0, 0, 0, 0, 0, "d"},
               {270, -2.5f, 0, 0, 0, 0, 0, "e"}, {269, 5.0f, 0, 0, 0, 0, 0, "f"},
               {271, 0.0f, 0, 0, 0, 0, 0, "f"}});
  // The order of types shows which commands share an event: 269 and 271 both send the setting one,
  // 270 the adding one. Eight commands give eight events, even where the value does not look like
  // a change.
  std::vector<uint16_t> types;
  for (const auto& e : seen) types.push_back(e.type);
  const uint16_t set = CKQEVT_SET_FLAG, inc = CKQEVT_INC_FLAG;
  EXPECT_EQ(types, (std::vector<uint16_t>{set, set, set, inc, inc, inc, set, set}));
  // Type 269 cuts its number to a whole one but sets 1 where that leaves 0, so 0 and 0.5 both give
  // 1 while 3.7 gives 3.
  EXPECT_EQ(value(global, "a"), 1);
  EXPECT_EQ(value(global, "b"), 1);
  EXPECT_EQ(value(global, "c"), 3);
  EXPECT_EQ(value(global, "d"), 2) << "type 270 with 0 adds 1, twice";
  EXPECT_EQ(value(global, "e"), -2);
  // Type 271 sets the flag to 0 and does not remove it, so Find still returns an entry.
  EXPECT_EQ(value(global, "f"), 0);
  EXPECT_EQ(local.Find("a"), nullptr);

  EXPECT_TRUE(Execute({{272, 0.5f, 0, 0, 0, 0, 0, "a"}, {273, 4.0f, 0, 0, 0, 0, 0, "a"},
                       {272, 2.0f, 0, 0, 0, 0, 0, "g"}, {274, 0.0f, 0, 0, 0, 0, 0, "g"}})
                  .empty())
      << "the local flags stay on the machine";
  // Type 272 sets the flag to 1, as 0.5 is cut to 0 and then counts as 1, and type 273 adds 4.
  EXPECT_EQ(value(local, "a"), 5);
  EXPECT_EQ(value(local, "g"), 0);
  EXPECT_EQ(value(global, "a"), 1) << "the local commands leave the global flags";
}

TEST_F(CommandExecute, UnitStatisticsGoToEveryTypeOfAClassInOrder) {
  // With the seventh field set, which names a class and the command is spread over its types:
  // class 0 covers 0 to 11, class 2 covers 12 to 20 and class 1 covers 21 to 30, with no gap and
  // no overlap. Without it, which is the unit type itself. The sixth field marks a brigade and
  // selects the other event.
  const struct {
    Cmd command;
    uint16_t event;
    std::vector<int32_t> types;
  } cases[] = {
      {{98, 2.0f, 1, 0, 0, 0, 1}, CKQEVT_UPDATE_DIVISION_VALUE, {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
      {{98, 2.0f, 0, 0, 0, 0, 1}, CKQEVT_UPDATE_DIVISION_VALUE, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {{98, 2.0f, 2, 0, 0, 0, 1}, CKQEVT_UPDATE_DIVISION_VALUE, {12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {{98, 2.0f, 4}, CKQEVT_UPDATE_DIVISION_VALUE, {4}},
      {{98, 2.0f, 5, 0, 0, 1}, CKQEVT_UPDATE_EXTRA_VALUE, {5}},
  };
  for (const auto& k : cases) {
    const auto seen = Execute({k.command});
    ASSERT_EQ(seen.size(), k.types.size()) << "which " << k.command.which;
    for (size_t i = 0; i < seen.size(); ++i) {
      // The fields of this event lie at 14 for the value, 18 for when, 22 for the unit type, 26
      // for the kind of value and 30 for the relative flag.
      EXPECT_EQ(seen[i].type, k.event);
      EXPECT_EQ(seen[i].I32(22), k.types[i]);
      EXPECT_FLOAT_EQ(seen[i].F32(14), 2.0f);
      EXPECT_EQ(seen[i].U32(26), 0u) << "soft_attack is value kind 0";
      EXPECT_EQ(seen[i].sendFlag, 1) << "processed now and sent";
    }
  }
  // The fourth field is where and the fifth is when. The last two kinds run against the order of
  // their types: 130 gives 32 and 129 gives 33.
  const auto relative = Execute({{112, -5.0f, 3, 1, 1}, {112, -5.0f, 3, 0, 0}, {130, 1.0f, 3}, {129, 1.0f, 3}});
  ASSERT_EQ(relative.size(), 4u);
  EXPECT_EQ(relative[0].U32(26), 16u) << "build_cost";
  EXPECT_EQ(relative[0].U8(30), 1) << "where 1: relative";
  EXPECT_EQ(relative[0].U32(18), 1u) << "when";
  EXPECT_EQ(relative[1].U8(30), 0);
  EXPECT_EQ(relative[2].U32(26), 32u) << "speed_cap_at";
  EXPECT_EQ(relative[3].U32(26), 33u) << "speed_cap_aa";

  // The twin that takes a technology back carries the value negated.
  CommandList list;
  Fill(list, {{99, 1.5f, 4}});
  sink.Clear();
  // The scheduler is not run here: the event reaches the sink during the call itself. The command
  // keeps its 1.5, and only the posted value changes sign.
  PostUpdateDivisionValueNegated(&A(), list.GetHead()->value, UnitValueKindOf(99));
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_FLOAT_EQ(sink.events[0].F32(14), -1.5f);
  EXPECT_EQ(sink.events[0].U32(26), 1u);
}

TEST_F(CommandExecute, TerrainModifiersCarryTheirIndex) {
  // Up to type 174 the index is the type less 159. Type 175 posts nothing and takes no index, so
  // from 176 on it is the type less 160: 176 gives 16 and 204 gives 44. A new type put in between
  // would shift all later ones.
  const struct {
    int32_t type;
    int32_t index;  // -1: nothing posted
  } cases[] = {{159, 0}, {174, 15}, {175, -1}, {176, 16}, {177, 17}, {190, 30}, {191, 31}, {204, 44}};
  for (const auto& k : cases) {
    const auto seen = Execute({{k.type, 0.1f, 6}});
    if (k.index < 0) {
      EXPECT_TRUE(seen.empty()) << "paradrop_attack";
      continue;
    }
    ASSERT_EQ(seen.size(), 1u) << k.type;
    EXPECT_EQ(seen[0].type, CKQEVT_UNIT_MODIFIER);
    EXPECT_FLOAT_EQ(seen[0].F32(14), 0.1f);
    EXPECT_EQ(seen[0].I32(18), 6);
    EXPECT_EQ(seen[0].I32(22), k.index) << k.type;
  }
}

TEST_F(CommandExecute, ResourceIsAShareOfTheCountrysProduction) {
  // oil, metal, energy, rare materials
  A().raw_production[0] = 10.0f;
  // The production array and the command number their resources differently: energy is which 1 but
  // entry 2, metal is which 2 but entry 1. All four amounts differ, so a mix-up would show. Half
  // of the 30 energy is 15, half of the 80 metal is 40.
  A().raw_production[1] = 80.0f;
  A().raw_production[2] = 30.0f;
  A().raw_production[3] = 6.0f;
  const struct {
    int32_t which;
    uint16_t event;
    float amount;
  } cases[] = {{0, CKQEVT_OIL, 5.0f}, {1, CKQEVT_ENERGY, 15.0f}, {2, CKQEVT_METAL, 40.0f}, {3, CKQEVT_RARE_MATERIALS, 3.0f}};
  for (const auto& k : cases) {
    const auto seen = Execute({{243, 50.0f, k.which}});
    ASSERT_EQ(seen.size(), 1u) << k.which;
    EXPECT_EQ(seen[0].type, k.event);
    EXPECT_FLOAT_EQ(seen[0].F32(14), k.amount);
    EXPECT_EQ(seen[0].I32(18), -1) << "the national stockpile";
  }
  // These numbers name no resource with an event of its own, and must be turned away before they
  // are used as an index.
  for (int32_t which : {-1, 6, 7}) EXPECT_TRUE(Execute({{243, 50.0f, which}}).empty()) << which;
}

TEST_F(CommandExecute, SuppliesAndOilGoWhereTheCommandSays) {
  // Types 73 and 74 hand where on as the province. Types 75, 77 and 90 ignore it: with 5 given
  // they still send -1, the national stockpile.
  const struct {
    Cmd command;
    int32_t province;  // 0: nothing posted
  } cases[] = {
      {{73, 5.0f, 0, 0}, 0},  {{73, 5.0f, 0, 3}, 3},    {{73, 5.0f, 0, -1}, -1}, {{74, 5.0f, 0, 5}, 5},
      {{75, 5.0f, 0, 5}, -1}, {{77, 5.0f, 0, 5}, -1},   {{90, 5.0f, 0, 5}, -1},
  };
  for (const auto& k : cases) {
    const auto seen = Execute({k.command});
    ASSERT_EQ(seen.size(), 1u) << k.command.type;
    EXPECT_EQ(seen[0].I32(18), k.province) << k.command.type << " where " << k.command.where;
  }
  // Province ids outside the map count as missing.
  for (int32_t where : {2608, 100000}) EXPECT_TRUE(Execute({{73, 5.0f, 0, where}}).empty()) << where;
}

TEST_F(CommandExecute, ConvoyPoolsGoToTheCountryWhich) {
  // The event goes to the country named in which, not to the one that runs the list. The amount is
  // cut towards zero, so 3.7 gives 3 and -2.2 gives -2.
  const auto seen = Execute({{235, 3.7f, static_cast<int32_t>(kB)}, {236, -2.2f, static_cast<int32_t>(kB)}});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, CKQEVT_TRANSPORT_POOL);
  EXPECT_EQ(seen[0].receiver, TypedId(3, kB));
  EXPECT_EQ(seen[0].I32(14), 3);
  EXPECT_EQ(seen[1].type, CKQEVT_ESCORT_POOL);
  EXPECT_EQ(seen[1].I32(14), -2);
  // No country stands at any of these numbers, so there is no one to receive the event and the
  // command is passed over.
  for (int32_t which : {-1, static_cast<int32_t>(kEmptySlot), 284, 70000})
    EXPECT_TRUE(Execute({{235, 1.0f, which}}).empty()) << which;
}

TEST_F(CommandExecute, ResearchProjectsAreAskedOfTheEconomyServerForKnownTechnologies) {
  EXPECT_TRUE(Execute({{226, 0, 5}, {227, 0, 5}}).empty()) << "no technology 5";
  auto* tech = new TechApplication();
  // Which 5 is looked up as the id (17, 5), so the technology counts as known once it has this id.
  tech->SetId(TypedId(17, 5));
  // The technology must last as long as the machines may refer to it, so its deletion is left to
  // the end of the host's world.
  world.AtEnd(TwoMachines::kHost, [tech] { delete tech; });
  // A known technology is enough to start a project, but moving one to the front needs a project
  // that is already running on it.
  EXPECT_TRUE(Execute({{227, 0, 5}}).empty()) << "not researched";

  const auto started = Execute({{226, 0, 5}});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].type, CKQEVT_START_PROJECT);
  EXPECT_EQ(started[0].receiver, kEconomyReceiverId);
  EXPECT_EQ(started[0].Id(20), TypedId(17, 5));

  // A project with no technology set stands first in the country's list, so the search has to go
  // past it and cannot simply take the head.
  auto* other = new ResearchProject(&A());
  other->SetId(TypedId(4712, 900));
  auto* project = new ResearchProject(&A());
  project->SetId(TypedId(4712, 901));
  project->SetApplication(tech);
  A().research_projects.AddTail(other);
  A().research_projects.AddTail(project);
  const auto prio = Execute({{227, 0, 5}});
  ASSERT_EQ(prio.size(), 1u);
  EXPECT_EQ(prio[0].type, CKQEVT_PRIO_PROJECT);
  // The request names the project and not the technology, unlike the request to start one.
  EXPECT_EQ(prio[0].Id(20), TypedId(4712, 901));
}

TEST_F(CommandExecute, EmptyListsUnknownTypesAndTypesWithoutEffectPostNothing) {
  EXPECT_TRUE(Execute({}).empty());
  // The first three lie outside the known types; the others are in range but post nothing, even
  // with value, which and where filled in.
  for (int32_t type : {-1, 275, 300, 2, 13, 56, 175, 241, 242, 254})
    EXPECT_TRUE(Execute({{type, 1.0f, 1, 1}}).empty()) << type;
  // The two unknown types come first, so the single event proves that the run went on to the third
  // command.
  const auto rest = Execute({{-1, 1.0f}, {275, 1.0f}, {148, 0.5f}});
  ASSERT_EQ(rest.size(), 1u) << "an unknown type does not stop the run";
  EXPECT_EQ(rest[0].type, CKQEVT_AA_BATTERIES);
}

TEST_F(CommandExecute, EventsProcessedNowComeBeforeTheNextCommandQueuedOnesAfterTheList) {
  CommandList list;
  // Types 157 and 245 are processed at once, types 8 and 73 are queued. The list alternates them,
  // so the order of the events differs from the order of the commands.
  Fill(list, {{8, 5.0f}, {157, 2.0f}, {73, 4.0f}, {245, 1.0f}});
  sink.Clear();
  // The list is run directly and not through the helper, which would empty the queue before the
  // first look at the sink.
  list.Execute(&A(), nullptr, nullptr);
  EXPECT_EQ(sink.Types(), (std::vector<uint16_t>{CKQEVT_CARRIER_LEVEL, CKQEVT_TC_MOD}));
  TheScheduler->RunAll();
  EXPECT_EQ(sink.Types(),
            (std::vector<uint16_t>{CKQEVT_CARRIER_LEVEL, CKQEVT_TC_MOD, CKQEVT_GAIN_MANPOWER, CKQEVT_SUPPLIES}));
  // Both flags are the same for the events processed at once and for the queued ones: the
  // difference lies in time, not in who receives them.
  for (const RecordedEvent& e : sink.events) {
    EXPECT_EQ(e.sendFlag, 1) << e.type;
    EXPECT_EQ(e.localFlag, 1) << e.type;
  }
}

TEST_F(CommandExecute, OnlyTheMachineWithAuthorityRunsTheList) {
  // The client holds the same country but has no authority over it, so it neither posts an event
  // nor changes a flag, and asks nothing of the host.
  world.Use(TwoMachines::kClient);
  EXPECT_TRUE(Execute({{157, 2.0f}, {8, 1.0f}, {269, 1.0f, 0, 0, 0, 0, 0, "x"}}).empty());
  EXPECT_EQ(TheGlobals->GetFlags()->Find("x"), nullptr);
  EXPECT_TRUE(world.machine(TwoMachines::kHost).inbox.empty());
}

TEST_F(CommandExecute, TheClientSeesTheHostsEventsInTheSameOrder) {
  // The commands give 14 events: ten for the unit class and one for each of the other four.
  Execute({{8, 5.0f}, {98, 1.0f, 1, 0, 0, 0, 1}, {157, 2.0f}, {243, 50.0f, 2}, {235, 1.0f, static_cast<int32_t>(kB)}});
  world.Settle();
  // The sink records both machines, so the events are separated by whether the machine that
  // handled them has authority.
  const auto host = sink.OnAuthority(true);
  const auto client = sink.OnAuthority(false);
  ASSERT_EQ(host.size(), 14u);
  ASSERT_EQ(client.size(), host.size());
  // The date stamp aside: the client dates what it receives.
  const auto unstamped = [](std::vector<uint8_t> bytes) {
    // Bytes 2 to 7 hold the date. They are set to zero on both sides, so that everything else can
    // be compared byte for byte.
    std::fill(bytes.begin() + 2, bytes.begin() + 8, 0);
    return bytes;
  };
  for (size_t i = 0; i < host.size(); ++i) {
    EXPECT_EQ(client[i].type, host[i].type) << i;
    EXPECT_EQ(client[i].receiver, host[i].receiver) << i;
    EXPECT_EQ(unstamped(client[i].bytes), unstamped(host[i].bytes)) << i;
    EXPECT_EQ(client[i].sendFlag, 0) << "not sent back";
  }
}

// Every command type, during play and at a scenario's load: each event is the class the
// catalogue names for its type, at the catalogue's size.
TEST_F(CommandExecute, EveryPostedEventIsOfItsCataloguesClassAndSize) {
  // The technology gets number kB because every command in the loop has kB as its which. That lets
  // the research commands find something as well.
  auto* tech = new TechApplication();
  tech->SetId(TypedId(17, kB));
  world.AtEnd(TwoMachines::kHost, [tech] { delete tech; });
  size_t seen = 0;
  // The range runs one past the known types at either end, so unknown types are covered too.
  for (int32_t type = -1; type <= 275; ++type) {
    for (uint8_t brigade : {0, 1}) {
      const Cmd command{type, 1.0f, static_cast<int32_t>(kB), 2, 0, brigade, 0, "f"};
      for (bool atLoad : {false, true}) {
        const auto events = atLoad ? PostAtLoad({command}) : Execute({command});
        for (const RecordedEvent& e : events) {
          // Requests to the servers go by authority: the host processes them without sending.
          if (e.receiver == kEconomyReceiverId || e.receiver == kDiplomacyReceiverId || e.receiver == kAllServersId)
            continue;
          const EventTypeInfo* info = GetEventTypeInfo(e.type);
          ASSERT_TRUE(info && info->eventClass) << e.type;
          // The type records are compared as objects, since two pointers may differ for the same
          // class.
          EXPECT_TRUE(*e.eventClass == *info->eventClass) << "type " << type << " posts " << e.type;
          EXPECT_EQ(e.Size(), info->sizeBase) << "type " << type << " posts " << e.type;
          // Only the way of posting differs between the two runs: events of play are sent on,
          // those of a load stay on this machine.
          EXPECT_EQ(e.sendFlag, atLoad ? 0 : 1) << type;
          ++seen;
        }
      }
    }
  }
  // Guards against a loop that passes because hardly anything was posted or everything was
  // skipped.
  EXPECT_GT(seen, 300u);
}

TEST_F(CommandExecute, StartingTechnologiesPostTheirLastingEffectsHereOnly) {
  // Four of the nine commands post. The gains of manpower, technology and supplies and the flag
  // take effect only in play, and resource 7 does not exist. What remains is the unit value, the
  // reactor size, the carrier level and the scrapped model, in the order of the list.
  const auto seen = PostAtLoad({{8, 5.0f},
                                {59, 3.0f},
                                {269, 1.0f, 0, 0, 0, 0, 0, "x"},
                                {73, 2.0f},
                                {98, 1.0f, 4},
                                {141, 2.5f},
                                {157, 2.9f},
                                {252, 3.9f, 4},
                                {243, 50.0f, 7}});
  EXPECT_EQ(TheGlobals->GetFlags()->Find("x"), nullptr);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].type, CKQEVT_UPDATE_DIVISION_VALUE);
  EXPECT_EQ(seen[1].type, CKQEVT_MAX_REACTOR_SIZE);
  EXPECT_EQ(seen[1].I32(14), 2);
  EXPECT_EQ(seen[2].I32(14), 2) << "carrier_level truncates";
  // In play the same command sends 3, so the two ways must not be merged without settling this
  // difference.
  EXPECT_FLOAT_EQ(seen[3].F32(18), 3.9f) << "the load keeps the model number as read";
  for (const RecordedEvent& e : seen) {
    EXPECT_EQ(e.sendFlag, 0);
    EXPECT_EQ(e.localFlag, 1);
  }
  // Pump gives anything that had been sent the chance to arrive, so the empty inbox means more
  // than that it was read too early.
  world.Pump();
  EXPECT_TRUE(world.machine(TwoMachines::kClient).inbox.empty()) << "nothing is sent";
}

TEST_F(CommandExecute, StartingTechnologiesChangeRelationsAndPolicy) {
  // Type 12 names the relation to reach and the event carries the difference: from 80 to 50 is
  // -30. Type 11 already is a difference and goes out as 7.5.
  A().relations.Get(kB).SetValue(80.0f);
  A().policy->sliders[3] = 5;
  const auto seen = PostAtLoad({{12, 50.0f, static_cast<int32_t>(kB)},
                                {11, 7.5f, static_cast<int32_t>(kB)},
                                {224, 7.0f, 2},
                                {223, -1.5f, 3},
                                {50, 4.0f, static_cast<int32_t>(kB)},
                                {12, 50.0f, 284},
                                {223, 1.0f, 7},
                                {50, 4.0f, static_cast<int32_t>(kEmptySlot)},
                                {260, 2.0f, 0, 1},
                                {260, 2.0f, 3, 1}});
  // Ten commands give six events. Country 284, slider 7, the empty slot and the resource command
  // with which 0 are passed over, and the commands between them still run.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].type, CKQEVT_EXEC_RELATION);
  EXPECT_FLOAT_EQ(seen[0].F32(14), -30.0f);
  EXPECT_EQ(seen[0].U32(22), kA);
  EXPECT_EQ(seen[0].U32(26), kB);
  EXPECT_FLOAT_EQ(seen[1].F32(14), 7.5f);
  EXPECT_EQ(seen[2].type, CKQEVT_EXEC_CHANGE_POLICY);
  EXPECT_EQ(seen[2].U32(14), 2u);
  EXPECT_EQ(seen[2].U32(18), 6u) << "set_domestic 7 is the slider value 6";
  EXPECT_EQ(seen[2].U8(26), 1);
  // From 5, a change of -1.5 ends at 3: the half is not carried up to 4.
  EXPECT_EQ(seen[3].U32(18), 3u) << "domestic -1.5 on a slider at 5";
  EXPECT_EQ(seen[4].type, CKQEVT_BELLIGERENCE);
  EXPECT_EQ(seen[4].receiver, TypedId(3, kB));
  EXPECT_EQ(seen[5].type, CKQEVT_ADD_PROV_RESOURCE);
  // The event holds the province from where first and then which, the reverse of their order in
  // the command.
  EXPECT_EQ(seen[5].I32(14), 1);
  EXPECT_EQ(seen[5].I32(18), 3);
}

// A policy change at load is a request to the economy server: the host asks its own, a
// client asks nothing (the host's request would otherwise reach it twice).
TEST_F(CommandExecute, StartingPolicyRequestsStayOnTheHost) {
  // Type 225 goes to the economy server as a request, while types 223 and 224 above go out as a
  // change with the new slider value already worked out.
  const auto host = PostAtLoad({{225, 1.0f, 3}});
  ASSERT_EQ(host.size(), 1u);
  EXPECT_EQ(host[0].type, CKQEVT_REQ_CHANGE_POLICY);
  EXPECT_EQ(host[0].receiver, kEconomyReceiverId);
  EXPECT_EQ(host[0].sendFlag, 0);
  world.Use(TwoMachines::kClient);
  // On the client the list gives no event at all, and the pump that follows shows that no request
  // went to the host either.
  EXPECT_TRUE(PostAtLoad({{225, 1.0f, 3}}).empty());
  world.Pump();
  EXPECT_TRUE(world.machine(TwoMachines::kHost).inbox.empty());
}

}  // namespace

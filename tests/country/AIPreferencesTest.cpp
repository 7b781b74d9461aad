#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DataDirFixture.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/AIPreferences.h"
#include "country/BomberPrefs.h"
#include "country/CountryTag.h"
#include "data/Technology.h"
#include "events/GameTimer.h"
#include "support/ScopedService.h"
#include "world/Geography.h"

namespace {

// Installed as the exit for parse errors. It must not return, and the exception carries the
// message out through the reader to Fault, or fails the test that did not expect it.
[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

// A list of n entries, entry i made by make(i).
template <class Make>
auto Entries(size_t n, Make make) {
  // The element type is taken from what make returns, so one helper builds lists of all four entry
  // types below. The decltype does not call make, and n = 0 gives an empty list.
  std::vector<decltype(make(size_t{0}))> list;
  for (size_t i = 0; i < n; ++i) list.push_back(make(i));
  return list;
}

// A block with every kind of key, list and record.
constexpr const char* kWholeBlock =
    "switch = yes flags = { x = 2 } war = 12 ferocity = yes neutrality = 7.5 combat = { FRA = 2 ENG } "
    "resistance = { ITA = 3 } protect = { FRA } befriend = { ENG = 4 } demand_claims = { ITA } liberate = { "
    "FRA } "
    "target = { 12 = 3 } exp_force_ratios = { FRA = 0.5 } no_exp_forces_to = { ENG } max_front_ratios = { "
    "ITA = 2 } "
    "admiral = { target = { 100 = 10 } core = { 7 } base = { 8 } ignore = { \"Aegean Sea\" } "
    "num_attack_fleets = 3 } "
    "trade = { embargo = { SOV } favored = { ITA = 3 } oil = 2 supplies = 0 } "
    "tech_sharing = { embargo = { ENG } favored = { JAP = 3 } prioritized = { 1040 = 50 } not = { 5010 } } "
    "invasion = { staging_province = { 5 } target = { 6 = 1 } redirect = priority ignore = yes } "
    "technology = { endgoal = { 2010 } preference = { 2020 } ignore = { 2030 } naval = 3 } "
    "leader_ratio = { air_general = 0.5 } bomber = { units = 1 } "
    "air_marshal = { icxdayscostfactor = 12 nukestriketolerance = 2 nukestrikedesirability = 7 "
    "taskforcetype = { name = \"Fast Bombers\" desiredratio = 0.5 rangeweight = 3 idle = yes rebase = yes "
    "air_supply = yes } } "
    "garrison = { defend_overseas_beaches = yes reserves = 7 country_priorities = { FRA = 3 } "
    "province_priorities = { 12 = -1 } area_multiplier = { 40 = 1.5 } ignore = { 9 } } "
    "military = { relative_build_scheme = no max_batch_war = 300 armor = 20 artillery = 40 none = 50 } "
    "upgrade = { armor = no } "
    "front = { recklessness = 3 distrib_vs_ai = reactive distrib_vs_human = even province_priorities = { 12 "
    "= 1.5 } "
    "enemy_handicap = { ENG = 30 } passivity = { ITA = 20 } } "
    "construction = { AA_batteries = not_atwar AA_provs = { 12 12 } fort_borders = { FRA } "
    "nuclear_reactor_prov = 40 ic_at_war = no } "
    "spyprefs = { percentage_on_spies = 0.25 spyprefsdata = { country = FRA coup = 2 NumberOfSpies = 3.5 } "
    "spyprefsdata = { country = GER home_defence = yes counter_espionage = 5 } }";

// A text read into a fresh object, what it leaves there and how the object writes it.
struct ReadCase {
  // The content of a file without braces around it, as the reader takes a whole file to be the
  // block.
  const char* text;
  // Runs straight after reading, before the object is written.
  std::function<void(const AIPreferences&)> check;
  const char* written;     // a part of the written block it must hold
  const char* notWritten;  // a part it must not hold
};

class AIPreferencesTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Set after the base is ready and taken out before the base is torn down, so the throwing exit
    // is in place just while a test body can read.
    SetParseErrorExit(Throw);
  }
  void TearDown() override {
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }

  // Reads `text` as a whole preference file over what `prefs` holds.
  void Read(AIPreferences& prefs, const std::string& text) {
    Put("prefs.ai", text);
    ScriptFile in("prefs.ai", "r");
    ScriptReader reader(&in);
    // A parse error does not show up here as a value: it leaves through the exception. A text that
    // ends inside a list also gives 0.
    EXPECT_EQ(prefs.Read(reader), 0);
  }
  // The block as written, each run of blanks and line ends made one blank.
  std::string Write(const PrefsBlock& prefs) {
    std::string flat;
    // The node tree made for this call is handed over and released by the helper, so nothing is
    // kept here.
    for (char c : WrittenAndReleased(prefs.ToScriptNode())) {
      const bool blank = c == ' ' || c == '\n' || c == '\r';
      // A blank is added unless the text already ends in one. The line end after the closing brace
      // becomes a blank too, which is why the expected blocks end in "} ".
      if (!blank || flat.empty() || flat.back() != ' ') flat += blank ? ' ' : c;
    }
    return flat;
  }
  template <size_t N>
  void CheckCases(const ReadCase (&cases)[N]) {
    for (const ReadCase& c : cases) {
      // A new object for each case, so that no list or value carries over from the case before.
      AIPreferences prefs;
      Read(prefs, c.text);
      c.check(prefs);
      const std::string written = Write(prefs);
      // A null on either side skips that check, so a case can look at the object alone or at the
      // text alone.
      if (c.written) {
        EXPECT_NE(written.find(c.written), std::string::npos) << c.text << "\n" << written;
      }
      if (c.notWritten) {
        EXPECT_EQ(written.find(c.notWritten), std::string::npos) << c.text << "\n" << written;
      }
    }
  }
  // The text the parse error ends the program with; empty when the text reads.
  std::string Fault(const std::string& text) {
    AIPreferences prefs;
    try {
      Read(prefs, text);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  // Looked up while the fixture is being constructed, which is before SetUp, so the lookup must
  // not depend on what SetUp prepares.
  const uint32_t fra = FindCountryByTag("FRA"), eng = FindCountryByTag("ENG"), ita = FindCountryByTag("ITA");
};

// The Part's cases of reading, one fresh object each, with what they leave and how the
// affected keys are written.
TEST_F(AIPreferencesTest, KeysReadAsTheirKindsAndWriteBack) {
  // Rules shown by cases whose check is a single line: a flag takes the word yes, so `switch = 1`
  // leaves it off; a trade price of -1 is left out of the written block while -0.5 and 0 are
  // written; the bomber block is read but does not appear in the output.
  const ReadCase cases[] = {
      {"switch = 1", [](const AIPreferences& p) { EXPECT_EQ(p.switch_, 0); }, "switch = no", nullptr},
      {"switch = yes", [](const AIPreferences& p) { EXPECT_EQ(p.switch_, 1); }, "switch = yes", nullptr},
      {"target = { 0 = 5 2608 = 5 12 = 3 }",
       [](const AIPreferences& p) {
         // Three entries are read and one is held: 0 and 2608 lie outside the province numbers,
         // whose last accepted one is 2607.
         ASSERT_EQ(p.target.size(), 1u);
         EXPECT_EQ(p.target[0].province, 12);
         EXPECT_EQ(p.target[0].value, 3);
       },
       "target = { 12 = 3 } ", nullptr},
      {"combat = { FRA = 2 ENG }",
       [this](const AIPreferences& p) {
         // A tag without a value counts as 1, and the written list spells that out as `ENG = 1`.
         EXPECT_EQ(p.GetCombatValue(fra), 2);
         EXPECT_EQ(p.GetCombatValue(eng), 1);
       },
       "combat = { FRA = 2 ENG = 1 } ", nullptr},
      {"combat = { FRA = 2 XXX = 9 FRA = 4 }",
       [this](const AIPreferences& p) {
         // The unknown tag is dropped, while the repeated one is held twice. The lookup stops at
         // the first entry and gives 2, but both entries are written back in order.
         EXPECT_EQ(p.combat.size(), 2u);
         EXPECT_EQ(p.GetCombatValue(fra), 2) << "the first";
       },
       "combat = { FRA = 2 FRA = 4 } ", "XXX"},
      {"technology = { armor = 2.75 infantry = 0.5 }",
       [](const AIPreferences& p) {
         // The fraction is cut off, not rounded: 2.75 becomes 2 and 0.5 becomes 0. The array's
         // order also differs from the written one, where armor comes before infantry.
         EXPECT_FLOAT_EQ(p.technology[1], 2.0f);
         EXPECT_FLOAT_EQ(p.technology[0], 0.0f);
       },
       "technology = { armor = 2.0000 infantry = 0.0000 industry = 1.0000 ", nullptr},
      {"admiral = { num_attack_fleets = 2.9 }", [](const AIPreferences& p) { EXPECT_EQ(p.admiral.num_attack_fleets, 2); },
       "num_attack_fleets = 2.0000", nullptr},
      {"admiral = { num_attack_fleets = 0 min_core_attack_fleets = -1.5 }",
       [](const AIPreferences& p) { EXPECT_EQ(p.admiral.min_core_attack_fleets, -1); }, "min_core_attack_fleets = -1.0000",
       "num_attack_fleets"},
      {"admiral = { target = { 5000 = 10 100 = 10 100 = 20 } core = { 0 7 2608 } ignore = { \"black sea\" Nowhere } }",
       [](const AIPreferences& p) {
         // Province 5000 is dropped and the two entries for 100 both stay, so the second entry is
         // the one with 20. The core list likewise keeps 7 out of 0, 7 and 2608. An area name
         // matches without regard to case and is written in its own spelling; the name that
         // matches no area is dropped.
         ASSERT_EQ(p.admiral.target.size(), 2u);
         EXPECT_EQ(p.admiral.target[1].value, 20);
         EXPECT_EQ(p.admiral.core, std::vector<int32_t>{7});
         EXPECT_TRUE(p.ContainsSeaArea(444));
         EXPECT_EQ(p.admiral.ignore.size(), 1u);
       },
       "admiral = { target = { 100 = 10 100 = 20 } core = { 7 } base = { } ignore = { \"Black Sea\" } ", nullptr},
      {"trade = { oil = -1 energy = -0.5 metal = 0 }",
       [](const AIPreferences& p) { EXPECT_FLOAT_EQ(p.trade.values[2], 0.0f); },
       "trade = { cancel_deal_threshold = 4.0000 energy = -0.5000 metal = 0.0000 } ", "oil"},
      {"trade = { favored = { XXX = 5 ITA = 3 } embargo = { SOV QQQ } }",
       [this](const AIPreferences& p) {
         // Unknown tags are dropped from both lists, from the one with values and from the one of
         // bare tags.
         EXPECT_EQ(p.trade.favored.size(), 1u);
         EXPECT_EQ(p.trade.GetFavored(ita), 3);
         EXPECT_EQ(p.trade.embargo.size(), 1u);
       },
       "trade = { embargo = { SOV } favored = { ITA = 3 } cancel_deal_threshold = 4.0000 } ", nullptr},
      {"tech_sharing = { not = { 2010 } prioritized = { 1040 = 50 9999 = 1 } }",
       [](const AIPreferences& p) {
         // The two lists differ in what they accept: a number under `prioritized` is taken as it
         // stands, even 9999.
         EXPECT_TRUE(p.tech_sharing.IsNeverShared(2010));
         EXPECT_EQ(p.tech_sharing.GetPrioritized(1040), 50);
         EXPECT_EQ(p.tech_sharing.GetPrioritized(9999), 1) << "no check";
       },
       "tech_sharing = { prioritized = { 1040 = 50 9999 = 1 } not = { 2010 } } ", nullptr},
      {"invasion = { redirect = far invasion = maybe }",
       [](const AIPreferences& p) {
         // An unknown word for redirect gives nearest. For the invasion flag, which a new object
         // holds as yes, a word that is neither yes nor no gives 0.
         EXPECT_EQ(p.invasion.redirect, InvasionPrefs::kNearest);
         EXPECT_EQ(p.invasion.invasion, 0);
       },
       "redirect = nearest", nullptr},
      {"invasion = { redirect = home target = { 0 = 5 2607 = 5 } staging_province = { 3 9000 } }",
       [](const AIPreferences& p) {
         // 2607 is the highest province that is kept, while 0 is dropped; the staging list drops
         // 9000 in the same way.
         EXPECT_EQ(p.invasion.redirect, InvasionPrefs::kHome);
         EXPECT_EQ(p.invasion.GetTargetValue(2607), 5);
       },
       "redirect = home staging_province = { 3 } target = { 2607 = 5 } } ", nullptr},
      {"bomber = { targetoil = 5 fighter = 2 }", [](const AIPreferences&) {}, nullptr, "bomber = {"},
      {"leader_ratio = { land_general = 0.1 land_mj_general = 0.9 sea_rear_admiral = 1 }",
       [](const AIPreferences& p) {
         // The first index is the branch and the second the rank. The value 0.9 for
         // `land_mj_general` lands nowhere: the next rank keeps its default of 0.2, and the key is
         // passed over without an error.
         EXPECT_FLOAT_EQ(p.leader_ratio.ratio[0][1], 0.1f);
         EXPECT_FLOAT_EQ(p.leader_ratio.ratio[0][2], 0.2f);
       },
       "leader_ratio = { land_field_marshal = 0.0300 land_general = 0.1000 land_lt_general = 0.2000 "
       "sea_grand_admiral = 0.0300 sea_admiral = 0.0500 sea_vice_admiral = 0.2000 air_marshal = 0.0300 "
       "air_general = 0.0500 air_lt_General = 0.2000 } ",
       nullptr},
      {"max_front_ratios = { FRA = 2.5 XXX = 1 } max_front_ratio = 6",
       [this](const AIPreferences& p) {
         // A country in the list gets its own ratio, 2.5 for France; one that is missing from it
         // gets the general 6. The general value stands after the list in the text, so the
         // fallback is worked out at the lookup and not while reading.
         EXPECT_FLOAT_EQ(p.GetMaxFrontRatio(fra), 2.5f);
         EXPECT_FLOAT_EQ(p.GetMaxFrontRatio(eng), 6.0f);
       },
       "max_front_ratios = { FRA = 2.5000 } ", nullptr},
      {"liberate = { FRA XXX } no_exp_forces_to = { ENG } demand_claims = { ITA }",
       [this](const AIPreferences& p) { EXPECT_EQ(p.liberate, std::vector<uint32_t>{fra}); },
       "demand_claims = { ITA } claim_acceptance = 0 liberate = { FRA } ", nullptr},
      {"flags = { a = yes b = 3 }", [](const AIPreferences& p) { EXPECT_TRUE(p.localFlags.Contains("b")); },
       "flags = { a = 1 b = 3 } ", nullptr},
  };
  CheckCases(cases);
}

// The planners' blocks, case by case: what a block leaves in its record and how the record
// writes it back.
TEST_F(AIPreferencesTest, PlannerBlocksReadAndWriteAsTheirRecordsSay) {
  GameTimer timer;
  timer.SetDate(GameDate(0, 0, 0, 1936));
  ScopedService<GameTimer> clock{TheGameTimer, &timer};
  auto weights = [](const MilitaryPrefs& m) {
    float sum = 0.0f;
    for (float w : m.division_weights) sum += w;
    return sum;
  };
  const ReadCase cases[] = {
      {"military = { }",
       [&](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.military.division_weights[kInfantry], 31.0f);
         EXPECT_FLOAT_EQ(p.military.division_weights[kArmor], 10.0f);
         EXPECT_FLOAT_EQ(weights(p.military), 100.0f);
       },
       "extra_convoys_peace = 0.0500 infantry = 31.0000 cavalry = 5.0000", nullptr},
      {"military = { infantry = 80 armor = 40 }",
       [](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.military.division_weights[kInfantry], 1.0f);
         EXPECT_FLOAT_EQ(p.military.division_weights[kArmor], 40.0f);
       },
       nullptr, nullptr},
      // Held at 100 before the sum: 199 in all, the 99 over come off infantry.
      {"military = { infantry = 1000000000000000000000000000000 armor = 40 }",
       [&](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.military.division_weights[kInfantry], 1.0f);
         EXPECT_FLOAT_EQ(p.military.division_weights[kArmor], 40.0f);
         EXPECT_FLOAT_EQ(weights(p.military), 100.0f);
       },
       nullptr, nullptr},
      // Past the float's range: 190, the 90 over from infantry, cavalry, motorized, mechanized
      // and 39 of armor's 100.
      {"military = { armor = 10000000000000000000000000000000000000000 }",
       [&](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.military.division_weights[kInfantry], 0.0f);
         EXPECT_FLOAT_EQ(p.military.division_weights[kArmor], 61.0f);
         EXPECT_FLOAT_EQ(weights(p.military), 100.0f);
       },
       nullptr, nullptr},
      // Too large for a float sum to count its steps of one; and far below.
      {"military = { tactical_bomber = 9999999999999999999993 }",
       [&](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.military.division_weights[kInfantry], 0.0f);
         EXPECT_FLOAT_EQ(p.military.division_weights[15], 80.0f);
         EXPECT_FLOAT_EQ(weights(p.military), 100.0f);
       },
       nullptr, nullptr},
      {"military = { submarine = -9999999999999999999993 cavalry = nan }",
       [&](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.military.division_weights[28], -100.0f);
         EXPECT_FLOAT_EQ(p.military.division_weights[1], 0.0f) << "no number counts as none";
         EXPECT_FLOAT_EQ(weights(p.military), 100.0f);
       },
       nullptr, nullptr},
      {"military = { transports = 20 none = 50 }",
       [](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.military.division_weights[kTransport], 20.0f);
         EXPECT_FLOAT_EQ(p.military.brigade_weights[0], 50.0f);
       },
       "transport = 20.0000 artillery = 15.0000", "transports = 20"},
      {"military = { max_factor = 3 }", [](const AIPreferences&) {}, nullptr, "max_factor = 3"},
      {"upgrade = { armor = no heavy_armor = maybe }",
       [](const AIPreferences& p) {
         EXPECT_EQ(p.CanUpgradeDivision(kArmor), 0);
         EXPECT_EQ(p.CanUpgradeBrigade(8), 0);
         EXPECT_EQ(p.CanUpgradeDivision(kInfantry), 1);
       },
       nullptr, "upgrade"},
      {"air_marshal = { min_mission_strength_org = 0.75 }",
       [](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.air_marshal.min_mission_strength_org, 75.0f);
         EXPECT_EQ(p.air_marshal.taskForceTypes.size(), 6u);
         EXPECT_EQ(p.air_marshal.GetTaskForceTypesDate().ToHours(), GameDate().ToHours()) << "no type read";
       },
       "min_mission_strength_org = 0.7500 taskforcetype = { name = \"Air Superiority\" desiredratio = 0.4000 "
       "rangeweight = 10.0000 airkillpowerweight = 2000.0000", nullptr},
      {"air_marshal = { nukestriketolerance = 2 nukestrikedesirability = 7 taskforcetype = { name = One idle = yes } "
       "taskforcetype = { name = \"Two\" ground_attack = yes ground_attack = no air_supply = yes } }",
       [](const AIPreferences& p) {
         const auto& types = p.air_marshal.taskForceTypes;
         ASSERT_EQ(types.size(), 2u);
         EXPECT_STREQ(types[0]->GetName(), "One");
         EXPECT_TRUE(types[0]->Allows(68));
         EXPECT_FALSE(types[1]->Allows(73));
         EXPECT_TRUE(types[1]->Allows(83));
         EXPECT_FALSE(types[1]->Allows(84));
         EXPECT_EQ(p.air_marshal.GetTaskForceTypesDate().year, 1936) << "the game's date";
       },
       "nukestriketolerance = 2.0000 nukestrikedesirability = 7.0000 installationstriketolerance", "Airlift"},
      {"air_marshal = { taskforcetype = { name = One } } air_marshal = { taskforcetype = { name = Three } }",
       [](const AIPreferences& p) {
         ASSERT_EQ(p.air_marshal.taskForceTypes.size(), 1u);
         EXPECT_STREQ(p.air_marshal.taskForceTypes[0]->GetName(), "Three");
       },
       nullptr, nullptr},
      {"air_marshal = { taskforcetype = { name = "
       "\"An eighty character name that is far too long for the record of a type of air task\" } }",
       [](const AIPreferences& p) { EXPECT_STREQ(p.air_marshal.taskForceTypes.at(0)->GetName(), "Unnamed type"); },
       nullptr, nullptr},
      {"front = { distrib_vs_ai = whatever distrib_vs_human = defensive recklessness = 7 }",
       [](const AIPreferences& p) {
         EXPECT_EQ(p.front.distrib_vs_ai, 3);
         EXPECT_EQ(p.front.distrib_vs_human, FrontPrefs::kDefensive);
         EXPECT_EQ(p.front.recklessness, 1) << "out of range: kept";
       },
       "distrib_vs_ai = offensive distrib_vs_human = defensive", nullptr},
      {"front = { province_priorities = { 2608 = 5 12 = 1.5 12 = 2 } enemy_handicap = { XXX = 30 } "
       "passivity = { FRA = 5 } passivity = { ITA = 9 } }",
       [this](const AIPreferences& p) {
         ASSERT_EQ(p.front.province_priorities.size(), 2u);
         EXPECT_FLOAT_EQ(p.front.province_priorities[1].value, 2.0f);
         EXPECT_TRUE(p.front.enemy_handicap.empty());
         ASSERT_EQ(p.front.passivity.size(), 1u);
         EXPECT_EQ(p.front.passivity[0].country, ita);
       },
       "enemy_handicap = { } passivity = { ITA = 9 } province_priorities = { 12 = 1.5000 12 = 2.0000 }", nullptr},
      {"garrison = { reserves = 20.9 province_priorities = { 12 = -1 } area_multiplier = { 3000 = 2.0 } "
       "country_priorities = { XXX = 5 } ignore = { 0 9 2608 } }",
       [](const AIPreferences& p) {
         EXPECT_EQ(p.garrison.reserves, 20);
         EXPECT_TRUE(p.garrison.area_multiplier.empty());
         EXPECT_TRUE(p.garrison.country_priorities.empty());
         EXPECT_EQ(p.garrison.ignore, std::vector<int32_t>{9});
       },
       "province_priorities = { 12 = -1 } area_multiplier = { } ignore = { 9 }", nullptr},
      {"construction = { AA_batteries = not_atwar coastal_fort = maybe transports = 2.5 nuclear_reactor_prov = -3 "
       "AA_provs = { 12 12 } AA_provs = { 12 12 } fort_borders = { FRA ITA } fort_borders = { ENG QQQ } }",
       [this](const AIPreferences& p) {
         EXPECT_EQ(p.construction.AA_batteries, kBuildNotAtWar);
         EXPECT_EQ(p.construction.coastal_fort, kBuildNever);
         EXPECT_EQ(p.construction.transports, 2);
         EXPECT_EQ(p.construction.nuclear_reactor_prov, -3);
         EXPECT_EQ(p.construction.AA_provs.size(), 4u);
         EXPECT_EQ(p.construction.fort_borders, (std::vector<uint32_t>{eng, 0}));
       },
       "AA_batteries = not_atwar max_AA_level = 10 AA_provs = { 12 12 12 12 } coastal_fort = no",
       "nuclear_reactor_prov"},
      {"spyprefs = { spyprefsdata = { country = GER coup = 1 } spyprefsdata = { country = GER coup = 2 } "
       "spyprefsdata = { country = FRA home_defence = yes } spyprefsdata = { country = ITA home_defence = yes } "
       "spyprefsdata = { NumberOfSpies = 3.5 } }",
       [this](const AIPreferences& p) {
         const uint32_t ger = FindCountryByTag("GER");
         ASSERT_EQ(p.spyprefs.records.size(), 3u);
         EXPECT_FLOAT_EQ(p.spyprefs.GetData(ger, false)->coup, 1.0f) << "the first";
         ASSERT_NE(p.spyprefs.home, nullptr);
         EXPECT_EQ(p.spyprefs.home->country, ita) << "the second home record";
         EXPECT_EQ(p.spyprefs.GetData(ger, true), p.spyprefs.home.get());
         EXPECT_EQ(p.spyprefs.records[2]->country, 0u);
       },
       "NumberOfSpies = 3.5000 min_number_of_spies", nullptr},
  };
  CheckCases(cases);
}

// A default construction block writes its thirty assignments; a home record ends with its
// home_defence and country; a file read every year adds its lists again only so far.
TEST_F(AIPreferencesTest, RecordsWriteTheirAssignmentsAndAppendingListsStayBounded) {
  // The caller owns the tree and must release it after counting. The count covers the direct
  // children, so adding or removing a written key changes the number expected here.
  ScriptBlockNode* construction = ConstructionPrefs().ToScriptNode();
  EXPECT_EQ(construction->GetChildCount(), 30);
  construction->Release();
  ScriptBlockNode* garrison = GarrisonPrefs().ToScriptNode();
  // Fifteen values and four lists; the lists count although they are empty in a new object.
  EXPECT_EQ(garrison->GetChildCount(), 19);
  garrison->Release();
  ScriptBlockNode* front = FrontPrefs().ToScriptNode();
  EXPECT_EQ(front->GetChildCount(), 38);
  front->Release();
  AIPreferences prefs;
  Read(prefs, "spyprefs = { spyprefsdata = { country = GER home_defence = yes } }");
  // Besides the values, the order matters: home_defence stands before country, and country closes
  // the record.
  EXPECT_NE(Write(prefs.spyprefs).find("home_defence = yes country = GER } "), std::string::npos)
      << Write(prefs.spyprefs);
  // Each reading brings 700 provinces and 100 spy records. Three readings make 2100 provinces and
  // the fourth fills the list to 2607, the highest province number, where it stays. Without the
  // bound, five readings would leave 3500.
  std::string provinces = "construction = { IC_provs = {";
  for (int id = 1; id <= 700; ++id) provinces += " " + std::to_string(id);
  // The two braces close the province list and the construction block before the spy block begins.
  provinces += " } } spyprefs = {";
  for (int i = 0; i < 100; ++i) provinces += " spyprefsdata = { country = FRA }";
  provinces += " }";
  // Read into the same object each time, as the bound matters just for lists that grow over
  // several readings.
  for (int year = 0; year < 5; ++year) Read(prefs, provinces);
  EXPECT_EQ(prefs.construction.IC_provs.size(), 2607u);
  EXPECT_EQ(prefs.spyprefs.records.size(), SpyPrefs::kMaxRecords);
}

// A new object writes every always-written key with its default, in the fixed order, and
// none of the lists that are written only when they hold something.
TEST_F(AIPreferencesTest, ANewObjectWritesItsDefaultsInTheFixedOrder) {
  AIPreferences prefs;
  // The long records are inserted by writing a new record of their kind, so this text fixes where
  // they stand and not what they hold. Write ends each of them in a blank, so the next key follows
  // directly.
  const std::string expected =
      "{ switch = no flags = { } max_front_ratio = 4.0000 max_front_ratios = { } max_garrison_prop = 0.2000 "
      "min_garrison_prop = 0.1000 evac_islands = yes use_offensive_supply = yes neutrality = 0.0000 war = 50 "
      "ferocity = no reinforcement = 0.1000 upgrading = 0.1000 desperation = 0.3000 spyprefs = " +
      Write(SpyPrefs()) +
      "strat_redeploy_threshold = 5 max_redeploying = 0.2500 max_fuel_offensive = 100.0000 "
      "claim_acceptance = 0 exp_force_ratio = 0.6600 exp_force_ratios = { } "
      "admiral = { target = { } core = { } base = { } ignore = { } min_org = 100.0000 min_dmg = 100.0000 "
      "return_org = 25.0000 return_dmg = 25.0000 min_core_attack_fleets = 0.0000 } "
      "trade = { cancel_deal_threshold = 4.0000 } tech_sharing = { } "
      "invasion = { base = 1.0000 random = 1.0000 coastal = 1.0000 beach = 1.0000 distance = 1.0000 "
      "max_distance = 99999.0000 max_staging_distance = 10.0000 pocket = 1.0000 island = 1.0000 "
      "enemy = 1.0000 adjacentenemy = 1.0000 air_base = 0.1000 naval_base = 0.1000 air_support = 0.1000 "
      "ignore = no invasion = yes help_allies = yes redirect = nearest } air_marshal = " +
      Write(AirMarshalPrefs()) + "garrison = " + Write(GarrisonPrefs()) + "military = " + Write(MilitaryPrefs()) +
      "front = " + Write(FrontPrefs()) + "construction = " + Write(ConstructionPrefs()) +
      "technology = { armor = 1.0000 infantry = 1.0000 industry = 1.0000 aircraft = 1.0000 naval = 1.0000 "
      "land_doctrines = 1.0000 secret_weapons = 1.0000 air_doctrines = 1.0000 naval_doctrines = 1.0000 } "
      "leader_ratio = { land_field_marshal = 0.0300 land_general = 0.0500 land_lt_general = 0.2000 "
      "sea_grand_admiral = 0.0300 sea_admiral = 0.0500 sea_vice_admiral = 0.2000 air_marshal = 0.0300 "
      "air_general = 0.0500 air_lt_General = 0.2000 } } ";
  EXPECT_EQ(Write(prefs), expected);
  // A new object has neither country records nor a home record, which leaves the two percentages.
  EXPECT_EQ(Write(SpyPrefs()), "{ percentage_on_spies = 0.0000 percentage_foreign_mission = 0.0000 } ");
  EXPECT_EQ(Write(GarrisonPrefs()),
            "{ defend_overseas_beaches = no key_point_prio_mult = 0.0000 revolt_risk_mult = 0.0000 beach = 50 "
            "reserves = 20 capital = 100 human_border = 200 war_target = 100 opposing_alliance = 100 "
            "claim_threat = 100 unstable_border = 50 war_zone_odds = 2.0000 home_multiplier = 0.5000 "
            "overseas_multiplier = 0.3333 home_peace_cap = 10000 country_priorities = { } "
            "province_priorities = { } area_multiplier = { } ignore = { } } ");
  // No price shows in a new trade block, nor do its empty lists.
  EXPECT_EQ(Write(TradePrefs()), "{ cancel_deal_threshold = 4.0000 } ");
  EXPECT_EQ(Write(TechSharingPrefs()), "{ } ");
  // The bomber record has an empty block even when written by itself.
  EXPECT_EQ(Write(BomberPrefs()), "{ } ");
}

// A file read over preferences changes only what it names; a list it names is replaced
// whole, one it leaves out stays.
TEST_F(AIPreferencesTest, AFileReadLaterChangesOnlyTheKeysItHolds) {
  AIPreferences prefs;
  // Fills one value or list of each sort, so that the second file can show what it leaves alone.
  Read(prefs,
       "war = 80 neutrality = 120.5 combat = { FRA = 30 } trade = { oil = 2 favored = { ITA = 5 } } "
       "technology = { preference = { 10 } endgoal = { 2010 } } invasion = { beach = 3 target = { 7 = 1 } }");
  Read(prefs, "war = 0 trade = { metal = 3 } technology = { preference = { 10 } } invasion = { base = 2 }");
  // Zero is a value like any other here and replaces the 80.
  EXPECT_EQ(prefs.war, 0);
  EXPECT_FLOAT_EQ(prefs.neutrality, 120.5f);
  EXPECT_EQ(prefs.GetCombatValue(fra), 30);
  // Naming a block again does not reset it: the second trade block holds just metal, so oil and
  // the favored list stay as the first file left them.
  EXPECT_FLOAT_EQ(prefs.trade.values[0], 2.0f);
  EXPECT_FLOAT_EQ(prefs.trade.values[2], 3.0f);
  EXPECT_EQ(prefs.trade.GetFavored(ita), 5);
  EXPECT_EQ(prefs.GetPreferredTechs().size(), 1u) << "read twice, held once";
  // The second technology block names preference but not endgoal, so the endgoal from the first
  // file is still there.
  EXPECT_EQ(prefs.endgoals.size(), 1u);
  EXPECT_FLOAT_EQ(prefs.invasion.beach, 3.0f);
  EXPECT_EQ(prefs.invasion.GetTargetValue(7), 1);
  // A list that is named but empty is different from one that is left out: it clears what was
  // held.
  Read(prefs, "combat = { } technology = { ignore = { } }");
  EXPECT_TRUE(prefs.combat.empty());
  // Once empty, the combat list loses its key in the written block as well.
  EXPECT_EQ(Write(prefs).find("combat"), std::string::npos);
}

// A file that ends inside a list keeps what was read; reading stops there.
TEST_F(AIPreferencesTest, AFileEndingInsideAListKeepsItsEntries) {
  // Each text breaks off with its braces still open, after two entries. In the third the last
  // entry is a bare tag, which counts as complete.
  const char* const cases[] = {"target = { 12 = 3 13 = 4", "max_front_ratios = { FRA = 2 ITA = 3",
                               "combat = { FRA = 1 ITA", "admiral = { target = { 12 = 3 13 = 4"};
  for (const char* text : cases) {
    AIPreferences prefs;
    Read(prefs, text);
    // Each case fills one of the four lists, so the sum is the length of that list.
    const size_t held = prefs.target.size() + prefs.max_front_ratios.size() + prefs.combat.size() +
                        prefs.admiral.target.size();
    EXPECT_EQ(held, 2u) << text;
  }
  // The early end of the file must pass without a message to the player.
  EXPECT_TRUE(prompts.empty());
}

// What a block writes reads back into a new object as the same block.
// The keyed lists are written as the block of an assignment node per entry writes them, with
// its line breaks at every indent: none, one, and enough entries to break into lines.
TEST_F(AIPreferencesTest, KeyedListsWriteAsTheirEntriesNodes) {
  const uint32_t ger = FindCountryByTag("GER");
  // Pairs two ways to the same text: `made` calls the list writer under test, while `key` and
  // `value` supply the parts for a plain tree of assignment nodes that serves as the reference.
  struct ListCase {
    const char* name;
    std::function<ScriptNode*(size_t)> made;  // the writer's list of n entries
    // Entry i as nodes: its key's text and its value.
    std::function<std::string(size_t)> key;
    std::function<ScriptNode*(size_t)> value;
  };
  // France and England come twice, so a writer that merged entries with the same key would be
  // noticed at six entries.
  const uint32_t tags[] = {fra, eng, ita, ger, fra, eng};
  // Numbers of one to four digits, among them the first and the last valid province, so that the
  // width of the keys varies.
  const int32_t provinces[] = {1, 12, 2607, 300, 45, 1145};
  // Covers a negative value, a large one, zero, and one too small to show in four decimals.
  const float ratios[] = {0.5f, -1.25f, 3.0f, 1e-5f, 12345.678f, 0.0f};
  // Gives -70, -30, 10, 50, 90 and 130 for the six entries, so both signs and different widths
  // occur.
  const auto weight = [](size_t i) { return static_cast<int32_t>(i) * 40 - 70; };
  const auto tag = [&](size_t i) { return std::string(GetCountryTagRecord(tags[i]).tag); };
  const auto province = [&](size_t i) { return std::to_string(provinces[i]); };
  const auto weightNode = [&](size_t i) -> ScriptNode* { return new ScriptIntNode(weight(i)); };
  const auto ratioNode = [&](size_t i) -> ScriptNode* { return new ScriptFloatNode(ratios[i]); };
  const auto countryValue = [&](size_t i) { return CountryValue{tags[i], weight(i)}; };
  const auto countryRatio = [&](size_t i) { return CountryRatio{tags[i], ratios[i]}; };
  const auto provinceTarget = [&](size_t i) { return ProvinceTarget{provinces[i], weight(i)}; };
  const auto provinceRatio = [&](size_t i) { return ProvinceRatio{provinces[i], ratios[i]}; };
  const ListCase cases[] = {
      {"country values", [&](size_t n) { return prefs::CountryValuesNode(Entries(n, countryValue)); }, tag,
       weightNode},
      {"country ratios", [&](size_t n) { return prefs::CountryRatiosNode(Entries(n, countryRatio)); }, tag,
       ratioNode},
      {"province targets", [&](size_t n) { return prefs::ProvinceTargetsNode(Entries(n, provinceTarget)); },
       province, weightNode},
      {"province ratios", [&](size_t n) { return prefs::ProvinceRatiosNode(Entries(n, provinceRatio)); },
       province, ratioNode},
  };
  // Four lists, four lengths, four indents and two line ends make 128 comparisons. Spacing is
  // compared exactly here, not evened out as in Write.
  for (const ListCase& c : cases)
    for (size_t n : {0u, 1u, 4u, 6u})
      for (int indent : {0, 1, 2, 3})
        for (bool crlf : {false, true}) {
          auto* nodes = new ScriptBlockNode;
          // The tree takes over its nodes, so key and value are made anew for each entry and each
          // round.
          for (size_t i = 0; i < n; ++i)
            nodes->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode(c.key(i).c_str()), c.value(i)));
          const std::string expected = WrittenAndReleased(nodes, indent, crlf);
          EXPECT_EQ(WrittenAndReleased(c.made(n), indent, crlf), expected)
              << c.name << " of " << n << " at indent " << indent << (crlf ? " with CR" : "");
        }
  // In a whole block streamed to the file, as in the block's own tree.
  AIPreferences prefs;
  // Four entries per list are enough to bring in line breaks, and the lists stand both at the top
  // level and inside a record.
  Read(prefs,
       "befriend = { FRA = 1 ENG = 2 ITA = 3 GER = 4 } "
       "max_front_ratios = { FRA = 2 ENG = 3 ITA = 4 GER = 0.5 } target = { 12 = 3 13 = 4 14 = 5 15 = 6 } "
       "front = { distrib_vs_ai = reactive province_priorities = { 12 = 1.5 13 = 2 14 = 2.5 15 = 3 } } "
       "invasion = { redirect = priority } construction = { AA_batteries = not_atwar } "
       "air_marshal = { taskforcetype = { name = \"Fast Bombers\" idle = yes rebase = yes } }");
  for (int indent : {0, 1, 2})
    for (bool crlf : {false, true})
      EXPECT_EQ(Streamed([&](ScriptChildSink& block) { prefs.WriteRecord(block); }, indent, crlf),
                WrittenAndReleased(prefs.ToScriptNode(), indent, crlf))
          << "at indent " << indent << (crlf ? " with CR" : "");
}

TEST_F(AIPreferencesTest, AWrittenBlockReadsBackToTheSameBlock) {
  AIPreferences prefs;
  Read(prefs, kWholeBlock);
  const std::string first = Write(prefs);
  AIPreferences again;
  // The closing brace stays in the file and ends the reading of the block.
  Put("block.txt", first.substr(1));  // after the block's opening brace
  {
    ScriptFile in("block.txt", "r");
    ScriptReader reader(&in);
    EXPECT_EQ(again.Read(reader), 0);
  }
  // The same text does not mean the same object; the checks below look at values on both sides of
  // that difference.
  EXPECT_EQ(Write(again), first);
  EXPECT_FLOAT_EQ(again.air_marshal.icxdayscostfactor, 12.0f);
  ASSERT_EQ(again.air_marshal.taskForceTypes.size(), 1u);
  EXPECT_STREQ(again.air_marshal.taskForceTypes[0]->GetName(), "Fast Bombers");
  EXPECT_TRUE(again.air_marshal.taskForceTypes[0]->Allows(69)) << "rebase is read and written";
  // Negative priorities survive the way out and back in.
  EXPECT_EQ(again.garrison.province_priorities.at(0).value, -1);
  EXPECT_EQ(again.front.distrib_vs_human, FrontPrefs::kEven);
  // This list grows with each reading, so a block that wrote it twice would show four entries
  // here.
  EXPECT_EQ(again.construction.AA_provs.size(), 2u) << "read once from the written block";
  EXPECT_FLOAT_EQ(again.military.brigade_weights[0], 0.0f) << "none is not written";
  // The block that was read forbids the upgrade of armor. As that is lost in writing, the second
  // object has its default of 1 again.
  EXPECT_EQ(again.upgrade.divisions[kArmor], 1) << "upgrade is not written";
  ASSERT_NE(again.spyprefs.home, nullptr) << "the home record is written too";
  EXPECT_FLOAT_EQ(again.spyprefs.home->counter_espionage, 5.0f);
}

// A file read, written, read again and written again gives the same text: a tag the table
// lacks stays in fort_borders as the file wrote it, and a weight too large for the sum is held
// so that the weights sum to 100 at the first reading already.
TEST_F(AIPreferencesTest, AFileReadAndWrittenTwiceGivesTheSameTextUnknownTagsAndHugeWeightsIncluded) {
  const std::string file =
      "construction = { land_fort = yes fort_borders = { FRA QQQ ITA ZZZ } max_land_level = 4 }\r\n"
      "military = { tactical_bomber = 9999999999999999999993 infantry = 40 }\r\n"
      "liberate = { FRA XYZ } combat = { QQQ = 2 ITA }\r\n";
  AIPreferences prefs;
  Read(prefs, file);
  EXPECT_EQ(prefs.construction.fort_borders, (std::vector<uint32_t>{fra, 0, ita, 0}));
  float sum = 0.0f;
  for (float w : prefs.military.division_weights) sum += w;
  EXPECT_FLOAT_EQ(sum, 100.0f);
  const std::string first = WrittenAndReleased(prefs.ToScriptNode(), 0, true);
  EXPECT_NE(Write(prefs).find("fort_borders = { FRA QQQ ITA ZZZ } "), std::string::npos) << Write(prefs);
  std::string text = first;
  for (int round = 0; round < 2; ++round) {
    AIPreferences again;
    Put("block.txt", text.substr(text.find('{') + 1));  // after the block's opening brace
    {
      ScriptFile in("block.txt", "r");
      ScriptReader reader(&in);
      EXPECT_EQ(again.Read(reader), 0);
    }
    EXPECT_EQ(again.construction.fort_borders, prefs.construction.fort_borders) << round;
    text = WrittenAndReleased(again.ToScriptNode(), 0, true);
    EXPECT_EQ(text, first) << "round " << round;
  }
}

// A saved game writes the block again from its last text while what it shows stays: every
// value of the whole block is changed in turn through the reader, and every list, word, record
// and tag through the fields, and after each the kept writing gives the text of a fresh one.
TEST_F(AIPreferencesTest, TheKeptBlockFollowsEveryChangeOfWhatItShows) {
  AIPreferences prefs;
  Read(prefs, kWholeBlock);
  // As a saved game streams a country's record, and as a block written afresh.
  const auto kept = [&](int indent, bool crlf) {
    return Streamed([&](ScriptChildSink& record) { prefs.WriteKeptRecord(record, KW_ai); }, indent, crlf);
  };
  // The reference: it wraps WriteRecord in the same key and goes round the kept text, so it shows
  // the current values whatever was kept.
  const auto fresh = [&](int indent, bool crlf) {
    return Streamed(
        [&](ScriptChildSink& record) {
          record.AddBlock(KW_ai, [&](ScriptChildSink& ai) { prefs.WriteRecord(ai); });
        },
        indent, crlf);
  };
  std::string last = fresh(0, true);
  // The first kept writing has nothing to reuse and makes the text, which gives the later changes
  // something to be compared with.
  EXPECT_EQ(kept(0, true), last);
  // The kept text is made again, and kept, for each change; false when the change left the
  // text as it was.
  const auto changed = [&](const std::string& what) {
    const std::string want = fresh(0, true);
    EXPECT_EQ(kept(0, true), want) << what;
    EXPECT_EQ(kept(0, true), want) << what << ", written again";
    const bool differs = want != last;
    last = want;
    return differs;
  };

  // Each number and flag the block writes, at its level or in a record of it, read anew.
  std::vector<std::string> path;
  std::istringstream words(fresh(0, false));
  std::vector<std::string> tokens(std::istream_iterator<std::string>(words), {});
  int numbers = 0;
  // Looks for key, equals sign and value at i, i + 1 and i + 2, hence the bound. After a plain
  // value i moves on by one; the sign and the value are then looked at as keys and skipped, as no
  // equals sign follows them.
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    const std::string& key = tokens[i];
    if (key == "}") {
      if (!path.empty()) path.pop_back();
      continue;
    }
    // Also passes over bare entries, such as the tags of an embargo list.
    if (tokens[i + 1] != "=") continue;
    const std::string& value = tokens[i + 2];
    if (value == "{") {
      path.push_back(key);
      // With the loop's own step this lands on the first token inside the block, or on its closing
      // brace when it is empty.
      i += 2;
      continue;
    }
    // Below the block and one record; the keys of keyed lists are tags and numbers.
    if (path.empty() || path.size() > 2 || !std::islower(static_cast<unsigned char>(key[0]))) continue;
    std::vector<std::string> values;
    if (value == "yes" || value == "no") {
      values = {value == "yes" ? "no" : "yes"};
    } else if (std::isdigit(static_cast<unsigned char>(value.back()))) {
      const double v = std::atof(value.c_str());
      const bool point = value.find('.') != std::string::npos;
      // Several steps are tried because one alone may change nothing: a key can refuse a value
      // outside its range, as recklessness does with 7. Where the text shows no point, the new
      // value is given as a whole number, so 5 leads to 6, 4 and 7.
      for (const double step : {1.0, -1.0, 2.5})
        values.push_back(point ? std::to_string(v + step) : std::to_string(static_cast<int>(v + step)));
    } else {
      continue;  // a word: among the fields below
    }
    bool done = false;
    for (const std::string& v : values) {
      std::string text = key + " = " + v;
      // A key inside a record has to be read within its block. The rest of that record stays,
      // since reading over an object touches what the text names.
      if (path.size() == 2) text = path[1] + " = { " + text + " }";
      Read(prefs, text);
      // Each value tried is checked against the fresh text, and the first that changes the text
      // ends the search. The object keeps the change, so the following keys start from there.
      if (changed(text)) {
        done = true;
        break;
      }
    }
    // The division weights are brought back to a sum of 100 through infantry's.
    if (key != "infantry" || path.back() != "military") {
      EXPECT_TRUE(done) << key << " in " << path.back() << ": no value read changes the text";
    }
    ++numbers;
  }
  // Guards the walk itself: if it lost its place among the tokens, few keys would be tried and the
  // checks above would pass without testing much.
  EXPECT_GT(numbers, 150);

  // The lists, words, records and tags, field by field.
  const uint32_t ger = FindCountryByTag("GER");
  AirMarshalPrefs& marshal = prefs.air_marshal;
  SpyPrefs& spies = prefs.spyprefs;
  // These write straight to public fields, so the object gets no sign that anything changed and
  // the kept text has to find out by itself. The changes add up and their order matters: a flag
  // must be raised before its value is changed, and the home record is altered before it is
  // dropped. Places such as `combat[0]` rely on the entries that kWholeBlock put there.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a new flag", [&] { prefs.localFlags.SetValue("raised", 1); }},
      {"a flag's value", [&] { prefs.localFlags.SetValue("raised", 4); }},
      {"combat",
       [&] {
         prefs.combat.push_back({ita, 4});
       }},
      {"combat value", [&] { prefs.combat[0].value += 1; }},
      {"resistance", [&] { prefs.resistance[0].country = eng; }},
      {"protect", [&] { prefs.protect.clear(); }},
      {"befriend",
       [&] {
         prefs.befriend.push_back({ger, 2});
       }},
      {"demand_claims", [&] { prefs.demand_claims.push_back(eng); }},
      {"liberate", [&] { prefs.liberate[0] = ita; }},
      {"no_exp_forces_to", [&] { prefs.no_exp_forces_to.push_back(fra); }},
      {"target",
       [&] {
         prefs.target.push_back({77, 2});
       }},
      {"target value", [&] { prefs.target[0].value += 1; }},
      {"target province", [&] { prefs.target[0].province += 1; }},
      {"max_front_ratios", [&] { prefs.max_front_ratios[0].ratio += 0.5f; }},
      {"exp_force_ratios",
       [&] {
         prefs.exp_force_ratios.push_back({eng, 0.25f});
       }},
      {"admiral ignore", [&] { prefs.admiral.ignore.push_back(FindAreaIndex("Black Sea")); }},
      {"admiral core", [&] { prefs.admiral.core.push_back(9); }},
      {"admiral base", [&] { prefs.admiral.base[0] += 1; }},
      {"admiral target", [&] { prefs.admiral.target[0].value -= 1; }},
      {"trade embargo", [&] { prefs.trade.embargo.push_back(fra); }},
      {"trade favored", [&] { prefs.trade.favored[0].value += 1; }},
      {"trade price", [&] { prefs.trade.values[1] = 3.5f; }},
      {"trade no price", [&] { prefs.trade.values[1] = -1.0f; }},
      {"tech_sharing embargo", [&] { prefs.tech_sharing.embargo.clear(); }},
      {"tech_sharing favored", [&] { prefs.tech_sharing.favored[0].country = eng; }},
      {"tech_sharing prioritized",
       [&] {
         prefs.tech_sharing.prioritized.push_back({2050, 5});
       }},
      {"tech_sharing prioritized value", [&] { prefs.tech_sharing.prioritized[0].second += 1; }},
      {"tech_sharing not", [&] { prefs.tech_sharing.never.push_back(6010); }},
      {"invasion redirect", [&] { prefs.invasion.redirect = InvasionPrefs::kHome; }},
      {"invasion target",
       [&] {
         prefs.invasion.targets.push_back({9, 9});
       }},
      {"invasion staging", [&] { prefs.invasion.staging_provinces[0] += 1; }},
      {"task force weight", [&] { marshal.taskForceTypes[0]->rangeweight += 1.0f; }},
      {"task force name", [&] { std::strcpy(marshal.taskForceTypes[0]->name, "Slow Bombers"); }},
      {"task force plan", [&] { marshal.taskForceTypes[0]->allowed[5] ^= 1; }},
      {"a new task force", [&] { marshal.taskForceTypes.push_back(std::make_unique<AirTaskForceType>()); }},
      {"garrison countries",
       [&] {
         prefs.garrison.country_priorities.push_back({ita, 1});
       }},
      {"garrison provinces", [&] { prefs.garrison.province_priorities[0].value += 1; }},
      {"garrison areas", [&] { prefs.garrison.area_multiplier[0].value += 0.5f; }},
      {"garrison ignore", [&] { prefs.garrison.ignore.push_back(10); }},
      {"front distribution", [&] { prefs.front.distrib_vs_ai = FrontPrefs::kOffensive; }},
      {"front human distribution", [&] { prefs.front.distrib_vs_human = FrontPrefs::kDefensive; }},
      {"front handicap", [&] { prefs.front.enemy_handicap[0].value += 1; }},
      {"front passivity",
       [&] {
         prefs.front.passivity.push_back({fra, 5});
       }},
      {"front provinces", [&] { prefs.front.province_priorities[0].value += 1.0f; }},
      {"construction condition", [&] { prefs.construction.AA_batteries = kBuildAtWar; }},
      {"construction coastal condition", [&] { prefs.construction.coastal_fort = kBuildNotAtWar; }},
      {"construction provinces", [&] { prefs.construction.AA_provs.push_back(40); }},
      {"construction borders", [&] { prefs.construction.fort_borders.push_back(eng); }},
      {"construction reactor", [&] { prefs.construction.nuclear_reactor_prov = 0; }},
      {"construction rocket site", [&] { prefs.construction.rocket_test_prov = 50; }},
      {"spy record", [&] { spies.records[0]->coup += 1.0f; }},
      {"spy record country", [&] { spies.records[0]->country = ita; }},
      {"a new spy record", [&] { spies.records.push_back(std::make_unique<SpyPrefsData>()); }},
      {"home spy record", [&] { spies.home->counter_espionage += 1.0f; }},
      {"no home spy record", [&] { spies.home.reset(); }},
      {"technology endgoal", [&] { prefs.endgoals.push_back(TypedId(kTechIdType, 2040)); }},
      {"technology preference", [&] { prefs.preferred_techs.clear(); }},
      {"technology ignore", [&] { prefs.ignored_techs[0].id += 1; }},
  };
  for (const auto& [what, change] : changes) {
    change();
    // A change that did not show would leave the old kept text correct and so prove nothing, hence
    // the demand that the text differs.
    EXPECT_TRUE(changed(what)) << what << " left the text as it was";
  }

  // A country of the lists under another tag.
  auto& record = const_cast<CountryTag&>(GetCountryTagRecord(fra));
  // The whole record is copied so that it can be put back for the tests that follow.
  const CountryTag saved = record;
  // The new tag is as long as the old one and so fits its place. The country numbers in the lists
  // stay the same, so the kept text must take the tags' letters into account and not just the
  // numbers.
  std::strcpy(record.tag, "FRX");
  EXPECT_TRUE(changed("a tag"));
  record = saved;
  // Putting the tag back counts as a change again, so the text made under the other tag must not
  // be served any longer.
  EXPECT_TRUE(changed("the tag back"));

  // Another indent or line end makes the text again.
  for (const int indent : {0, 1, 2, 0})
    for (const bool crlf : {true, false, true}) EXPECT_EQ(kept(indent, crlf), fresh(indent, crlf));
  // A new object of the same values writes the same.
  AIPreferences other;
  Read(other, kWholeBlock);
  EXPECT_EQ(Streamed([&](ScriptChildSink& record) { other.WriteKeptRecord(record, KW_ai); }, 0, true),
            Streamed([&](ScriptChildSink& record) { other.WriteKeptRecord(record, KW_ai); }, 0, true));
}

// An unknown key ends the program with its block's message, from any level.
TEST_F(AIPreferencesTest, UnknownKeysEndTheProgramWithTheirMessage) {
  // Several texts put a known key before the unknown one, which shows that the block is being read
  // normally until the error. The context is the part of the message that tells which reader met
  // the key; several records share the general one.
  struct Case {
    const char* text;
    const char* context;
  } const cases[] = {
      {"warr = 5", "ai-prefs : Unexpected field"},
      {"trade = { money = 1 gold = 2 }", "ai-prefs : Unexpected field"},
      {"tech_sharing = { embargo = { } favored_tech = 2 }", "ai-tech-sharing-prefs : Unexpected field"},
      {"admiral = { min_org = 1 max_org = 2 }", "ai-prefs : Unexpected field"},
      {"invasion = { beach = 1 beaches = 2 }", "ai-prefs : Unexpected field"},
      {"bomber = { target = 5 }", "ai-prefs : Unexpected field"},
      {"technology = { armour = 2 }", "ai-prefs : Unexpected field"},
      {"garrison = { reserves = 1 reserve = 2 }", "unknown lhs in garrisonprefs"},
      {"front = { strength = 1 strenght = 2 }", "unknown lhs in frontprefs"},
      {"construction = { not_atwar = yes }", "unknown lhs in construction prefs"},
      {"construction = { relative_build_scheme = yes }", "unknown lhs in construction prefs"},
      {"air_marshal = { airsuperiority = 2 }", "ai-prefs : Unexpected field"},
      {"air_marshal = { taskforcetype = { name = x mission = yes } }", "ai-prefs : Unexpected field"},
      {"spyprefs = { spies = 2 }", "ai-prefs : Unexpected field"},
      {"spyprefs = { spyprefsdata = { spies = 2 } }", "ai-prefs : Unexpected field"},
  };
  for (const Case& c : cases) {
    // The list of messages grows over the cases, so it is emptied for the count of exactly one to
    // hold each time.
    prompts.clear();
    const std::string fault = Fault(c.text);
    EXPECT_NE(fault.find(c.context), std::string::npos) << c.text << ": " << fault;
    // Stops the test here if there is no message, because the next line looks at the first one.
    ASSERT_EQ(prompts.size(), 1u) << c.text;
    EXPECT_NE(prompts[0].find("ERROR : ("), std::string::npos) << prompts[0];
  }
  // Unknown keys in this block are passed over, even one whose value is a block. The key behind it
  // shows that the skipping ends at the right brace: were it one off, the reader would meet `war`
  // at the wrong level.
  EXPECT_EQ(Fault("leader_ratio = { land_mj_general = 0.9 mj_General = { 1 } } war = 3"), "");
  // The unit-type blocks pass over what names no type.
  EXPECT_EQ(Fault("military = { max_factor = 3 armour = { 1 } } upgrade = { tanks = no } war = 3"), "");
}

}  // namespace

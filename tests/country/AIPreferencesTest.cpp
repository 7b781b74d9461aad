#include "country/AIPreferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/DataDirFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/BomberPrefs.h"
#include "country/CountryTag.h"
#include "data/Technology.h"

namespace {

[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class AIPreferencesTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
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
    EXPECT_EQ(prefs.Read(reader), 0);
  }
  // The block as written, each run of blanks and line ends made one blank.
  std::string Write(const PrefsBlock& prefs) {
    std::string flat;
    for (char c : WrittenAndReleased(prefs.ToScriptNode())) {
      const bool blank = c == ' ' || c == '\n' || c == '\r';
      if (!blank || flat.empty() || flat.back() != ' ') flat += blank ? ' ' : c;
    }
    return flat;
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

  const uint32_t fra = FindCountryByTag("FRA"), eng = FindCountryByTag("ENG"), ita = FindCountryByTag("ITA");
};

// The Part's cases of reading, one fresh object each, with what they leave and how the
// affected keys are written.
TEST_F(AIPreferencesTest, KeysReadAsTheirKindsAndWriteBack) {
  struct Case {
    const char* text;
    std::function<void(const AIPreferences&)> check;
    const char* written;    // a part of the written block it must hold
    const char* notWritten;  // a part it must not hold
  } const cases[] = {
      {"switch = 1", [](const AIPreferences& p) { EXPECT_EQ(p.switch_, 0); }, "switch = no", nullptr},
      {"switch = yes", [](const AIPreferences& p) { EXPECT_EQ(p.switch_, 1); }, "switch = yes", nullptr},
      {"target = { 0 = 5 2608 = 5 12 = 3 }",
       [](const AIPreferences& p) {
         ASSERT_EQ(p.target.size(), 1u);
         EXPECT_EQ(p.target[0].province, 12);
         EXPECT_EQ(p.target[0].value, 3);
       },
       "target = { 12 = 3 } ", nullptr},
      {"combat = { FRA = 2 ENG }",
       [this](const AIPreferences& p) {
         EXPECT_EQ(p.GetCombatValue(fra), 2);
         EXPECT_EQ(p.GetCombatValue(eng), 1);
       },
       "combat = { FRA = 2 ENG = 1 } ", nullptr},
      {"combat = { FRA = 2 XXX = 9 FRA = 4 }",
       [this](const AIPreferences& p) {
         EXPECT_EQ(p.combat.size(), 2u);
         EXPECT_EQ(p.GetCombatValue(fra), 2) << "the first";
       },
       "combat = { FRA = 2 FRA = 4 } ", "XXX"},
      {"technology = { armor = 2.75 infantry = 0.5 }",
       [](const AIPreferences& p) {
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
         EXPECT_EQ(p.trade.favored.size(), 1u);
         EXPECT_EQ(p.trade.GetFavored(ita), 3);
         EXPECT_EQ(p.trade.embargo.size(), 1u);
       },
       "trade = { embargo = { SOV } favored = { ITA = 3 } cancel_deal_threshold = 4.0000 } ", nullptr},
      {"tech_sharing = { not = { 2010 } prioritized = { 1040 = 50 9999 = 1 } }",
       [](const AIPreferences& p) {
         EXPECT_TRUE(p.tech_sharing.IsNeverShared(2010));
         EXPECT_EQ(p.tech_sharing.GetPrioritized(1040), 50);
         EXPECT_EQ(p.tech_sharing.GetPrioritized(9999), 1) << "no check";
       },
       "tech_sharing = { prioritized = { 1040 = 50 9999 = 1 } not = { 2010 } } ", nullptr},
      {"invasion = { redirect = far invasion = maybe }",
       [](const AIPreferences& p) {
         EXPECT_EQ(p.invasion.redirect, InvasionPrefs::kNearest);
         EXPECT_EQ(p.invasion.invasion, 0);
       },
       "redirect = nearest", nullptr},
      {"invasion = { redirect = home target = { 0 = 5 2607 = 5 } staging_province = { 3 9000 } }",
       [](const AIPreferences& p) {
         EXPECT_EQ(p.invasion.redirect, InvasionPrefs::kHome);
         EXPECT_EQ(p.invasion.GetTargetValue(2607), 5);
       },
       "redirect = home staging_province = { 3 } target = { 2607 = 5 } } ", nullptr},
      {"bomber = { targetoil = 5 fighter = 2 }", [](const AIPreferences&) {}, nullptr, "bomber"},
      {"leader_ratio = { land_general = 0.1 land_mj_general = 0.9 sea_rear_admiral = 1 }",
       [](const AIPreferences& p) {
         EXPECT_FLOAT_EQ(p.leader_ratio.ratio[0][1], 0.1f);
         EXPECT_FLOAT_EQ(p.leader_ratio.ratio[0][2], 0.2f);
       },
       "leader_ratio = { land_field_marshal = 0.0300 land_general = 0.1000 land_lt_general = 0.2000 "
       "sea_grand_admiral = 0.0300 sea_admiral = 0.0500 sea_vice_admiral = 0.2000 air_marshal = 0.0300 "
       "air_general = 0.0500 air_lt_General = 0.2000 } ",
       nullptr},
      {"max_front_ratios = { FRA = 2.5 XXX = 1 } max_front_ratio = 6",
       [this](const AIPreferences& p) {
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
  for (const Case& c : cases) {
    AIPreferences prefs;
    Read(prefs, c.text);
    c.check(prefs);
    const std::string written = Write(prefs);
    if (c.written) {
      EXPECT_NE(written.find(c.written), std::string::npos) << c.text << "\n" << written;
    }
    if (c.notWritten) {
      EXPECT_EQ(written.find(c.notWritten), std::string::npos) << c.text << "\n" << written;
    }
  }
}

// A new object writes every always-written key with its default, in the fixed order, and
// none of the lists that are written only when they hold something.
TEST_F(AIPreferencesTest, ANewObjectWritesItsDefaultsInTheFixedOrder) {
  AIPreferences prefs;
  EXPECT_EQ(Write(prefs),
            "{ switch = no flags = { } max_front_ratio = 4.0000 max_front_ratios = { } max_garrison_prop = 0.2000 "
            "min_garrison_prop = 0.1000 evac_islands = yes use_offensive_supply = yes neutrality = 0.0000 war = 50 "
            "ferocity = no reinforcement = 0.1000 upgrading = 0.1000 desperation = 0.3000 "
            "strat_redeploy_threshold = 5 max_redeploying = 0.2500 max_fuel_offensive = 100.0000 "
            "claim_acceptance = 0 exp_force_ratio = 0.6600 exp_force_ratios = { } "
            "admiral = { target = { } core = { } base = { } ignore = { } min_org = 100.0000 min_dmg = 100.0000 "
            "return_org = 25.0000 return_dmg = 25.0000 min_core_attack_fleets = 0.0000 } "
            "trade = { cancel_deal_threshold = 4.0000 } tech_sharing = { } "
            "invasion = { base = 1.0000 random = 1.0000 coastal = 1.0000 beach = 1.0000 distance = 1.0000 "
            "max_distance = 99999.0000 max_staging_distance = 10.0000 pocket = 1.0000 island = 1.0000 "
            "enemy = 1.0000 adjacentenemy = 1.0000 air_base = 0.1000 naval_base = 0.1000 air_support = 0.1000 "
            "ignore = no invasion = yes help_allies = yes redirect = nearest } "
            "technology = { armor = 1.0000 infantry = 1.0000 industry = 1.0000 aircraft = 1.0000 naval = 1.0000 "
            "land_doctrines = 1.0000 secret_weapons = 1.0000 air_doctrines = 1.0000 naval_doctrines = 1.0000 } "
            "leader_ratio = { land_field_marshal = 0.0300 land_general = 0.0500 land_lt_general = 0.2000 "
            "sea_grand_admiral = 0.0300 sea_admiral = 0.0500 sea_vice_admiral = 0.2000 air_marshal = 0.0300 "
            "air_general = 0.0500 air_lt_General = 0.2000 } } ");
  EXPECT_EQ(Write(TradePrefs()), "{ cancel_deal_threshold = 4.0000 } ");
  EXPECT_EQ(Write(TechSharingPrefs()), "{ } ");
  EXPECT_EQ(Write(BomberPrefs()), "{ } ");
}

// A file read over preferences changes only what it names; a list it names is replaced
// whole, one it leaves out stays.
TEST_F(AIPreferencesTest, AFileReadLaterChangesOnlyTheKeysItHolds) {
  AIPreferences prefs;
  Read(prefs,
       "war = 80 neutrality = 120.5 combat = { FRA = 30 } trade = { oil = 2 favored = { ITA = 5 } } "
       "technology = { preference = { 10 } endgoal = { 2010 } } invasion = { beach = 3 target = { 7 = 1 } }");
  Read(prefs, "war = 0 trade = { metal = 3 } technology = { preference = { 10 } } invasion = { base = 2 }");
  EXPECT_EQ(prefs.war, 0);
  EXPECT_FLOAT_EQ(prefs.neutrality, 120.5f);
  EXPECT_EQ(prefs.GetCombatValue(fra), 30);
  EXPECT_FLOAT_EQ(prefs.trade.values[0], 2.0f);
  EXPECT_FLOAT_EQ(prefs.trade.values[2], 3.0f);
  EXPECT_EQ(prefs.trade.GetFavored(ita), 5);
  EXPECT_EQ(prefs.GetPreferredTechs().size(), 1u) << "read twice, held once";
  EXPECT_EQ(prefs.endgoals.size(), 1u);
  EXPECT_FLOAT_EQ(prefs.invasion.beach, 3.0f);
  EXPECT_EQ(prefs.invasion.GetTargetValue(7), 1);
  Read(prefs, "combat = { } technology = { ignore = { } }");
  EXPECT_TRUE(prefs.combat.empty());
  EXPECT_EQ(Write(prefs).find("combat"), std::string::npos);
}

// A file that ends inside a list keeps what was read; reading stops there.
TEST_F(AIPreferencesTest, AFileEndingInsideAListKeepsItsEntries) {
  const char* const cases[] = {"target = { 12 = 3 13 = 4", "max_front_ratios = { FRA = 2 ITA = 3",
                               "combat = { FRA = 1 ITA", "admiral = { target = { 12 = 3 13 = 4"};
  for (const char* text : cases) {
    AIPreferences prefs;
    Read(prefs, text);
    const size_t held = prefs.target.size() + prefs.max_front_ratios.size() + prefs.combat.size() +
                        prefs.admiral.target.size();
    EXPECT_EQ(held, 2u) << text;
  }
  EXPECT_TRUE(prompts.empty());
}

// What a block writes reads back into a new object as the same block.
TEST_F(AIPreferencesTest, AWrittenBlockReadsBackToTheSameBlock) {
  AIPreferences prefs;
  Read(prefs,
       "switch = yes flags = { x = 2 } war = 12 ferocity = yes neutrality = 7.5 combat = { FRA = 2 ENG } "
       "resistance = { ITA = 3 } protect = { FRA } befriend = { ENG = 4 } demand_claims = { ITA } liberate = { FRA } "
       "target = { 12 = 3 } exp_force_ratios = { FRA = 0.5 } no_exp_forces_to = { ENG } max_front_ratios = { ITA = 2 } "
       "admiral = { target = { 100 = 10 } core = { 7 } base = { 8 } ignore = { \"Aegean Sea\" } num_attack_fleets = 3 } "
       "trade = { embargo = { SOV } favored = { ITA = 3 } oil = 2 supplies = 0 } "
       "tech_sharing = { embargo = { ENG } favored = { JAP = 3 } prioritized = { 1040 = 50 } not = { 5010 } } "
       "invasion = { staging_province = { 5 } target = { 6 = 1 } redirect = priority ignore = yes } "
       "technology = { endgoal = { 2010 } preference = { 2020 } ignore = { 2030 } naval = 3 } "
       "leader_ratio = { air_general = 0.5 } bomber = { units = 1 } "
       "air_marshal = { icxdayscostfactor = 12 } garrison = { a = 1 } spyprefs = { b = 2 }");
  const std::string first = Write(prefs);
  AIPreferences again;
  Put("block.txt", first.substr(1));  // after the block's opening brace
  {
    ScriptFile in("block.txt", "r");
    ScriptReader reader(&in);
    EXPECT_EQ(again.Read(reader), 0);
  }
  EXPECT_EQ(Write(again), first);
  EXPECT_NE(first.find("air_marshal = { icxdayscostfactor = 12 } garrison = { a = 1 } technology"), std::string::npos)
      << first;
  EXPECT_NE(first.find("desperation = 0.3000 spyprefs = { b = 2 } strat_redeploy_threshold"), std::string::npos);
  EXPECT_FLOAT_EQ(again.GetAirWeight(1), 12.0f);
}

// An unknown key ends the program with its block's message, from any level.
TEST_F(AIPreferencesTest, UnknownKeysEndTheProgramWithTheirMessage) {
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
  };
  for (const Case& c : cases) {
    prompts.clear();
    const std::string fault = Fault(c.text);
    EXPECT_NE(fault.find(c.context), std::string::npos) << c.text << ": " << fault;
    ASSERT_EQ(prompts.size(), 1u) << c.text;
    EXPECT_NE(prompts[0].find("ERROR : ("), std::string::npos) << prompts[0];
  }
  EXPECT_EQ(Fault("leader_ratio = { land_mj_general = 0.9 mj_General = { 1 } } war = 3"), "");
}

}  // namespace

// The country block of scenarios and saved games: scalar keys, objects, lists, provinces.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "country/AIPreferences.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "country/Country.h"
#include "country/CountryRecordWriter.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "scenario/ScenarioReader.h"
#include "scenario/ScenarioSections.h"
#include "scenario/SaveGameWriter.h"
#include "scenario/StateRecords.h"
#include "engine/Palette.h"
#include "military/Mission.h"
#include "scenario/ScenarioTestSupport.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "scripting/EventDatabase.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

// The fixture feeds country text in by two routes. LoadBlock runs Country::Load on one block and
// hands the country to the caller, while ReadAll sends a whole file through the scenario reader,
// which leaves its countries in CountryTable, where C and DeleteCountries find them.
class CountryRecordTest : public qortest::ScenarioTest {
 protected:
  void SetUp() override {
    // The base goes first, then the provinces, because country blocks name provinces by id and the
    // tests look them up with GetProvince.
    ScenarioTest::SetUp();
    CreateProvinceArray();
  }
  void TearDown() override {
    // Countries go while the provinces still exist: deleting a country clears the owner and
    // controller of its provinces, so the province array has to outlive it.
    DeleteCountries();
    delete TheScenarioHeader;
    // The header is a global that a header entry fills. Null here means the next test starts as a
    // scenario with no header, not as the saved game a previous test may have read.
    TheScenarioHeader = nullptr;
    DestroyProvinceArray();
    DestroyIdRegistries();
    // Tests mark a country as a player's by writing 1 into this global table. Left set, it would
    // change what the next test saves.
    for (uint32_t& c : CountryControllerTable) c = 0;
    DeleteAllPalettes();
    ScenarioTest::TearDown();
  }
  // The table's countries are the test's: units are not owned by their country yet.
  static void DeleteCountries() {
    // The first pass empties the unit lists of the whole table and deletes no country, so each
    // unit is deleted while its own and the other countries are still alive.
    for (Country*& c : CountryTable) {
      if (!c) continue;
      std::vector<Unit*> all;
      // The live units are copied out first, because the list can't be walked once RemoveAll has
      // run. Nodes marked deleted are skipped, so their values are not touched.
      for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
        if (!n->deleted) all.push_back(n->value);
      c->units.RemoveAll();
      for (Unit* u : all) {
        // The unit is placed at 0 before its delete, so that it is not deleted while still
        // standing in a province.
        u->PlaceIn(0);
        delete u;
      }
    }
    // Null entries are harmless to delete. The table must be cleared afterwards, since several
    // tests call this function halfway and TearDown calls it again: pointers left in place would
    // be deleted twice.
    for (Country* c : CountryTable) delete c;
    ClearCountryTable();
  }
  // One block, after its tag, into a new country of the tag.
  std::unique_ptr<Country> LoadBlock(const std::string& rest, const char* tag = "GER") {
    // Index and tag are both set by hand because the text starts after the tag entry; Load itself
    // treats a tag as an unexpected field. The text must bring the block's closing brace, so the
    // shortest block is "}".
    auto country = std::make_unique<Country>(FindCountryByTag(tag));
    country->SetTag(tag);
    Put("c.txt", rest);
    ScriptFile file("c.txt", "r");
    ScriptReader reader(&file);
    country->Load(reader);
    return country;
  }
  // The written block after its tag entry, ready for Country::Load.
  static std::string AfterTag(const std::string& written) {
    // "tag = " is six characters long, so tag + 6 is the first letter of the value, and the cut
    // falls at the blank or line end behind it. From "{ tag = GER dissent = 4 }" this leaves "
    // dissent = 4 }", which suits both the one-line and the broken layout.
    const size_t tag = written.find("tag = ");
    return written.substr(written.find_first_of("\r\n ", tag + 6));
  }
  // Finds countries that ReadAll made. A country from LoadBlock belongs to its caller and is not
  // looked up here.
  static Country* C(const char* tag) { return CountryTable[FindCountryByTag(tag)]; }

  // Members are built in this order and destroyed in reverse, after TearDown has run. Each service
  // is declared behind the object it is given, so it ends before that object does, and the seams
  // outlast both.
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  EventDatabase events;
  ScopedService<EventDatabase> eventService{TheEventDatabase, &events};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
};

TEST_F(CountryRecordTest, ScalarKeysFollowTheirReadingRules) {
  const uint32_t nukeMission = MissionFromKeyword(KW_nuke);
  // Slot 0 would mean that the keyword names no mission, and the first nuke case would then check
  // a meaningless entry.
  ASSERT_NE(nukeMission, 0u);
  struct Case {
    const char* text;
    std::function<void(const Country&)> check;
  } cases[] = {
      {"dissent = 150 }", [](const Country& c) { EXPECT_FLOAT_EQ(c.dissent, 100.0f); }},
      {"dissent = -3 }", [](const Country& c) { EXPECT_FLOAT_EQ(c.dissent, 0.0f); }},
      {"nuke = yes }", [&](const Country& c) {
         // The key has two meanings, told apart by the value: the word yes enables the mission and
         // leaves the count at 0, while a number, as in the next case, sets the count.
         EXPECT_EQ(c.enabled_tasks[nukeMission], 1);
         EXPECT_EQ(c.nuke, 0);
       }},
      {"nuke = 2 }", [&](const Country& c) { EXPECT_EQ(c.nuke, 2); }},
      {"money = 12.5 }", [](const Country& c) {
         // One key fills two fields. The previous stockpile starts equal to the current one, with
         // money in slot 5 and manpower in slot 6.
         EXPECT_FLOAT_EQ(c.money, 12.5f);
         EXPECT_FLOAT_EQ(c.previous_stockpiles[5], 12.5f);
       }},
      {"manpower = abc }", [](const Country& c) {
         // A word where a number belongs is not fatal: manpower ends at 10, and the copy in slot 6
         // follows it.
         EXPECT_FLOAT_EQ(c.manpower, 10.0f);
         EXPECT_FLOAT_EQ(c.previous_stockpiles[6], 10.0f);
       }},
      {"escorts = \"5\" }", [](const Country& c) { EXPECT_FLOAT_EQ(c.escorts, 0.0f); }},
      {"max_amphib_mod = 4.9 }", [](const Country& c) { EXPECT_EQ(c.max_amphib_mod, 4); }},
      {"capital = 12 }", [](const Country& c) {
         // The one key sets both capitals, so a block that names just capital has a current one
         // too.
         EXPECT_EQ(c.capital, 12u);
         EXPECT_EQ(c.current_capital, 12u);
       }},
      {"civil_war = { a = { b = 1 } } techlevels = { 1 2 } combatlosses = { x = 3 } attritionlosses = { } "
       "disbandlosses = { } }",
       [](const Country& c) { EXPECT_TRUE(c.known_techs.IsEmpty()); }},
      {"control = ENG puppet = ENG regular_id = ENG intrinsic_gov_type = stalinist }", [](const Country& c) {
         const uint32_t eng = FindCountryByTag("ENG");
         // The four keys store a tag in different ways: control sets a flag in the slot of the
         // named country, while puppet and regular_id keep its index. With puppet the named
         // country is the master, and the country being read is the puppet.
         EXPECT_EQ(c.military_control[eng], 1);
         EXPECT_EQ(c.relations.master, eng);
         EXPECT_EQ(c.regular_id, eng);
         EXPECT_NE(c.intrinsic_gov_type, 4);
       }},
      {"vp = 7 gas_attack = yes gas_protection = maybe }", [](const Country& c) {
         // The 7 lands in slot 5 of the points, and the getter must return the stored number
         // unchanged.
         EXPECT_FLOAT_EQ(c.base_vp.GetPoints(5), 7.0f);
         EXPECT_FLOAT_EQ(c.base_vp.points[5], 7.0f);
         EXPECT_EQ(c.gas_attack, 1);
         // A word other than yes is not an error here; "maybe" reads as 0.
         EXPECT_EQ(c.gas_protection, 0);
       }},
  };
  for (const auto& c : cases) {
    // The trace adds the case's text to a failure, which would otherwise show just the line inside
    // the lambda.
    SCOPED_TRACE(c.text);
    // The temporary country lives until the end of this statement, so the reference passed to the
    // check stays valid throughout it.
    c.check(*LoadBlock(c.text));
  }
}

// Two properties are tested together: keys at their default are left out, and text written once is
// a fixed point, so reading it and writing it again changes nothing. A default that differed
// between reader and writer would break the second.
TEST_F(CountryRecordTest, DefaultsAreNotWrittenAndWrittenValuesComeBack) {
  auto plain = LoadBlock("}");
  const std::string defaults = WrittenAndReleased(plain->ToScriptNode());
  // These keys must be missing from an untouched country. Where the bare word could occur inside
  // another key, the search text carries the equals sign as well, as in "vp =" and "control = ".
  for (const char* absent : {"regular_id", "intrinsic_gov_type", "puppet", "max_amphib_mod", "tc_mod", "radar_eff",
                             "max_reactor_size", "nuke_damage", "extra_tc", "vp =", "HeadOfState", "SpyInfo",
                             "control = ", "gas_attack", "double_nuke_prod"})
    EXPECT_EQ(defaults.find(absent), std::string::npos) << absent << " in " << defaults;
  // These entries are written even when they hold nothing: the loss blocks stay as empty braces,
  // and the five team slots appear as zeros.
  for (const char* present : {"combatlosses = { } ", "attritionlosses = { } ", "disbandlosses = { } ",
                              "team_slots = { 0 0 0 0 0 } ", "missile_carrier = no"})
    EXPECT_NE(defaults.find(present), std::string::npos) << present << " in " << defaults;
  // The written text has its tag cut off first, because Load would refuse it.
  EXPECT_EQ(WrittenAndReleased(LoadBlock(AfterTag(defaults))->ToScriptNode()), defaults);

  // These values differ from the defaults, so the keys missing above now have to appear and
  // survive a round trip.
  auto changed = LoadBlock(
      "max_amphib_mod = 5 tc_mod = 1.5 regular_id = ENG intrinsic_gov_type = stalinist puppet = ENG control = ITA "
      "vp = 3 extra_tc = 4 nuke_damage = 2 max_reactor_size = 3 double_nuke_prod = yes "
      "HeadOfState = { type = 9 id = 41 } counterattack = 0.25 revolt = 2 free = { oil = 3 } attack = no "
      "nuke = yes team_slots = { 0 12 1 2 3 4 5 } }");
  const std::string once = WrittenAndReleased(changed->ToScriptNode());
  // The field holds a whole number but is written with four decimals. Reading cuts the fraction
  // off again, so 5 returns as 5.
  EXPECT_NE(once.find("max_amphib_mod = 5.0000"), std::string::npos) << once;
  // Seven numbers were given, so the last two, 4 and 5, are dropped without an error.
  EXPECT_NE(once.find("team_slots = { 0 12 1 2 3 } "), std::string::npos) << once;  // five slots
  // A slot number of 0 means no team and becomes the null id. Other numbers are completed with
  // type 10, so 12 becomes the id 10, 12.
  EXPECT_EQ(changed->team_slots[0], kNullId);
  EXPECT_EQ(changed->team_slots[1], TypedId(10, 12));
  // The comparison is with the first written text and not with the source, which has surplus slots
  // and its own order of keys.
  EXPECT_EQ(WrittenAndReleased(LoadBlock(AfterTag(once))->ToScriptNode()), once);
}

TEST_F(CountryRecordTest, TheUnitModifiersWrittenFollowEachChange) {
  // The table's text is kept between writes: every change, and a change back, must show.
  auto country = LoadBlock("}");
  // The untouched text serves as the reference for the change, for the change back and for the
  // second country.
  const std::string first = WrittenAndReleased(country->ToScriptNode());
  ASSERT_NE(first.find("infantry = { "), std::string::npos);
  // Row 0, column 2 of the table is what the writer prints as frozen_attack. Writing to the array
  // directly gives the writer no notice of the change, so it has to discover it by itself.
  country->unit_values[0][2] = 17;
  const std::string changed = WrittenAndReleased(country->ToScriptNode());
  EXPECT_NE(changed.find("frozen_attack = 17 "), std::string::npos);
  EXPECT_NE(changed, first);
  // Another country with the table as it was writes its own.
  auto other = LoadBlock("}", "ENG");
  // The second country is written while the first still holds 17, so text kept for one country
  // must not be handed to the other.
  EXPECT_EQ(WrittenAndReleased(other->ToScriptNode()).find("frozen_attack = 17 "), std::string::npos);
  // Going back to the old value must restore the whole text, not just drop the 17.
  country->unit_values[0][2] = 0;
  EXPECT_EQ(WrittenAndReleased(country->ToScriptNode()), first);
  // A new country of the same index writes its values, not the table kept for the old one.
  country = LoadBlock("}");
  // The replacement is loaded before the old country is destroyed, then given a value the old one
  // never had. Text kept by index alone would hide the -5.
  country->unit_values[3][0] = -5;
  EXPECT_NE(WrittenAndReleased(country->ToScriptNode()).find("blizzard_attack = -5 "), std::string::npos);
}

// Each row breaks one entry of an otherwise good country block. The province ids 0 and 2608 lie
// just outside the accepted range, whose upper end, 2607, is read without complaint in the claims
// test. A second tag counts as an unexpected field, since the tag is consumed before the rest of
// the block is read.
TEST_F(CountryRecordTest, FatalEntriesEndWithTheirMessage) {
  struct Case {
    const char* entry;
    const char* context;
  } cases[] = {
      {"ownedprovinces = { 0 }", "Illegal province ID  0"},
      {"controlledprovinces = { 2608 }", "Illegal province ID  2608"},
      {"nationalprovinces = { 5 x }", "country.nationalprovinces"},
      {"archivedgameevents = 3", "country.archivedgameevents"},
      {"landunit = 3", "No Left curly"},
      {"lastpeace = 3", "No Left curly"},
      {"leader = 3", "No left curly"},
      {"ai = { } ai = 3", "No filename"},
      {"leadertable = 3", "No filename "},
      {"tag = GER", "Country : Unexpected field"},
      {"colour = 1", "Country : Unexpected field"},
  };
  for (const auto& c : cases) {
    // The entry stands behind a valid tag, so the error comes from reading that entry and not from
    // a missing or unknown country.
    const std::string message = ReadAll(std::string("country = { tag = GER ") + c.entry + " }");
    // The closing parenthesis is part of the search, so the context must match to its end. That is
    // what tells "No filename" from "No filename " with its trailing blank.
    EXPECT_NE(message.find(std::string("ERROR : (") + c.context + ")"), std::string::npos) << c.entry << ": " << message;
    // The country was made before its bad entry was reached and stays in the table, so it has to
    // go before the next case makes the same tag.
    DeleteCountries();
  }
}

TEST_F(CountryRecordTest, ProvinceClaimsPromptAndTheLastClaimantWins) {
  // An empty result shows that competing claims are not fatal. Province 5 is claimed by four
  // countries in turn: GER owns it, ENG and then ITA control it, and FRA owns it last.
  ASSERT_EQ(ReadAll("country = { tag = GER ownedprovinces = { 1 2607 5 } } "
                    "country = { tag = ENG controlledprovinces = { 5 } } "
                    "country = { tag = ITA controlledprovinces = { 5 } } "
                    "country = { tag = FRA ownedprovinces = { 5 } nationalprovinces = { 5 } }"),
            "");
  Province* p5 = GetProvince(5);
  std::vector<std::string> claims;
  // Other prompts may be recorded too, so just the ones about a claim are kept, in the order they
  // came.
  for (const std::string& p : prompts)
    if (p.find("already") != std::string::npos) claims.push_back(p);
  const std::string name = p5->GetName();
  // The first owner and the first controller find nobody in their way, and nationalprovinces makes
  // no claim of this kind. That leaves ENG against ITA and GER against FRA.
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_NE(claims[0].find(name + " (5) is already controlled by " + C("ENG")->GetName() + " when " +
                           C("ITA")->GetName() + " wants it."),
            std::string::npos)
      << claims[0];
  EXPECT_NE(claims[1].find(name + " (5) is already owned by " + C("GER")->GetName() + " when " +
                           C("FRA")->GetName() + " wants it."),
            std::string::npos)
      << claims[1];
  // Ownership and control are settled separately: FRA takes the province from GER, but ITA, the
  // last to ask for control, keeps it.
  EXPECT_EQ(p5->owner, C("FRA"));
  EXPECT_EQ(p5->controller, C("ITA"));
  // Losing a claim also takes the id out of the former owner's list, and just that id: 2607 stays
  // with GER.
  EXPECT_FALSE(C("GER")->owned_provinces.Contains(5u));
  EXPECT_TRUE(C("GER")->owned_provinces.Contains(2607u));
  DeleteCountries();
  // The province outlives the countries, so its two pointers must be cleared or they would dangle.
  EXPECT_EQ(p5->owner, nullptr) << "a deleted country leaves its provinces";
  EXPECT_EQ(p5->controller, nullptr);
}

TEST_F(CountryRecordTest, ListsTechnologiesSlotsAIAndLeaders) {
  // GER has no ai key in the text below, so its preferences come from this file. ITA has neither
  // leader nor leadertable, so its leaders come from the file on the next line.
  Put("ai/GER.ai", "war = 7");
  Put("db/leaders/leadersITA", "leader = { id = { type = 6 id = 8101 } name = \"Gen A-1\" }");
  ASSERT_EQ(ReadAll("country = { tag = GER techapps = { 9999 } team_slots = { 0 12 } "
                    "SpyInfo = { country = \"ENG\" NumberOfSpies = 3 spyFriendly = yes } "
                    "SpyInfo = { country = \"QQQ\" NumberOfSpies = 4 } } "
                    "country = { tag = ENG ai = { war = 9 } } country = { tag = ENG ai = { } } "
                    "country = { tag = ITA } country = { tag = FRA leadertable = { } }"),
            "");
  Country* ger = C("GER");
  EXPECT_TRUE(ger->known_techs.IsEmpty()) << "a scenario drops an unknown technology";
  // The list gives two of the slots: the 0 is stored as the null id, the 12 as an id of type 10.
  EXPECT_EQ(ger->team_slots[0], kNullId);
  EXPECT_EQ(ger->team_slots[1], TypedId(10, 12));
  EXPECT_STREQ(ger->ai_file, "GER.ai");
  EXPECT_EQ(ger->ai_preferences->war, 7);
  EXPECT_EQ(ger->per_country_value[FindCountryByTag("ENG")], 3u);
  EXPECT_EQ(ger->spy_friendly[FindCountryByTag("ENG")], 1);
  // An unknown tag such as QQQ resolves to index 0. Its four spies must be dropped and not counted
  // in that slot.
  EXPECT_EQ(ger->per_country_value[0], 0u);
  // Preferences given in the block bind no file, so the name stays empty. The second ENG block
  // goes to the country the first one made.
  EXPECT_STREQ(C("ENG")->ai_file, "");
  EXPECT_EQ(C("ENG")->ai_preferences->war, 9) << "an empty block changes nothing";
  EXPECT_EQ(C("ITA")->leaders.GetCount(), 1u) << "no leaders: the leaders file";
  // An empty leadertable is enough to keep the leaders file from being read, which is how FRA
  // differs from ITA.
  EXPECT_EQ(C("FRA")->leaders.GetCount(), 0u);
  DeleteCountries();

  // The same unknown technology is read again with a header that marks a saved game. The header
  // must stand before the country, because it decides how the list is treated.
  ASSERT_EQ(ReadAll("header = { saved = yes } country = { tag = GER techapps = { 9999 } }"), "");
  EXPECT_TRUE(C("GER")->known_techs.Contains(TypedId(17, 9999))) << "a saved game keeps it";
}

// A block that makes its country reads the preferences into the defaults, so countries of the
// same text get equal values of their own; a country made before, or a second ai key, reads
// them into what it holds.
TEST_F(CountryRecordTest, TheSamePreferencesGiveEachNewCountryItsOwnEqualValues) {
  // The text is one string, so GER and ITA get it byte for byte the same. It holds flags, plain
  // values and nested records, which are the parts a shallow copy would share.
  const std::string ai =
      "ai = { flags = { a = 1 b = 2 } war = 5 combat = { ENG = 2 } "
      "air_marshal = { taskforcetype = { name = \"Strike\" desiredratio = 2 } } "
      "spyprefs = { spyprefsdata = { country = ENG coup = 0.5 } "
      "spyprefsdata = { country = GER home_defence = yes } } } ";
  // Four situations in one file: GER and ITA are made by a block with this text alone, ENG already
  // exists with neutrality 40, and FRA has a second ai key in the same block.
  ASSERT_EQ(ReadAll("country = { tag = ENG ai = { neutrality = 40 } } country = { tag = GER " + ai +
                    "} country = { tag = ITA " + ai + "} country = { tag = ENG " + ai +
                    "} country = { tag = FRA ai = { neutrality = 30 } " + ai + "}"),
            "");
  const AIPreferences& ger = *C("GER")->ai_preferences;
  const AIPreferences& ita = *C("ITA")->ai_preferences;
  for (const AIPreferences* p : {&ger, &ita}) {
    EXPECT_EQ(p->war, 5);
    // Neutrality is not in the text, so the default 0 shows that ENG's 40, read earlier in the
    // file, has not leaked into the new countries.
    EXPECT_EQ(p->neutrality, 0.0f);
    EXPECT_EQ(p->GetCombatValue(FindCountryByTag("ENG")), 2);
    ASSERT_EQ(p->air_marshal.taskForceTypes.size(), 1u);
    EXPECT_STREQ(p->air_marshal.taskForceTypes[0]->GetName(), "Strike");
    EXPECT_EQ(p->air_marshal.taskForceTypes[0]->desiredratio, 2.0f);
    // The text has two spy records but the list holds one: the record with home_defence is kept
    // apart as home. It names GER, and does so in ITA's preferences as well.
    ASSERT_EQ(p->spyprefs.records.size(), 1u);
    EXPECT_EQ(p->spyprefs.records[0]->coup, 0.5f);
    ASSERT_NE(p->spyprefs.home, nullptr);
    EXPECT_EQ(p->spyprefs.home->country, FindCountryByTag("GER"));
  }
  // Copies, not shared records.
  EXPECT_NE(ger.air_marshal.taskForceTypes[0].get(), ita.air_marshal.taskForceTypes[0].get());
  EXPECT_NE(ger.spyprefs.home.get(), ita.spyprefs.home.get());
  // Raising a to 7 in GER must not reach ITA, where a is still 1: at least 1, but not at least 2.
  C("GER")->ai_preferences->localFlags.SetValue("a", 7);
  EXPECT_TRUE(C("ITA")->ai_preferences->localFlags.IsAtLeast("a", 1));
  EXPECT_FALSE(C("ITA")->ai_preferences->localFlags.IsAtLeast("a", 2));
  EXPECT_TRUE(C("ITA")->ai_preferences->localFlags.IsAtLeast("b", 2));
  // What the block leaves out stays as it was.
  EXPECT_EQ(C("ENG")->ai_preferences->war, 5);
  // The second block set war to 5 and left neutrality alone. Reading into fresh defaults would
  // have turned the 40 into 0.
  EXPECT_EQ(C("ENG")->ai_preferences->neutrality, 40.0f);
  EXPECT_EQ(C("FRA")->ai_preferences->neutrality, 30.0f);
  EXPECT_EQ(C("FRA")->ai_preferences->war, 5);
}

TEST_F(CountryRecordTest, EndOfInputInsideDatesAndSpiesEndsTheReading) {
  // The three cuts fall behind a finished inner date, behind a key that still lacks its equals
  // sign, and behind an equals sign without a value. The readers must stop there, neither looping
  // nor reporting an error.
  for (const char* cut : {"wardates = { ENG = { year = 1940 } ", "diplomaticdates = { ENG ", "SpyInfo = { country = "}) {
    EXPECT_EQ(ReadAll(std::string("country = { tag = GER ") + cut), "") << cut;
    DeleteCountries();
  }
}

// Every key and record kind: read, written, read and written again gives the same bytes.
TEST_F(CountryRecordTest, AFullSavedGameReadsBackToTheSameBytes) {
  // With ENG as the player's country the save has a player to name.
  CountryControllerTable[FindCountryByTag("ENG")] = 1;
  Put("ai/GER.ai", "war = 7");
  const std::string scenario =
      "name = \"Full\" header = { name = \"F\" startdate = { year = 1936 } } "
      "globaldata = { startdate = { year = 1936 } } "
      "country = { tag = ENG capital = 12 } "
      "country = { tag = GER ai = { flags = { a = 1 } switch = yes war = 5 combat = { ENG = 2 } target = { 7 = 3 } "
      "liberate = { ENG } admiral = { core = { 8 } ignore = { \"Black Sea\" } } invasion = { staging_province = { 9 } } "
      "technology = { endgoal = { 31 } } trade = { oil = 0.5 } garrison = { reserves = 3 } } capital = 7 regular_id = ENG intrinsic_gov_type = stalinist "
      "policy = { democratic = 3 } belligerence = 12.5 dissent = 4 war = { year = 1939 } lastpeace = { year = 1935 } "
      "combatlosses = { } attritionlosses = { } disbandlosses = { } revolt = 1 revoltrisk = 2 "
      "revoltriskdate = { year = 1937 } land_fort_eff = 1.5 nuke = 2 nukedate = { year = 1945 } counterattack = 0.5 "
      "puppet = ENG double_nuke_prod = yes control = ENG "
      "leader = { id = { type = 6 id = 8201 } name = \"Gen B-2\" skill = 2 } "
      "minister = { id = { type = 9 id = 8301 } name = \"Min C-3\" position = ForeignMinister } "
      "HeadOfState = { type = 9 id = 8301 } "
      "tech_team = { id = { type = 10 id = 8401 } name = \"Team D\" skill = 5 } team_slots = { 8401 0 0 0 0 } "
      "manpower = 50 free = { oil = 2 } oil = 10 supplies = 11 rare_materials = 12 metal = 13 energy = 14 "
      "money = 15 consumer = 0.3 transports = 4 escorts = 5 allow_dig_in = yes max_reactor_size = 2 "
      "nuke_damage = 1.5 vp = 2 extra_tc = 3 tc_mod = 1.25 max_amphib_mod = 5 gas_attack = yes attack = yes "
      "diplomacy = { } ownedprovinces = { 7 8 9 } controlledprovinces = { 7 8 } nationalprovinces = { 7 } "
      "techapps = { } inventions = { 31 } blueprints = { 32 } deactivate = { 33 } dormant_ministers = { 34 } "
      "archivedgameevents = { } dormant_leaders = { 9999 } steal_leader = 9998 "
      "landunit = { id = { type = 4712 id = 901 } name = \"1st Army\" location = 7 movement = { 8 9 } "
      "  movetime = { year = 1936 month = march } "
      "  division = { id = { type = 4712 id = 902 } name = \"1st Div\" } } "
      "navalunit = { id = { type = 4712 id = 903 } name = \"1st Fleet\" location = 8 "
      "  landunit = { id = { type = 4712 id = 904 } name = \"2nd Army\" location = 8 } } "
      "airunit = { id = { type = 4712 id = 905 } name = \"1st Air\" location = 9 } "
      "convoy = { id = { type = 4712 id = 906 } transports = 3 oil = no attack = { year = 1938 } path = { 7 8 9 } } "
      "convoy = { path = { 7 } } "
      "landdivision = { id = { type = 4712 id = 907 } name = \"Pool Div\" } "
      "division_development = { id = { type = 4712 id = 908 } name = \"New Div\" size = 2 type = infantry } "
      "brigade_development = { id = { type = 4712 id = 909 } type = artillery model = 1 } "
      "province_development = { id = { type = 4712 id = 910 } location = 8 type = land_fort } "
      "convoy_development = { id = { type = 4712 id = 911 } type = escorts halted = yes state = 1 } "
      "diplomaticdates = { ENG = { year = 1937 } } wardates = { ENG = { year = 1938 } } "
      "SpyInfo = { country = \"ENG\" NumberOfSpies = 2 spyFriendly = no date = { year = 1950 } } }";
  ASSERT_EQ(ReadAll(scenario), "");
  Country* ger = C("GER");
  // The second convoy's path names just province 7, which makes no route.
  EXPECT_EQ(ger->convoys.GetCount(), 1u) << "a convoy without a route is dropped";
  EXPECT_EQ(ger->developments.GetCount(), 4u);
  // Developments keep the order in which they were read: division, brigade, province, convoy. The
  // one before the tail is therefore the land fort, which must also be listed in province 8, where
  // it is built.
  EXPECT_TRUE(GetProvince(8)->developments.Contains(ger->developments.GetTail()->prev->value));
  ASSERT_EQ(SaveGameFile("one.kqg"), 0);
  const std::string first = Get("one.kqg");
  for (const char* part : {"convoy = {", "division_development = {", "province_development = {",
                           "convoy_development = {", "brigade_development = {", "landdivision = {", "SpyInfo = {",
                           "tech_team = {", "minister = {", "HeadOfState = ", "diplomaticdates = { ",
                           "movement = { 8 9 } ", "switch = yes", "war = 5 ", "combat = { ENG = 2 } ",
                           "target = { 7 = 3 } ", "core = { 8 } ", "\"Black Sea\"", "staging_province = { 9 } ",
                           "endgoal = { 31 } ", "oil = 0.5000", "reserves = 3 ", "leader_ratio = { "})
    EXPECT_NE(first.find(part), std::string::npos) << part;
  // The first and the last place of the name are the same, so it occurs once. The carried army is
  // in the country's unit list too, and writing it from there as well would double it on the next
  // load.
  EXPECT_EQ(first.find("name = \"2nd Army\""), first.rfind("name = \"2nd Army\"")) << "carried once, in its fleet";
  // The save streams each record without its tree: the text is the tree's, and the save's.
  for (const char* tag : {"ENG", "GER"}) {
    // There are two writers for one format, the streaming one and the tree. Whoever changes a key
    // in one has to change the other, or this comparison fails.
    const std::string streamed =
        Streamed([&](ScriptChildSink& record) { WriteCountryRecord(*C(tag), record); }, 0, true);
    EXPECT_EQ(streamed, WrittenAndReleased(C(tag)->ToScriptNode(), 0, true)) << tag;
    // The streamed text must also stand in the saved file as it is, so the save and this direct
    // call agree on indent and line ends.
    EXPECT_NE(first.find("country = " + streamed), std::string::npos) << tag;
  }
  DeleteCountries();
  // The people tables belong to the globals and outlive the countries, so they are emptied before
  // the same leader and minister ids are read again.
  globals.ClearPeopleTables();
  ASSERT_EQ(ReadAll(first), "");
  ASSERT_EQ(SaveGameFile("one.kqg"), 0);  // the same name: the header names its option file
  EXPECT_EQ(Get("one.kqg"), first);
}

// What a save holds comes back from it unchanged: the upgrade permissions the preferences
// passed to the country (only the refused ones are written) and a naval base under
// construction. The scenario has a header, as every game's has: its read sets up the ids.
TEST_F(CountryRecordTest, RefusedUpgradesAndANavalBaseOrderComeBackFromASave) {
  ASSERT_EQ(ReadAll("name = \"Kept\" header = { name = \"K\" } "
                    "country = { tag = GER capital = 7 ownedprovinces = { 7 8 } controlledprovinces = { 7 8 } "
                    "province_development = { id = { type = 4712 id = 920 } location = 8 type = naval_base } }"),
            "");
  Country* ger = C("GER");
  ASSERT_NE(ger, nullptr);
  ASSERT_EQ(SaveGameFile("plain.kqg"), 0);
  EXPECT_EQ(Get("plain.kqg").find("can_upgrade = {"), std::string::npos) << "nothing refused, nothing written";
  ger->can_upgrade_unit_type[5] = 0;     // armor
  ger->can_upgrade_brigade_type[8] = 0;  // heavy armor
  ASSERT_EQ(SaveGameFile("kept.kqg"), 0);
  const std::string first = Get("kept.kqg");
  EXPECT_NE(first.find("can_upgrade = {"), std::string::npos);
  DeleteCountries();
  globals.ClearPeopleTables();
  ASSERT_EQ(ReadAll(first), "");
  ger = C("GER");
  ASSERT_NE(ger, nullptr);
  for (int32_t t = 0; t < kDivisionTypes; ++t) EXPECT_EQ(ger->can_upgrade_unit_type[t], t == 5 ? 0 : 1) << t;
  for (int32_t t = 0; t < kBrigadeTypes; ++t) EXPECT_EQ(ger->can_upgrade_brigade_type[t], t == 8 ? 0 : 1) << t;
  ASSERT_EQ(ger->developments.GetCount(), 1u);
  const auto* base = dynamic_cast<const ProvinceDevelopment*>(ger->developments.GetHead()->value);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->kind, 7u);
  ASSERT_EQ(SaveGameFile("kept.kqg"), 0);
  EXPECT_EQ(Get("kept.kqg"), first);
}

// Only the machine with authority runs the computer opponent, which keeps an army's invasion
// in the army: the game saves it, the comparison of machines leaves it out.
TEST_F(CountryRecordTest, AnArmysInvasionIsSavedButLeftOutOfTheMachinesComparison) {
  ASSERT_EQ(ReadAll("name = \"Test\" country = { tag = GER ai = { flags = { } } capital = 7 "
                    "landunit = { id = { type = 4712 id = 1 } name = \"1st Army\" location = 7 } }"),
            "");
  Country* germany = C("GER");
  ASSERT_NE(germany, nullptr);
  ASSERT_FALSE(germany->units.IsEmpty());
  auto* army = dynamic_cast<LandUnit*>(germany->units.GetHead()->value);
  ASSERT_NE(army, nullptr);
  // The state before the invasion is set stands for the client's, and the same army with the three
  // fields filled stands for the host's.
  const uint32_t client = GameStateChecksum();
  const std::vector<StateRecord> clientRecords = StateRecordChecksums();
  army->invasion = 1;
  army->invasionTarget = 12;
  army->stagingProvince = 9;
  EXPECT_EQ(GameStateChecksum(), client);
  const std::vector<StateRecord> hostRecords = StateRecordChecksums();
  // The two lists are compared by position, so their lengths must agree before the loop indexes
  // both.
  ASSERT_EQ(hostRecords.size(), clientRecords.size());
  // The records are compared one by one as well, so a failure names the record that differs
  // instead of just the total.
  for (size_t i = 0; i < hostRecords.size(); ++i) EXPECT_EQ(hostRecords[i].hash, clientRecords[i].hash) << hostRecords[i].name;
  ASSERT_EQ(SaveGameFile("save.kqg"), 0);
  const std::string text = Get("save.kqg");
  EXPECT_NE(text.find("invasion = yes"), std::string::npos);
  EXPECT_NE(text.find("target = 12"), std::string::npos);
  EXPECT_NE(text.find("staging_province = 9"), std::string::npos);
  // The shared state still counts.
  army->digIn = 2.0f;
  EXPECT_NE(GameStateChecksum(), client);
}

// The carry-over file keeps the player's units; a carried unit comes with its carrier only.
TEST_F(CountryRecordTest, TheCarryOverFileKeepsThePlayersUnitsThatNothingCarries) {
  // The controller table decides whose country is carried over: ENG is marked, GER is not.
  CountryControllerTable[FindCountryByTag("ENG")] = 1;
  globals.CreateFlags();
  ASSERT_EQ(ReadAll("country = { tag = ENG ai = { war = 3 flags = { kept = 2 } } "
                    "landunit = { id = { type = 4712 id = 901 } name = \"1st Army\" location = 7 } "
                    "navalunit = { id = { type = 4712 id = 903 } name = \"1st Fleet\" location = 8 "
                    "  landunit = { id = { type = 4712 id = 904 } name = \"2nd Army\" location = 8 } "
                    "  airunit = { id = { type = 4712 id = 906 } name = \"2nd Air\" location = 8 } } "
                    "airunit = { id = { type = 4712 id = 905 } name = \"1st Air\" location = 9 "
                    "  landunit = { id = { type = 4712 id = 907 } name = \"Para\" location = 9 } } } "
                    "country = { tag = GER ai = { } landunit = { id = { type = 4712 id = 908 } location = 3 } }"),
            "");
  // The country's list holds carried units beside their carriers: the army, the fleet with an army
  // and an air unit aboard, and the air unit with its paratroops. The writer has to tell them
  // apart.
  ASSERT_EQ(C("ENG")->units.GetCount(), 6u);
  ASSERT_EQ(SaveTempFile(), 0);
  const std::string text = Get("temp.kqg");
  // Of the preferences only the flags.
  const std::string units = text.substr(text.find("   ai = {\r\nflags = { kept = 2 } \r\n}\r\n"));
  size_t at = 0;
  for (const char* unit : {"\r\nlandunit = { \r\n", "name = \"1st Army\"", "\r\nnavalunit = { \r\n",
                           "name = \"2nd Army\"", "name = \"2nd Air\"", "\r\nairunit = { \r\n", "name = \"Para\"",
                           "} \r\n}\r\n"}) {
    // Each search starts where the last one succeeded, so the parts must occur in this order:
    // carried units behind their carrier, and before the next unit.
    const size_t found = units.find(unit, at);
    ASSERT_NE(found, std::string::npos) << unit << " in " << units;
    at = found;
  }
  for (const char* once : {"name = \"2nd Army\"", "name = \"2nd Air\"", "name = \"Para\""})
    EXPECT_EQ(units.find(once), units.rfind(once)) << once << ": carried, so once";
  EXPECT_EQ(units.find("id = 908"), std::string::npos) << "another country's units stay behind";
  // The last five characters are the line end, the brace of the country and the final line end, so
  // nothing follows the block.
  EXPECT_EQ(text.substr(text.size() - 5), "\r\n}\r\n");

  // Read back into a fresh game, the player has the same six units.
  DeleteCountries();
  // New flags make sure that nothing of the first game is left to be mistaken for something read
  // from the file.
  globals.DeleteFlags();
  globals.CreateFlags();
  ASSERT_EQ(ReadAll(text), "");
  ASSERT_NE(C("ENG"), nullptr);
  // Six again, although three blocks stand at the top: the nested blocks put the carried units
  // back into the country's list.
  EXPECT_EQ(C("ENG")->units.GetCount(), 6u);
}

}  // namespace

/*
 * Builds and tears down the state that trigger conditions look at, and gives tests short ways to
 * fill and question it. A test sets up countries, provinces and units with MakeCountry, Land and
 * Place, then passes condition text to Holds or Describe, which parse it through Read and run the
 * resulting trigger. Countries sit in the global CountryTable and units in the lists of their
 * owner and province, so TearDown takes them apart in a fixed order. Countries have to be made
 * before the land and units that refer to them.
 */
#pragma once
// A small world for the trigger condition tests: a few countries in the country table,
// named provinces, the game timer, the globals with their flags and standing alliances, the
// user settings, an event database, the condition texts, and the console's lines recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConsoleLines.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/ScriptTestSupport.h"
#include "military/Unit.h"
#include "scripting/EventDatabase.h"
#include "scripting/Trigger.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace conditiontest {

// Positions in CountryTable, not a running count: 5 is left out and the last jumps to 49.
// MakeCountry asks GetCountryName for the name at the same index, so these values must agree with
// that table.
inline constexpr uint32_t kEng = 1, kFra = 2, kGer = 3, kHol = 4, kIta = 6, kUsa = 49;

// The markers of a described condition.
inline const std::string kGreen = "(\xA7G*\xA7\xA7) ";
// A hex escape takes in every hex digit that follows it. R and G end it here, but a letter from A
// to F straight after A7 would become part of the number.
inline const std::string kRed = "(\xA7R-\xA7\xA7) ";

class ConditionWorld : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    InitIdRegistries(TypedId(), 0);
    InstallCountrySeams();
    // The first row is the column heading and the rest are the rows from Texts. The file has to be
    // written before LoadAll looks for it.
    Put("config/text.csv", std::string("#;English;x\n") + Texts());
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    CreateProvinceArray();
    // Day and month count from zero, so 14 is the 15th and 5 is June, while the year is written in
    // full.
    timer.date = GameDate(0, 14, 5, 1940);  // 15 June 1940
    globals.CreateFlags();
    globals.CreateFactions();
    // The hook captures this fixture, so TearDown removes it first, before the console vector it
    // writes to goes away.
    InstallConsoleLineHook([this](const char* line) { console.emplace_back(line); });
  }

  // Units go before the countries and provinces they point to. Each table slot is nulled while its
  // country is still alive, because the index is read from the country itself.
  void TearDown() override {
    InstallConsoleLineHook({});
    for (Unit* u : units) delete u;
    units.clear();
    for (auto& c : countries) CountryTable[c->GetIndex()] = nullptr;
    countries.clear();
    globals.ClearDiplomacy();
    globals.DeleteFlags();
    DestroyProvinceArray();
    RemoveCountrySeams();
    DestroyIdRegistries();
    TheTextDatabase.ClearAll();
    ScriptTest::TearDown();
  }

  // The condition texts; each line ends with '|' so that lines stay apart.
  static std::string Texts() {
    // A row is key, text and a closing x. The placeholders must match the arguments of the
    // condition in type and order, and TCNOT_ rows hold the wording for a negated condition.
    // Adjacent literals join, so a row may run on over a source line break, as TC_OTHER_DIVISION
    // does.
    return "---;Ourselves;x\nENG;England;x\nFRA;France;x\nGER;Germany;x\nHOL;Holland;x\nUSA;United States;x\n"
           "TC_YEAR;Year %d|;x\nTCNOT_YEAR;Before %d|;x\nTC_MONTH;Month %d|;x\nTC_OIL;Oil %d|;x\n"
           "TC_MANPOWER;Manpower %d|;x\nTC_CONVOY_POOL;Convoys %d|;x\nTC_DIFFICULTY;Played on %s|;x\n"
           "TCNOT_DIFFICULTY;Not on %s|;x\nFE_DIFFI1;Very easy;x\nFE_DIFFI3;Normal;x\nFE_DIFFI5;Very hard;x\n"
           "TC_VP;%d VP|;x\nTC_VP_RANGE;%d to %d VP|;x\nTC_AXIS_VP;Axis %d VP|;x\n"
           "TC_OWNED;%s owned by %s|;x\nTCNOT_OWNED;%s not owned by %s|;x\nTC_CONTROLLED;%s held by %s|;x\n"
           "TC_CONTINENT;Capital in %s|;x\nCON_Europe;Europe;x\nTC_COUNTRY_EXISTS;%s exists|;x\n"
           "TC_IS_COUNTRY;We are %s|;x\nTC_REVOLTRISK;%s risk %.1f|;x\n"
           "TC_ALLIED;%s allied to %s|;x\nTC_ACCESS;%s may pass %s|;x\nTC_GUARANTEE;%s guarantees %s|;x\n"
           "TC_AT_WAR;At war|;x\nTCNOT_AT_WAR;At peace|;x\nTC_AT_WAR_WITH;%s at war|;x\n"
           "TC_UNDER_ATTACK;%s attacked|;x\nTC_MAJOR;A major power|;x\nTC_NOT_MAJOR;A minor power|;x\n"
           "TC_DOMESTIC;%s at least %d|;x\nDOMNAME_FRE_L;Closed society;x\nDOMNAME_FRE_R;Open society;x\n"
           "TC_BELLIGERENCE;Belligerence %d|;x\nTC_BELLIGERENCE_OF;%s belligerence %d|;x\n"
           "TC_RELATION;Relation with %s %d|;x\n"
           "TC_ARMY_SIZE;%d divisions|;x\nTC_ARMYPER_BY;%.0f per cent of %s|;x\n"
           "TC_GARRISON;%d in %s|;x\nTC_GARRISON_BY;%s has %d in %s|;x\nTC_DIVISION_EXISTS;No %d/%d|;x\n"
           "TC_DIVISION_IN_PROV;%d/%d in %s|;x\nTC_DIVISION;%d of %s|;x\nTC_OTHER_DIVISION;%s has %d of "
           "%s|;x\n"
           "TC_LEADER_EXISTS;Leader %s|;x\nTC_MINISTER_EXISTS;Minister %s|;x\nTC_HEAD_OF_STATE;%s leads|;x\n"
           "TC_IN_CABINET;%s sits|;x\nTC_FLAG;Flag %s|;x\nTCNOT_FLAG;No flag %s|;x\nTC_LOCAL_FLAG;Own flag "
           "%s|;x\n"
           "TC_EVENT_OCCURRED;%s happened|;x\nTCNOT_EVENT_OCCURRED;%s did not happen|;x\n"
           "TC_RANDOM_CHANCE;Chance %d|;x\nTC_LOST_VP;Lost %d of %s|;x\nTC_TECH_KNOWN;Knows %s|;x\n"
           "TC_OTHER_TECH_KNOWN;%s knows %s|;x\nTC_TECH_ACTIVE;%s active|;x\nTC_GOV_TYPE;Ruled as %s|;x\n"
           "ALIGN_D;Democracy;x\nTC_IS_PUPPET;%s is a puppet|;x\n";
  }

  // The vector owns the country and the table only borrows it. When the vector grows it moves the
  // pointers, not the countries, so references returned earlier stay valid.
  Country& MakeCountry(uint32_t index) {
    countries.push_back(std::make_unique<Country>(index));
    countries.back()->SetName(GetCountryName(index));  // as the game creates it
    CountryTable[index] = countries.back().get();
    return *countries.back();
  }
  // A named land province of the owner, controlled by the holder (the owner for none).
  Province* Land(uint32_t id, Country* owner, int32_t points = 0, Country* holder = nullptr) {
    // The province already exists in the array made by SetUp and is only filled in here. Land(7,
    // &ger) names province 7 P7 and makes ger both owner and controller.
    Province* p = GetProvince(id);
    p->terrain = 0;
    p->points = points;
    p->SetName(("P" + std::to_string(id)).c_str());
    p->SetOwner(owner);
    p->SetControllerOnLoad(holder ? holder : owner);
    return p;
  }
  // A unit of the kind with that many divisions standing in the province.
  template <class U>
  U* Place(Country& owner, uint32_t province, int divisions) {
    auto* u = new U(kNullId, &owner);
    units.push_back(u);
    // The unit is linked from both sides, in the owner's list here and in the province's list
    // below, so that conditions that start from either one find it. The units vector is what
    // TearDown deletes from.
    owner.units.AddTail(u);
    for (int i = 0; i < divisions; ++i) {
      auto* d = new ArmyDivision(kNullId, &owner);
      d->unit = u;
      u->divisions.AddTail(d);
    }
    u->location = province;
    GetProvince(province)->AddUnit(u);
    return u;
  }

  // The trigger of a block's inside; parse errors throw.
  std::unique_ptr<Trigger> Read(const std::string& inside) {
    auto root = std::make_unique<AndTrigger>();
    // The block's opening brace is taken as already read, so the text only needs its closing one:
    // year = 1940 is parsed as year = 1940 }. EXPECT is used because ASSERT can't stand in a
    // function that returns a value.
    EXPECT_EQ(root->Read(Reader(inside + " }")), 0) << inside;
    return root;
  }
  // Parses the text anew on each call, and the trigger lives only until the expression ends. The
  // pointer form lets a test pass no country at all.
  bool Holds(const std::string& inside, Country* country) { return Read(inside)->Evaluate(country); }
  bool Holds(const std::string& inside, Country& country) { return Holds(inside, &country); }
  std::string Describe(const std::string& inside, Country* country) {
    std::string text;
    // The trigger writes into the caller's string, which therefore outlives the temporary trigger
    // made by Read.
    Read(inside)->Describe(country, text, false, 0);
    return text;
  }
  // The console's lines since the last call.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    // The swap hands over the recorded lines and leaves console empty in one step, so a second
    // call straight after returns nothing.
    out.swap(console);
    return out;
  }

  // Each object stands before the guard that publishes it. Members are destroyed in reverse order,
  // so the guard is gone before its object.
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
  EventDatabase events;
  ScopedService<EventDatabase> eventsService{TheEventDatabase, &events};
  std::vector<std::unique_ptr<Country>> countries;
  std::vector<Unit*> units;
  std::vector<std::string> console;
};

}  // namespace conditiontest

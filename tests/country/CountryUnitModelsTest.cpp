// Technology effects on a country's unit values and models, and the names, pictures and
// illustrations it gives its models.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/DataDirFixture.h"
#include "core/DataPath.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "engine/Drawable.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/RequestSenders.h"
#include "support/ScopedService.h"

namespace {

// Checks how a country applies technology events to its units and how it names and pictures its
// models. The first fixture mostly hands events straight to Country::HandleEvent and compares the
// places where a change can land: the divisions in units or in the pool, and the country's own
// record for the type, which adds the changes up. The second puts just the texts and files a test
// needs into the global text database and the data folder, then sees whether the country's own
// entry or the generic one is chosen.
constexpr int32_t kLandType = 1;
constexpr int32_t kArtillery = 2;  // a land brigade type

// The events carry a float as its raw 32 bits in an integer field, so 1.0f travels as 0x3F800000;
// a plain conversion would send 1.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

class UnitModelEffects : public ::testing::Test {
 protected:
  UnitModelEffects() {
    CountryTable[5] = &a;
    CountryTable[6] = &b;
  }
  ~UnitModelEffects() override {
    // The countries are members and die with the fixture; the table must not keep pointing at
    // them.
    CountryTable[5] = CountryTable[6] = nullptr;
    Globals::ClearUnitModels();
  }
  // A unit of the owner, listed with it, holding one land division of the type.
  ArmyDivision* AddUnit(Country& owner, std::unique_ptr<LandUnit>& unit, float softattack, int32_t brigade = 0) {
    // The test owns the unit through its pointer; the country's list only refers to it. The
    // brigade type is set on the same division, so that both kinds of effect can reach it.
    unit = std::make_unique<LandUnit>(kNullId, &owner);
    auto* d = new ArmyDivision(kNullId, &owner);
    d->type = kLandType;
    d->softattack = softattack;
    d->brigadeType = brigade;
    unit->divisions.AddTail(d);
    owner.units.AddTail(unit.get());
    return d;
  }
  // Builds the event and gives it to country a. With when at 0 the change reaches existing
  // divisions too. A fromPlayer other than 0 marks the event as received and puts it before
  // AcceptReceivedEvent first; a refusal also gives 3, so a test must look at the values to see
  // whether anything happened.
  int Update(uint16_t type, int32_t unitType, uint32_t kind, float value, uint32_t when = 0, uint8_t relative = 0,
             uint32_t fromPlayer = 0) {
    UpdateDivisionValueEvent e(type, *a.GetTypedId());
    e.Record().value = Bits(value);
    e.Record().when = when;
    e.Record().unitType = static_cast<uint32_t>(unitType);
    e.Record().valueKind = kind;
    e.Record().relative = relative;
    e.fromPlayer = fromPlayer;
    // As processing delivers it: what another machine sent only once the sender table let it.
    return fromPlayer == 0 || AcceptReceivedEvent(e) ? a.HandleEvent(&e) : 3;
  }

  Country a{5};
  Country b{6};
};

TEST_F(UnitModelEffects, AnImmediateChangeClampsTheDivisionsAndMovesTheRecordFreely) {
  std::unique_ptr<LandUnit> unit;
  ArmyDivision* fielded = AddUnit(a, unit, 3.0f);
  auto* pooled = new ArmyDivision(kNullId, &a);
  pooled->type = kLandType;
  pooled->softattack = 3.0f;
  // A waiting division belongs to no unit, so it has to be reached through the pool and not
  // through the unit lists.
  a.division_pool.AddTail(pooled);
  ASSERT_TRUE(a.GetDivisionValues(kLandType)->IsLand());

  // The divisions would go from 3 to -2 and are held at 0, while the record takes the whole
  // change, from 0 to -5.
  EXPECT_EQ(Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 0, -5.0f), 3);
  EXPECT_FLOAT_EQ(fielded->softattack, 0.0f);
  EXPECT_FLOAT_EQ(pooled->softattack, 0.0f);
  EXPECT_FLOAT_EQ(a.GetDivisionValues(kLandType)->softattack, -5.0f);

  // Morale alone is not held at 0; aircraft capacity changes nothing anywhere.
  fielded->morale = 2.0f;
  Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 14, -5.0f);
  EXPECT_FLOAT_EQ(fielded->morale, -3.0f);
  const LandDivision before = *static_cast<LandDivision*>(a.GetDivisionValues(kLandType));
  Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 28, 4.0f);
  const DivisionModel& after = *a.GetDivisionValues(kLandType);
  for (float DivisionModel::*field : {&DivisionModel::cost, &DivisionModel::softattack, &DivisionModel::morale,
                                      &DivisionModel::transportcapability, &DivisionModel::range})
    EXPECT_FLOAT_EQ(before.*field, after.*field);
  EXPECT_EQ(before.buildtime, after.buildtime);
}

TEST_F(UnitModelEffects, AnUpgradeOnlyChangeLeavesTheDivisionsAlone) {
  std::unique_ptr<LandUnit> unit;
  ArmyDivision* fielded = AddUnit(a, unit, 3.0f);
  for (uint32_t when : {1u, 7u}) {
    Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 1, 2.0f, when);
    EXPECT_FLOAT_EQ(fielded->hardattack, 0.0f) << when;
  }
  // Two changes of 2 give 4: both non-zero values of when reach the record, neither reaches the
  // division.
  EXPECT_FLOAT_EQ(a.GetDivisionValues(kLandType)->hardattack, 4.0f);
}

TEST_F(UnitModelEffects, DivisionAndBrigadeEffectsPickTheirOwnUnits) {
  // Division effects: the units this country commands, wherever listed, each division once.
  std::unique_ptr<LandUnit> commanded, lent, shared;
  ArmyDivision* borrowed = AddUnit(b, commanded, 1.0f, kArtillery);
  // Command decides here: this unit is owned and listed by b, but a commands it, so a's division
  // effects reach it. The next unit is the reverse.
  commanded->SetControllerIndex(5);
  ArmyDivision* away = AddUnit(a, lent, 1.0f, kArtillery);
  lent->SetControllerIndex(6);
  ArmyDivision* twice = AddUnit(a, shared, 1.0f, kArtillery);
  // Now both lists hold the unit; changing it once for each list would give 1 + 2 + 2 = 5 instead
  // of 3.
  b.units.AddTail(shared.get());
  Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 0, 2.0f);
  EXPECT_FLOAT_EQ(borrowed->softattack, 3.0f);
  EXPECT_FLOAT_EQ(away->softattack, 1.0f);
  EXPECT_FLOAT_EQ(twice->softattack, 3.0f) << "found through two lists, changed once";

  // Brigade effects: the units of this country's own list, whoever commands them.
  Update(CKQEVT_UPDATE_EXTRA_VALUE, kArtillery, 0, 1.0f);
  // Still 3 although a commands it, since it stands on b's list; the other two go from 1 to 2 and
  // from 3 to 4.
  EXPECT_FLOAT_EQ(borrowed->softattack, 3.0f);
  EXPECT_FLOAT_EQ(away->softattack, 2.0f);
  EXPECT_FLOAT_EQ(twice->softattack, 4.0f);
  EXPECT_FLOAT_EQ(a.GetBrigadeValues(kArtillery)->softattack, 1.0f);
  EXPECT_FLOAT_EQ(a.GetDivisionValues(kLandType)->softattack, 2.0f);
}

TEST_F(UnitModelEffects, RelativeBuildTimeAndCostFollowModelZeroAndRoundHalvesToEven) {
  struct Case {
    int32_t buildtime;
    float value;
    int32_t change;
  };
  // The value is a percentage of model 0's build time: 120 at -10 is -12, and 125 at -5 is -6.25,
  // so -6. The last two are exact halves, 2.5 going to 2 and 3.5 to 4; rounding halves up would
  // give 3 for the first of them.
  for (const Case& c : {Case{120, -10.0f, -12}, Case{125, -5.0f, -6}, Case{50, 5.0f, 2}, Case{70, 5.0f, 4}}) {
    // Emptied in each round, so that the model appended next is again number 0 of its type.
    Globals::ClearUnitModels();
    auto* model0 = NewDivisionModelForType(kLandType);
    model0->buildtime = c.buildtime;
    model0->cost = 40.0f;
    Globals::AppendUnitTypeModel(kLandType, model0);
    DivisionModel* record = a.GetDivisionValues(kLandType);
    // The record carries over from round to round, so only the difference tells what this event
    // did.
    const int32_t before = record->buildtime;
    Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 15, c.value, 1, 1);
    EXPECT_EQ(record->buildtime - before, c.change) << c.buildtime << " " << c.value;
  }
  // Absolute, and for the cost.
  const int32_t before = a.GetDivisionValues(kLandType)->buildtime;
  Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 15, -3.0f, 1, 0);
  EXPECT_EQ(a.GetDivisionValues(kLandType)->buildtime, before - 3);
  Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 16, -10.0f, 1, 1);
  EXPECT_FLOAT_EQ(a.GetDivisionValues(kLandType)->cost, -4.0f);
}

TEST_F(UnitModelEffects, OutOfRangeInputAndOtherPlayersChangeNothing) {
  std::unique_ptr<LandUnit> unit;
  ArmyDivision* fielded = AddUnit(a, unit, 3.0f);
  NetworkFacts facts;
  facts.active = true;
  facts.hostPlayerId = 1;
  // The hook is a plain function pointer, so its lambda cannot capture; a static pointer is how it
  // reaches the facts of this test. It is set back to null at the end, since facts goes out of
  // scope.
  static NetworkFacts* current = nullptr;
  current = &facts;
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return current; });
  struct Case {
    uint16_t type;
    int32_t unitType;
    uint32_t kind;
    uint32_t from;
  };
  // Types 31 and -1 lie outside the division types, 27 outside the brigade types, and 34 and 30
  // are no value kinds of theirs. The last row is in range but comes from player 9, who is not the
  // host, player 1.
  for (const Case& c : {Case{CKQEVT_UPDATE_DIVISION_VALUE, 31, 0, 0}, Case{CKQEVT_UPDATE_DIVISION_VALUE, -1, 0, 0},
                        Case{CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 34, 0},
                        Case{CKQEVT_UPDATE_EXTRA_VALUE, 27, 0, 0}, Case{CKQEVT_UPDATE_EXTRA_VALUE, 0, 30, 0},
                        Case{CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 0, 9}}) {
    EXPECT_EQ(Update(c.type, c.unitType, c.kind, 1.0f, 0, 0, c.from), 3);
    EXPECT_FLOAT_EQ(fielded->softattack, 3.0f) << c.type << " " << c.unitType << " " << c.kind;
    EXPECT_FLOAT_EQ(a.GetDivisionValues(kLandType)->softattack, 0.0f);
    EXPECT_FLOAT_EQ(a.GetBrigadeValues(0)->softattack, 0.0f);
  }
  // The same change as the refused one, now from player 1: only the sender differs, and 3 becomes
  // 4.
  Update(CKQEVT_UPDATE_DIVISION_VALUE, kLandType, 0, 1.0f, 0, 0, 1);  // the host's
  EXPECT_FLOAT_EQ(fielded->softattack, 4.0f);
  current = nullptr;
}

TEST_F(UnitModelEffects, ModelListsActivationAndScrapping) {
  const auto newModel = [&](uint32_t type, uint32_t model, uint8_t brigade) {
    NewUnitModelEvent e(CKQEVT_NEW_UNIT_MODEL, *a.GetTypedId());
    e.Record().unitType = type;
    e.Record().model = model;
    e.Record().brigade = brigade;
    return a.HandleEvent(&e);
  };
  // The model number travels as the bits of a float and its fraction is dropped, so 2.9 below
  // scraps model 2.
  const auto scrap = [&](uint16_t event, uint32_t type, float model) {
    TaskEfficiencyEvent e(event, *a.GetTypedId());
    e.Record().kind = type;
    e.Record().value = Bits(model);
    return a.HandleEvent(&e);
  };
  EXPECT_EQ(newModel(4, 2, 0), 3);
  newModel(4, 5, 0);
  newModel(4, 2, 0);
  newModel(4, 0x10003, 0);  // a 16-bit number
  newModel(40, 1, 0);
  std::vector<int32_t> models;
  for (auto* n = a.division_models[4].GetHead(); n; n = n->next) models.push_back(n->value);
  // Highest first and without the repeated 2; 0x10003 is cut to 3, and 0 was there before any
  // event.
  EXPECT_EQ(models, (std::vector<int32_t>{5, 3, 2, 0}));
  newModel(7, 1, 1);
  EXPECT_TRUE(a.IsBrigadeModelAvailable(7, 1));
  EXPECT_FALSE(a.IsModelAvailable(7, 1));

  EXPECT_EQ(scrap(CKQEVT_SCRAP_DIVISION_MODEL, 4, 2.9f), 3);
  EXPECT_FALSE(a.IsModelAvailable(4, 2));
  newModel(4, 2, 0);
  EXPECT_FALSE(a.IsModelAvailable(4, 2)) << "stays scrapped";
  // Scrapping does not take the number off the list, so being listed does not mean being
  // available.
  EXPECT_TRUE(a.division_models[4].Contains(2));
  scrap(CKQEVT_SCRAP_BRIGADE_MODEL, 7, 1.0f);
  scrap(CKQEVT_SCRAP_BRIGADE_MODEL, 99, 1.0f);
  EXPECT_FALSE(a.IsBrigadeModelAvailable(7, 1));
  EXPECT_EQ(a.GetBestDivisionModel(4), 5);

  const auto activate = [&](uint32_t type, uint8_t value, uint8_t brigade) {
    ActivateUnitTypeEvent e(CKQEVT_ACTIVATE_UNIT_TYPE, *a.GetTypedId());
    e.Record().unitType = type;
    e.Record().active = value;
    e.Record().brigade = brigade;
    return a.HandleEvent(&e);
  };
  activate(11, 0, 0);
  activate(9, 1, 1);
  activate(200, 1, 1);
  EXPECT_EQ(a.division_type_active[11], 0);
  EXPECT_EQ(a.brigade_type_active[9], 1);
}

TEST_F(UnitModelEffects, PositioningLimitsReadTheirStandIns) {
  // Each entry holds its own index, negated in the minimum table, so a result shows which entry
  // was read: 27 reads 26, 29 reads 28, and 31, past the end, gives 0.
  for (int32_t k = 0; k < kDivisionTypes; ++k) {
    a.max_positioning[k] = static_cast<float>(k);
    a.min_positioning[k] = -static_cast<float>(k);
  }
  EXPECT_FLOAT_EQ(a.GetUnitCombatModifierA(5), 5.0f);
  EXPECT_FLOAT_EQ(a.GetUnitCombatModifierA(27), 26.0f);
  EXPECT_FLOAT_EQ(a.GetUnitCombatModifierB(29), -28.0f);
  EXPECT_FLOAT_EQ(a.GetUnitCombatModifierA(31), 0.0f);
}

// ---- Names, pictures and illustrations.

class ModelNames : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    std::strcpy(german.tag, "GER");
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    ModFolder[0] = '\0';
    DataDirTest::TearDown();
  }
  static void Text(const char* key, const char* value) {
    char* copy = new char[std::strlen(value) + 1];
    std::strcpy(copy, value);
    TheTextDatabase.Insert(key, copy);
  }
  Country german{3};
};

TEST_F(ModelNames, TheCountrysOwnNameWhenItHasARealOne) {
  Text("MODEL_5_2", "Medium Tank 1942");
  Text("BRIG_MODEL_3_1", "Field Guns 1939");
  Text("MODEL_GER_5_2", "Kampfwagen 42");
  EXPECT_EQ(german.GetModelName(5, 2), "Kampfwagen 42");
  EXPECT_EQ(german.GetBrigadeModelName(3, 1), "Field Guns 1939");
  Country french(2);
  std::strcpy(french.tag, "FRA");
  EXPECT_EQ(french.GetModelName(5, 2), "Medium Tank 1942");
  // An own text that is empty or a single letter counts as missing, and the generic name is used.
  for (const char* weak : {"", "K"}) {
    TheTextDatabase.ClearAll();
    Text("MODEL_5_2", "Medium Tank 1942");
    Text("MODEL_GER_5_2", weak);
    EXPECT_EQ(german.GetModelName(5, 2), "Medium Tank 1942") << '"' << weak << '"';
  }
  Text("BRIG_MODEL_GER_3_1", "Feldkanone 39");
  EXPECT_EQ(german.GetBrigadeModelName(3, 1), "Feldkanone 39");
  // With neither an own nor a generic text, a placeholder comes back and not an empty string.
  EXPECT_EQ(german.GetModelName(9, 9), "UNKNOWN STRING WANTED\n");
}

TEST_F(ModelNames, IllustrationsFallBackToLowerModelsThenTheGenericFile) {
  const std::string dir = "gfx/interface/models/";
  // No such file exists yet: the name of generic model 0 is the last resort and is returned even
  // so.
  EXPECT_EQ(german.GetIllustrationFile("div", 5, 3), "gfx\\interface\\models\\ill_div_5_0.bmp");
  Put(dir + "ill_div_5_3.bmp", "BM");
  EXPECT_EQ(german.GetIllustrationFile("div", 5, 3), "gfx\\interface\\models\\ill_div_5_3.bmp");
  // A country file of the lower model 1 beats the generic file of the exact model 3, as the
  // country's files from 3 downwards are tried first.
  Put(dir + "ill_div_GER_5_1.bmp", "BM");
  EXPECT_EQ(german.GetIllustrationFile("div", 5, 3), "gfx\\interface\\models\\ill_div_GER_5_1.bmp");
  // The search only goes downwards, so the country's file for model 1 does not serve model 0.
  EXPECT_EQ(german.GetIllustrationFile("div", 5, 0), "gfx\\interface\\models\\ill_div_5_0.bmp");
  EXPECT_EQ(german.GetIllustrationFile("bri", 5, 3), "gfx\\interface\\models\\ill_bri_5_0.bmp");
  // A stray prefix never reaches the file name.
  EXPECT_EQ(german.GetIllustrationFile("..\\x", 5, 3), "gfx\\interface\\models\\ill_div_GER_5_1.bmp");
  std::strcpy(german.tag, std::string(200, 'G').c_str());
  EXPECT_EQ(german.GetIllustrationFile("div", 5, 3), "gfx\\interface\\models\\ill_div_5_3.bmp");
}

TEST_F(ModelNames, PicturesTakeTheCountryFileWhereThereIsOne) {
  Put("gfx/interface/models/GER_MODEL_5_2.bmp", "BM");
  german.LoadModelPictures();
  for (int32_t t = 0; t < kDivisionTypes; ++t)
    for (int32_t m = 0; m < 10; ++m) {
      // Each slot gets a picture, even though the test made no generic file at all.
      ASSERT_NE(german.model_pictures[t][m], nullptr);
      const std::string expected = t == 5 && m == 2 ? "gfx\\interface\\models\\GER_MODEL_5_2.bmp"
                                                    : "gfx\\interface\\models\\MODEL_" + std::to_string(t) + "_" +
                                                          std::to_string(m) + ".bmp";
      ASSERT_EQ(german.model_pictures[t][m]->GetImageFileName(), expected) << t << " " << m;
    }
  EXPECT_EQ(german.model_pictures[0][10], nullptr);
}

// The pictures are settled when loaded: a tag changed afterwards, or a file added, changes
// none of them, whenever each is first shown.
TEST_F(ModelNames, PicturesStayThoseOfTheTagTheyWereLoadedFor) {
  Put("gfx/interface/models/GER_MODEL_5_2.bmp", "BM");
  german.LoadModelPictures();
  std::strcpy(german.tag, "FRA");
  Put("gfx/interface/models/FRA_MODEL_5_3.bmp", "BM");
  platform::ClearPathCache();
  EXPECT_STREQ(german.model_pictures[5][2]->GetImageFileName(), "gfx\\interface\\models\\GER_MODEL_5_2.bmp");
  EXPECT_STREQ(german.model_pictures[5][3]->GetImageFileName(), "gfx\\interface\\models\\MODEL_5_3.bmp");
  EXPECT_EQ(german.model_pictures[5][2], german.model_pictures[5][2]);
  for (const auto& [t, m] : {std::pair{-1, 0}, std::pair{31, 0}, std::pair{0, -1}, std::pair{0, 10}}) EXPECT_EQ(german.model_pictures[t][m], nullptr);
  // Before any load a country shows none.
  Country unloaded(2);
  EXPECT_EQ(unloaded.model_pictures[0][0], nullptr);
}

// Every picture of a country that has the own file of that type and model, else the generic one.
void ExpectPictures(const Country& country, const std::map<std::pair<int32_t, int32_t>, std::string>& own) {
  for (int32_t t = 0; t < kDivisionTypes; ++t)
    for (int32_t m = 0; m < 10; ++m) {
      ASSERT_NE(country.model_pictures[t][m], nullptr) << country.tag;
      // Every slot is checked, not just the named ones, so an own file that lands at a wrong type
      // or model is caught.
      const auto it = own.find({t, m});
      const std::string expected = "gfx\\interface\\models\\" + (it != own.end() ? it->second
                                                                                : "MODEL_" + std::to_string(t) + "_" +
                                                                                      std::to_string(m) + ".bmp");
      ASSERT_EQ(country.model_pictures[t][m]->GetImageFileName(), expected) << country.tag << " " << t << " " << m;
    }
}

TEST_F(ModelNames, CountriesOfOneGameReadShareOneListingAndKeepTheirOwnPictures) {
  Put("gfx/interface/models/GER_MODEL_5_2.bmp", "BM");
  Put("gfx/interface/models/GER_MODEL_30_9.bmp", "BM");
  Put("gfx/interface/models/fra_model_3_1.bmp", "BM");  // any letter case
  Put("gfx/interface/models/ITA_MODEL_3_x.bmp", "BM");  // no model of that name
  // Tag GE must match neither this file, which has no numbers, nor those that begin with GER.
  Put("gfx/interface/models/GE_MODEL.bmp", "BM");
  Put("mymod/gfx/interface/models/ENG_MODEL_0_0.bmp", "BM");
  std::strcpy(ModFolder, "mymod");
  Country french(2), italian(4), english(5), ge(6);
  std::strcpy(french.tag, "FRA");
  std::strcpy(italian.tag, "ITA");
  std::strcpy(english.tag, "ENG");
  std::strcpy(ge.tag, "GE");
  const std::map<std::pair<int32_t, int32_t>, std::string> none;
  {
    // While the scope lives, the countries share one reading of the folder; the second round must
    // give the same pictures from the listing already made.
    platform::ListingScope reading;
    for (int round = 0; round < 2; ++round) {
      for (Country* c : {&german, &french, &italian, &english, &ge}) c->LoadModelPictures();
      ExpectPictures(german, {{{5, 2}, "GER_MODEL_5_2.bmp"}, {{30, 9}, "GER_MODEL_30_9.bmp"}});
      // The expected name uses the tag's capitals, not the file's own spelling.
      ExpectPictures(french, {{{3, 1}, "FRA_MODEL_3_1.bmp"}});
      ExpectPictures(italian, none);
      ExpectPictures(english, {{{0, 0}, "ENG_MODEL_0_0.bmp"}});
      ExpectPictures(ge, none);
    }
    // A file made behind the game's back is seen once the listings are forgotten.
    Put("gfx/interface/models/ITA_MODEL_7_4.bmp", "BM");
    platform::ClearPathCache();
    italian.LoadModelPictures();
    ExpectPictures(italian, {{{7, 4}, "ITA_MODEL_7_4.bmp"}});
  }
  ModFolder[0] = '\0';
  // Outside a game read the folder is listed again for each country.
  english.LoadModelPictures();
  ExpectPictures(english, none);
  Put("gfx/interface/models/ENG_MODEL_2_2.bmp", "BM");
  platform::ClearPathCache();
  english.LoadModelPictures();
  ExpectPictures(english, {{{2, 2}, "ENG_MODEL_2_2.bmp"}});
}

TEST_F(ModelNames, GenericPicturesAreSharedAndOutliveWhoeverLoadedThemFirst) {
  Put("gfx/interface/models/FRA_MODEL_3_1.bmp", "BM");
  auto french = std::make_unique<Country>(2);
  std::strcpy(french->tag, "FRA");
  platform::ListingScope reading;
  german.LoadModelPictures();
  french->LoadModelPictures();
  const Drawable* generic = german.model_pictures[3][1];
  EXPECT_EQ(french->model_pictures[0][0]->image, german.model_pictures[0][0]->image);
  EXPECT_NE(french->model_pictures[3][1]->image, generic->image);
  // Both counts are taken before the French country goes. It has its own file for type 3, model 1,
  // so it does not hold that generic image, whose count stays; the one for 0, 0 is held by both
  // countries and loses exactly one.
  const int32_t held = generic->image->referenceCount;
  const int32_t shared = german.model_pictures[0][0]->image->referenceCount;
  french.reset();
  EXPECT_EQ(generic->image->referenceCount, held);
  EXPECT_EQ(german.model_pictures[0][0]->image->referenceCount, shared - 1);
  // Forgotten listings start the sharing anew; what the country holds stays as it was.
  platform::ClearPathCache();
  Country italian(4);
  std::strcpy(italian.tag, "ITA");
  italian.LoadModelPictures();
  ExpectPictures(german, {});
  ExpectPictures(italian, {});
  // Even after the clear, a country loaded later ends up with the same image as one loaded
  // earlier.
  EXPECT_EQ(italian.model_pictures[7][4]->image, german.model_pictures[7][4]->image);
  german.LoadModelPictures();
  ExpectPictures(german, {});
}

}  // namespace

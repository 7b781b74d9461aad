/*
 * Checks how a division gets its values from a model, its owner's upgrade templates and its
 * brigades, and how setters and events change them afterwards. The cases mostly build a division
 * on the stack for one shared country, apply a model or write fields directly, and read the result
 * through the getters. Brigade models live in static lists of Globals and are addressed by type
 * and number, so they must be appended before a brigade is attached and cleared after each test.
 * Tests that look objects up by id also create the registries first and destroy them last.
 */
#include "military/Division.h"

#include <gtest/gtest.h>

#include "data/Minister.h"

#include <cstring>
#include <memory>
#include <string>

#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "military/DivisionModel.h"

namespace {

// A country and the brigade models the cases attach; the lists are emptied afterwards.
class DivisionTest : public ::testing::Test {
 protected:
  // The lists outlive the fixture; models left in them would shift the numbers and carry over into
  // later tests.
  void TearDown() override { Globals::ClearUnitModels(); }

  // A brigade model of the type, appended to its list; returns its model number.
  static int32_t AddBrigadeModel(int32_t brigade, DivisionModel* m) {
    Globals::AppendBrigadeTypeModel(brigade, m);
    return Globals::GetBrigadeTypeListCount(brigade) - 1;
  }

  Country country{7};
};

TEST_F(DivisionTest, NewDivisionDefaults) {
  ArmyDivision d(kNullId, &country);
  EXPECT_FLOAT_EQ(d.strength, 100.0f);
  EXPECT_FLOAT_EQ(d.max_strength, 100.0f);
  EXPECT_FLOAT_EQ(d.organisation, 0.0f);
  EXPECT_FLOAT_EQ(d.morale, 30.0f);
  EXPECT_EQ(d.type, kNoDivisionType);
  EXPECT_FALSE(d.HasBrigade());
  // A new division starts dirty so that its costs are worked out on first use.
  EXPECT_EQ(d.costsDirty, 1);
  EXPECT_STREQ(d.GetName(), "");
}

TEST_F(DivisionTest, TemplateBelowTheModelGivesNoOrganisation) {
  LandDivision m;
  m.type = 0;
  m.defaultorganisation = 30.0f;
  m.morale = 40.0f;
  m.softattack = 2.0f;
  // The template is added to the model: 30 - 40 = -10, which is held at 0 for both the current
  // organisation and its ceiling.
  country.GetDivisionUpgradeTemplate(0)->defaultorganisation = -40.0f;
  country.GetDivisionUpgradeTemplate(0)->softattack = 1.0f;
  // A decoy: if the brigade template were used by mistake, soft attack would come to 52 instead of
  // 2 + 1 = 3.
  country.GetBrigadeUpgradeTemplate(0)->softattack = 50.0f;
  ArmyDivision d(kNullId, &country);
  d.ApplyModel(m);
  EXPECT_FLOAT_EQ(d.organisation, 0.0f);
  EXPECT_FLOAT_EQ(d.defaultorganisation, 0.0f);
  EXPECT_FLOAT_EQ(d.morale, 40.0f);
  EXPECT_EQ(d.type, 0);
  // A new division (type 31) takes the template of the model's type, not its brigade's.
  EXPECT_FLOAT_EQ(d.GetSoftAttack(), 3.0f);
}

TEST_F(DivisionTest, LoneBrigadeTakesTheBrigadeTemplate) {
  LandDivision m;
  m.defaultorganisation = 10.0f;
  m.softattack = 2.0f;
  country.GetBrigadeUpgradeTemplate(1)->softattack = 1.5f;
  ArmyDivision d(kNullId, &country);
  // With a brigade type and the last flag set, the model describes the brigade itself: the
  // division keeps no type, and soft attack is 2 + 1.5 from the brigade's template.
  d.SetModel(m, 1, 0, true);
  EXPECT_EQ(d.type, kNoDivisionType);
  EXPECT_FLOAT_EQ(d.GetSoftAttack(), 3.5f);
  EXPECT_FLOAT_EQ(d.organisation, 10.0f);
  EXPECT_FLOAT_EQ(d.morale, 30.0f);
}

TEST_F(DivisionTest, SpeedCapsOfBrigades) {
  struct Case {
    const char* name;
    int32_t brigade;
    float cap;
    float maxspeed;
    float expected;
  };
  // A cap of 0 means no cap, a cap above maxspeed doesn't raise it, and without a brigade the caps
  // are ignored. The result is held at 1 or more, so 0.5 becomes 1.
  for (const Case& c : {Case{"artillery cap", 1, 4.0f, 6.0f, 4.0f}, Case{"artillery cap 0", 1, 0.0f, 6.0f, 6.0f},
                        Case{"anti-tank cap", 5, 3.0f, 6.0f, 3.0f}, Case{"no brigade", 0, 2.0f, 6.0f, 6.0f},
                        Case{"never below 1", 0, 0.0f, 0.5f, 1.0f}, Case{"engineer above speed", 13, 9.0f, 6.0f, 6.0f}}) {
    ArmyDivision d(kNullId, &country);
    d.maxspeed = c.maxspeed;
    d.brigadeType = c.brigade;
    // All four caps get the same value, so only the brigade type decides whether one applies.
    d.speed_cap_art = d.speed_cap_eng = d.speed_cap_at = d.speed_cap_aa = c.cap;
    EXPECT_FLOAT_EQ(d.GetMaxSpeed(), c.expected) << c.name;
  }
}

TEST_F(DivisionTest, EscortRangeLimitsTheWing) {
  auto* escort = new AirDivision;
  escort->range = 400.0f;
  escort->airattack = 2.0f;
  const int32_t escortModel = AddBrigadeModel(kEscortBrigade, escort);
  AirDivision m;
  m.type = 13;
  m.range = 1000.0f;
  AirWing wing(kNullId, &country);
  wing.SetModel(m, 0, 0, false);
  EXPECT_FLOAT_EQ(wing.GetEffectiveRange(), 1000.0f);
  wing.AddBrigade(kEscortBrigade, escortModel);
  // The shorter of the two ranges counts, 400 against 1000, while the escort's air attack is added
  // to the wing's. Removing the brigade must undo both.
  EXPECT_FLOAT_EQ(wing.GetEffectiveRange(), 400.0f);
  EXPECT_FLOAT_EQ(wing.GetAirAttack(), 2.0f);
  wing.RemoveBrigade();
  EXPECT_FLOAT_EQ(wing.GetEffectiveRange(), 1000.0f);
  EXPECT_FLOAT_EQ(wing.GetAirAttack(), 0.0f);
  EXPECT_FALSE(wing.HasBrigade());
}

TEST_F(DivisionTest, ShipsTakeTheirClassesBrigades) {
  const int32_t radar = AddBrigadeModel(18, new NavalDivision);
  const int32_t hull = AddBrigadeModel(20, new NavalDivision);
  const int32_t aa = AddBrigadeModel(17, new NavalDivision);
  const int32_t fire = AddBrigadeModel(19, new NavalDivision);
  const int32_t torpedo = AddBrigadeModel(21, new NavalDivision);
  const int32_t brigades[5][2] = {{18, radar}, {20, hull}, {17, aa}, {19, fire}, {21, torpedo}};
  struct Case {
    int32_t type;
    int32_t takes;
  };
  // The second number is how many of the five brigades above fit, tried in that order; a ship of
  // type 28 takes none.
  for (const Case& c : {Case{21, 5}, Case{25, 1}, Case{28, 0}, Case{26, 1}}) {
    NavalDivision m;
    m.type = c.type;
    Ship ship(kNullId, &country);
    ship.SetModel(m, 0, 0, false);
    int32_t taken = 0;
    // CanTakeBrigade is asked before each attachment, and the limit of 5 keeps the index inside
    // the array should it never refuse.
    while (ship.CanTakeBrigade() && taken < 5) {
      ship.AddBrigade(brigades[taken][0], brigades[taken][1]);
      ++taken;
    }
    EXPECT_EQ(taken, c.takes) << c.type;
    EXPECT_EQ(ship.GetBrigadeCount(), c.takes) << c.type;
  }
  ArmyDivision army(kNullId, &country);
  EXPECT_TRUE(army.CanTakeBrigade());
  army.brigadeType = 1;
  EXPECT_FALSE(army.CanTakeBrigade());
}

TEST_F(DivisionTest, ValueSettersKeepTheirRanges) {
  ArmyDivision d(kNullId, &country);
  d.SetOrganisation(-3.0f);
  EXPECT_FLOAT_EQ(d.organisation, 0.0f);
  d.SetStrength(120.0f);
  EXPECT_FLOAT_EQ(d.strength, 100.0f);
  d.AddExperience(150.0f);
  EXPECT_FLOAT_EQ(d.experience, 100.0f);
  d.AddExperience(-300.0f);
  EXPECT_FLOAT_EQ(d.experience, 0.0f);
  // The factor moves in coarse steps: 55 gives 0.5, not 0.55, and 5 still gives 0.1. A ship's
  // stays 1 even at strength 5.
  for (const auto& [strength, factor] : {std::pair{5.0f, 0.1f}, std::pair{55.0f, 0.5f}, std::pair{100.0f, 1.0f}}) {
    d.strength = strength;
    EXPECT_NEAR(d.GetStrengthFactor(), factor, 1e-6f) << strength;
  }
  Ship ship(kNullId, &country);
  ship.strength = 5.0f;
  EXPECT_FLOAT_EQ(ship.GetStrengthFactor(), 1.0f);
}

TEST_F(DivisionTest, OrganisationFactorsOfTheOwner) {
  ArmyDivision d(kNullId, &country);
  d.defaultorganisation = 50.0f;
  country.policy->sliders[4] = 5;  // one step above the middle: 1.02
  InitIdRegistries(kNullId, 0);
  {
  // The country refers to ministers by id and finds them through the registries. The inner block
  // destroys both ministers before the registries go.
  Minister head, staff;
  head.SetId(TypedId(kMinisterIdType, 90001));
  staff.SetId(TypedId(kMinisterIdType, 90002));
  country.SetMinister(0, *head.GetTypedId());
  country.SetMinister(6, *staff.GetTypedId());
  head.personality = 60;
  // The slider and the minister's personality multiply: 50 x 1.02 x 0.9 = 45.9.
  EXPECT_NEAR(d.GetMaxOrganisation(), 50.0f * 1.02f * 0.9f, 1e-4f);
  staff.personality = 36;
  head.personality = 64;
  EXPECT_NEAR(country.GetOrganisationRegainFactor(), 1.25f, 1e-6f);
  // The country outlives the block, so its posts are emptied before the ministers they name are
  // gone.
  country.SetMinister(0, kNullId);
  country.SetMinister(6, kNullId);
  }
  DestroyIdRegistries();
}

TEST_F(DivisionTest, Events) {
  AirWing wing(kNullId, &country);
  // The events are addressed to the wing but handed straight to HandleEvent, so no scheduler or
  // registry is needed.
  const TypedId id = *wing.GetTypedId();
  // Unloading a wing that carries nothing gives the owner no weapon.
  SimpleEvent unload(246, id);
  wing.HandleEvent(&unload);
  EXPECT_EQ(country.nuclearWeapons, 0);
  SimpleEvent load(245, id);
  // Loading takes a weapon from the owner's stock, so with none in stock the wing stays empty and
  // the count doesn't go below 0.
  wing.HandleEvent(&load);
  EXPECT_FALSE(wing.CarriesNuke());
  country.nuclearWeapons = 1;
  wing.HandleEvent(&load);
  EXPECT_TRUE(wing.CarriesNuke());
  EXPECT_EQ(country.nuclearWeapons, 0);
  wing.HandleEvent(&unload);
  // Unloading twice must give back one weapon, not two.
  wing.HandleEvent(&unload);
  EXPECT_EQ(country.nuclearWeapons, 1);

  // A name that fills its field without a terminator is taken to 64 bytes.
  RenameObjectEvent rename(58, id);
  std::memset(rename.Record().name, 'x', sizeof rename.Record().name);
  wing.HandleEvent(&rename);
  EXPECT_EQ(std::string(wing.GetName()), std::string(64, 'x'));

  IntValueEvent activate(69, id);
  activate.Record().value = 1234;
  wing.dormant = 1;
  wing.HandleEvent(&activate);
  EXPECT_EQ(wing.dormant, 0);
  EXPECT_EQ(wing.location, 1234);

  SimpleEvent lock(428, id);
  wing.HandleEvent(&lock);
  EXPECT_EQ(wing.locked, 1);
  // The same event locks and unlocks: each arrival flips the state, so sending it twice is not
  // harmless.
  wing.HandleEvent(&lock);
  EXPECT_EQ(wing.locked, 0);

  OrderIdEvent lastTarget(441, id);
  lastTarget.Record().object = TypedId(3, 9);
  wing.HandleEvent(&lastTarget);
  EXPECT_EQ(wing.target, TypedId(3, 9));

  DivisionLossesEvent losses(314, id);
  EXPECT_EQ(wing.HandleEvent(&losses), 3);
}

TEST_F(DivisionTest, DivisionClassFollowsTheModel) {
  LandDivision land;
  AirDivision air;
  NavalDivision naval;
  // No model here has a type set, so the class of the model alone decides which division is made.
  std::unique_ptr<Division> a(NewDivisionForModel(land, kNullId, &country));
  std::unique_ptr<Division> b(NewDivisionForModel(air, kNullId, &country));
  std::unique_ptr<Division> c(NewDivisionForModel(naval, kNullId, &country));
  EXPECT_TRUE(a->IsArmy());
  EXPECT_TRUE(b->IsAirWing());
  EXPECT_TRUE(c->IsShip());
}

}  // namespace

namespace {

TEST(FindDivision, FindsOnlyDivisionsByTheirIds) {
  // Objects enter the registry when constructed with an id, so it must exist first; the inner
  // block makes sure they are gone before it is destroyed.
  InitIdRegistries(kNullId, 0);
  {
    ArmyDivision army(TypedId(4712, 50));
    Ship ship(TypedId(4712, 51));
    RegisteredObject other(TypedId(4712, 52));
    EXPECT_EQ(FindDivision(TypedId(4712, 50)), &army);
    EXPECT_EQ(FindDivision(TypedId(4712, 51)), &ship);
    // This id is registered, so finding an object isn't enough: FindDivision must also check its
    // kind.
    EXPECT_EQ(FindDivision(TypedId(4712, 52)), nullptr) << "another kind of object";
    EXPECT_EQ(FindDivision(TypedId(4712, 53)), nullptr);
  }
  DestroyIdRegistries();
}

}  // namespace

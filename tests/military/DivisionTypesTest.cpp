/*
 * Checks the tables that describe division and brigade types: script keywords in both directions,
 * land, air and naval classes, text keys, ship classes, brigade limits and counter sprites. Types
 * are plain integers, with kNoDivisionType and kNoBrigadeType standing for none. The cases
 * therefore also try the ends of the ranges and values beyond them, where the functions must
 * return a fallback or null.
 */
#include "military/DivisionTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/KeywordIds.h"
#include "military/Division.h"
#include "military/DivisionModel.h"

namespace {

TEST(DivisionTypes, KeywordsReadAndWrite) {
  // Two keywords read as type 30, but only the singular is written, so a text with the plural
  // comes back changed after a save.
  EXPECT_EQ(DivisionTypeFromKeyword(KW_transports), 30);
  EXPECT_EQ(DivisionTypeFromKeyword(KW_transport), 30);
  EXPECT_STREQ(DivisionTypeToKeyword(30), "transport");
  EXPECT_EQ(DivisionTypeFromKeyword(KW_fighter), kNoDivisionType);
  EXPECT_EQ(BrigadeTypeFromKeyword(KW_infantry), kNoBrigadeType);
  // Types outside the table, above or below, are written as infantry, while a brigade type outside
  // its table is written as none.
  EXPECT_STREQ(DivisionTypeToKeyword(31), "infantry");
  EXPECT_STREQ(DivisionTypeToKeyword(-1), "infantry");
  EXPECT_STREQ(BrigadeTypeToKeyword(27), "none");
  for (int32_t t = 0; t < kDivisionTypeCount; ++t)
    EXPECT_EQ(DivisionTypeFromKeyword(DivisionTypeKeywordId(t)), t) << DivisionTypeToKeyword(t);
  for (int32_t t = 0; t < kBrigadeTypeCount; ++t)
    EXPECT_EQ(BrigadeTypeFromKeyword(BrigadeTypeKeywordId(t)), t) << BrigadeTypeToKeyword(t);
}

// Every id, keyword or not, gives the type a search of the types' keywords gives: the first
// type of that keyword, transports as the transport, none for the rest.
TEST(DivisionTypes, EveryKeywordIdFindsTheTypeASearchFinds) {
  // Compares the lookups with a plain search over every id up to 4999, which also covers ids that
  // are no type's keyword.
  for (uint32_t id = 0; id < 5000; ++id) {
    int32_t division = id == KW_transports ? 30 : kNoDivisionType;
    // Counting down lets the lowest matching type be written last, so it wins; the plural keyword
    // is settled beforehand and skips the search.
    for (int32_t t = kDivisionTypeCount - 1; t >= 0 && id != KW_transports; --t)
      if (DivisionTypeKeywordId(t) == id) division = t;
    int32_t brigade = kNoBrigadeType;
    for (int32_t t = kBrigadeTypeCount - 1; t >= 0; --t)
      if (BrigadeTypeKeywordId(t) == id) brigade = t;
    EXPECT_EQ(DivisionTypeFromKeyword(id), division) << id;
    EXPECT_EQ(BrigadeTypeFromKeyword(id), brigade) << id;
  }
  // The largest possible id must give none as well, without being used as an index.
  EXPECT_EQ(DivisionTypeFromKeyword(0xFFFFFFFFu), kNoDivisionType);
  EXPECT_EQ(BrigadeTypeFromKeyword(0xFFFFFFFFu), kNoBrigadeType);
}

TEST(DivisionTypes, ClassesAndModelClasses) {
  struct Case {
    int32_t type;
    bool land, air, naval;
  };
  // Both ends of each range are tried: 0 to 11 are land, 12 to 20 air and 21 to 30 naval.
  for (const Case& c : {Case{0, true, false, false}, Case{11, true, false, false}, Case{12, false, true, false},
                        Case{20, false, true, false}, Case{21, false, false, true}, Case{30, false, false, true}}) {
    EXPECT_EQ(IsLandDivisionType(c.type), c.land) << c.type;
    EXPECT_EQ(IsAirDivisionType(c.type), c.air) << c.type;
    EXPECT_EQ(IsNavalDivisionType(c.type), c.naval) << c.type;
    std::unique_ptr<DivisionModel> m(NewDivisionModelForType(c.type));
    EXPECT_EQ(m->IsLand(), c.land);
    EXPECT_EQ(m->IsAir(), c.air);
    EXPECT_EQ(m->IsNaval(), c.naval);
  }
  // The carrier air group has a naval model, the escort an air one.
  EXPECT_TRUE(std::unique_ptr<DivisionModel>(NewBrigadeModelForType(kCagBrigade))->IsNaval());
  EXPECT_TRUE(std::unique_ptr<DivisionModel>(NewBrigadeModelForType(kEscortBrigade))->IsAir());
  EXPECT_TRUE(std::unique_ptr<DivisionModel>(NewBrigadeModelForType(13))->IsLand());
}

TEST(DivisionTypes, TextKeys) {
  // The second argument picks the form: 0 the name, 1 the short name, 2 the short and 3 the long
  // description.
  EXPECT_STREQ(GetDivisionTypeTextKey(0, 0), "NAME_INFANTRY");
  EXPECT_STREQ(GetDivisionTypeTextKey(18, 1), "SNAME_TRANSPORT_PLANE");
  EXPECT_STREQ(GetDivisionTypeTextKey(29, 3), "LDESC_NUCLEAR_SUBMARINE");
  EXPECT_STREQ(GetBrigadeTypeTextKey(1, 0), "NAME_ARTILLERY");
  // The keys don't follow one pattern: this one ends in _S, brigade 7 changes its ending from form
  // to form, and brigade 14 mixes CAG and ESCORT. They can't be built from a single stem.
  EXPECT_STREQ(GetBrigadeTypeTextKey(18, 2), "SDESC_NAVAL_RADAR_S");
  EXPECT_STREQ(GetBrigadeTypeTextKey(7, 0), "NAME_LIGHT_ARMOR");
  EXPECT_STREQ(GetBrigadeTypeTextKey(7, 1), "SNAME_LIGHT_ARMOR_BRI");
  EXPECT_STREQ(GetBrigadeTypeTextKey(7, 3), "LDESC_LIGHT_ARMOR_BRIG");
  EXPECT_STREQ(GetBrigadeTypeTextKey(14, 3), "LDESC_ESCORT");
  EXPECT_STREQ(GetBrigadeTypeTextKey(14, 0), "NAME_CAG");
  EXPECT_EQ(GetDivisionTypeName(31), nullptr);
  EXPECT_EQ(GetBrigadeTypeName(0), nullptr);
  EXPECT_EQ(GetBrigadeTypeName(27), nullptr);
  EXPECT_NE(GetDivisionTypeName(0), nullptr);
}

TEST(DivisionTypes, ShipClassesRolesAndBrigades) {
  struct Case {
    int32_t type, mobility, shipClass, role, brigades;
  };
  // Land types 3 and 9 give ship class 1, the same as type 30, so that value alone doesn't
  // identify a ship.
  for (const Case& c : {Case{3, 1, 1, 0, 1}, Case{9, 2, 1, 0, 1}, Case{21, 0, 7, 0, 5}, Case{22, 0, 4, 2, 2},
                        Case{25, 0, 3, 2, 1}, Case{26, 0, 8, 0, 1}, Case{27, 0, 6, 0, 1}, Case{28, 0, 2, 1, 0},
                        Case{29, 0, 7, 0, 0}, Case{30, 0, 1, 0, 0}}) {
    EXPECT_EQ(GetMobilityClassOfType(c.type), c.mobility) << c.type;
    EXPECT_EQ(GetShipClassIndexOfType(c.type), c.shipClass) << c.type;
    EXPECT_EQ(GetNavalRoleOfType(c.type), c.role) << c.type;
    EXPECT_EQ(GetMaxBrigadesOfType(c.type), c.brigades) << c.type;
  }
  // Sprite numbers are not type numbers: 30 maps to 27, while 27 maps to 31, which is also the
  // answer for the unknown type 99.
  EXPECT_EQ(Division::GetCounterSpriteType(11), 9);
  EXPECT_EQ(Division::GetCounterSpriteType(27), 31);
  EXPECT_EQ(Division::GetCounterSpriteType(30), 27);
  EXPECT_EQ(Division::GetCounterSpriteType(99), 31);
}

}  // namespace

// The row reader of db\province.csv and the province loader's row checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFiles.h"
#include "core/ExcelFile.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

// One table row with harmless defaults, so that a test sets just the fields it is about.
struct TableRow {
  int id = 0;
  std::string name, area = "-", region = "-", continent = "-", climate = "-", terrain = "clear";
  int infrastructure = 0, portAllowed = 0, seaZone = 0, industry = 0, manpower = 0, oil = 0;
  // Fields 20 to 34: city, army, port and beach points, beach icon, fort, anti-aircraft and
  // counter points.
  std::vector<int> points = std::vector<int>(15, 0);
};

// Joins the fields in table order. The constants 11 and 12 land in table_field_7 and
// table_field_8, 3 in the beaches, and 4, 5 and 6 in metal, energy and rare materials.
std::string Line(const TableRow& r) {
  std::string s = std::to_string(r.id) + ";" + r.name + ";" + r.area + ";" + r.region + ";" + r.continent + ";" +
                  r.climate + ";" + r.terrain + ";11;12;" + std::to_string(r.infrastructure) + ";99;3;" +
                  std::to_string(r.portAllowed) + ";" + std::to_string(r.seaZone) + ";" +
                  std::to_string(r.industry) + ";" + std::to_string(r.manpower) + ";" + std::to_string(r.oil) +
                  ";4;5;6";
  // Twenty fields stand before these fifteen, which makes the 35 the reader asks for.
  for (int v : r.points) s += ";" + std::to_string(v);
  // Fields the reader leaves to others follow.
  return s + ";;;7;-1\r\n";
}

class ProvinceTable : public worldtest::WorldFiles {
 protected:
  // Writes the rows under a header and reads them as rows 0, 1, ... into their records.
  void Read(const std::vector<std::string>& lines) {
    std::string csv = "Id;Name;Area;Region;Continent;Climate;Terrain\r\n";
    for (const std::string& l : lines) csv += l;
    Put("db/province.csv", csv);
    // Provinces are filed in global lists by area, region and continent. Without this a second
    // Read would find those of the first still in them.
    ClearGeographyLists();
    ExcelFile table("db\\province.csv");
    table.SkipLines(1);
    for (uint32_t r = 0; r < lines.size(); ++r) {
      // Puts back the record's defaults, so values of an earlier Read cannot pass for values of
      // this row. The bounding box survives it.
      GetProvince(r)->Reset();
      // The second argument starts the naval index count again at row 0, and the third is the id
      // the row should carry. The result is also true for rows that are reported as wrong.
      ASSERT_TRUE(GetProvince(r)->ReadTableRow(table, r == 0, r)) << r;
    }
  }
  // Builds the lines and hands them to the other Read. Tests name the vector type in the call to
  // pick this one.
  void Read(const std::vector<TableRow>& rows) {
    std::vector<std::string> lines;
    for (const TableRow& r : rows) lines.push_back(Line(r));
    Read(lines);
  }
};

TEST_F(ProvinceTable, BuildingsResourcesAndFieldsOfARow) {
  struct Case {
    int infrastructure, industry;
    float infrastructureLevel, industryLevel;
  };
  // Infrastructure is given in per cent and kept as a share: 50 becomes 0.5, 250 stops at 1 and
  // -20 at 0. Industry is taken as it is, within 0 to 100.
  const Case cases[] = {{250, 130, 1.0f, 100.0f}, {-20, -5, 0.0f, 0.0f}, {50, 7, 0.5f, 7.0f}};
  for (const Case& c : cases) {
    TableRow r;
    r.infrastructure = c.infrastructure;
    r.industry = c.industry;
    r.manpower = 8;
    r.oil = 12;
    Read(std::vector<TableRow>{r});
    const Province& p = *GetProvince(0);
    EXPECT_FLOAT_EQ(p.GetInfrastructure(), c.infrastructureLevel) << c.infrastructure;
    EXPECT_FLOAT_EQ(p.GetBaseInfrastructure(), c.infrastructureLevel) << c.infrastructure;
    EXPECT_FLOAT_EQ(p.GetIndustry(), c.industryLevel) << c.industry;
    EXPECT_FLOAT_EQ(p.GetBaseIndustry(), c.industryLevel) << c.industry;
    EXPECT_EQ(p.GetImprovement(kIndustry)->province, 0u);
    EXPECT_EQ(p.manpower, 8);
    // One table field fills the current, the greatest and the base manpower; oil does the same.
    EXPECT_EQ(p.max_manpower, 8);
    EXPECT_EQ(p.base_manpower, 8);
    EXPECT_FLOAT_EQ(p.oil, 12.0f);
    EXPECT_FLOAT_EQ(p.max_oil, 12.0f);
    EXPECT_EQ(p.base_oil, 12);
    EXPECT_EQ(p.base_metal, 4);
    EXPECT_EQ(p.base_energy, 5);
    EXPECT_EQ(p.base_rare_materials, 6);
    EXPECT_EQ(p.table_field_7, 11);
    EXPECT_EQ(p.table_field_8, 12);
    EXPECT_EQ(p.beaches, 3);
  }
}

TEST_F(ProvinceTable, TerrainNamesGiveTheirCodesWhateverTheCase) {
  struct Case {
    const char* name;
    int32_t code;
  };
  // Sea and ocean share code 8, river and lake code 9. An unknown or empty word falls back to 0,
  // the code of clear.
  const Case cases[] = {{"clear", 0}, {"Forest", 1}, {"MOUNTAIN", 2}, {"desert", 3}, {"marsh", 4}, {"Hills", 5},
                        {"jungle", 6}, {"urban", 7}, {"sea", 8},      {"Ocean", 8},  {"river", 9}, {"LAKE", 9},
                        {"volcano", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(GetTerrainCode(c.name), c.code) << c.name;
  TableRow r;
  r.terrain = "LAKE";
  Read(std::vector<TableRow>{r});
  EXPECT_EQ(GetProvince(0)->terrain, 9);
}

TEST_F(ProvinceTable, RowsFileTheProvinceUnderItsGeography) {
  TableRow a, b;
  a.area = "bavaria";
  a.region = "Germany";
  a.continent = "EUROPE";
  a.climate = "Temperate";
  b.id = 1;
  b.area = "Atlantis";
  b.region = "Nowhere";
  Read(std::vector<TableRow>{a, b});
  const Province& p = *GetProvince(0);
  // Names are matched whatever their case: "bavaria" and "EUROPE" are both found.
  EXPECT_EQ(p.area, 33);
  EXPECT_EQ(p.region, 34);
  EXPECT_EQ(p.continent, 3);
  EXPECT_EQ(p.climate, 3);
  // Besides its index the record goes into the list of its area, region and continent, and both
  // must agree.
  EXPECT_TRUE(AreaProvinces[33].Contains(GetProvince(0)));
  EXPECT_TRUE(RegionProvinces[34].Contains(GetProvince(0)));
  EXPECT_TRUE(ContinentProvinces[3].Contains(GetProvince(0)));
  // Unknown names file under index 0.
  EXPECT_EQ(GetProvince(1)->area, 0);
  EXPECT_EQ(GetProvince(1)->region, 0);
  EXPECT_TRUE(AreaProvinces[0].Contains(GetProvince(1)));
  EXPECT_EQ(GetProvince(1)->GetTypedId()->type, 4);
  EXPECT_EQ(GetProvince(1)->table_id, 1);
  // An empty name field leaves the name.
  EXPECT_STREQ(GetProvince(1)->GetName(), "d");
}

TEST_F(ProvinceTable, PortsAndNavalIndicesInRowOrder) {
  std::vector<TableRow> rows(6);
  // Ids must equal the row numbers, or the reader refuses the rows.
  for (int i = 0; i < 6; ++i) rows[i].id = i;
  rows[1].portAllowed = 1;  // no sea zone: neither port nor index
  rows[2].seaZone = 5;      // an index without a port
  rows[3].seaZone = 5;
  rows[3].portAllowed = 1;
  rows[3].points[4] = 300;  // port point
  rows[3].points[5] = 400;
  rows[4].area = "Adriatic Sea";
  rows[5].area = "Black Sea";  // a port in a sea area uses two indices and keeps the second
  rows[5].seaZone = 6;
  Read(rows);
  // Rows 2 and 3 take 0 and 1 for their sea zone, row 4 takes 2 for its sea area. Row 5 takes 3
  // for the port and 4 for the area, so the count ends at 5.
  const int expected[] = {-1, -1, 0, 1, 2, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetProvince(i)->naval_index, expected[i]) << i;
  EXPECT_EQ(NavalIndexCount, 5);
  EXPECT_EQ(GetProvince(1)->GetPort(), nullptr);
  EXPECT_EQ(GetProvince(2)->GetPort(), nullptr);
  ASSERT_NE(GetProvince(3)->GetPort(), nullptr);
  EXPECT_EQ(GetProvince(3)->GetPort()->seaZone, 5u);
  EXPECT_EQ(GetProvince(3)->GetPort()->position.x, 300);
  EXPECT_EQ(GetProvince(3)->GetPort()->position.y, 400);
  // Reading the rows again starts the count again.
  Read(rows);
  EXPECT_EQ(NavalIndexCount, 5);
}

TEST_F(ProvinceTable, PointsGivenAsZeroLieAtTheBoxCentre) {
  Province& p = *GetProvince(0);
  // The box runs from (100, 200) to (301, 400). The centre is (100 + 301) / 2 = 200, cut from
  // 200.5, and (200 + 400) / 2 = 300.
  p.bounding_box[0] = 100;
  p.bounding_box[1] = 200;
  p.bounding_box[2] = 301;
  p.bounding_box[3] = 400;
  TableRow r;
  r.points[2] = 7;  // army point
  r.points[3] = 9;
  Read(std::vector<TableRow>{r});
  for (const GamePoint* point : {&p.city_point, &p.port_point, &p.beach_point, &p.fort_point, &p.aa_point,
                                 &p.counter_point}) {
    EXPECT_EQ(point->x, 200);
    EXPECT_EQ(point->y, 300);
  }
  EXPECT_EQ(p.army_point.x, 7);
  // The army point from the row is copied to the second army point as well.
  EXPECT_EQ(p.second_army_point.y, 9);
}

TEST_F(ProvinceTable, ARowOfAnotherIdOrTooFewFieldsIsReportedAndTheNextRowIsReadAsItsOwn) {
  TableRow good1, good3;
  good1.id = 1;
  good1.terrain = "forest";
  good3.id = 3;
  good3.terrain = "hills";
  TableRow wrong;
  wrong.id = 7;
  // A terrain that neither record 0 nor record 7 may show afterwards, as the row belongs to
  // neither by position and id together.
  wrong.terrain = "urban";
  // Row 0 has another id, row 2 ends after ten fields, row 4 is a line of a pseudo-province's id.
  Read({Line(wrong), Line(good1), "2;;-;-;-;-;marsh;0;0;50\r\n", Line(good3), "2608\r\n", "5;;-;-;-;-;jungle"});
  // Each bad row gives one prompt, and the rows after it are still matched to their own records.
  // Row 4 is reported for its id alone, though it is also too short.
  EXPECT_TRUE(Prompted("row 0: id 7")) << (prompts.empty() ? "" : prompts[0]);
  EXPECT_TRUE(Prompted("row 2: fewer than 35 fields"));
  EXPECT_TRUE(Prompted("row 4: id 2608"));
  EXPECT_TRUE(Prompted("row 5: fewer than 35 fields"));
  EXPECT_EQ(prompts.size(), 4u);
  // A short row with the right id is reported, but the fields it does have are kept: jungle is 6
  // here, and marsh in row 2 is 4.
  EXPECT_EQ(GetProvince(5)->terrain, 6);
  // The record of row 0 keeps its own id and its reset state; record 7 is untouched.
  EXPECT_EQ(GetProvince(0)->GetId(), 0u);
  EXPECT_EQ(GetProvince(0)->terrain, 0);
  EXPECT_EQ(GetProvince(7)->terrain, 0);
  EXPECT_EQ(GetProvince(1)->terrain, 1);
  EXPECT_EQ(GetProvince(2)->terrain, 4);
  EXPECT_EQ(GetProvince(3)->terrain, 5);
  EXPECT_EQ(GetProvince(3)->GetId(), 3u);
}

TEST_F(ProvinceTable, NoMoreNavalIndicesThanTheDistanceTableHolds) {
  // Row 0 has no sea zone, so rows 1 to kMaxNavalIndices use up all indices and one row is left
  // over, which must get -1.
  std::vector<TableRow> rows(kMaxNavalIndices + 2);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].id = static_cast<int>(i);
    rows[i].seaZone = i == 0 ? 0 : 9;
  }
  Read(rows);
  EXPECT_EQ(NavalIndexCount, kMaxNavalIndices);
  EXPECT_EQ(GetProvince(kMaxNavalIndices)->naval_index, kMaxNavalIndices - 1);
  EXPECT_EQ(GetProvince(kMaxNavalIndices + 1)->naval_index, -1);
  EXPECT_TRUE(Prompted("more than 1500 naval indices"));
}

TEST_F(ProvinceTable, AShortTableIsReportedWithTheRowItEndsBefore) {
  std::string csv = "Id;Name\r\n";
  for (int i = 0; i < 3; ++i) {
    TableRow r;
    r.id = i;
    csv += Line(r);
  }
  Put("db/province.csv", csv);
  Map map;
  // The reload still succeeds; the missing rows are just reported. Rows count from 0, so after
  // three rows the first missing one is row 3.
  EXPECT_TRUE(map.ReloadProvinces());
  EXPECT_TRUE(Prompted("db\\province.csv ends before row 3"));
}

}  // namespace

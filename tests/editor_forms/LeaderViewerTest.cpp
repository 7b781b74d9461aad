/*
 * Drives the leader form through its event handlers, against real files in a fresh folder, and
 * checks what the list, edits and boxes show beside what the table's cells hold. The fixture
 * writes the files, loads both models, shows the form and picks GER, so a test starts with six
 * leaders listed. Edits go in through the form and are read back from the model by leader id,
 * which keeps those checks independent of the filtering and order of the list. Cell numbers count
 * the CSV header's columns from zero.
 */
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "forms/LeaderViewer.h"

namespace {

namespace fs = std::filesystem;
using forms::TLeaderViewer;
using peopletest::Put;

// Traits: Panzer Leader 128 (box 7), Old Guard 512 (box 9), Seawolf 1024 (box 10).
const char* const kGer =
    "Name;ID;Country;Rank 3 Year;Rank 2 Year;Rank 1 Year;Rank 0 Year;Ideal Rank;Max Skill;Traits;Skill;Experience;"
    "Loyalty;Type;Picture;Start Year;End Year;x\r\n"
    "Plain;1;GER;1930;1936;1939;1942;3;4;0;2;0;5;0;l_a;1930;1964;x\r\n"
    "Panzer;2;GER;1930;1936;1939;1942;2;5;128;3;0;5;0;l_a;1930;1964;x\r\n"
    "Both;3;GER;1930;1936;1939;1942;1;6;640;3;0;5;0;l_a;1930;1964;x\r\n"
    "BothSea;4;GER;1930;1936;1939;1942;0;6;1664;3;0;5;1;l_a;1930;1964;x\r\n"
    "Guard;5;GER;1930;1936;1939;1942;0;6;512;3;0;5;2;missing;1930;1964;x\r\n"
    "NavyPanzer;6;GER;1930;1936;1939;1942;0;6;128;3;0;5;1;l_a;1930;1964;x\r\n";

// The form keeps pointers to both models, so it is declared after them: members are destroyed in
// reverse order and the form goes first.
struct Fixture {
  fs::path dir;
  TWorld world{nullptr};
  TLeaders leaders{nullptr};
  TLeaderViewer v;
  // The order matters: the files must exist before the models load, and the models must be set
  // before the country list is searched for GER.
  explicit Fixture(const std::string& tag) : dir(peopletest::Folder(tag)) {
    Put(dir / "db/leaders/leaders_ger.csv", kGer);
    Put(dir / "gfx/interface/pics/l_a.bmp", peopletest::Bmp(36, 50));
    Put(dir / "gfx/interface/pics/unknown.bmp", peopletest::Bmp(36, 50));
    world.Load(peopletest::Root(dir));
    leaders.Load(peopletest::Root(dir));
    v.SetRootDir(dir.string());
    v.SetModels(&leaders, &world);
    v.FormShow();
    v.lvCountriesClick(Country("GER"));
  }
  int Country(const std::string& tag) const { return peopletest::CountryIndex(v.lvCountries, tag); }
  // Joins the captions in list order, so a comparison checks the order of the rows as well as
  // which ones pass the filter.
  std::string Names() const {
    std::string out;
    for (int i = 0; i < v.lvLeaders.Count(); ++i) out += (out.empty() ? "" : ",") + v.lvLeaders.Item(i)->Caption;
    return out;
  }
  // Goes through the selection handler, as a click would, so the edits are filled too. A name that
  // is not listed leaves the selection as it was.
  void Select(const std::string& name) {
    for (int i = 0; i < v.lvLeaders.Count(); ++i)
      if (v.lvLeaders.Item(i)->Caption == name) v.lvLeadersSelectItem(v.lvLeaders.Item(i), true);
  }
  // Column 1 is the ID. The lookup of GER is dereferenced directly, so its table must be loaded.
  TCsvObject* Row(int id) { return leaders.FindCountryLeaders("GER")->FindIntValue(1, id); }
};

TEST(LeaderViewer, TraitFilterTable) {
  Fixture f("leaders-filter");
  EXPECT_EQ(f.Names(), "Plain,Panzer,Both,BothSea,Guard,NavyPanzer");
  // Both's mask is 640 = 128 + 512, which gives two names, listed from the lower bit up.
  EXPECT_EQ(f.v.lvLeaders.Item(2)->SubItems[7], "Panzer Leader, Old Guard");
  f.v.OptionClick(forms::foNoFilter, false);
  EXPECT_EQ(f.Names(), "Plain");  // no trait chosen: leaders without traits
  f.v.OptionClick(forms::foInvert, true);
  EXPECT_EQ(f.Names(), "Panzer,Both,BothSea,Guard,NavyPanzer");
  f.v.OptionClick(forms::foInvert, false);
  f.v.TraitFilterClick(7, true);
  f.v.TraitFilterClick(9, true);
  // Boxes 7 and 9 are ticked for every case. Exact drops a leader with a further trait: BothSea's
  // 1664 is 640 + 1024, so it passes "any" and "all" but neither exact case. Invert is not a plain
  // complement: with exact alone it lists nobody, and with "all" it gives the same four leaders
  // whether exact is on or off.
  struct Case { bool all, exact, invert; const char* names; };
  const Case cases[] = {
      {false, false, false, "Panzer,Both,BothSea,Guard,NavyPanzer"},
      {false, true, false, "Panzer,Both,Guard,NavyPanzer"},
      {true, false, false, "Both,BothSea"},
      {true, true, false, "Both"},
      {false, false, true, "Plain"},
      {false, true, true, ""},
      {true, false, true, "Plain,Panzer,Guard,NavyPanzer"},
      {true, true, true, "Plain,Panzer,Guard,NavyPanzer"},
  };
  // Every pass sets all three options, so no case depends on the one before it.
  for (const Case& c : cases) {
    f.v.OptionClick(forms::foAnd, c.all);
    f.v.OptionClick(forms::foExact, c.exact);
    f.v.OptionClick(forms::foInvert, c.invert);
    EXPECT_EQ(f.Names(), c.names) << c.all << c.exact << c.invert;
  }
  // "Desert Fox" is a box like the others.
  f.v.OptionClick(forms::foInvert, false);
  f.v.OptionClick(forms::foAnd, false);
  f.v.OptionClick(forms::foExact, false);
  // Boxes 7 and 9 must be cleared first, or their leaders would still match "any". No mask in the
  // table has the trait of box 18, so the list ends up empty.
  f.v.TraitFilterClick(7, false);
  f.v.TraitFilterClick(9, false);
  f.v.TraitFilterClick(18, true);
  EXPECT_EQ(f.Names(), "");
}

TEST(LeaderViewer, ServiceFilterHidesLeadersAndLocksTheService) {
  Fixture f("leaders-service");
  f.Select("Panzer");
  EXPECT_TRUE(f.v.cbService.Enabled);
  // Service 1 is the navy, so BothSea and NavyPanzer go. While a service is hidden, the service
  // box of the selected leader is locked.
  f.v.ServiceFilterClick(1, false);
  EXPECT_EQ(f.Names(), "Plain,Panzer,Both,Guard");
  ASSERT_NE(f.v.lvLeaders.Selected(), nullptr);  // still passes: kept selected
  EXPECT_FALSE(f.v.cbService.Enabled);
  // New makes a leader of the first shown service.
  f.v.ServiceFilterClick(0, false);
  // With 0 and 1 hidden, only service 2 is left for the new leader.
  f.v.btnNewClick();
  ASSERT_NE(f.v.lvLeaders.Selected(), nullptr);
  EXPECT_EQ(f.v.lvLeaders.Selected()->SubItems[0], "Air force");
  f.v.ServiceFilterClick(2, false);
  // With all three services hidden a new leader could not be listed, so New is off until one is
  // shown again.
  EXPECT_FALSE(f.v.btnNewEnabled);
  f.v.ServiceFilterClick(1, true);
  f.v.btnNewClick();
  EXPECT_EQ(f.v.lvLeaders.Selected()->SubItems[0], "Navy");
}

TEST(LeaderViewer, StartYearFillsThePromotionYearAndShortYearsStoreNothing) {
  Fixture f("leaders-year");
  f.Select("Plain");
  // The promotion year edit follows every keystroke, but the cell keeps 1930 until the text is a
  // full year.
  f.v.OnChange(forms::lcStartYear, "193");
  EXPECT_EQ(f.v.edits[forms::lcRank3Year].Text, "193");
  EXPECT_EQ(f.Row(1)->GetCell(15), "1930");
  // A full year is stored twice: in Start Year (cell 15) and in Rank 3 Year (cell 3).
  f.v.OnChange(forms::lcStartYear, "1938");
  EXPECT_EQ(f.v.edits[forms::lcRank3Year].Text, "1938");
  EXPECT_EQ(f.Row(1)->GetCell(15), "1938");
  EXPECT_EQ(f.Row(1)->GetCell(3), "1938");
  EXPECT_EQ(f.v.lvLeaders.Selected()->SubItems[2], "1938");
  // Eleven digits do not fit a 32-bit integer; the text is refused and the cell keeps 1964.
  f.v.OnChange(forms::lcEndYear, "99999999999");
  EXPECT_EQ(f.Row(1)->GetCell(16), "1964");
  // "Start skill" has no key filter: what reaches the cell loses ';' and line breaks.
  f.v.OnChange(forms::lcSkill, "4;\r\n");
  EXPECT_EQ(f.Row(1)->GetCell(10), "4");
  f.v.OnChange(forms::lcMaxSkill, "7");
  EXPECT_EQ(f.v.lvLeaders.Selected()->SubItems[5], "7");
}

TEST(LeaderViewer, ServiceAndRankBoxesStoreOnlyTheirItems) {
  Fixture f("leaders-rank");
  f.Select("Plain");
  EXPECT_EQ(f.v.cbRank.Text, "Mj. general");
  // Ranks are stored as numbers: Plain starts with 3, shown as "Mj. general", and "Field marshall"
  // is 0. "Admiral" is no item of the army's list, so it leaves the 0 alone.
  f.v.OnChange(forms::lcIdealRank, "Field marshall");
  EXPECT_EQ(f.Row(1)->GetCell(7), "0");
  f.v.OnChange(forms::lcIdealRank, "Admiral");
  EXPECT_EQ(f.Row(1)->GetCell(7), "0");
  // The stored rank stays 0 and only its name changes with the service. The number is not the
  // item's position: 0 is "Grand admiral", while the first item is "Rear admiral".
  f.v.OnChange(forms::lcService, "Navy");
  EXPECT_EQ(f.Row(1)->GetCell(13), "1");
  EXPECT_EQ(f.v.cbRank.Text, "Grand admiral");
  EXPECT_EQ(f.v.cbRank.Items.front(), "Rear admiral");
  f.v.OnChange(forms::lcService, "Marines");
  EXPECT_EQ(f.Row(1)->GetCell(13), "1");
}

TEST(LeaderViewer, AnUnfittingTraitIsRedAndCanOnlyBeRemoved) {
  Fixture f("leaders-traits");
  f.Select("NavyPanzer");
  // The mask is 128 on a navy leader. The box stays enabled in spite of the misfit, since
  // unticking it is the only way to get rid of the trait.
  EXPECT_TRUE(f.v.cbTrait[7].Checked);
  EXPECT_TRUE(f.v.cbTrait[7].Red);
  EXPECT_TRUE(f.v.cbTrait[7].Enabled);
  EXPECT_TRUE(f.v.cbTrait[10].Enabled);   // Seawolf fits the navy
  EXPECT_FALSE(f.v.cbTrait[0].Enabled);   // Logistics Wizard does not
  // Once cleared, the box is like that of any other unfitting trait: disabled and no longer red,
  // so it cannot be ticked again.
  f.v.OnChangeTraits(7, false);
  EXPECT_EQ(f.Row(6)->GetCell(9), "0");
  EXPECT_FALSE(f.v.cbTrait[7].Enabled);
  EXPECT_FALSE(f.v.cbTrait[7].Red);
  f.v.OnChangeTraits(10, true);
  // Box 10 is bit 10, and 1 << 10 is 1024.
  EXPECT_EQ(f.Row(6)->GetCell(9), "1024");
  EXPECT_EQ(f.v.lvLeaders.Selected()->SubItems[7], "Seawolf");
  // A missing photo falls back to unknown.bmp.
  f.Select("Guard");
  EXPECT_NE(f.v.iPhoto.FileName.find("unknown.bmp"), std::string::npos);
}

TEST(LeaderViewer, DeleteSaveAndReload) {
  Fixture f("leaders-save");
  f.Select("Plain");
  // The deletion is only in memory until Save, so Reload brings Plain back.
  f.v.btnDeleteClick();
  EXPECT_EQ(f.v.lvLeaders.Count(), 5);
  EXPECT_EQ(f.v.lvLeaders.Selected(), nullptr);
  f.v.btnReloadClick();
  EXPECT_EQ(f.v.lvLeaders.Count(), 6);
  f.Select("Panzer");
  f.v.OnChange(forms::lcName, "Unsaved");
  f.v.btnReloadClick();
  ASSERT_NE(f.v.lvLeaders.Selected(), nullptr);
  EXPECT_EQ(f.v.edits[forms::lcName].Text, "Panzer");
  f.v.OnChange(forms::lcMaxSkill, "9");
  f.v.btnSaveClick();
  // The expected file is the original text with one field changed, 5 to 9 in Max Skill, so a
  // change to any other byte fails the test. It also shows that neither the undone deletion nor
  // the dropped rename reaches the disk.
  std::string expected = kGer;
  const std::string was = "Panzer;2;GER;1930;1936;1939;1942;2;5;";
  expected.replace(expected.find(was), was.size(), "Panzer;2;GER;1930;1936;1939;1942;2;9;");
  EXPECT_EQ(peopletest::Read(f.dir / "db/leaders/leaders_ger.csv"), expected);
}

}  // namespace

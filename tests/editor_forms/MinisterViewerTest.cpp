/*
 * Drives the minister form through its handlers and compares three places: the list row, the edits
 * and the cells of the loaded table, plus the file itself after a save. The table holds ten
 * cabinet members, whose Pool cell is NA, and three others with a two-digit start year there; much
 * of the behaviour tested depends on that difference. The fixture stops after showing the form, so
 * each test clicks a country before it selects a minister. Rows are looked up by id, since names
 * and list positions change during the tests.
 */
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "forms/MinisterViewer.h"

namespace {

namespace fs = std::filesystem;
using forms::TMinisterViewer;
using peopletest::Put;

// Written with bare line feeds for reading and turned into CRLF before use. The Replacements line
// has no id and must not be listed. Ids 12 and 13 have odd pictures on purpose: one names no file,
// the other points out of the folder.
const char* const kGer =
    "GER;Ruling Cabinet - Start;Name;Pool;Ideology;Personality;Loyalty;Picturename;x\n"
    "1;Head of State;Anna Alt;NA;NS;Stern Imperialist;High;m_a;x\n"
    "2;Head of Government;Bert Bau;NA;NS;Silent Workhorse;High;m_b;x\n"
    "3;Foreign Minister;Cora Cek;NA;FA;Great Compromiser;Low;m_c;x\n"
    "4;Minister of Armament;Dirk Dorn;NA;NS;Administrative Genius;Medium;m_d;x\n"
    "5;Minister of Security;Emil Eck;NA;NS;Crime Fighter;Medium;m_e;x\n"
    "6;Head of Military Intelligence;Fritz Fink;NA;NS;Technical Specialist;Medium;m_f;x\n"
    "7;Chief of Staff;Gert Gans;NA;NS;School of Fire Support;Medium;m_g;x\n"
    "8;Chief of Army;Hans Horn;NA;NS;Elastic Defense Doctrine;Medium;m_h;x\n"
    "9;Chief of Navy;Ida Imm;NA;NS;Open Seas Doctrine;Medium;m_i;x\n"
    "10;Chief of Air Force;Jan Jost;NA;NS;Air Superiority Doctrine;Medium;m_j;x\n"
    ";Replacements;;;;;;;x\n"
    "11;Foreign Minister;Karl Kurz;40;SD;Undistinguished Suit;Medium;m_k;x\n"
    "12;Head of Government;Lena Lutz;37;SD;Undistinguished Suit;Medium;missing;x\n"
    "13;Foreign Minister;Max Mohr;45;LE;Undistinguished Suit;Medium;../m_a;x\n";

// Expects text without carriage returns; an existing CRLF would get a second one.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The models are declared before the form that points to them, so the form is destroyed first. The
// files are written before either model loads.
struct Fixture {
  fs::path dir;
  TWorld world{nullptr};
  TMinisters ministers{nullptr};
  TMinisterViewer v;
  explicit Fixture(const std::string& tag) : dir(peopletest::Folder(tag)) {
    Put(dir / "db/ministers/ministers_ger.csv", Crlf(kGer));
    // Only three ministers' pictures exist; the fallback picture is written separately below.
    for (const char* pic : {"m_a", "m_b", "m_k"}) Put(dir / "gfx/interface/pics" / (std::string(pic) + ".bmp"), peopletest::Bmp(36, 50));
    Put(dir / "gfx/interface/pics/unknown.bmp", peopletest::Bmp(36, 50));
    world.Load(peopletest::Root(dir));
    ministers.Load(peopletest::Root(dir));
    v.SetRootDir(dir.string());
    v.SetModels(&ministers, &world);
    v.FormShow();
  }
  int Country(const std::string& tag) const { return peopletest::CountryIndex(v.lvCountries, tag); }
  // SubItems[0] is the id column. Returns null for an id that is not listed, which the deletion
  // test relies on.
  forms::TListItem* ById(const std::string& id) {
    for (int i = 0; i < v.lvMinisters.Count(); ++i)
      if (v.lvMinisters.Item(i)->SubItems[0] == id) return v.lvMinisters.Item(i);
    return nullptr;
  }
  void Select(const std::string& id) { v.lvMinistersSelectItem(ById(id), true); }
  TCsvObject* Row(int id) { return ministers.FindCountryMinisters("GER")->FindIntValue(0, id); }
  // Column 0 is the caption and the others are shifted by one in SubItems, so Column(1) gives the
  // ids in their current order.
  std::vector<std::string> Column(int c) {
    std::vector<std::string> out;
    for (int i = 0; i < v.lvMinisters.Count(); ++i)
      out.push_back(c == 0 ? v.lvMinisters.Item(i)->Caption : v.lvMinisters.Item(i)->SubItems[c - 1]);
    return out;
  }
};

TEST(MinisterViewer, ListsTheCountrysMinistersAndShowsTheSelectedOne) {
  Fixture f("ministers-list");
  ASSERT_GE(f.Country("GER"), 0);
  EXPECT_TRUE(f.v.lvMinisters.Count() == 0);
  f.v.lvCountriesClick(f.Country("GER"));
  ASSERT_EQ(f.v.lvMinisters.Count(), 13);  // the replacements line has no id
  EXPECT_EQ(f.v.lvMinisters.Item(0)->Caption, "Anna Alt");
  EXPECT_EQ(f.v.lvMinisters.Item(0)->SubItems, (std::vector<std::string>{"1", "High", "In cabinet", "Head of State",
                                                                        "Stern Imperialist", GetIdeologyDescr("NS")}));
  // Row 11 is id 12: the table stores 37 and the list shows the whole year.
  EXPECT_EQ(f.v.lvMinisters.Item(11)->SubItems[2], "1937");
  EXPECT_TRUE(f.v.btnNewEnabled);
  // A country is shown but no minister is selected yet, so New is offered and Delete is not.
  EXPECT_FALSE(f.v.btnDeleteEnabled);

  f.Select("1");
  EXPECT_EQ(f.v.ebName.Text, "Anna Alt");
  EXPECT_EQ(f.v.cbFunction.ItemIndex, 0);
  EXPECT_FALSE(f.v.cbFunction.Enabled);  // a cabinet post is changed by the box, not the function
  EXPECT_TRUE(f.v.cbInCabinet.Checked);
  // A cabinet member has NA in place of a year, so there is no year to edit, and the post may not
  // be emptied by deleting its holder.
  EXPECT_TRUE(f.v.ebYear.ReadOnly);
  EXPECT_FALSE(f.v.btnDeleteEnabled);
  EXPECT_NE(f.v.iPhoto.FileName.find("m_a.bmp"), std::string::npos);
  EXPECT_EQ(f.v.iPhoto.Width, 36);

  f.Select("12");
  EXPECT_EQ(f.v.ebYear.Text, "1937");
  EXPECT_TRUE(f.v.cbFunction.Enabled);
  EXPECT_TRUE(f.v.btnDeleteEnabled);
  EXPECT_NE(f.v.iPhoto.FileName.find("unknown.bmp"), std::string::npos);
  // A photo id that climbs out of the pictures folder reads as missing.
  f.Select("13");
  EXPECT_NE(f.v.iPhoto.FileName.find("unknown.bmp"), std::string::npos);
  // Deselecting clears the photo and the edits and locks the boxes, so nothing of the last
  // minister stays on show.
  f.v.lvMinistersSelectItem(f.v.lvMinisters.Selected(), false);
  EXPECT_TRUE(f.v.iPhoto.FileName.empty());
  EXPECT_TRUE(f.v.ebName.Text.empty());
  EXPECT_FALSE(f.v.cbPersonality.Enabled);
}

TEST(MinisterViewer, StartYearIsStoredOnlyAsAWholeYearOfThePeriod) {
  Fixture f("ministers-year");
  f.v.lvCountriesClick(f.Country("GER"));
  f.Select("11");
  struct Case { const char* typed; const char* cell; };
  // The cases run in order on one row, so a refused text leaves the cell of the case before. The
  // first three are too short and keep 40; 1937 is stored as 37; 1935 and 1949 lie just outside
  // the period and keep 37; 1948 and 1936 are its ends and are stored, blanks around the year
  // being ignored. The last one is too big for a 32-bit integer.
  const Case cases[] = {{"1", "40"},    {"19", "40"},   {"193", "40"},  {"1937", "37"}, {"1935", "37"},
                        {"1949", "37"}, {"1948", "48"}, {" 1936 ", "36"}, {"01936", "36"}, {"99999999999", "36"}};
  for (const Case& c : cases) {
    f.v.ebChange(forms::mcYear, c.typed);
    EXPECT_EQ(f.Row(11)->GetCell(3), c.cell) << c.typed;
    EXPECT_EQ(f.v.ebYear.Text, c.typed);  // the edit keeps what is typed
  }
  EXPECT_EQ(f.ById("11")->SubItems[2], "1936");
}

TEST(MinisterViewer, TextsLoseSeparatorsAndLineBreaks) {
  Fixture f("ministers-text");
  f.v.lvCountriesClick(f.Country("GER"));
  f.Select("11");
  // The semicolon separates cells and a line break ends a row, so either one inside a text would
  // break the table. Both are removed, and the blanks at the ends are trimmed.
  f.v.ebChange(forms::mcName, " Karl;\r\nKurz ");
  EXPECT_EQ(f.Row(11)->GetCell(2), "KarlKurz");
  EXPECT_EQ(f.ById("11")->Caption, "KarlKurz");
  f.v.ebChange(forms::mcPersonality, "Silent;Workhorse\n");
  EXPECT_EQ(f.Row(11)->GetCell(5), "SilentWorkhorse");
  f.v.ebChange(forms::mcLoyalty, "Very\nhigh");
  EXPECT_EQ(f.Row(11)->GetCell(6), "Veryhigh");
  // The box shows descriptions while the table holds codes, so the description is turned back into
  // "FA".
  f.v.ebChange(forms::mcIdeology, GetIdeologyDescr("FA"));
  EXPECT_EQ(f.Row(11)->GetCell(4), "FA");
  f.v.ebChange(forms::mcPhotoId, "m_k");
  EXPECT_NE(f.v.iPhoto.FileName.find("m_k.bmp"), std::string::npos);
}

TEST(MinisterViewer, NewFunctionWithoutThePersonalityTakesItsLastTrait) {
  Fixture f("ministers-function");
  f.v.lvCountriesClick(f.Country("GER"));
  f.Select("11");
  // A personality that does not belong to the Chief of Navy, so that the change of function below
  // has to replace it.
  f.v.ebChange(forms::mcPersonality, "Great Compromiser");
  f.v.ebChange(forms::mcFunction, "Not a function");
  EXPECT_EQ(f.Row(11)->GetCell(1), "Foreign Minister");
  f.v.ebChange(forms::mcFunction, "Chief of Navy");
  vcl::TStringList navy;
  // Functions count from 0 in the order of the cabinet rows, so 8 is the ninth, Chief of Navy. The
  // count is checked before the last trait is read by index.
  GetMinisterTraits(8, &navy);
  ASSERT_GT(navy.Count(), 0);
  EXPECT_EQ(f.Row(11)->GetCell(1), "Chief of Navy");
  EXPECT_EQ(f.Row(11)->GetCell(5), navy.Get(navy.Count() - 1));
  EXPECT_EQ(f.v.cbPersonality.Text, navy.Get(navy.Count() - 1));
  EXPECT_EQ(static_cast<int>(f.v.cbPersonality.Items.size()), navy.Count());
  EXPECT_EQ(f.ById("11")->SubItems[3], "Chief of Navy");
}

TEST(MinisterViewer, InCabinetSendsTheHolderOutAndTheStartYearSortKeepsTheCabinetOnTop) {
  Fixture f("ministers-cabinet");
  f.v.lvCountriesClick(f.Country("GER"));
  // Column 3 is the start year. The cabinet has none and stays on top in the order of its posts,
  // whichever way the others are sorted.
  f.v.lvMinistersColumnClick(3);
  const std::vector<std::string> cabinet = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  // Takes the first ten ids, so the list must have at least ten rows.
  auto ids = [&] {
    const std::vector<std::string> all = f.Column(1);
    return std::vector<std::string>(all.begin(), all.begin() + 10);
  };
  EXPECT_EQ(ids(), cabinet);
  EXPECT_EQ(f.Column(1)[10], "12");  // 1937 first ascending
  f.v.lvMinistersColumnClick(3);
  EXPECT_EQ(ids(), cabinet);
  EXPECT_EQ(f.Column(1)[10], "13");  // 1945 first descending

  f.Select("11");
  // Id 11 is a foreign minister, so it takes the post of id 3. The two do not swap years: the
  // former holder gets 36, not the 40 that id 11 had.
  f.v.cbInCabinetClick(true);
  EXPECT_EQ(f.Row(11)->GetCell(3), "NA");
  EXPECT_EQ(f.Row(3)->GetCell(3), "36");
  EXPECT_EQ(f.ById("3")->SubItems[2], "1936");
  EXPECT_EQ(f.ById("11")->SubItems[2], "In cabinet");
  EXPECT_FALSE(f.v.btnDeleteEnabled);
  // Re-sorted: the new foreign minister takes the post's place in the cabinet block.
  EXPECT_EQ(f.Column(1)[2], "11");
  // The old 40 was overwritten by NA, so leaving the cabinet gives 36 here too.
  f.v.cbInCabinetClick(false);
  EXPECT_EQ(f.Row(11)->GetCell(3), "36");
  EXPECT_TRUE(f.v.btnDeleteEnabled);
}

TEST(MinisterViewer, NewMakesACabinetForANewCountryAndOtherwiseFillsThePostShown) {
  Fixture f("ministers-new");
  // Any country but GER will do, since only GER has a ministers file. ITA is preferred; if it is
  // not listed, index 1 or 0 is taken, whichever is not GER.
  const int ita = f.Country("ITA") >= 0 ? f.Country("ITA") : (f.Country("GER") == 0 ? 1 : 0);
  f.v.lvCountriesClick(ita);
  EXPECT_EQ(f.v.lvMinisters.Count(), 0);
  EXPECT_TRUE(f.v.btnNewEnabled);
  // With no ministers at all, one click makes ten, one for each post, and selects the first.
  f.v.btnNewClick();
  ASSERT_EQ(f.v.lvMinisters.Count(), 10);
  ASSERT_NE(f.v.lvMinisters.Selected(), nullptr);
  EXPECT_EQ(f.v.lvMinisters.Selected()->SubItems[3], "Head of State");
  EXPECT_EQ(f.v.cbFunction.ItemIndex, 0);
  EXPECT_TRUE(f.v.btnDeleteEnabled);

  // A selected cabinet member's post gets the new minister.
  f.v.lvCountriesClick(f.Country("GER"));
  f.Select("5");
  // Only the function is taken from the selected cabinet member. The new minister has a start
  // year, 1936, so the holder keeps the post.
  f.v.btnNewClick();
  ASSERT_EQ(f.v.lvMinisters.Count(), 14);
  EXPECT_EQ(f.v.lvMinisters.Selected()->SubItems[3], "Minister of Security");
  EXPECT_EQ(f.v.lvMinisters.Selected()->SubItems[2], "1936");
  // Otherwise the function with the fewest ministers, the first of them on a tie.
  f.Select("11");
  // Id 11 is outside the cabinet, so the counts decide. Head of Government and Minister of
  // Security have two ministers and Foreign Minister has three; the rest have one each, and Head
  // of State comes first among them.
  f.v.btnNewClick();
  EXPECT_EQ(f.v.lvMinisters.Selected()->SubItems[3], "Head of State");
}

TEST(MinisterViewer, DeleteDropsTheRowAndAnUnknownIdChangesNothing) {
  Fixture f("ministers-delete");
  f.v.lvCountriesClick(f.Country("GER"));
  f.Select("12");
  f.v.btnDeleteClick();
  EXPECT_EQ(f.v.lvMinisters.Count(), 12);
  // The row is gone from the list, and no neighbour is selected in its place, so a second click on
  // Delete cannot remove another minister.
  EXPECT_EQ(f.ById("12"), nullptr);
  EXPECT_EQ(f.v.lvMinisters.Selected(), nullptr);
  EXPECT_TRUE(f.v.ebName.Text.empty());
  EXPECT_FALSE(f.v.btnDeleteEnabled);
  // Without a selection there is nothing to delete.
  f.v.btnDeleteClick();
  EXPECT_EQ(f.v.lvMinisters.Count(), 12);
}

TEST(MinisterViewer, SaveWritesTheEditAndReloadShowsTheFileAtOnce) {
  Fixture f("ministers-save");
  const fs::path table = f.dir / "db/ministers/ministers_ger.csv";
  f.v.lvCountriesClick(f.Country("GER"));
  f.Select("11");
  f.v.ebChange(forms::mcName, "Karl Neu");
  f.v.btnSaveClick();
  std::string expected = Crlf(kGer);
  // Replaces the nine characters of the old name only, so the comparison also covers the untouched
  // rows and their line ends.
  expected.replace(expected.find("Karl Kurz"), 9, "Karl Neu");
  EXPECT_EQ(peopletest::Read(table), expected);

  f.v.ebChange(forms::mcName, "Unsaved");
  // The unsaved name is dropped in favour of the saved one. The same minister is still selected
  // and both edit and row are refreshed without another click.
  f.v.btnReloadClick();
  ASSERT_NE(f.v.lvMinisters.Selected(), nullptr);
  EXPECT_EQ(f.v.ebName.Text, "Karl Neu");
  EXPECT_EQ(f.v.lvMinisters.Selected()->Caption, "Karl Neu");
}

TEST(MinisterViewer, AFreedModelEmptiesTheForm) {
  Fixture f("ministers-freed");
  // A model of its own on the heap, so the test can free it while the form still uses it; the
  // fixture's model lives as long as the fixture.
  auto* owned = new TMinisters(nullptr);
  owned->Load(peopletest::Root(f.dir));
  f.v.SetModels(owned, &f.world);
  f.v.lvCountriesClick(f.Country("GER"));
  f.Select("1");
  // The form does not own the model but learns of its end: its pointer becomes null, and the list,
  // edits and photo are emptied without any further call.
  delete owned;
  EXPECT_EQ(f.v.Ministers(), nullptr);
  EXPECT_EQ(f.v.lvMinisters.Count(), 0);
  EXPECT_TRUE(f.v.ebName.Text.empty());
  EXPECT_TRUE(f.v.iPhoto.FileName.empty());
}

}  // namespace

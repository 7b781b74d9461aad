/*
 * Drives the model viewer's event handlers directly and checks the outcome in the list rows, the
 * edit fields and the unit data behind them. Each test starts from Models, which writes a small
 * data folder, loads the world and units from it, connects the viewer and shows it. A test then
 * picks a row by class caption and model number, fires a handler such as New, Delete or a field
 * change, and looks the row up again. The expected values follow from the numbers in the written
 * files, so changing those moves expectations in several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeopleFixture.h"
#include "forms/MemoryViews.h"
#include "forms/ModelViewer.h"

namespace {

namespace fs = std::filesystem;
using forms::TListItem;
using forms::TModelViewer;
using peopletest::Put;

// Builds one model block as file text. The cost comes in as text because the list shows it as
// written: "2.000" stays "2.000". The keys in more land just before the closing brace, so they
// must bring their own line ends.
std::string Model(int days, const std::string& cost, const std::string& more = "") {
  return "model =\r\n{ buildtime = " + std::to_string(days) + "\r\n  cost = " + cost +
         "\r\n  manpower = 1\r\n  maxspeed = 4\r\n  supplyconsumption = 0.5\r\n  fuelconsumption = 0.25\r\n" + more + "}\r\n";
}

// Infantry (class 0) with four models, a destroyer, an interceptor, towed artillery (unit
// class 31) with two models and the carrier air group (class 44).
struct Models {
  fs::path dir;
  // The data objects are declared before the viewer, so the viewer is destroyed first, while the
  // objects it points to still exist.
  TWorld world{nullptr};
  TTech tech{nullptr};
  TUnits units{nullptr};
  TModelViewer v;
  explicit Models(const std::string& tag) : dir(peopletest::Folder(tag)) {
    Put(dir / "db/units/divisions/infantry.txt", "allowed_brigades = artillery\r\nallowed_brigades = cag\r\n" +
                                                      Model(100, "2.000") + Model(110, "2.500") + Model(120, "3") +
                                                      Model(130, "3.5"));
    Put(dir / "db/units/divisions/destroyer.txt",
        "allowed_brigades = cag\r\n" + Model(200, "10", "  seaattack = 3\r\n  range = 900\r\n"));
    Put(dir / "db/units/divisions/interceptor.txt", Model(80, "4", "  navalattack = 1\r\n"));
    Put(dir / "db/units/brigades/artillery.txt", Model(50, "1.000") + Model(60, "1.5"));
    Put(dir / "db/units/brigades/cag.txt", Model(30, "2"));
    // Columns are key, English and French, so language 1 reads English and 2 French. The empty
    // French cells, as in MODEL_0_1, exercise the fallback to English. BRIG_MODEL_1_0 counts
    // brigades from one: its 1 means unit class 31.
    Put(dir / "config/unit_names.csv",
        "#KEY;ENGLISH;FRENCH;X\r\nNAME_INFANTRY;Infantry;Infanterie;X\r\nSNAME_INFANTRY;Inf;InfF;X\r\n"
        "SDESC_INFANTRY;Foot;Pied;X\r\nLDESC_INFANTRY;Foot soldiers;Fantassins;X\r\nSNAME_ARTILLERY;Art;Art;X\r\n"
        "MODEL_0_0;Rifle 36;Fusil 36;X\r\nMODEL_0_1;Rifle 39;;X\r\nBRIG_MODEL_1_0;Gun 36;;X\r\n");
    Put(dir / "config/models.csv", "#KEY;ENGLISH;FRENCH;X\r\nMODEL_GER_0_1;Gewehr 39;;X\r\n");
    const std::string pictures = "gfx/interface/models/";
    // The gaps in these picture sets matter: the picture test relies on there being no German
    // division picture above model 1 and no generic one for model 3.
    for (const char* name : {"model_0_0.bmp", "GER_model_0_1.bmp"}) Put(dir / (pictures + name), peopletest::Bmp(44, 44));
    for (const char* name : {"ill_div_0_0.bmp", "ill_div_0_2.bmp", "ill_div_GER_0_1.bmp"})
      Put(dir / (pictures + name), peopletest::Bmp(192, 104));
    Put(dir / (pictures + "ill_bri_1_0.bmp"), peopletest::Bmp(96, 56));
    // Data is loaded before the viewer is connected and shown, so its first listing is complete.
    // The technology object is connected without being loaded, which is why the tech columns later
    // read "N/A".
    world.Load(peopletest::Root(dir));
    units.Load(peopletest::Root(dir));
    v.SetRootDir(dir.string());
    v.SetModels(&tech, &units, &world);
    v.FormShow();
  }
  // A caption is shared by all models of a class, so the number in the first cell is needed to
  // tell the rows apart. Gives null when there is no such row, which the delete test uses as proof
  // of removal.
  TListItem* Row(const std::string& caption, int number) {
    for (int i = 0; i < v.lvModels.Count(); ++i) {
      TListItem* item = v.lvModels.Item(i);
      if (item->Caption == caption && item->SubItems[0] == std::to_string(number)) return item;
    }
    return nullptr;
  }
  // Runs the selection handler as a click would. A failed ASSERT leaves just this helper, not the
  // calling test, so a missing row is reported and the test goes on with the old selection.
  void Select(const std::string& caption, int number) {
    TListItem* item = Row(caption, number);
    ASSERT_NE(item, nullptr) << caption << " " << number;
    v.lvModelsSelectItem(item, true);
  }
  // Shortens each row to three letters of the caption plus the model number, so "Towed Artillery"
  // model 1 reads "Tow1" and a whole ordering fits on one line.
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (int i = 0; i < v.lvModels.Count(); ++i)
      out.push_back(v.lvModels.Item(i)->Caption.substr(0, 3) + v.lvModels.Item(i)->SubItems[0]);
    return out;
  }
  // A negative number asks for a row whose number cell is empty, which is how the "None" row is
  // found.
  TListItem* Overview(const std::string& caption, int number) {
    for (int i = 0; i < v.lvBrigadeOverview.Count(); ++i) {
      TListItem* item = v.lvBrigadeOverview.Item(i);
      if (item->Caption == caption && item->SubItems[0] == (number < 0 ? "" : std::to_string(number))) return item;
    }
    return nullptr;
  }
  void Country(const std::string& tag) { v.lvCountriesClick(peopletest::CountryIndex(v.lvCountries, tag)); }
};

TEST(ModelViewer, ListsEveryModelAndKeepsClassOrderInSorts) {
  Models m("models-list");
  EXPECT_EQ(m.Order(), (std::vector<std::string>{"Inf0", "Inf1", "Inf2", "Inf3", "Int0", "Des0", "Tow0", "Tow1", "Car0"}));
  const TListItem* inf = m.Row("Infantry", 0);
  // The cells run number, service, two tech columns, build time, cost, IC days, manpower, supply,
  // fuel and name. The 200 is derived: 100 days at cost 2.000.
  EXPECT_EQ(inf->SubItems, (std::vector<std::string>{"0", "Army", "-", "-", "100", "2.000", "200", "1", "0.5", "0.25",
                                                     "Rifle 36"}));
  EXPECT_EQ(m.Row("Infantry", 2)->SubItems[10], "MODEL_0_2");  // no name: the key
  EXPECT_EQ(m.v.lvClasses.Count(), 5);
  EXPECT_EQ(m.v.lvClasses.Item(0)->SubItems, (std::vector<std::string>{"Army", "Inf"}));

  // The first click sorts by caption ascending and models of one class keep their number order.
  // The second click reverses the numbers as well, giving Inf3 down to Inf0.
  m.v.lvModelsColumnClick(0);
  EXPECT_EQ(m.Order(), (std::vector<std::string>{"Car0", "Des0", "Inf0", "Inf1", "Inf2", "Inf3", "Int0", "Tow0", "Tow1"}));
  m.v.lvModelsColumnClick(0);
  EXPECT_EQ(m.Order(), (std::vector<std::string>{"Tow1", "Tow0", "Int0", "Inf3", "Inf2", "Inf1", "Inf0", "Des0", "Car0"}));

  // A new model of a sorted list is sorted in; the button names the class.
  m.Select("Infantry", 1);
  EXPECT_EQ(m.v.btnNewCaption, "New Inf");
  EXPECT_TRUE(m.v.btnNewEnabled);
  // Model 1 is not the last of its class, so it cannot be deleted.
  EXPECT_FALSE(m.v.btnDeleteEnabled);
  m.v.btnNewClick();
  // The list is still descending: Tow1, Tow0 and Int0 come first, so the new model 4 takes index
  // 3, ahead of Inf3.
  EXPECT_EQ(m.Order().at(3), "Inf4");
  EXPECT_EQ(m.v.lvModels.Selected(), m.Row("Infantry", 4));
  EXPECT_EQ(m.units.GetUnitCount(0), 5);
}

TEST(ModelViewer, NewModelsGoAfterTheirClassAndOnlyTheLastIsDeleted) {
  Models m("models-newdelete");
  m.Select("Towed Artillery", 1);
  EXPECT_TRUE(m.v.btnDeleteEnabled);
  EXPECT_EQ(m.v.btnNewCaption, "New Art");
  // The overview page is opened before the deletion so that it already holds a row for the doomed
  // model, which the rebuild has to drop.
  m.v.pcSpecsChange(forms::tsOverview);
  ASSERT_NE(m.Overview("Towed Artillery", 1), nullptr);
  m.v.btnDeleteClick();
  EXPECT_EQ(m.v.lvModels.Selected(), nullptr);
  EXPECT_EQ(m.Row("Towed Artillery", 1), nullptr);
  EXPECT_EQ(m.units.GetUnitCount(31), 1);
  EXPECT_EQ(m.Overview("Towed Artillery", 1), nullptr);  // rebuilt without it
  // Deleting leaves nothing selected, so the fields must be emptied and disabled rather than keep
  // the values of the freed model.
  EXPECT_EQ(m.v.fields[forms::mfIC].Text, "");
  EXPECT_FALSE(m.v.fields[forms::mfIC].Enabled);

  m.Select("Towed Artillery", 0);
  EXPECT_FALSE(m.v.btnDeleteEnabled);  // one model left
  // The handler is called although its button is disabled: it has to refuse by itself, and the
  // count of 1 shows that it does.
  m.v.btnDeleteClick();
  EXPECT_EQ(m.units.GetUnitCount(31), 1);
  m.v.btnNewClick();
  // In the unsorted list the new Tow1 goes after Tow0 and before Car0, not at the end.
  EXPECT_EQ(m.Order(), (std::vector<std::string>{"Inf0", "Inf1", "Inf2", "Inf3", "Int0", "Des0", "Tow0", "Tow1", "Car0"}));
  EXPECT_EQ(m.v.lvModels.Selected(), m.Row("Towed Artillery", 1));
  m.Select("Infantry", 2);
  EXPECT_FALSE(m.v.btnDeleteEnabled);
  m.v.btnDeleteClick();
  EXPECT_EQ(m.units.GetUnitCount(0), 4);
  // Each turn selects the last model, n - 1, and adds model n, until the class holds kMaxModels.
  for (int n = 4; n < TModelViewer::kMaxModels; ++n) {
    m.Select("Infantry", n - 1);
    m.v.btnNewClick();
  }
  m.Select("Infantry", 9);
  EXPECT_FALSE(m.v.btnNewEnabled);
  // At the limit New is disabled, and calling its handler anyway must leave the count unchanged.
  m.v.btnNewClick();
  EXPECT_EQ(m.units.GetUnitCount(0), TModelViewer::kMaxModels);
}

TEST(ModelViewer, FieldsFollowTheServiceAndStoreAtOnce) {
  Models m("models-fields");
  m.Select("Infantry", 0);
  EXPECT_EQ(m.v.ebModel, "model_0_0");
  EXPECT_EQ(m.v.ebName.Text, "Rifle 36");
  EXPECT_EQ(m.v.fields[forms::mfIcDays].Text, "200");
  // Infantry is a land division, so the artillery field is open while range and transport are
  // closed.
  EXPECT_TRUE(m.v.fields[forms::mfCapArt].Enabled);
  EXPECT_FALSE(m.v.fields[forms::mfRange].Enabled);
  EXPECT_FALSE(m.v.cbTransport.Enabled);
  // Keys: '-' only in a brigade's field that takes one, first; one '.' in a decimal field.
  EXPECT_FALSE(m.v.ebNumKeyPress(forms::mfOrganisation, '-'));
  EXPECT_FALSE(m.v.ebNumKeyPress(forms::mfTime, '.'));
  EXPECT_FALSE(m.v.ebNumKeyPress(forms::mfIcDays, '.'));
  EXPECT_TRUE(m.v.ebNumKeyPress(forms::mfIC, '7'));
  EXPECT_FALSE(m.v.ebNumKeyPress(forms::mfIC, '.'));  // "2.000" has one
  EXPECT_FALSE(m.v.ebNumKeyPress(forms::mfIC, 'a'));

  // "IC * Days" 100 at cost 3.000: 34 days, shown as 102 on leaving.
  m.v.OnDataChange(forms::mfIC, "3.000");
  // The days are rounded up: 100 / 3.000 is 33.3, so 34 are stored, and 34 * 3 gives the 102.
  // Rounding to the nearest would give 33.
  m.v.ebIcDaysChange("100");
  EXPECT_EQ(m.v.fields[forms::mfTime].Text, "34");
  TTxtObject* model = m.units.GetModel(0, 0);
  EXPECT_EQ(model->GetValue("buildtime", 0), "34");
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[4], "34");
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[5], "3.000");  // the cost follows at once too
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[6], "102");
  m.v.ebIcDaysExit();
  EXPECT_EQ(m.v.fields[forms::mfIcDays].Text, "102");
  // No cost: the build time stays.
  m.v.OnDataChange(forms::mfIC, "");
  EXPECT_FALSE(model->HasKey("cost"));
  m.v.ebIcDaysChange("500");
  EXPECT_EQ(model->GetValue("buildtime", 0), "34");
  // A cost of zero cannot be divided by any more than a missing one, so typing 600 also leaves the
  // 34 days alone.
  m.v.OnDataChange(forms::mfIC, "0.000");
  m.v.ebIcDaysChange("600");
  EXPECT_EQ(model->GetValue("buildtime", 0), "34");
  // Emptied and typed again: the key comes back at the end.
  m.v.OnDataChange(forms::mfManpower, "");
  EXPECT_FALSE(model->HasKey("manpower"));
  m.v.OnDataChange(forms::mfManpower, "2");
  // GetInt(0) serves as the number of items here, so one less is the index of the last key.
  EXPECT_EQ(model->GetItemKey(model->GetInt(0) - 1), "manpower");
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[7], "2");

  // Brigades: '-' first only; a land brigade's ground defence is "defensiveness".
  m.Select("Towed Artillery", 0);
  EXPECT_EQ(m.v.ebModel, "");
  // The field is emptied first because a minus sign is accepted only as the first character; once
  // it holds "5" the same key is refused.
  m.v.fields[forms::mfOrganisation].Text.clear();
  EXPECT_TRUE(m.v.ebNumKeyPress(forms::mfOrganisation, '-'));
  m.v.OnDataChange(forms::mfOrganisation, "5");
  EXPECT_FALSE(m.v.ebNumKeyPress(forms::mfOrganisation, '-'));
  EXPECT_FALSE(m.v.ebNumKeyPress(forms::mfIC, '-'));
  EXPECT_TRUE(m.v.fields[forms::mfUpgradeCostMult].Enabled);
  EXPECT_FALSE(m.v.fields[forms::mfCapArt].Enabled);
  m.v.OnDataChange(forms::mfGroundDef, "7");
  EXPECT_EQ(m.units.GetModel(31, 0)->GetValue("defensiveness", 0), "7");
  // The page change is refused while this brigade model is selected and allowed for the
  // interceptor below.
  EXPECT_FALSE(m.v.pcSpecsChanging());

  m.Select("Interceptor", 0);
  EXPECT_TRUE(m.v.pcSpecsChanging());
  EXPECT_EQ(m.v.fields[forms::mfNavalAtt].Text, "1");
  EXPECT_TRUE(m.v.cbTransport.Enabled);
  m.v.OnDataChange(forms::mfNavalAtt, "2");
  m.v.OnDataChange(forms::mfGroundDef, "3");
  // One field maps to different keys by service. Naval attack is "navalattack" for the interceptor
  // but "seaattack" for the destroyer, and ground defence is "surfacedefence" here against
  // "defensiveness" for the land brigade. The interceptor is unit class 13.
  EXPECT_EQ(m.units.GetModel(12 + 1, 0)->GetValue("navalattack", 0), "2");
  EXPECT_EQ(m.units.GetModel(13, 0)->GetValue("surfacedefence", 0), "3");
  m.v.cbTransportClick(true);
  EXPECT_EQ(m.units.GetModel(13, 0)->GetValue("transportcapability", 0), "1");
  m.Select("Destroyer", 0);
  EXPECT_EQ(m.v.fields[forms::mfNavalAtt].Text, "3");
  // The transport box was just ticked for the interceptor, so this also shows that a new selection
  // resets it.
  EXPECT_EQ(m.v.cbTransport.Checked, false);
  EXPECT_TRUE(m.v.fields[forms::mfShoreAtt].Enabled);
  EXPECT_FALSE(m.v.fields[forms::mfSoftAtt].Enabled);
}

TEST(ModelViewer, NamesFollowLanguageAndCountryAndLoseTheSeparator) {
  Models m("models-names");
  m.Country("GER");
  EXPECT_EQ(m.Row("Infantry", 1)->SubItems[10], "Rifle 39");  // "Force generic"
  // With the switch off, the country's own name wins where there is one: model 1 has
  // MODEL_GER_0_1, while model 0 has none and keeps the generic name.
  m.v.cbGenericClick(false);
  EXPECT_EQ(m.Row("Infantry", 1)->SubItems[10], "Gewehr 39");
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[10], "Rifle 36");
  m.v.cbLanguageSelect(2);
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[10], "Fusil 36");
  EXPECT_EQ(m.Row("Infantry", 1)->SubItems[10], "Gewehr 39");  // English only when neither has French
  EXPECT_EQ(m.v.lvClasses.Item(0)->SubItems[1], "InfF");
  m.v.cbLanguageSelect(1);
  // The country is dropped before the edit below, so the new name is stored as the generic one,
  // which UnitName reads back with an empty tag.
  m.v.btnDeselectClick();
  EXPECT_FALSE(m.v.btnDeselectEnabled);

  m.Select("Infantry", 2);
  // The semicolon separates cells in the names table and a line end separates rows, so both are
  // removed before the name is stored.
  m.v.ebNameChange("Rifle;42\r\n");
  EXPECT_EQ(m.units.UnitName("", 0, 2, 1), "Rifle42");
  EXPECT_EQ(m.Row("Infantry", 2)->SubItems[10], "Rifle42");
  ASSERT_NE(m.units.GetModel(0, 2)->Comments, nullptr);
  // The name is also written as a comment on the model, as number, dash and name.
  EXPECT_EQ(m.units.GetModel(0, 2)->Comments->Get(0), "2 - Rifle42");
  m.v.cbLanguageSelect(0);
  // Language 0 is the key column, so the name cannot be edited there.
  EXPECT_TRUE(m.v.ebNameReadOnly);

  // "Check tech": "-" while unchecked, "N/A" without a technology.
  m.v.cbCheckTechClick(true);
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[2], "N/A");
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[3], "N/A");
  m.v.cbCheckTechClick(false);
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[2], "-");
}

TEST(ModelViewer, PicturesFallBackThroughModelsThenTheGenericSet) {
  Models m("models-pictures");
  m.Country("GER");
  m.Select("Infantry", 3);
  // The German set is searched downwards first: model 3 has no picture of its own and gets German
  // model 1, although generic model 2 is nearer. "Force generic" is still on and affects names,
  // not these pictures.
  EXPECT_NE(m.v.iDivisionPhoto.FileName.find("ill_div_GER_0_1.bmp"), std::string::npos);
  EXPECT_EQ(m.v.iDivisionPhoto.Width, 192);
  // The small model picture has no such fallback to lower numbers, so model 3 shows the "no model"
  // sign.
  EXPECT_TRUE(m.v.iModel.FileName.empty());
  EXPECT_TRUE(m.v.iNoModelVisible);
  m.Select("Infantry", 1);
  EXPECT_NE(m.v.iModel.FileName.find("GER_model_0_1.bmp"), std::string::npos);
  EXPECT_FALSE(m.v.iNoModelVisible);
  m.Select("Infantry", 0);
  // The leading backslash ties the match to the start of the file name; without it
  // "GER_model_0_0.bmp" would match too.
  EXPECT_NE(m.v.iModel.FileName.find("\\model_0_0.bmp"), std::string::npos);
  EXPECT_NE(m.v.iDivisionPhoto.FileName.find("\\ill_div_0_0.bmp"), std::string::npos);
  m.v.btnDeselectClick();
  m.Select("Infantry", 3);
  EXPECT_NE(m.v.iDivisionPhoto.FileName.find("\\ill_div_0_2.bmp"), std::string::npos);
  m.Select("Towed Artillery", 1);
  // Model 1 of class 31 falls back to the picture of model 0, again with brigades counted from
  // one.
  EXPECT_NE(m.v.iDivisionPhoto.FileName.find("ill_bri_1_0.bmp"), std::string::npos);
  EXPECT_TRUE(m.v.iModel.FileName.empty());
  m.Select("Destroyer", 0);
  EXPECT_TRUE(m.v.iDivisionPhoto.FileName.empty());
}

TEST(ModelViewer, BrigadeOverviewSumsDivisionAndBrigade) {
  Models m("models-overview");
  m.v.pcSpecsChange(forms::tsOverview);
  // The rows are looked up once and read again after each selection, so selecting a model must
  // rewrite their cells in place and not replace the items.
  const TListItem* none = m.Overview("None", -1);
  const TListItem* art = m.Overview("Towed Artillery", 0);
  const TListItem* cag = m.Overview("Carrier Air Group", 0);
  ASSERT_NE(none, nullptr);
  ASSERT_NE(art, nullptr);
  ASSERT_NE(cag, nullptr);
  EXPECT_EQ(art->SubItems[7], "Gun 36");
  EXPECT_EQ(art->SubItems[1], "50");  // no model: the brigade's own values
  EXPECT_EQ(art->SubItems[2], "1");
  m.Select("Destroyer", 0);
  // IC days are added up: 200 * 10 for the destroyer plus 30 * 2 for the air group gives 2060.
  // Artillery is not among the destroyer's allowed brigades and shows "-".
  EXPECT_EQ(cag->SubItems[1], "2060");
  EXPECT_EQ(art->SubItems[1], "-");
  m.Select("Infantry", 0);
  EXPECT_EQ(none->SubItems, (std::vector<std::string>{"", "200", "2", "1", "4", "0.5", "0.25", ""}));
  // IC days are 200 + 50 = 250. The cost is 2.5, matching 250 spread over the infantry's 100 days,
  // and not the plain sum of 3. Manpower, speed, supply and fuel are simple sums.
  EXPECT_EQ(art->SubItems, (std::vector<std::string>{"0", "250", "2.5", "2", "8", "1", "0.5", "Gun 36"}));
  EXPECT_EQ(cag->SubItems[1], "");  // another service: blank, not the destroyer's sum
  m.Select("Interceptor", 0);
  EXPECT_EQ(art->SubItems[1], "-");
}

TEST(ModelViewer, ClassPageEditsTextsAndAllowedBrigades) {
  Models m("models-classes");
  m.Select("Infantry", 0);
  ASSERT_NE(m.v.lvClasses.Selected(), nullptr);
  EXPECT_EQ(m.v.classTexts[forms::ctName].Text, "Infantry");
  EXPECT_EQ(m.v.classTexts[forms::ctLongDescr].Text, "Foot soldiers");
  EXPECT_FALSE(m.v.classTexts[forms::ctAbr].ReadOnly);
  // Box b stands for unit class 31 + b, so box 13 is the carrier air group, class 44. It stays
  // disabled for infantry even though the infantry file lists cag.
  for (int b = 0; b < TModelViewer::kBrigadeBoxes; ++b) EXPECT_EQ(m.v.cbBrigades[b].Enabled, b != 13) << b;
  EXPECT_TRUE(m.v.cbBrigades[0].Checked);
  EXPECT_FALSE(m.v.cbBrigades[1].Checked);
  m.v.cbBrigadeClick(1, true);
  EXPECT_TRUE(m.units.IsBrigadeAllowed(0, 1));
  // An emptied text is stored as empty, and the short description next to it must not change.
  m.v.ebClassNameChange(forms::ctLongDescr, "");
  EXPECT_EQ(m.units.ClassLongDescr(0, 1), "");
  EXPECT_EQ(m.units.ClassDescr(0, 1), "Foot");
  // Class names lose the separator and line ends like model names, and the outer spaces are
  // trimmed as well.
  m.v.ebClassNameChange(forms::ctName, "  Foot;men\r\n ");
  EXPECT_EQ(m.units.ClassName(0, 1), "Footmen");
  m.v.cbEnglishClick(true);
  m.v.cbLanguageSelect(2);
  m.v.ebClassNameChange(forms::ctAbr, "FtF");
  EXPECT_EQ(m.units.ClassShortName(0, 2), "FtF");
  // With the English switch on, the edit still goes to the French column while the class list
  // keeps showing the English "Inf".
  EXPECT_EQ(m.v.lvClasses.Selected()->SubItems[1], "Inf");
  m.v.cbEnglishClick(false);

  m.Select("Destroyer", 0);
  for (int b = 0; b < TModelViewer::kBrigadeBoxes; ++b) EXPECT_EQ(m.v.cbBrigades[b].Enabled, b == 13) << b;
  EXPECT_TRUE(m.v.cbBrigades[13].Checked);
  m.Select("Interceptor", 0);
  for (int b = 0; b < TModelViewer::kBrigadeBoxes; ++b) {
    EXPECT_FALSE(m.v.cbBrigades[b].Enabled) << b;
    // The destroyer had box 13 ticked, so this proves that old ticks are cleared too.
    EXPECT_FALSE(m.v.cbBrigades[b].Checked) << b;
  }
}

TEST(ModelViewer, ReloadAndFreedModels) {
  Models m("models-reload");
  m.Select("Infantry", 0);
  // The 9 is never saved, so the reload has to bring back the file's 2.000.
  m.v.OnDataChange(forms::mfIC, "9");
  m.v.btnReloadClick();
  EXPECT_EQ(m.v.lvModels.Selected(), nullptr);
  EXPECT_EQ(m.units.GetModel(0, 0)->GetValue("cost", 0), "2.000");
  m.v.pcSpecsChange(forms::tsOverview);
  EXPECT_GT(m.v.lvBrigadeOverview.Count(), 0);
  m.v.cbCheckTechClick(true);
  forms::NotifyForms(forms::UM_RELOADED, nullptr, &m.tech, nullptr);
  EXPECT_FALSE(m.v.cbCheckTech);  // hidden: switched off
  EXPECT_EQ(m.Row("Infantry", 0)->SubItems[2], "-");
  {
    TModelViewer other;
    // Allocated on the heap so that it can be freed while the viewer still lists it and has a
    // model selected. The viewer must then empty both lists and drop its pointer, or its next
    // event would use freed memory.
    auto* units = new TUnits(nullptr);
    units->Load(peopletest::Root(m.dir));
    other.SetModels(nullptr, units, nullptr);
    other.pcSpecsChange(forms::tsOverview);
    ASSERT_GT(other.lvModels.Count(), 0);
    other.lvModelsSelectItem(other.lvModels.Item(0), true);
    delete units;
    EXPECT_EQ(other.lvModels.Count(), 0);
    EXPECT_EQ(other.lvBrigadeOverview.Count(), 0);
    EXPECT_EQ(other.Units(), nullptr);
  }
}

}  // namespace

namespace {

TEST(ModelViewer, TheMainFormOpensItOnceLoaded) {
  Models m("models-main");
  forms::TMemoryMainView view;
  forms::TQorMain main(&view, nullptr);
  EXPECT_FALSE(view.enabled[forms::btnModelsViewer]);
  int opened = 0;
  TUnits* given = nullptr;
  // The counter is needed because the check inside the callback would pass unnoticed if the
  // callback never ran.
  main.OpenModelViewer = [&](const std::string& root, TTech*, TUnits* units, TWorld*) {
    ++opened;
    given = units;
    EXPECT_EQ(root, view.rootDir);
  };
  view.rootDir = m.dir.string();
  main.btnLoadClick();
  EXPECT_TRUE(view.enabled[forms::btnModelsViewer]);
  main.btnModelsViewerClick();
  EXPECT_EQ(opened, 1);
  // The main form loads its own units from the folder, so the viewer must receive those and not
  // the fixture's.
  EXPECT_EQ(given, main.units());
  EXPECT_EQ(given->GetUnitCount(0), 4);
}

}  // namespace

// The model viewer's specifications page: the selected model's values, name and pictures.
#include <algorithm>

#include "forms/ModelViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {
// Group titles used by the third column of kModelFields.
constexpr const char* kCost = "Unit cost stats";
constexpr const char* kCombat = "Unit combat stats";
constexpr const char* kMore = "Unit additional stats";
constexpr const char* kCaps = "Speed caps";

// Column numbers of lvModels. They must agree with the order in which AddModelRow adds its columns
// and with the longer list in ModelViewer.cpp.
enum { colDays = 5, colIC, colIcDays, colManpower, colSupply, colFuel, colName };

std::string Plain(const std::string& text) { return TPeopleViewer::CellText(text); }

// A country tag names files of the pictures folder only as a plain word.
bool PlainTag(const std::string& tag) {
  // An empty tag is refused too, so the caller then looks for the general pictures only. A null
  // character would cut the name short where it is passed on as a C string.
  return !tag.empty() && tag.find_first_of("/\\.:") == std::string::npos && tag.find('\0') == std::string::npos;
}
}  // namespace

// Indexed by TModelField, so the rows must keep the order of that enum. The number after the key
// is the service that uses it; other services use the second key, and 0 means one key for all. In
// the last number, bit 1 allows a minus sign for brigades and bit 2 forbids a decimal point.
// ebIcDays has no key because its value is derived from cost and build time.
const TModelFieldDef kModelFields[kModelFieldCount] = {
    {"ebIC", "Cost (IC)", kCost, "cost", 0, nullptr, 0},
    {"ebTime", "Build time", kCost, "buildtime", 0, nullptr, 2},
    {"ebManpower", "Manpower", kCost, "manpower", 0, nullptr, 0},
    {"ebOrganisation", "Organisation", kCost, "defaultorganisation", 0, nullptr, 1},
    {"ebMorale", "Morale", kCost, "morale", 0, nullptr, 1},
    {"ebUpgradeCostMult", "Upgrade cost mult", kCost, "upgrade_cost_factor", 0, nullptr, 0},
    {"ebUpgradeTimeMult", "Upgrade time mult", kCost, "upgrade_time_factor", 0, nullptr, 0},
    {"ebIcDays", "IC * Days", kCost, nullptr, 0, nullptr, 2},
    {"ebSupplies", "Supply usage", kCost, "supplyconsumption", 0, nullptr, 0},
    {"ebFuel", "Fuel usage", kCost, "fuelconsumption", 0, nullptr, 0},
    {"ebSpeed", "Speed", kCombat, "maxspeed", 0, nullptr, 1},
    {"ebRange", "Range", kCombat, "range", 0, nullptr, 1},
    {"ebNavalDef", "Naval defence", kCombat, "seadefence", 0, nullptr, 0},
    {"ebGroundDef", "Ground defence", kCombat, "defensiveness", 1, "surfacedefence", 0},
    {"ebAirDef", "Air defense", kCombat, "airdefence", 0, nullptr, 0},
    {"ebSoftAtt", "Soft attack", kCombat, "softattack", 0, nullptr, 0},
    {"ebHardAtt", "Hard attack", kCombat, "hardattack", 0, nullptr, 0},
    {"ebNavalAtt", "Naval attack", kCombat, "navalattack", 2, "seaattack", 0},
    {"ebStratAtt", "Strategic attack", kCombat, "strategicattack", 0, nullptr, 0},
    {"ebSubAtt", "Submarine attack", kCombat, "subattack", 0, nullptr, 0},
    {"ebAirAtt", "Air attack", kCombat, "airattack", 0, nullptr, 0},
    {"ebSurfaceDetect", "Surface detection", kMore, "surfacedetectioncapability", 0, nullptr, 1},
    {"ebAirDetect", "Air detection", kMore, "airdetectioncapability", 0, nullptr, 1},
    {"ebSubDetect", "Submarine detection", kMore, "subdetectioncapability", 0, nullptr, 1},
    {"ebToughness", "Toughness", kMore, "toughness", 0, nullptr, 1},
    {"ebSoftness", "Softness", kMore, "softness", 0, nullptr, 1},
    {"ebSuppression", "Suppression", kMore, "suppression", 0, nullptr, 1},
    {"ebVisible", "Visibility", kMore, "visibility", 0, nullptr, 1},
    {"ebShoreAtt", "Shore bombardment", kMore, "shorebombardment", 0, nullptr, 0},
    {"ebDistance", "Distance multiplier", kMore, "distance", 0, nullptr, 0},
    {"ebTcWeight", "TC Weight", kMore, "transportweight", 0, nullptr, 0},
    {"ebCapArt", "Artillery", kCaps, "speed_cap_art", 0, nullptr, 0},
    {"ebCapEng", "Engineers", kCaps, "speed_cap_eng", 0, nullptr, 0},
    {"ebCapAT", "Anti tank", kCaps, "speed_cap_at", 0, nullptr, 0},
    {"ebCapAA", "Anti air", kCaps, "speed_cap_aa", 0, nullptr, 0},
};

// Ground defence, for example, is "defensiveness" for service 1 and "surfacedefence" for any
// other. The result is null for a field that is not stored, and callers must test for that.
const char* TModelViewer::FieldKey(TModelField field, int service) {
  const TModelFieldDef& def = kModelFields[field];
  if (def.keyService != 0 && service != def.keyService) return def.otherKey;
  return def.key;
}

// Decides by service and brigade alone, whatever the model holds; a field not listed is enabled
// for all.
bool TModelViewer::FieldEnabled(TModelField field, int s, bool brigade) {
  switch (field) {
    case mfUpgradeCostMult:
    case mfUpgradeTimeMult:
      // Brigades of every service have the upgrade factors, divisions only in services 1 and 2.
      return s == 1 || s == 2 || brigade;
    case mfRange:
    case mfNavalAtt:
      return s == 2 || s == 3;
    case mfNavalDef:
    case mfSubAtt:
    case mfSurfaceDetect:
    case mfAirDetect:
    case mfSubDetect:
    case mfVisible:
    case mfShoreAtt:
    case mfDistance:
      return s == 3;
    case mfGroundDef:
    case mfSoftAtt:
    case mfHardAtt:
      return s == 1 || s == 2;
    case mfStratAtt:
      return s == 2;
    case mfToughness:
    case mfSoftness:
    case mfSuppression:
    case mfTcWeight:
      return s == 1;
    case mfCapArt:
    case mfCapEng:
    case mfCapAT:
    case mfCapAA:
      // The speed caps belong to service 1 divisions, not to the brigades attached to them.
      return s == 1 && !brigade;
    default:
      return true;
  }
}

// Loads the selected model into the controls, and resets them with New and Delete disabled when
// there is no model, class or units model.
void TModelViewer::ShowModel() {
  TTxtObject* model = SelectedModel();
  const int c = SelectedClass();
  if (!model || c < 0 || !units_) {
    // Held while the fields are set, so that change handlers do not write the blanks or the loaded
    // values into a model.
    updating_ = true;
    for (TFieldState& f : fields) f = TFieldState();
    ebName = TFieldState();
    ebModel.clear();
    cbTransport = TCheckState();
    updating_ = false;
    btnNewCaption = "New";
    btnNewEnabled = false;
    btnDeleteEnabled = false;
    return;
  }
  const int number = SelectedModelNumber();
  const int s = UnitClassService(c);
  const bool brigade = IsBrigade(c);
  updating_ = true;
  for (int f = 0; f < kModelFieldCount; ++f) {
    // The key depends on the service, so one field may read a different entry from one model to
    // the next.
    const char* key = FieldKey(static_cast<TModelField>(f), s);
    fields[f].Text = key ? model->GetValue(key, 0) : std::string();
  }
  // Must follow the loop, which has just left this field empty for want of a key.
  fields[mfIcDays].Text = std::to_string(IcDays(model->GetFpIntValue("cost", 3), model->GetIntValue("buildtime")));
  cbTransport.Checked = model->GetIntValue("transportcapability") != 0;
  ebName.Text = units_->UnitName(CountryPrefix(true), c, number, cbLanguage);
  // The internal ids are the name keys, never typed over.
  ebNameReadOnly = cbLanguage <= 0;
  // Brigades show no model key here; a division of class 4 and number 2 shows "model_4_2".
  ebModel = brigade ? std::string() : vcl::Format("model_%d_%d", c, number);
  const std::string shortName = units_->ClassShortName(c, 1);
  const int count = units_->GetUnitCount(c);
  btnNewCaption = shortName.empty() ? "New" : "New " + shortName;
  // A class without a short name in language 1 gets no new models, nor does one that already has
  // kMaxModels.
  btnNewEnabled = !shortName.empty() && count < kMaxModels;
  // Only the last model can go, and never the sole one. Numbers are positions within the class, so
  // removing an earlier model would shift every later one away from its name.
  btnDeleteEnabled = count >= 2 && number == count - 1;
  updating_ = false;
  for (int f = 0; f < kModelFieldCount; ++f)
    fields[f].Enabled = FieldEnabled(static_cast<TModelField>(f), s, brigade);
  cbTransport.Enabled = (s == 2 || s == 3) && !brigade;
  ebName.Enabled = true;
}

// Writes one typed value into the selected model. An emptied field removes its entry instead of
// storing an empty value.
void TModelViewer::OnDataChange(TModelField field, const std::string& text) {
  fields[field].Text = text;
  TTxtObject* model = SelectedModel();
  if (loading || Destroying() || updating_ || !model) return;
  // The same service-dependent key as in ShowModel, so a value is written where it was read; a
  // field without a key changes nothing.
  const char* key = FieldKey(field, UnitClassService(SelectedClass()));
  if (!key) return;
  if (!text.empty())
    model->ReplaceValue(key, Plain(text), false);
  else
    model->DeleteKey(key, 0);
  // Every value shown in the list follows at once, not only at the next refill.
  RefreshSelectedRow();
}

// Clearing the box removes the entry rather than writing 0.
void TModelViewer::cbTransportClick(bool checked) {
  cbTransport.Checked = checked;
  TTxtObject* model = SelectedModel();
  if (loading || Destroying() || updating_ || !model) return;
  if (checked)
    model->ReplaceValue("transportcapability", "1", false);
  else
    model->DeleteKey("transportcapability", 0);
}

// Tells whether a typed key may enter the field. Digits and backspace pass everywhere; it judges
// keystrokes only, so text set in another way is not checked here.
bool TModelViewer::ebNumKeyPress(TModelField field, char key) const {
  if ((key >= '0' && key <= '9') || key == '\b') return true;
  const int tag = kModelFields[field].tag;
  const std::string& text = fields[field].Text;
  // A minus is taken only as the first character, and only for brigades, whose values are added to
  // a division's and so may lower them.
  if (key == '-') return (tag & 1) != 0 && SelectedModel() && IsBrigade(SelectedClass()) && text.empty();
  // One decimal point at most, and none in fields kept as whole numbers such as the build time.
  if (key == '.') return (tag & 2) == 0 && text.find('.') == std::string::npos;
  return false;
}

// Stores the name for the current country even while the list shows general names, because
// CountryPrefix(true) disregards cbGeneric.
void TModelViewer::ebNameChange(const std::string& text) {
  ebName.Text = text;
  TTxtObject* model = SelectedModel();
  if (loading || Destroying() || updating_ || !model || !units_) return;
  const int c = SelectedClass();
  const int number = SelectedModelNumber();
  const std::string name = Plain(text);
  units_->UpdateUnitName(CountryPrefix(true), c, number, name, cbLanguage);
  // The English name is also written as the model's comment, for example "2 - Name", so the two
  // stay in step.
  if (cbLanguage == 1) {
    vcl::TStringList comment;
    comment.Add(vcl::Format("%d - %s", number, name.c_str()));
    model->AssignComments(&comment);
  }
  RefreshSelectedRow();
}

// Turns typed IC days into a build time through the cost, then stores it as if the build time had
// been typed. The typed text is left alone until ebIcDaysExit.
void TModelViewer::ebIcDaysChange(const std::string& text) {
  fields[mfIcDays].Text = text;
  if (updating_) return;
  const int64_t cost = ParseFixedPoint3(fields[mfIC].Text);
  // Without a cost there is no build time to derive: it stays as it is.
  if (cost <= 0) return;
  int icDays = 0;
  // Text that is not a number counts as 0 and gives a build time of 0.
  if (!ReadInt(text, icDays)) icDays = 0;
  // Rounds up to whole days: 100 IC days at a cost of 12 is (100000 + 11999) / 12000 = 9 days,
  // since 8 would fall short.
  const int64_t days = (static_cast<int64_t>(icDays) * 1000 + cost - 1) / cost;
  OnDataChange(mfTime, std::to_string(days));
}

// Replaces the typed figure with the one the whole-day build time really gives. In the example
// above, 9 days at 12 turn the typed 100 into 108. Doing this during typing would change the text
// under the cursor.
void TModelViewer::ebIcDaysExit() {
  if (Destroying()) return;
  updating_ = true;
  int days = 0;
  if (!ReadInt(fields[mfTime].Text, days)) days = 0;
  fields[mfIcDays].Text = std::to_string(IcDays(ParseFixedPoint3(fields[mfIC].Text), days));
  updating_ = false;
}

// Copies the field texts, not the model's values, into the selected list row, so the fields must
// be up to date before it is called.
void TModelViewer::RefreshSelectedRow() {
  TListItem* item = lvModels.Selected();
  if (!item || !units_) return;
  TLvUpdater lv(&lvModels, false, false, true);
  int days = 0;
  if (!ReadInt(fields[mfTime].Text, days)) days = 0;
  lv.SetColumn(item, colDays, fields[mfTime].Text);
  lv.SetColumn(item, colIC, fields[mfIC].Text);
  lv.SetColumn(item, colIcDays, std::to_string(IcDays(ParseFixedPoint3(fields[mfIC].Text), days)));
  lv.SetColumn(item, colManpower, fields[mfManpower].Text);
  lv.SetColumn(item, colSupply, fields[mfSupplies].Text);
  lv.SetColumn(item, colFuel, fields[mfFuel].Text);
  // From here on only the name is left, and with cbEnglish set the list shows English, so a name
  // edited in another language must not go into it.
  if (cbEnglish && cbLanguage != 1) return;
  std::string name = Plain(ebName.Text);
  const std::string prefix = CountryPrefix(false);
  // The prefixes differ when a country is chosen but the list shows general names; the edited
  // country name does not belong there.
  if (prefix != CountryPrefix(true)) return;
  // A country without a name of its own falls back to the lookup that RowName uses, so the cell
  // matches what a refill would show.
  if (!prefix.empty() && name.empty())
    name = units_->UnitName(prefix, SelectedClass(), SelectedModelNumber(), LanguageColumn(), 1);
  lv.SetColumn(item, colName, name);
  // The brigade overview shows names without a country, so it follows only when no country is in
  // play. Its row is found by the model pointer and exists only for brigades.
  if (prefix.empty())
    if (TListItem* row = FindItemByData(&lvBrigadeOverview, item->Data)) {
      TLvUpdater overview(&lvBrigadeOverview, false, false, true);
      overview.SetColumn(row, 8, name);
    }
}

// LoadPicture's result is inverted: here true means the picture was loaded.
bool TModelViewer::LoadModelPicture(TPicture& picture, const std::string& name) {
  return !LoadPicture(&picture, RootDir() + "gfx\\interface\\models\\" + name);
}

// Fills the model picture and the illustration separately, each trying the country's own file
// before the general one.
void TModelViewer::ShowModelPictures() {
  const TListItem* item = lvModels.Selected();
  if (!item) {
    iDivisionPhoto.Clear();
    iModel.Clear();
    return;
  }
  const int c = UnitClassIndex(item->Caption, true);
  // An unreadable model number is -1 and is raised to 0, so the illustration search still tries
  // one file.
  const int number = std::max(SelectedModelNumber(), 0);
  const std::string tag = lvCountriesIndex >= 0 ? lvCountries[static_cast<size_t>(lvCountriesIndex)] : std::string();
  // A tag that could reach out of the pictures folder finds no picture of its own.
  const std::string prefix = PlainTag(tag) ? tag + "_" : std::string();
  const bool brigade = IsBrigade(c);
  if (!brigade) {
    // The model picture needs the exact number; unlike the illustration it does not fall back to
    // an earlier model.
    bool loaded = !prefix.empty() && LoadModelPicture(iModel, vcl::Format("%smodel_%d_%d.bmp", prefix.c_str(), c, number));
    if (!loaded) loaded = LoadModelPicture(iModel, vcl::Format("model_%d_%d.bmp", c, number));
    if (!loaded) iModel.Clear();
    iNoModelVisible = !loaded;
  } else {
    iModel.Clear();
  }
  // Brigade illustrations are numbered from class 30 on, so class 32 looks for files starting with
  // "ill_bri_" and number 2.
  const int n = brigade ? c - 30 : c;
  const char* format = brigade ? "ill_bri_%s%d_%d.bmp" : "ill_div_%s%d_%d.bmp";
  // Counts down to the nearest earlier illustration. With the tag GER, class 5 and number 2 it
  // tries ill_div_GER_5_2, 5_1 and 5_0, then the same three without the tag.
  for (const std::string& p : {prefix, std::string()}) {
    for (int m = number; m >= 0; --m)
      if (LoadModelPicture(iDivisionPhoto, vcl::Format(format, p.c_str(), n, m))) return;
    // With no country prefix the first pass has already tried the general files, so a second would
    // repeat it.
    if (p.empty()) break;
  }
  iDivisionPhoto.Clear();
}

}  // namespace forms

/*
 * Keeps the model list, the class list and the pages beside them in step with the units, tech and
 * world models. FillModelLists builds the rows, whose Data points straight at the model objects,
 * and the caption and number of a row are turned back into class and model whenever something is
 * shown or edited. Selecting a row drives the specifications, overview, pictures and class page.
 * Because of those raw pointers, rows must be dropped before or as soon as a document is freed,
 * reloaded or loses a model. Creating, deleting and reloading also notify the other forms, and
 * Dispatch takes in such messages from them.
 */
#include "forms/ModelViewer.h"

#include <iterator>

#include "NumberText.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {
// Columns of lvModels in the order AddModelRow adds them; column 0 is the caption with the class
// name.
enum { colModel = 1, colService, colEnabled, colDisabled, colDays, colIC, colIcDays, colManpower, colSupply, colFuel,
       colName };
}  // namespace

// Cost in thousandths times days, rounded to whole IC days with halves away from zero: 12500 * 3 =
// 37500 gives 38, and -37500 gives -38. The sign is tested because integer division cuts toward
// zero.
int64_t IcDays(int64_t costThousandths, int64_t days) {
  const int64_t v = costThousandths * days;
  return v >= 0 ? (v + 500) / 1000 : (v - 500) / 1000;
}

// No models are set yet, so the two calls at the end put the pages into their blank, disabled
// state.
TModelViewer::TModelViewer() {
  lvModels.OnCompare = [](const TListItem* a, const TListItem* b, int code) {
    // Rows of one class keep their model order, in the direction of the class sort.
    if ((code == 1 || code == -1) && a->Caption == b->Caption) code *= 2;
    return CompareListItems(a, b, code, false);
  };
  ShowModel();
  ShowModelClass();
}

// Ends the watch on whichever models are still alive; ModelFreed has already set the others to
// null.
TModelViewer::~TModelViewer() {
  Watch(tech_, nullptr);
  Watch(units_, nullptr);
  Watch(world_, nullptr);
}

// Acts only on what changed, so passing the same models again keeps the lists and the selection.
void TModelViewer::SetModels(TTech* tech, TUnits* units, TWorld* world) {
  if (world != world_) {
    Watch(world_, world);
    world_ = world;
    FillCountries(world);
  }
  if (tech != tech_ || units != units_) {
    Watch(tech_, tech);
    Watch(units_, units);
    tech_ = tech;
    units_ = units;
    // Goes before the refill because overview rows point into the old units documents, and a list
    // that is not empty would be taken as up to date.
    EmptyOverview();
    FillModelLists(false);
    ShowModel();
    ShowModelClass();
  }
}

// Each pointer is set to null before anything is redrawn, since the refreshes below test it and
// must not reach the freed model.
void TModelViewer::ModelFreed(vcl::TComponent* model) {
  if (model == world_) world_ = nullptr;
  if (model == tech_) {
    tech_ = nullptr;
    // With tech_ null both tech columns turn to "-".
    cbCheckTechClick(false);
  }
  if (model == units_) {
    units_ = nullptr;
    // The overview's rows point into the freed documents too.
    EmptyOverview();
    // With units_ null this only empties both lists, which removes the last pointers to freed
    // models before ShowModel asks for a selection.
    FillModelLists(true);
    ShowModel();
    ShowModelPictures();
    ShowModelClass();
  }
}

// The language for list texts, which can differ from the edited one: cbEnglish forces 1, and no
// chosen language (-1) also gives 1.
int TModelViewer::LanguageColumn() const {
  if (cbEnglish) return 1;
  return cbLanguage >= 0 ? cbLanguage : 1;
}

// List names pass false and lose the country while cbGeneric is set; the name being edited passes
// true and keeps it.
std::string TModelViewer::CountryPrefix(bool ignoreGeneric) const {
  if (cbGeneric && !ignoreGeneric) return std::string();
  return currentTag_;
}

TTxtObject* TModelViewer::SelectedModel() const {
  const TListItem* item = lvModels.Selected();
  return item ? static_cast<TTxtObject*>(item->Data) : nullptr;
}

int TModelViewer::SelectedClass() const {
  const TListItem* item = lvModels.Selected();
  return item ? UnitClassIndex(item->Caption, true) : -1;
}

// Reads the number from the row's first column, not from its position, so it holds under any sort
// order. Returns -1 without a row or a readable number.
int TModelViewer::SelectedModelNumber() const {
  const TListItem* item = lvModels.Selected();
  int number = 0;
  if (!item || item->SubItems.empty() || !ReadInt(item->SubItems[0], number)) return -1;
  return number;
}

// Gives "-" when checking is off or there is no tech model, "N/A" when no application matches, and
// otherwise the id of the one found.
std::string TModelViewer::TechColumn(int unitClass, int number, bool obsolete) const {
  if (!tech_ || !cbCheckTech) return "-";
  const std::string stem = UnitClassName(unitClass, false);
  const std::string text = std::to_string(number);
  const TTxtObject* app = obsolete ? tech_->FindObsoleteModelTech(stem, text, nullptr)
                                   : tech_->FindModelTech(stem, text, nullptr);
  return app ? app->GetValue("id", 0) : "N/A";
}

std::string TModelViewer::RowName(int unitClass, int number) {
  return units_ ? units_->UnitName(CountryPrefix(false), unitClass, number, LanguageColumn(), 1) : std::string();
}

// Columns are added by position, so this order must match the column enums; a missing or extra one
// would shift all that follow.
void TModelViewer::AddModelRow(TLvUpdater& lv, int index, int unitClass, int number, TTxtObject* model) {
  TListItem* item = lv.Insert(index, UnitClassName(unitClass, true), model);
  if (!item) return;
  lv.AddColumn(number, 0, false, false);
  lv.AddColumn(UnitClassServiceName(unitClass));
  lv.AddColumn(TechColumn(unitClass, number, false));
  lv.AddColumn(TechColumn(unitClass, number, true));
  lv.AddColumn(model->GetValue("buildtime", 0));
  lv.AddColumn(model->GetValue("cost", 0));
  lv.AddColumn(std::to_string(IcDays(model->GetFpIntValue("cost", 3), model->GetIntValue("buildtime"))));
  lv.AddColumn(model->GetValue("manpower", 0));
  lv.AddColumn(model->GetValue("supplyconsumption", 0));
  lv.AddColumn(model->GetValue("fuelconsumption", 0));
  lv.AddColumn(RowName(unitClass, number));
}

void TModelViewer::FillModelLists(bool beginUpdate) {
  {
    TLvUpdater models(&lvModels, true, false, beginUpdate);
    TLvUpdater classes(&lvClasses, true, false, beginUpdate);
    // GetInt(2) gives the number of unit classes; a null units_ ends the loop at once and leaves
    // both lists empty.
    for (int c = 0; units_ && c < units_->GetInt(2); ++c) {
      TTxtComponent* doc = units_->GetUnitClass(c);
      TTxtObject* root = doc ? doc->GetRoot() : nullptr;
      // A class whose file was not read has an empty root: it gets no row.
      if (!root || (root->GetInt(0) == 0 && doc->Source.empty())) continue;
      classes.Add(UnitClassName(c, true), nullptr);
      classes.AddColumn(UnitClassServiceName(c));
      classes.AddColumn(units_->ClassShortName(c, LanguageColumn()));
      // Numbers count the "model" entries within one class, starting at 0, so other entries in the
      // file take no number.
      int number = 0;
      for (int i = 0; i < root->GetInt(0); ++i)
        if (TTxtObject* model = root->AsObjectKey(i, "model")) AddModelRow(models, models.GetCount(), c, number++, model);
    }
  }
  // Marks the list as unsorted, in class order; InsertModelRow relies on this to find the place
  // for a new row.
  lvModels.Tag = 0;
}

// Adds one row without refilling the list, then selects it and scrolls to it.
void TModelViewer::InsertModelRow(TTxtObject* model) {
  if (!units_ || !model) return;
  const int c = units_->FindUnitClassIndex(model);
  const int number = units_->FindUnitIndex(model);
  if (c < 0 || number < 0) return;
  TListItem* row = nullptr;
  {
    TLvUpdater lv(&lvModels, false, false, true);
    int at = lvModels.Count();
    // In class order the row goes after the last one of its class: with rows 4 to 6 of that class
    // it lands at 7. A class without rows, or a sorted list, puts it at the end.
    if (lvModels.Tag == 0) {
      const std::string caption = UnitClassName(c, true);
      int first = -1;
      for (int i = 0; i < lvModels.Count() && first < 0; ++i)
        if (lvModels.Item(i)->Caption == caption) first = i;
      if (first >= 0) {
        at = first;
        while (at < lvModels.Count() && lvModels.Item(at)->Caption == caption) ++at;
      }
    }
    AddModelRow(lv, at, c, number, model);
    // Taken before the sort, which may move the row; the pointer is then used to select it.
    row = lv.GetItem(-1);
    if (lvModels.Tag != 0) lvModels.CustomSort(lvModels.Tag);
  }
  lvModels.Select(row);
  lvModels.MakeVisible(row);
}

// Rewrites the two tech columns in place, so the selection and the sort order stay.
void TModelViewer::UpdateTechColumns() {
  TLvUpdater lv(&lvModels, false, false, true);
  for (int i = 0; i < lvModels.Count(); ++i) {
    TListItem* item = lvModels.Item(i);
    const int c = UnitClassIndex(item->Caption, true);
    int number = -1;
    if (item->SubItems.empty() || !ReadInt(item->SubItems[0], number)) number = -1;
    lv.SetColumn(item, colEnabled, TechColumn(c, number, false));
    lv.SetColumn(item, colDisabled, TechColumn(c, number, true));
  }
}

// Renames the rows of all three lists in place after a change of language, country or name mode.
void TModelViewer::RefreshNames() {
  {
    TLvUpdater lv(&lvClasses, false, true, true);
    for (int i = 0; units_ && i < lvClasses.Count(); ++i) {
      TListItem* item = lvClasses.Item(i);
      lv.SetColumn(item, 2, units_->ClassShortName(UnitClassIndex(item->Caption, true), LanguageColumn()));
    }
  }
  {
    TLvUpdater lv(&lvModels, false, true, true);
    for (int i = 0; units_ && i < lvModels.Count(); ++i) {
      TListItem* item = lvModels.Item(i);
      int number = -1;
      if (item->SubItems.empty() || !ReadInt(item->SubItems[0], number)) number = -1;
      lv.SetColumn(item, colName, RowName(UnitClassIndex(item->Caption, true), number));
    }
  }
  TLvUpdater lv(&lvBrigadeOverview, false, true, true);
  for (int i = 0; units_ && i < lvBrigadeOverview.Count(); ++i) {
    TListItem* item = lvBrigadeOverview.Item(i);
    // The "None" row has no model and keeps its label.
    if (!item->Data) continue;
    int number = -1;
    if (item->SubItems.empty() || !ReadInt(item->SubItems[0], number)) number = -1;
    lv.SetColumn(item, 8, units_->BrigadeName(BrigadeClassIndex(item->Caption, true), number, LanguageColumn()));
  }
}

// Deselection is ignored, so the old model stays on show until another is picked. Select comes
// first because everything after it reads the selected row.
void TModelViewer::lvModelsSelectItem(TListItem* item, bool selected) {
  if (Destroying() || !selected) return;
  lvModels.Select(item);
  ShowModel();
  // The overview is costly to fill, so it is computed only while its page is open; pcSpecsChange
  // catches up when it is opened later.
  if (activePage == tsOverview) UpdateBrigadeOverview(false);
  ShowModelPictures();
  // The class page follows the model's class, and goes blank when there is no item.
  lvClassesSelectItem(item ? SelectItemByCaption(&lvClasses, item->Caption) : nullptr);
}

// Refuses a page change while a brigade model is selected.
bool TModelViewer::pcSpecsChanging() const {
  const int c = SelectedClass();
  return !(SelectedModel() && c >= 0 && IsBrigade(c));
}

void TModelViewer::pcSpecsChange(TModelPage page) {
  activePage = page;
  if (page == tsOverview) UpdateBrigadeOverview(false);
}

void TModelViewer::btnSaveClick() {
  if (units_) units_->Save();
}

void TModelViewer::btnReloadClick() {
  if (!units_) return;
  THourGlass wait;
  if (world_) world_->ReloadExp();
  // The selection and the overview are dropped before Reload, because their pointers lead into the
  // documents it replaces.
  lvModels.Select(nullptr);
  EmptyOverview();
  units_->Reload();
  FillModelLists(true);
  ShowModel();
  ShowModelClass();
  ShowModelPictures();
  if (activePage == tsOverview) UpdateBrigadeOverview(true);
  // Sent last, when this form is consistent again.
  NotifyForms(UM_RELOADED, this, units_, nullptr);
}

void TModelViewer::FormShow() {
  cbLanguage = 1;
  SelectCurrentTag();
  btnDeselectEnabled = lvCountriesIndex >= 0;
}

void TModelViewer::lvCountriesClick(int index) {
  SetCurrentTag(index);
  btnDeselectEnabled = lvCountriesIndex >= 0;
  ShowModelPictures();
  // With cbGeneric set the list names do not depend on the country, so only the name field needs a
  // refresh.
  if (cbGeneric)
    ShowModel();
  else
    cbLanguageChange();
}

void TModelViewer::btnDeselectClick() { lvCountriesClick(-1); }

void TModelViewer::cbLanguageSelect(int index) {
  // An index outside kLanguages becomes -1, meaning no language chosen.
  cbLanguage = index >= 0 && index < static_cast<int>(std::size(kLanguages)) ? index : -1;
  cbLanguageChange();
}

void TModelViewer::cbEnglishClick(bool checked) {
  cbEnglish = checked;
  cbLanguageChange();
}

void TModelViewer::cbGenericClick(bool checked) {
  cbGeneric = checked;
  cbLanguageChange();
}

void TModelViewer::cbLanguageChange() {
  RefreshNames();
  ShowModel();
  ShowModelClass();
}

void TModelViewer::cbCheckTechClick(bool checked) {
  cbCheckTech = checked;
  THourGlass wait;
  UpdateTechColumns();
}

// Creates a model from the selected one, within the limit that also governs the New button.
void TModelViewer::btnNewClick() {
  TTxtObject* model = SelectedModel();
  if (!units_ || !model) return;
  const int c = SelectedClass();
  if (units_->GetUnitCount(c) >= kMaxModels) return;
  THourGlass wait;
  TTxtObject* created = units_->CreateModel(model);
  if (!created) return;
  InsertModelRow(created);
  // A new brigade model is missing from the overview; emptying it makes the next update build the
  // rows again.
  if (IsBrigade(c)) EmptyOverview();
  lvModelsSelectItem(lvModels.Selected(), true);
  NotifyForms(UM_CREATED, this, units_, created);
}

void TModelViewer::btnDeleteClick() {
  TTxtObject* model = SelectedModel();
  if (!units_ || !model) return;
  const int c = SelectedClass();
  const int count = units_->GetUnitCount(c);
  // The rule of the Delete button is tested again, so a call that does not come through the button
  // cannot remove a middle or sole model.
  if (count < 2 || SelectedModelNumber() != count - 1) return;
  THourGlass wait;
  // The other forms are told while the model still exists, so they can let go of it; the list
  // change is announced only after it is gone.
  NotifyForms(UM_DELETING, this, units_, model);
  // Nothing may show the model while it is freed.
  lvModels.Delete(lvModels.Selected());
  if (IsBrigade(c)) EmptyOverview();
  units_->DeleteModel(model);
  ShowModel();
  ShowModelPictures();
  if (activePage == tsOverview) UpdateBrigadeOverview(false);
  NotifyForms(UM_LISTCHANGED, this, units_, nullptr);
}

void TModelViewer::Dispatch(TMessage& message) {
  // The null test on WParam keeps a message without a sender from matching a units_ that is null.
  if ((message.Msg == UM_RELOADED && message.WParam && message.WParam == units_) ||
      message.Msg == UM_NAMESRELOADED) {
    THourGlass wait;
    EmptyOverview();
    FillModelLists(true);
    ShowModel();
    ShowModelPictures();
    ShowModelClass();
    if (activePage == tsOverview) UpdateBrigadeOverview(true);
  } else if (message.Msg == UM_RELOADED && message.WParam && message.WParam == tech_) {
    // A hidden form turns the tech check off instead of looking up every row again.
    if (visible) {
      THourGlass wait;
      UpdateTechColumns();
    } else {
      cbCheckTechClick(false);
    }
  }
}

}  // namespace forms

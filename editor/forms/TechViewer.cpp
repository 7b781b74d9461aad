/*
 * Shows the technology charts of a TTech model as a tree, chart overlays and detail pages, and
 * writes edits back into its text objects. BuildTechCharts creates nodes and overlays from the
 * documents, and a selection goes through SelectTechObject, which fills the pages for the current
 * object. An edit handler changes the object first and then refreshes the row, node or overlay
 * that shows it. Nodes, rows and overlays hold plain pointers into the documents, so they have to
 * let go before an object is freed or the files are read again. The shared updating_ flag tells
 * the edit handlers that a change comes from the form filling itself, so nothing is written back.
 */
#include "forms/TechViewer.h"

#include <climits>

#include "TechEffects.h"
#include "UnitClasses.h"
#include "vcl/SysUtils.h"

namespace forms {

// The position in this array is the language number passed to the name lookups. Number 0 makes the
// name edits read-only, and an edit made in number 1 is also stored as the object's comment, so
// the order must not change.
const char* const kTechLanguages[11] = {"Internal Ids", "English", "French",  "Italian", "Spanish", "German",
                                        "Polish",       "Portugese", "Russian", "Spare 1", "Spare 2"};

namespace {
constexpr int kSecretWeaponsChart = 5;
// Upper limits for the up-down buttons, indexed by TCoordEdit, so the order has to follow that
// enum.
constexpr int kUpDownMax[kCoordEditCount] = {448, 356, 448, 356};

// A null object matches no key, which lets callers test the current object without a check of
// their own. Case is ignored.
bool IsKey(const TTxtObject* obj, const char* key) { return obj && vcl::SameTextAscii(obj->Name, key); }

// The cast is unchecked, so this fits just the lists whose rows carry a TTxtObject. A null row, or
// a row without data, gives null.
TTxtObject* ObjectOf(const TListItem* item) { return item ? static_cast<TTxtObject*>(item->Data) : nullptr; }

}  // namespace

int EditNumber(const std::string& text) { return ChartCoordinate(text); }

// The limit is tested before adding, because signed overflow is undefined. With a value of
// 2147483647 and a delta of 1 the first test holds and the value stays where it is; with 12 and -1
// the result is 11.
int CoordinateStep(const std::string& text, int delta) {
  const int value = EditNumber(text);
  if (delta > 0 && value > INT_MAX - delta) return INT_MAX;
  if (delta < 0 && value < INT_MIN - delta) return INT_MIN;
  return value + delta;
}

// A sign is dropped like any other character: "-12a3" becomes "123". Text without digits gives an
// empty string, not "0".
std::string DigitsOnly(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// Decides whether key may follow text, using the bits ShowEffect puts into ebValue.Tag: bit 1
// allows a minus as the first character, bit 2 allows one decimal point. With tag 1, "-" is
// accepted on empty text but refused after "5", and "." is refused.
bool EffectValueKey(int tag, const std::string& text, char key) {
  if ((key >= '0' && key <= '9') || key == '\b') return true;
  if (key == '-') return (tag & 1) != 0 && text.empty();
  if (key == '.') return (tag & 2) != 0 && text.find('.') == std::string::npos;
  return false;
}

// Duplicates are found by comparing captions, which works because FillPrerequisites puts the bare
// id into the caption of each row.
bool PrerequisiteDropAccepted(bool defining, const TOverlayImage* box, const TListView& list) {
  if (!defining || !box) return false;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Item(i)->Caption == box->Id()) return false;
  return true;
}

// The id becomes part of a path, so separators, a colon, ".." and an embedded zero character are
// refused and give an empty name. An id of "4010" gives gfx\interface\tech\4010.bmp, still
// relative to the root folder.
std::string TechPictureFile(const std::string& id) {
  if (id.empty() || id.find_first_of("/\\:") != std::string::npos || id.find("..") != std::string::npos ||
      id.find('\0') != std::string::npos)
    return std::string();
  return "gfx\\interface\\tech\\" + id + ".bmp";
}

// ---------------------------------------------------------------- form

TTechViewer::TTechViewer() : watch_([this](vcl::TComponent* model) { ModelFreed(model); }) {
  for (const char* language : kTechLanguages) cbLanguage.Items.push_back(language);
  cbLanguage.Enabled = true;
  // Puts the pages into their empty state. Passing true for fromTree leaves out the step that
  // selects a tree node.
  SelectTechObject(nullptr, nullptr, true);
  ShowTechTree(nullptr);
}

TTechViewer::~TTechViewer() {
  // Set first, so that the tree, prerequisite, component and effect selection handlers return at
  // once if they are called while the form goes down.
  destroying_ = true;
  for (vcl::TComponent* model : {static_cast<vcl::TComponent*>(tech_), static_cast<vcl::TComponent*>(units_),
                                 static_cast<vcl::TComponent*>(world_)})
    watch_.Watch(model, nullptr);
}

// The argument is compared as a pointer and not dereferenced. Losing the units or the world needs
// no rebuild, because the charts are built from tech_.
void TTechViewer::ModelFreed(vcl::TComponent* model) {
  if (model == units_) units_ = nullptr;
  if (model == world_) world_ = nullptr;
  if (model != tech_) return;
  // Must be null before the rebuild: BuildTechCharts then empties the tree, the overlays and the
  // pages and reads no document.
  tech_ = nullptr;
  // Nothing may show the freed documents.
  BuildTechCharts();
}

// File names are appended to rootDir_ directly, so it has to end in a separator: "C:\game" is
// stored as "C:\game\". An empty folder stands for the current directory.
void TTechViewer::SetRootDir(const std::string& folder) {
  rootDir_ = folder.empty() ? "." : folder;
  if (rootDir_.back() != '\\' && rootDir_.back() != '/') rootDir_ += '\\';
  LoadChartBackgrounds(charts.data(), rootDir_);
}

void TTechViewer::SetModels(TTech* tech, TUnits* units, TWorld* world) {
  // The watch moves from the old model to the new one while stored still holds the old pointer.
  // Setting the same model again leaves its watch untouched.
  auto replace = [this](auto*& stored, auto* model) {
    if (stored == model) return;
    watch_.Watch(stored, model);
    stored = model;
  };
  replace(tech_, tech);
  replace(units_, units);
  replace(world_, world);
  BuildTechCharts();
}

void TTechViewer::SetExtendedMode(bool on) {
  // The mode decides whether the two "when" buttons can be used, so the selected effect is shown
  // again to update them.
  extendedMode_ = on;
  ShowEffect(lvEffects.Selected(), nullptr);
}

// A reload of some other TTech is ignored. The test for a null WParam matters when the form has no
// model, because null would then equal tech_ and start a rebuild.
void TTechViewer::Dispatch(TMessage& message) {
  if ((message.Msg == UM_RELOADED && message.WParam && message.WParam == tech_) || message.Msg == UM_NAMESRELOADED)
    BuildTechCharts();
}

void TTechViewer::FormShow() {
  // The two name lists are filled once and kept for later showings; the language goes back to 1
  // each time the form is shown.
  if (cbComponentSkills.Items.empty()) {
    vcl::TStringList names;
    ComponentSkillGetNames(&names);
    for (int i = 0; i < names.Count(); ++i) cbComponentSkills.Items.push_back(names.Get(i));
  }
  if (cbCommand.Items.empty()) {
    vcl::TStringList names;
    TechEffectGetNames(&names);
    for (int i = 0; i < names.Count(); ++i) cbCommand.Items.push_back(names.Get(i));
  }
  cbLanguage.Select(1);
  pcTechTreesChange(activeChart);
}

// The language of the overlays and component rows, which can differ from that of the edits. With
// cbEnglish checked and item 4 selected, this returns 1 while the name edits, which use
// cbLanguage.ItemIndex directly, still read and write language 4.
int TTechViewer::LanguageIndex() const {
  if (cbEnglish.Checked) return 1;
  return cbLanguage.ItemIndex >= 0 ? cbLanguage.ItemIndex : 1;
}

void TTechViewer::cbLanguageChange(int index) {
  // Selected before the refreshes because they read the language from the combo. The tree nodes
  // are left alone, as TechCaption takes no language.
  cbLanguage.Select(index);
  ApplyLanguage(nullptr);
  RefreshComponentRows();
  ShowComponent(lvComponents.Selected(), nullptr);
  ShowTechApplication(currentObject_, nullptr);
  ShowTechTree(nullptr);
}

void TTechViewer::cbEnglishClick(bool checked) {
  cbEnglish.Checked = checked;
  // Passes the unchanged index again just to refresh what depends on LanguageIndex.
  cbLanguageChange(cbLanguage.ItemIndex);
}

void TTechViewer::pcTechAppChange(int page) {
  // A page that SelectTechObject has hidden cannot become active this way; the request is ignored.
  if (page >= 0 && page < kTechPageCount && pageVisible[page]) activePage = page;
}

void TTechViewer::btnSaveClick() {
  if (tech_) tech_->Save();
}

void TTechViewer::btnReloadClick() {
  if (!tech_) return;
  THourGlass wait;
  // Nothing may point into the documents while they are read again.
  SelectTechObject(nullptr, nullptr, true);
  for (TChartSheet& sheet : charts) RemoveChartOverlays(&sheet, nullptr);
  tvTechs.Clear();
  if (world_) world_->ReloadExp();
  tech_->Reload();
  // The new documents are on display here before the other forms are told about the reload.
  BuildTechCharts();
  NotifyForms(UM_RELOADED, this, tech_, nullptr);
}

// ---------------------------------------------------------------- charts

TTxtObject* TTechViewer::TreeOf(int chart) const {
  // Gives null without a model, without a file for the chart, or when the file has no technology
  // block, so one test by the caller covers all three.
  const TTxtComponent* file = tech_ ? tech_->GetTree(chart) : nullptr;
  return file ? file->FindObjectKey("technology") : nullptr;
}

int TTechViewer::ChartIndex(const TChartSheet* sheet) const {
  for (int i = 0; i < kTechChartCount; ++i)
    if (&charts[i] == sheet) return i;
  return -1;
}

// Rebuilds everything from the model and ends with nothing selected. Without a model it just
// empties the form, which ModelFreed relies on.
void TTechViewer::BuildTechCharts() {
  THourGlass wait;
  tvTechs.BeginUpdate();
  // Keeps tvTechsChange from acting on nodes that are being removed. The flag does not nest: the
  // Show methods set it to false when they finish instead of restoring it, so they are called
  // after this block has cleared it.
  updating_ = true;
  buildError_.clear();
  tvTechs.Clear();
  for (TChartSheet& sheet : charts) RemoveChartOverlays(&sheet, nullptr);
  if (tech_)
    for (int i = 0; i < kTechChartCount; ++i)
      BuildTechChart(tech_->GetTree(i), kTechCharts[i].Category, kTechCharts[i].Image, &charts[i]);
  tvTechs.Select(nullptr);
  currentObject_ = nullptr;
  updating_ = false;
  tvTechs.EndUpdate();
  SelectTechObject(nullptr, nullptr, false);
  ShowTechTree(nullptr);
  ReportBuildErrors();
}

void TTechViewer::ReportBuildErrors() {
  if (buildError_.empty()) return;
  // The text is copied and cleared before the handler runs, so a handler that leads to another
  // rebuild does not report the same error twice.
  const std::string text = buildError_;
  buildError_.clear();
  if (OnError) OnError(text);
}

// The builder places the boxes and calls back for each technology, so the overlay and its tree
// node come from the same pass and carry pointers into the same document. A file without a
// technology block adds no category.
void TTechViewer::BuildTechChart(TTxtComponent* file, const char* caption, int image, TChartSheet* sheet) {
  if (!file || !file->FindObjectKey("technology")) return;
  TTreeNode* category = tvTechs.Add(nullptr, caption, nullptr, image);
  TTechChartBuilder builder = Builder(LanguageIndex());
  builder.Build(file, sheet, [&](TTxtObject* app, const std::string& text) {
    AddComponentNodes(tvTechs.Add(category, text, app, image), app);
  });
  // Keeps the first error across the charts; later ones do not replace it.
  if (buildError_.empty()) buildError_ = builder.error;
}

// Every builder gets the same hook, so a box added later behaves like those of a full build. The
// box asks the form for rbShowIds when it needs it instead of keeping a copy of the setting.
TTechChartBuilder TTechViewer::Builder(int lang) {
  TTechChartBuilder builder(tech_, lang, &picTechBar, &picSwBar);
  builder.OnBox = [this](TOverlayImage* box) {
    box->OnGetShowIds = [this](TOverlayImage*, bool& showIds) { showIds = rbShowIds; };
  };
  return builder;
}

// Component nodes sit one level below their technology, and tvTechsChange relies on that depth. A
// component with an empty caption gets no node here, though FillComponents still lists it.
void TTechViewer::AddComponentNodes(TTreeNode* node, TTxtObject* app) {
  for (int i = 0; i < app->Items->Count(); ++i)
    if (TTxtObject* component = app->AsObjectKey(i, "component")) {
      const std::string text = TechCaption(component);
      if (!text.empty()) tvTechs.Add(node, text, component, ComponentSkillIndex(component->GetValue("type", 0)));
    }
}

// The namespace is needed because the member of the same name hides the free function.
std::string TTechViewer::TechCaption(const TTxtObject* obj) { return forms::TechCaption(tech_, obj); }

TOverlayLabel* TTechViewer::AddChartLabel(TChartSheet* sheet, TTxtObject* label, int lang) {
  return Builder(lang).AddLabel(sheet, label);
}

TOverlayImage* TTechViewer::AddChartTech(TChartSheet* sheet, TTxtObject* app, int lang, TTxtObject* position) {
  return Builder(lang).AddTech(sheet, app, position);
}

TOverlayImage* TTechViewer::AddChartSecretWeapon(TChartSheet* sheet, TTxtObject* event, int lang,
                                                 TTxtObject* position) {
  // The builder is kept in a variable so that its error can be read after the box is added. The
  // error is only stored; the click handlers call ReportBuildErrors afterwards.
  TTechChartBuilder builder = Builder(lang);
  TOverlayImage* box = builder.AddSecretWeapon(sheet, event, position);
  if (buildError_.empty()) buildError_ = builder.error;
  return box;
}

// With a null item every overlay goes. With an item, the boxes whose position belongs to it go,
// together with boxes that have no data object, while labels stay.
void TTechViewer::RemoveChartOverlays(TChartSheet* sheet, const TTxtObject* item) {
  if (!sheet) return;
  // Runs backwards because erasing an entry moves the later ones down by one.
  for (int i = static_cast<int>(sheet->Components.size()) - 1; i >= 0; --i) {
    TOverlayControl* control = sheet->Components[static_cast<size_t>(i)].get();
    bool remove = item == nullptr;
    if (auto* box = dynamic_cast<TOverlayImage*>(control); box && item)
      remove = !box->dataObject || box->dataObject->GetParent() == item;
    if (remove) sheet->Components.erase(sheet->Components.begin() + i);
  }
}

// A null sheet searches all charts and returns the first match. The position must not be null,
// since a box without a data object would then match.
TOverlayControl* TTechViewer::FindOverlay(const TTxtObject* position, TChartSheet* sheet) {
  if (!sheet) {
    for (TChartSheet& s : charts)
      if (TOverlayControl* found = FindOverlay(position, &s)) return found;
    return nullptr;
  }
  for (const auto& control : sheet->Components) {
    if (auto* box = dynamic_cast<TOverlayImage*>(control.get()); box && box->dataObject == position) return box;
    if (auto* label = dynamic_cast<TOverlayLabel*>(control.get()); label && label->positionObject == position)
      return label;
  }
  return nullptr;
}

void TTechViewer::ApplyLanguage(TChartSheet* sheet) {
  if (!sheet) {
    for (TChartSheet& s : charts) ApplyLanguage(&s);
    return;
  }
  const int lang = LanguageIndex();
  for (const auto& control : sheet->Components) {
    if (auto* box = dynamic_cast<TOverlayImage*>(control.get())) box->SetLanguage(lang);
    if (auto* label = dynamic_cast<TOverlayLabel*>(control.get())) label->SetLanguage(lang);
  }
}

void TTechViewer::UpdateTechOverlays(const TTxtObject* app, TChartSheet* sheet) {
  if (!sheet) {
    for (TChartSheet& s : charts) UpdateTechOverlays(app, &s);
    return;
  }
  if (!app) return;
  // A technology can have one box for each of its positions, so the loop goes on after the first
  // match.
  for (const auto& control : sheet->Components) {
    auto* box = dynamic_cast<TOverlayImage*>(control.get());
    if (!box || !box->dataObject || box->dataObject->GetParent() != app) continue;
    box->SetLanguage(LanguageIndex());
    box->SetCaption(2, app->GetValue("year", 0));
  }
}

void TTechViewer::pcTechTreesChange(int index) {
  // An index out of range keeps the current chart but still refreshes the page.
  if (index >= 0 && index < kTechChartCount) activeChart = index;
  ShowTechTree(nullptr);
  btnNewSWEnabled = activeChart == kSecretWeaponsChart;
}

void TTechViewer::TechOverlayClick(TOverlayImage* box) {
  // While prerequisites are being defined, boxes are dragged into the lists, so a click must not
  // change the technology being edited.
  if (!box || (cbDefinePrerequisites.Checked && activePage == tpPrerequisites)) return;
  TTxtObject* position = box->dataObject;
  SelectTechObject(position ? position->GetParent() : nullptr, position, false);
}

// Remembers the grabbed point inside the box for iChartDragDrop. The result is true while
// prerequisites are being defined, that is, when the box is a candidate for the prerequisite
// lists.
bool TTechViewer::OverlayMouseDown(TOverlayImage* box, bool leftButton, int x, int y) {
  if (!box || !leftButton) return false;
  dragHotX_ = x;
  dragHotY_ = y;
  return cbDefinePrerequisites.Checked && activePage == tpPrerequisites;
}

void TTechViewer::iChartDragDrop(TOverlayImage* box, int chart, int x, int y) {
  if (!box || chart < 0 || chart >= kTechChartCount || !iChartDragOver()) return;
  const TChartSheet& target = charts[chart];
  // The drop point counts from the chart image and the grabbed point from the corner of the box.
  // With the image at 10, a drop at 200 and a grab 15 pixels in, Left becomes 195.
  box->Left = target.ImageLeft + x - dragHotX_;
  box->Top = target.ImageTop + y - dragHotY_;
  // Read after the move, because these are the values stored as the new x and y.
  const int px = box->GetInt(0), py = box->GetInt(1);
  if (TTxtObject* position = box->dataObject) {
    position->ReplaceValue("x", px);
    position->ReplaceValue("y", py);
  }
  if (TListItem* row = lvPositions.Selected()) {
    ebXPos.Text = std::to_string(px);
    ebYPos.Text = std::to_string(py);
    row->Caption = ebXPos.Text;
    row->SubItems = {ebYPos.Text};
  }
}

// ---------------------------------------------------------------- positions

TTechEdit& TTechViewer::CoordEdit(TCoordEdit edit) {
  switch (edit) {
    case ceXPos: return ebXPos;
    case ceYPos: return ebYPos;
    case ceTreeXPos: return ebTreeXPos;
    default: return ebTreeYPos;
  }
}

// For rows that keep x in the caption and y in the first cell. Without a row both edits become
// read-only, which also stops the step keys and the up-down buttons.
void TTechViewer::ShowPositionEdits(TCoordEdit x, TCoordEdit y, const TListItem* row) {
  CoordEdit(x).Text = row ? row->Caption : std::string();
  CoordEdit(y).Text = row && !row->SubItems.empty() ? row->SubItems[0] : std::string();
  CoordEdit(x).ReadOnly = CoordEdit(y).ReadOnly = row == nullptr;
}

void TTechViewer::lvPositionsSelectItem(TListItem* item, bool selected) {
  lvPositions.Select(selected ? item : nullptr);
  ShowPositionEdits(ceXPos, ceYPos, lvPositions.Selected());
  btnDelPosEnabled = lvPositions.Selected() != nullptr;
}

// Brings the object, its box and its row to the same numbers. The row is rewritten from the parsed
// values, so it shows what was stored and not the text as typed. All charts are searched for the
// box, and none may be found.
void TTechViewer::ApplyPositionEdits() {
  TListItem* row = lvPositions.Selected();
  TTxtObject* position = ObjectOf(row);
  if (!position) return;
  const int x = EditNumber(ebXPos.Text), y = EditNumber(ebYPos.Text);
  position->ReplaceValue("x", x);
  position->ReplaceValue("y", y);
  if (auto* box = dynamic_cast<TOverlayImage*>(FindOverlay(position, nullptr))) box->SetPosition(x, y);
  row->Caption = std::to_string(x);
  row->SubItems = {std::to_string(y)};
}

void TTechViewer::ApplyLabelPositionEdits() {
  TListItem* row = lvLblPos.Selected();
  TTxtObject* position = ObjectOf(row);
  if (!position) return;
  const int x = EditNumber(ebTreeXPos.Text), y = EditNumber(ebTreeYPos.Text);
  position->ReplaceValue("x", x);
  position->ReplaceValue("y", y);
  if (auto* label = dynamic_cast<TOverlayLabel*>(FindOverlay(position, nullptr))) label->SetPosition(x, y);
  // Label rows keep the label's name in the caption, so x and y go into the first two cells, which
  // must exist before they are assigned.
  row->SubItems.resize(2);
  row->SubItems[0] = std::to_string(x);
  row->SubItems[1] = std::to_string(y);
}

// Returns whether the character may enter the edit. Plus and minus are used up here: on "12" a
// plus gives "13" and applies it at once. Typed digits reach the object when Enter is pressed,
// since ebCoorChange just stores the text.
bool TTechViewer::ebCoorNumKey(TCoordEdit edit, char key) {
  if ((key >= '0' && key <= '9') || key == '\b') return true;
  if (key != '+' && key != '-' && key != '\r' && key != '\n') return false;
  TTechEdit& e = CoordEdit(edit);
  if (e.ReadOnly) return false;
  if (key == '+' || key == '-') e.Text = std::to_string(CoordinateStep(e.Text, key == '+' ? 1 : -1));
  if (edit == ceXPos || edit == ceYPos)
    ApplyPositionEdits();
  else
    ApplyLabelPositionEdits();
  return false;
}

void TTechViewer::ebCoorChange(TCoordEdit edit, const std::string& text) {
  // A paste keeps its digits only.
  CoordEdit(edit).Text = DigitsOnly(text);
}

void TTechViewer::OnUpDownClick(TCoordEdit edit, int delta) {
  TTechEdit& e = CoordEdit(edit);
  if (e.ReadOnly) return;
  int value = CoordinateStep(e.Text, delta);
  // The step comes first and the limits after it: an edit at 448 with that limit goes to 449 and
  // back to 448, and 0 with a step of -1 stays 0.
  value = value < 0 ? 0 : value > kUpDownMax[edit] ? kUpDownMax[edit] : value;
  e.Text = std::to_string(value);
  if (edit == ceXPos || edit == ceYPos)
    ApplyPositionEdits();
  else
    ApplyLabelPositionEdits();
}

void TTechViewer::btnNewPosClick() {
  if (!currentObject_ || !tech_) return;
  // The position is created in the model first because both the new box and the new row point to
  // it.
  TTxtObject* position = tech_->AddTechAppPosition(currentObject_, 0, 0);
  if (!position) return;
  if (IsKey(currentObject_, "event"))
    AddChartSecretWeapon(&charts[activeChart], currentObject_, LanguageIndex(), position);
  else
    AddChartTech(&charts[activeChart], currentObject_, LanguageIndex(), position);
  ReportBuildErrors();
  ShowTechApplication(currentObject_, position);
}

void TTechViewer::btnDelPosClick() {
  TListItem* row = lvPositions.Selected();
  TTxtObject* position = ObjectOf(row);
  if (!position || !currentObject_) return;
  // The box goes before the position is freed, because it holds a pointer to it.
  if (TOverlayControl* box = FindOverlay(position, nullptr)) box->Parent->Remove(box);
  if (position->GetParent()) position->GetParent()->DeleteItem(position);
  for (int i = 0; i < lvPositions.Count(); ++i)
    if (lvPositions.Item(i) == row) {
      // The row is taken out by copying the others aside, clearing the list and putting them back.
      // After Clear the row pointer is no longer valid, so the loop has to end here.
      TListView rest;
      for (int k = 0; k < lvPositions.Count(); ++k)
        if (k != i) *rest.Add() = *lvPositions.Item(k);
      lvPositions.Clear();
      for (int k = 0; k < rest.Count(); ++k) *lvPositions.Add() = *rest.Item(k);
      break;
    }
  lvPositionsSelectItem(nullptr, false);
  // A secret weapon event takes one position, which had switched this button off; once that
  // position is gone a new one may be added.
  if (!btnNewPosEnabled && lvPositions.Count() == 0) btnNewPosEnabled = true;
}

// ---------------------------------------------------------------- tree and selection

void TTechViewer::tvTechsChange(TTreeNode* node) {
  // Level 0 is a category, level 1 a technology or event, level 2 a component. Returning early
  // while updating_ is set lets other methods move the tree selection without reloading the pages.
  if (destroying_ || updating_) return;
  tvTechs.Select(node);
  if (!node) return;
  // A component has no pages of its own: its parent becomes the current object and the component
  // is then selected in that object's list.
  TTreeNode* appNode = node->Level() >= 2 ? node->Parent : node;
  SelectTechObject(static_cast<TTxtObject*>(appNode->Data), nullptr, true);
  if (TListItem* row = node->Data ? FindItemByData(&lvComponents, node->Data) : nullptr) {
    lvComponents.Select(row);
    ShowComponent(row, nullptr);
  } else {
    lvComponents.Select(nullptr);
    ShowComponent(nullptr, nullptr);
  }
  const TTreeNode* category = node;
  while (category->Parent) category = category->Parent;
  // The chart number is read from the category's image index, so the images of the categories have
  // to follow the order of the charts.
  const int chart = category->ImageIndex - kChartImageBase;
  if (chart != activeChart && chart >= 0 && chart < kTechChartCount) pcTechTreesChange(chart);
  // A category opens the tree page and a component the component page. A technology keeps the page
  // that is open, so the same page can be compared across technologies, unless that is the tree
  // page.
  if (node->Level() == 0)
    activePage = tpTechTree;
  else if (node->Level() == 1 && activePage == tpTechTree)
    activePage = tpTechApp;
  else if (node->Level() >= 2)
    activePage = tpComponents;
}

// The one place that sets currentObject_ together with the pages that show it. A null object
// empties them. The caller passes true for fromTree when the tree is already where it should be;
// otherwise the matching node is selected here.
void TTechViewer::SelectTechObject(TTxtObject* obj, TTxtObject* position, bool fromTree) {
  currentObject_ = obj;
  const bool application = IsKey(obj, "application");
  const std::string id = application ? obj->GetValue("id", 0) : std::string();
  // Events have no prerequisites, components or effects to show, so these pages appear for
  // applications alone. The active page is moved in the next step so that it cannot be one just
  // hidden.
  for (int page : {tpPrerequisites, tpComponents, tpEffects}) pageVisible[page] = application;
  if (!application) activePage = obj ? tpTechApp : tpTechTree;
  cbDefinePrerequisites.Enabled = !id.empty();
  // Each new selection ends the drag mode, so a later drop cannot add a prerequisite to a
  // different technology by surprise.
  cbDefinePrerequisites.Checked = false;
  ShowTechPicture(id);
  FillComponents(obj);
  FillPrerequisites(obj);
  FillEffects(obj, nullptr);
  ShowTechApplication(obj, position);
  ShowEffect(nullptr, nullptr);
  if (!fromTree) {
    ShowComponent(nullptr, nullptr);
    // Should selecting the node call tvTechsChange, the flag makes it return, so the selection is
    // not run a second time.
    updating_ = true;
    SelectNodeByData(obj);
    updating_ = false;
    if (obj && activePage == tpTechTree) activePage = tpTechApp;
  }
}

void TTechViewer::SelectNodeByData(const TTxtItem* data) { tvTechs.Select(tvTechs.FindData(data)); }

void TTechViewer::ShowTechPicture(const std::string& id) {
  // The picture is loaded again only when the id changes.
  if (id == pictureName_) return;
  pictureName_ = id;
  if (id.empty()) {
    iTechPicture.Clear();
    return;
  }
  // LoadPicture reports a problem through its result, hence the negation, and an exception counts
  // as a failure too. A refused or unreadable picture leads to noimage.bmp, and if that fails as
  // well the picture is cleared.
  auto load = [this](const std::string& file) {
    try {
      return !file.empty() && !LoadPicture(&iTechPicture, rootDir_ + file);
    } catch (const std::exception&) {
      return false;
    }
  };
  if (!load(TechPictureFile(id)) && !load("gfx\\interface\\tech\\noimage.bmp")) iTechPicture.Clear();
}

// Fills the page for either kind of object. For an event the technology id can be edited and name,
// short name and year are disabled; for an application the id is read-only. The position, if
// given, is selected in the list.
void TTechViewer::ShowTechApplication(TTxtObject* obj, TTxtObject* position) {
  const int lang = cbLanguage.ItemIndex;
  updating_ = true;
  // Drops the rows of the previous object before anything else is shown.
  lvPositions.Clear();
  TTechEdit& eventId = appEdits[taEventId];
  if (obj) {
    if (IsKey(obj, "event")) {
      for (TTechAppEdit e : {taName, taShortName, taYear}) {
        appEdits[e].Text.clear();
        appEdits[e].Enabled = false;
      }
      appEdits[taTechId].Text = obj->GetValue("technology", 0);
      appEdits[taTechId].ReadOnly = false;
      eventId.Text = obj->GetValue("id", 0);
      eventId.Visible = lblEventIdVisible = true;
      eventId.ReadOnly = false;
    } else {
      const std::string key = obj->GetValue("name", 0);
      appEdits[taName].Text = tech_ ? tech_->TagName(key, lang) : std::string();
      appEdits[taShortName].Text = tech_ ? tech_->ShortTagName(key, lang) : std::string();
      appEdits[taYear].Text = obj->GetValue("year", 0);
      for (TTechAppEdit e : {taName, taShortName, taYear}) appEdits[e].Enabled = true;
      appEdits[taTechId].Text = obj->GetValue("id", 0);
      appEdits[taTechId].ReadOnly = true;
      eventId.Text.clear();
      eventId.Visible = lblEventIdVisible = false;
    }
    // Language 0 shows internal ids, and -1 means that nothing is selected; neither names a
    // language that text could be stored in.
    appEdits[taName].ReadOnly = appEdits[taShortName].ReadOnly = lang < 1;
    appEdits[taYear].ReadOnly = false;
    bool hasPosition = false;
    {
      // The braces end the updater's life before the selected row is read further down.
      TLvUpdater lv(&lvPositions, true, false, true);
      for (int i = 0; i < obj->Items->Count(); ++i)
        if (TTxtObject* p = obj->AsObjectKey(i, "position")) {
          hasPosition = true;
          TListItem* row = lv.Add(p->GetValue("x", 0), p);
          lv.AddColumn(p->GetValue("y", 0));
          (void)row;
        }
      if (position) lv.SelectItemWithData(position);
    }
    btnNewPosEnabled = !IsKey(obj, "event") || !hasPosition;
    btnDelTechEnabled = true;
  } else {
    for (TTechEdit& e : appEdits) {
      e.Text.clear();
      e.ReadOnly = true;
    }
    eventId.Visible = lblEventIdVisible = false;
    btnNewPosEnabled = btnDelTechEnabled = false;
  }
  ShowPositionEdits(ceXPos, ceYPos, lvPositions.Selected());
  btnDelPosEnabled = false;
  updating_ = false;
}

// The edit keeps the filtered text in any case, but the object changes just for a user's edit of
// an enabled, writable field. For the year, "19a41" is reduced to "1941".
void TTechViewer::ebTechAppChange(TTechAppEdit edit, const std::string& text) {
  TTechEdit& e = appEdits[edit];
  // Names reach the name table: no separator, no line break; the numbers keep their digits.
  const bool name = edit == taName || edit == taShortName;
  e.Text = name ? TPeopleViewer::CellText(text) : DigitsOnly(text);
  if (updating_ || !currentObject_ || e.ReadOnly || !e.Enabled) return;
  const int lang = cbLanguage.ItemIndex;
  const std::string key = currentObject_->GetValue("name", 0);
  switch (edit) {
    case taName:
      if (!tech_) return;
      tech_->UpdateTagName(key, e.Text, lang);
      // The node caption and the object's comment carry the name of language 1, so edits in other
      // languages leave them alone. The caption is "id - name", or the bare id when the name is
      // empty.
      if (lang == 1) {
        TTreeNode* node = tvTechs.Selected();
        if (node && node->Level() >= 2) node = node->Parent;
        if (node && node->Level() == 1) {
          const std::string id = currentObject_->GetValue("id", 0);
          node->Caption = e.Text.empty() ? id : id + " - " + e.Text;
        }
        vcl::TStringList comment;
        comment.Add(e.Text);
        currentObject_->AssignComments(&comment);
      }
      break;
    case taShortName:
      if (!tech_) return;
      tech_->UpdateShortTagName(key, e.Text, lang);
      // The boxes show the short name and the year, so these two edits refresh them; a change of
      // the long name does not need to.
      UpdateTechOverlays(currentObject_, nullptr);
      break;
    case taYear:
      currentObject_->ReplaceValue("year", e.Text, false);
      UpdateTechOverlays(currentObject_, nullptr);
      break;
    case taTechId:
      currentObject_->ReplaceValue("technology", e.Text, false);
      break;
    case taEventId:
      currentObject_->ReplaceValue("id", e.Text, false);
      break;
    default:
      break;
  }
}

void TTechViewer::btnNewTechClick() {
  if (!tech_) return;
  // The model creates the technology first; the box and the node then point to it, and other forms
  // hear of it once this one is up to date.
  TTxtObject* app = tech_->AddTechApplication(activeChart);
  if (!app) return;
  if (TTxtObject* position = app->FindObjectKey("position", 0))
    AddChartTech(&charts[activeChart], app, LanguageIndex(), position);
  InsertTechNode(activeChart, app);
  NotifyForms(UM_CREATED, this, tech_, app);
}

void TTechViewer::InsertTechNode(int chart, TTxtObject* app) {
  if (!app || chart < 0 || chart >= static_cast<int>(tvTechs.Roots().size())) return;
  TTreeNode* category = tvTechs.Roots()[static_cast<size_t>(chart)].get();
  // Finds the sibling before which the node belongs, so the category stays in id order without a
  // rebuild.
  const TTreeNode* before = IdOrderSibling(category, app->GetValue("id", 0));
  tvTechs.BeginUpdate();
  TTreeNode* node = tvTechs.Insert(category, before, TechCaption(app), app, category->ImageIndex);
  AddComponentNodes(node, app);
  tvTechs.EndUpdate();
  category->Expanded = true;
  // Makes the new technology the current one by the same path as a click on its node.
  tvTechsChange(node);
}

void TTechViewer::btnNewSWClick() {
  if (!tech_) return;
  std::string technology = "7000";
  // With an object of the secret weapon file selected, its id becomes the technology of the new
  // event: a selected id of 7012 gives "7012". An id that does not read as a number falls back to
  // the default.
  if (currentObject_ && currentObject_->GetOwner() == tech_->GetTree(kSecretWeaponsChart)) {
    int id = 0;
    technology = TPeopleViewer::ReadInt(currentObject_->GetValue("id", 0), id) ? std::to_string(id) : "7000";
  }
  TTxtObject* event = tech_->AddSecretWeaponEvent(technology);
  if (!event) return;
  TTxtObject* position = event->FindObjectKey("position", 0);
  AddChartSecretWeapon(&charts[activeChart], event, LanguageIndex(), position);
  ReportBuildErrors();
  SelectTechObject(event, position, false);
  NotifyForms(UM_CREATED, this, tech_, event);
}

void TTechViewer::btnDelTechClick() {
  TTxtObject* object = currentObject_;
  if (!tech_ || !object) return;
  for (TChartSheet& sheet : charts) RemoveChartOverlays(&sheet, object);
  // Nothing shows the object while it is freed: its node, the pages and the lists let go first.
  if (TTreeNode* selected = tvTechs.Selected()) {
    tvTechs.BeginUpdate();
    TTreeNode* appNode = selected->Level() >= 2 ? selected->Parent : selected;
    // The category is found before the node is deleted, because selected may lie in the branch
    // that goes away.
    TTreeNode* category = selected;
    while (category->Parent) category = category->Parent;
    if (appNode->Data == object) tvTechs.Delete(appNode);
    tvTechsChange(category);
    SelectTechObject(nullptr, nullptr, true);
    // Other forms are told while the object still exists, so they can drop their pointers to it.
    // The list change is sent after the object is gone and therefore carries no object.
    NotifyForms(UM_DELETING, this, tech_, object);
    tech_->DeleteTech(object);
    tvTechs.EndUpdate();
  } else {
    SelectTechObject(nullptr, nullptr, true);
    NotifyForms(UM_DELETING, this, tech_, object);
    tech_->DeleteTech(object);
  }
  NotifyForms(UM_LISTCHANGED, this, tech_, nullptr);
}

// ---------------------------------------------------------------- prerequisites

void TTechViewer::FillPrerequisites(TTxtObject* app) {
  // Fills both lists from their two keys. The rows carry no data pointer: the id in the caption
  // identifies them when they are deleted or checked for duplicates. Names are looked up in
  // language 1 whatever the form's language is.
  for (bool orList : {false, true}) {
    TListView& list = orList ? lvOrPrereq : lvAndPrereq;
    TLvUpdater lv(&list, true, false, true);
    const TTxtList* ids = app ? app->FindListKey(orList ? "OR_required" : "required", 0) : nullptr;
    for (int i = 0; ids && i < ids->Values->Count(); ++i) {
      const std::string id = ids->Values->Get(i);
      lv.Add(id, nullptr);
      lv.AddColumn(tech_ ? tech_->TagNameForId(id, 1) : id);
    }
  }
  ebAndId.Text.clear();
  ebOrId.Text.clear();
  ebAndId.ReadOnly = ebOrId.ReadOnly = app == nullptr;
  btnAndIdEnabled = btnOrIdEnabled = false;
  btnAndDelEnabled = btnOrDelEnabled = false;
}

void TTechViewer::AddPrerequisite(const char* key, const std::string& id) {
  if (!currentObject_) return;
  TTxtList* list = currentObject_->FindListKey(key, 0);
  // The list may not exist yet; for OR_required it is also missing after its last id was removed,
  // so it is created on demand.
  if (!list) list = currentObject_->GetItemList(currentObject_->AddList(key));
  if (!list) return;
  list->AddValue(id, true, true);
  FillPrerequisites(currentObject_);
}

// The add button is enabled just while the filtered text is the id of a technology the model can
// find.
void TTechViewer::ebPrereqIdChange(bool orList, const std::string& text) {
  (orList ? ebOrId : ebAndId).Text = DigitsOnly(text);
  (orList ? btnOrIdEnabled : btnAndIdEnabled) =
      tech_ && currentObject_ && tech_->FindTech((orList ? ebOrId : ebAndId).Text) != nullptr;
}

void TTechViewer::btnPrereqIdClick(bool orList) {
  if (!currentObject_) return;
  // A copy, because FillPrerequisites empties both edits.
  const std::string id = (orList ? ebOrId : ebAndId).Text;
  if (orList)
    AddOrRequired(id);
  else
    AddRequired(id);
}

void TTechViewer::lvPrereqSelectItem(bool orList, TListItem* item, bool selected) {
  if (destroying_) return;
  TListView& list = orList ? lvOrPrereq : lvAndPrereq;
  list.Select(selected ? item : nullptr);
  (orList ? btnOrDelEnabled : btnAndDelEnabled) = list.Selected() != nullptr;
}

void TTechViewer::btnPrereqDeleteClick(bool orList) {
  const TListItem* row = (orList ? lvOrPrereq : lvAndPrereq).Selected();
  if (!currentObject_ || !row) return;
  const std::string id = row->Caption;
  if (TTxtList* list = currentObject_->FindListKey(orList ? "OR_required" : "required", 0)) {
    list->DeleteValue(id, true);
    // An OR list that has become empty is removed with its key, whereas an empty "required" list
    // stays in the object. Clearing a whole list follows the same rule.
    if (orList && list->Values->Count() == 0) currentObject_->DeleteKey("OR_required", 0);
  }
  FillPrerequisites(currentObject_);
}

void TTechViewer::btnPrereqClearClick(bool orList) {
  if (!currentObject_) return;
  if (orList) {
    currentObject_->DeleteKey("OR_required", 0);
  } else if (TTxtList* list = currentObject_->FindListKey("required", 0)) {
    list->Values->Clear();
  }
  FillPrerequisites(currentObject_);
}

bool TTechViewer::lvDragOver(bool orList, const TOverlayImage* box) const {
  return PrerequisiteDropAccepted(cbDefinePrerequisites.Checked, box, orList ? lvOrPrereq : lvAndPrereq);
}

void TTechViewer::lvDragDrop(bool orList, const TOverlayImage* box) {
  // The rule is tested again on the drop itself, so a second drop of the same id adds nothing.
  if (!box || !lvDragOver(orList, box)) return;
  if (orList)
    AddOrRequired(box->Id());
  else
    AddRequired(box->Id());
}

// ---------------------------------------------------------------- components

void TTechViewer::RefreshComponentRow(TListItem* item) {
  const TTxtObject* component = ObjectOf(item);
  if (!component) return;
  const std::string type = component->GetValue("type", 0);
  item->Caption = ComponentSkillName(type);
  item->ImageIndex = ComponentSkillIndex(type);
  const std::string key = component->GetValue("name", 0);
  // The order of these cells matters: UpdateComponentNode builds the node's caption from the first
  // and the fourth. A missing double_time counts as "no".
  item->SubItems = {component->GetValue("id", 0), component->GetValue("difficulty", 0),
                    vcl::SameTextAscii(component->GetValue("double_time", 0), "yes") ? "\u2713" : "",
                    tech_ ? tech_->TagName(key, LanguageIndex(), 1) : key};
}

void TTechViewer::FillComponents(TTxtObject* app) {
  TLvUpdater lv(&lvComponents, true, false, true);
  for (int i = 0; app && i < app->Items->Count(); ++i)
    if (TTxtObject* component = app->AsObjectKey(i, "component")) RefreshComponentRow(lv.Add(std::string(), component));
}

void TTechViewer::RefreshComponentRows() {
  // All rows are refreshed, not just the selected one, because names are looked up by key and
  // components sharing a key change together.
  for (int i = 0; i < lvComponents.Count(); ++i) RefreshComponentRow(lvComponents.Item(i));
}

void TTechViewer::lvComponentsSelectItem(TListItem* item, bool selected) {
  if (destroying_) return;
  lvComponents.Select(selected ? item : nullptr);
  TListItem* row = lvComponents.Selected();
  ShowComponent(row, nullptr);
  // The tree follows the list here; the flag keeps tvTechsChange from reloading the list that is
  // being clicked.
  updating_ = true;
  SelectNodeByData(ObjectOf(row));
  updating_ = false;
}

// The source is the control the user is working in, and its content is left as it is so that
// typing is not disturbed. Without a component the fields are emptied and locked.
void TTechViewer::ShowComponent(TListItem* row, const void* source) {
  const TTxtObject* component = ObjectOf(row);
  updating_ = true;
  if (component) {
    if (source != &ebComponentName)
      ebComponentName.Text = tech_ ? tech_->TagName(component->GetValue("name", 0), cbLanguage.ItemIndex) : "";
    if (source != &cbComponentSkills) cbComponentSkills.Select(ComponentSkillIndex(component->GetValue("type", 0)));
    if (source != &ebComponentDiff) ebComponentDiff.Text = component->GetValue("difficulty", 0);
    cbDoubleTime.Checked = vcl::SameTextAscii(component->GetValue("double_time", 0), "yes");
    ebComponentDiff.ReadOnly = false;
    cbDoubleTime.Enabled = cbComponentSkills.Enabled = true;
    ebComponentName.ReadOnly = LanguageIndex() == 0;
  } else {
    ebComponentName.Text.clear();
    ebComponentDiff.Text.clear();
    ebComponentName.ReadOnly = ebComponentDiff.ReadOnly = true;
    cbDoubleTime.Checked = cbDoubleTime.Enabled = false;
    cbComponentSkills.Select(-1);
    cbComponentSkills.Enabled = false;
  }
  updating_ = false;
}

void TTechViewer::ebComponentNameChange(const std::string& text) {
  ebComponentName.Text = TPeopleViewer::CellText(text);
  TListItem* row = lvComponents.Selected();
  TTxtObject* component = ObjectOf(row);
  if (updating_ || !component || !tech_ || ebComponentName.ReadOnly) return;
  const int lang = cbLanguage.ItemIndex;
  tech_->UpdateTagName(component->GetValue("name", 0), ebComponentName.Text, lang);
  RefreshComponentRows();
  // Comes after the rows are refreshed, because the node takes its image and caption from the row.
  UpdateComponentNode(tvTechs.Selected(), row, LanguageIndex());
  if (lang == 1) {
    vcl::TStringList comment;
    comment.Add(ebComponentName.Text);
    component->AssignComments(&comment);
  }
}

void TTechViewer::cbComponentSkillsChange(int index) {
  cbComponentSkills.Select(index);
  TListItem* row = lvComponents.Selected();
  TTxtObject* component = ObjectOf(row);
  if (updating_ || !component || index < 0) return;
  component->ReplaceValue("type", ComponentSkillToken(index), false);
  RefreshComponentRows();
  UpdateComponentNode(tvTechs.Selected(), row, LanguageIndex());
}

void TTechViewer::ebComponentDiffChange(const std::string& text) {
  std::string digits = DigitsOnly(text);
  // Two digits at most: "123" becomes "12". An empty edit stays empty on screen while 1 is stored,
  // so the object keeps a number as the user retypes it.
  if (digits.size() > 2) digits.resize(2);
  ebComponentDiff.Text = digits;
  TTxtObject* component = ObjectOf(lvComponents.Selected());
  if (updating_ || !component || ebComponentDiff.ReadOnly) return;
  component->ReplaceValue("difficulty", digits.empty() ? std::string("1") : digits, false);
  RefreshComponentRows();
}

void TTechViewer::cbDoubleTimeClick(bool checked) {
  cbDoubleTime.Checked = checked;
  TTxtObject* component = ObjectOf(lvComponents.Selected());
  if (updating_ || !component) return;
  if (checked)
    component->ReplaceValue("double_time", "yes", false);
  else
    component->DeleteKey("double_time", 0);
  // Unchecking removed the key instead of writing "no"; the refreshed row and ShowComponent read a
  // missing key as unchecked.
  RefreshComponentRows();
}

void TTechViewer::UpdateComponentNode(TTreeNode* node, const TListItem* row, int lang) {
  if (!node || !row) return;
  node->ImageIndex = node->SelectedIndex = row->ImageIndex;
  if (lang == 1 && row->SubItems.size() >= 4) node->Caption = row->SubItems[0] + " - " + row->SubItems[3];
}

// ---------------------------------------------------------------- effects

void TTechViewer::RefreshEffectCells(TListItem* item) {
  const TTxtObject* command = ObjectOf(item);
  if (!command) return;
  const int index = TechEffectIndex(command->GetValue("type", 0));
  const std::string where = command->GetValue("where", 0);
  item->Caption = TechEffectName(index);
  // The stored tokens mean different things for each effect type, so each one is translated
  // through the type's index. Whether the value is relative depends on the "where" token, which is
  // why that is read first.
  item->SubItems = {TechEffectWhich(index, command->GetValue("which", 0)),
                    TechEffectValue(index, command->GetValue("value", 0), TechEffectIsRelative(index, where), true),
                    TechEffectWhere(index, where), TechEffectWhen(index, command->GetValue("when", 0))};
}

void TTechViewer::FillEffects(TTxtObject* app, TTxtObject* select) {
  TLvUpdater lv(&lvEffects, true, false, true);
  const TTxtObject* effects = app ? app->FindObjectKey("effects", 0) : nullptr;
  // Just the command entries become rows; anything else in the effects block is passed over.
  for (int i = 0; effects && i < effects->Items->Count(); ++i)
    if (TTxtObject* command = effects->AsObjectKey(i, "command")) RefreshEffectCells(lv.Add(std::string(), command));
  if (select) lv.SelectItemWithData(select);
}

void TTechViewer::RefreshEffectRow() { RefreshEffectCells(lvEffects.Selected()); }

TTxtObject* TTechViewer::SelectedCommand() const { return ObjectOf(lvEffects.Selected()); }

void TTechViewer::lvEffectsSelectItem(TListItem* item, bool selected) {
  if (destroying_) return;
  lvEffects.Select(selected ? item : nullptr);
  ShowEffect(lvEffects.Selected(), nullptr);
}

// Shows one effect and sets which controls its type allows. The source is the control being edited
// and is not refilled, so an unfinished entry is not replaced under the user's hands.
void TTechViewer::ShowEffect(TListItem* row, const void* source) {
  const TTxtObject* command = ObjectOf(row);
  if (!command) {
    updating_ = true;
    cbCommand.Select(-1);
    cbWhich.Select(-1);
    cbModel.Select(-1);
    rbImmediate.Checked = rbOnUpgrade.Checked = cbRelative.Checked = false;
    ebValue.Text.clear();
    ebWhich.Text.clear();
    updating_ = false;
    cbCommand.Enabled = cbWhich.Enabled = cbModel.Enabled = false;
    rbImmediate.Enabled = rbOnUpgrade.Enabled = cbRelative.Enabled = false;
    ebValue.Enabled = false;
    lblValueVisible = lblWhereVisible = true;
    lblPercentageVisible = lblModelVisible = false;
    ebWhich.Visible = false;
    btnDelEffectEnabled = false;
    return;
  }
  const int index = TechEffectIndex(command->GetValue("type", 0));
  const std::string which = TechEffectWhich(index, command->GetValue("which", 0));
  const std::string whereValue = command->GetValue("where", 0);
  const bool relative = TechEffectIsRelative(index, whereValue);
  const bool immediate = TechEffectIsImmediate(index, command->GetValue("when", 0));
  const bool allowRelative = TechEffectAllowRelative(index);
  const bool allowWhen = TechEffectAllowWhen(index) != 0;
  const std::string value = TechEffectValue(index, command->GetValue("value", 0), relative, false);
  const std::string where = TechEffectWhere(index, whereValue);
  // The kind decides how the value is entered: 0 takes none, 1 is a unit model picked in cbModel,
  // 3 allows a decimal point, and 4 is shown with the percentage label.
  const int valueKind = TechEffectValueParam(index, relative);
  const int whichKind = TechEffectWhichParam(index);

  updating_ = true;
  if (source != &cbCommand) cbCommand.Select(index);
  if (source != &cbWhich) {
    vcl::TStringList names;
    TechEffectGetWhichNames(index, &names);
    // The choices depend on the effect type, so the list is built anew. An unlisted value leaves
    // nothing selected.
    cbWhich.Items.clear();
    for (int i = 0; i < names.Count(); ++i) cbWhich.Items.push_back(names.Get(i));
    int at = -1;
    for (size_t i = 0; i < cbWhich.Items.size(); ++i)
      if (cbWhich.Items[i] == which) at = static_cast<int>(i);
    cbWhich.Select(at);
  }
  if (source != &cbModel) {
    cbModel.Items.clear();
    vcl::TStringList names;
    int at = -1;
    // cbModel serves two purposes. For kind 1 it lists the models of the unit class named by
    // "which", and the stored value is the index: a value of 2 selects the third name. For the
    // other kinds it lists the "where" choices, matched by text.
    if (valueKind == 1) {
      if (units_) {
        units_->GetUnitNames(UnitClassIndex(which, true), &names);
        int number = 0;
        if (TPeopleViewer::ReadInt(command->GetValue("value", 0), number)) at = number;
      }
    } else {
      TechEffectGetWhereNames(index, &names);
    }
    for (int i = 0; i < names.Count(); ++i) cbModel.Items.push_back(names.Get(i));
    if (valueKind != 1)
      for (size_t i = 0; i < cbModel.Items.size(); ++i)
        if (cbModel.Items[i] == where) at = static_cast<int>(i);
    cbModel.Select(at);
  }
  if (source != &ebWhich) ebWhich.Text = which;
  ebWhich.ReadOnly = false;
  if (source != &ebValue) ebValue.Text = value;
  if (source != &cbRelative) cbRelative.Checked = relative;
  // Neither button is checked for a type that has no "when" setting.
  rbImmediate.Checked = allowWhen && immediate;
  rbOnUpgrade.Checked = allowWhen && !immediate;
  updating_ = false;

  cbCommand.Enabled = true;
  cbWhich.Enabled = !cbWhich.Items.empty();
  cbModel.Enabled = !cbModel.Items.empty();
  cbRelative.Enabled = allowRelative;
  rbImmediate.Enabled = rbOnUpgrade.Enabled = allowWhen && extendedMode_;
  btnDelEffectEnabled = true;
  lblValueVisible = valueKind != 4;
  lblPercentageVisible = valueKind == 4;
  lblModelVisible = valueKind == 1;
  lblWhereVisible = valueKind != 1;
  ebWhich.Visible = whichKind == 10;
  // These bits drive EffectValueKey. Kind 3 gives 3, so a minus and a decimal point are allowed;
  // kind 4 gives 1, a minus alone; kind 1 gives 0, digits only.
  ebValue.Tag = (valueKind != 1 ? 1 : 0) | (valueKind == 3 ? 2 : 0);
  ebValue.Enabled = valueKind != 0;
  ebValue.ReadOnly = false;
}

void TTechViewer::cbCommandChange(int index) {
  cbCommand.Select(index);
  TTxtObject* command = SelectedCommand();
  if (updating_ || !tech_ || !command) return;
  tech_->UpdateTechEffect(command, index);
  RefreshEffectRow();
  // A new type changes the allowed fields, so the rest of the page is shown again while the combo
  // keeps the user's choice.
  ShowEffect(lvEffects.Selected(), &cbCommand);
}

void TTechViewer::cbWhichChange(bool fromCombo, const std::string& text) {
  if (fromCombo) {
    cbWhich.Select(cbWhich.Find(text));
    // Set after Select so that a text matching no item is still the one stored.
    cbWhich.Text = text;
  } else {
    ebWhich.Text = TPeopleViewer::CellText(text);
  }
  TTxtObject* command = SelectedCommand();
  if (updating_ || !tech_ || !command) return;
  tech_->UpdateTechEffectWhich(command, fromCombo ? cbWhich.Text : ebWhich.Text);
  RefreshEffectRow();
}

void TTechViewer::ebValueChange(const std::string& text) {
  // What the key rule lets through, also after a paste.
  std::string kept;
  // Each character is tested against what has been kept so far, so pasted text obeys the same rule
  // as typing. With tag 3, "-1.5.2" becomes "-1.52"; with tag 0 it becomes "152".
  for (char c : text)
    if (EffectValueKey(ebValue.Tag, kept, c)) kept += c;
  ebValue.Text = kept;
  TTxtObject* command = SelectedCommand();
  if (updating_ || !tech_ || !command) return;
  tech_->UpdateTechEffectValue(command, kept);
  RefreshEffectRow();
  ShowEffect(lvEffects.Selected(), &ebValue);
}

void TTechViewer::cbRelativeClick(bool checked) {
  cbRelative.Checked = checked;
  TTxtObject* command = SelectedCommand();
  if (updating_ || !tech_ || !command) return;
  tech_->UpdateTechEffectRelative(command, checked);
  RefreshEffectRow();
  ShowEffect(lvEffects.Selected(), &cbRelative);
}

void TTechViewer::OnChangeWhen(bool immediate) {
  rbImmediate.Checked = immediate;
  rbOnUpgrade.Checked = !immediate;
  TTxtObject* command = SelectedCommand();
  if (updating_ || !tech_ || !command) return;
  tech_->UpdateTechEffectWhen(command, immediate);
  RefreshEffectRow();
}

void TTechViewer::cbModelChange(int index) {
  cbModel.Select(index);
  TTxtObject* command = SelectedCommand();
  if (updating_ || !tech_ || !command) return;
  const int type = TechEffectIndex(command->GetValue("type", 0));
  // Follows the double use of cbModel in ShowEffect: for a model the index is stored as the value,
  // otherwise the chosen text is stored as "where".
  if (TechEffectValueParam(type, false) == 1)
    tech_->UpdateTechEffectValue(command, std::to_string(index));
  else
    tech_->UpdateTechEffectWhere(command, cbModel.Text);
  RefreshEffectRow();
  // No source is passed, because a new "where" can change whether the value is relative and so how
  // the other controls look.
  ShowEffect(lvEffects.Selected(), nullptr);
}

void TTechViewer::btnNewEffectClick() {
  if (!tech_ || !currentObject_) return;
  TTxtObject* command = tech_->AddTechEffect(currentObject_, SelectedCommand());
  // The list is refilled with the new command selected, and the page is then shown from that row.
  FillEffects(currentObject_, command);
  ShowEffect(lvEffects.Selected(), nullptr);
}

void TTechViewer::btnDelEffectClick() {
  TTxtObject* command = SelectedCommand();
  if (!command || !currentObject_ || !tech_) return;
  // The row lets go of the command before it is freed.
  ShowEffect(nullptr, nullptr);
  lvEffects.Select(nullptr);
  tech_->DeleteTechEffect(currentObject_, command);
  // The refill removes the row that still carries the pointer to the freed command.
  FillEffects(currentObject_, nullptr);
}

// ---------------------------------------------------------------- the "Tech tree" page

void TTechViewer::ShowTechTree(TTxtObject* select) {
  // A technology that is not null implies a model, so tech_ is used without a test in the second
  // branch.
  TTxtObject* technology = TreeOf(activeChart);
  lvLblPos.Select(nullptr);
  if (!technology) {
    updating_ = true;
    ebTreeName.Text.clear();
    mTreeDescr.Text.clear();
    updating_ = false;
    ebTreeName.ReadOnly = mTreeDescr.ReadOnly = true;
    lvLblPos.Clear();
    btnNewLabelEnabled = false;
  } else {
    const int lang = cbLanguage.ItemIndex;
    updating_ = true;
    ebTreeName.Text = tech_->TagName(technology->GetValue("name", 0), lang);
    mTreeDescr.Text = tech_->TagName(technology->GetValue("desc", 0), lang);
    ebTreeName.ReadOnly = mTreeDescr.ReadOnly = lang < 1;
    {
      TLvUpdater lv(&lvLblPos, true, false, true);
      for (int i = 0; i < technology->Items->Count(); ++i) {
        TTxtObject* label = technology->AsObjectKey(i, "label");
        // Each row points to the label's position and not to the label, because that is what
        // FindOverlay and the coordinate edits work with. A label without a position is not
        // listed.
        TTxtObject* position = label ? label->FindObjectKey("position", 0) : nullptr;
        if (!position) continue;
        lv.Add(tech_->TagName(label->GetValue("tag", 0), lang), position);
        lv.AddColumn(position->GetValue("x", 0));
        lv.AddColumn(position->GetValue("y", 0));
      }
      // The caller passes a label, so it is turned into its position to match the rows.
      if (select) lv.SelectItemWithData(select->FindObjectKey("position", 0));
    }
    updating_ = false;
    btnNewLabelEnabled = true;
  }
  // Runs for both branches, so the coordinate edits and the delete button match the selection even
  // when the list is empty.
  lvLblPosSelectItem(lvLblPos.Selected(), lvLblPos.Selected() != nullptr);
}

void TTechViewer::ebTechTreeChange(bool description, const std::string& text) {
  TTechEdit& e = description ? mTreeDescr : ebTreeName;
  e.Text = TPeopleViewer::CellText(text);
  // The tree's texts are updated by chart number, so the chart must have a file before anything is
  // written.
  if (updating_ || !tech_ || !tech_->GetTree(activeChart) || e.ReadOnly) return;
  if (description)
    tech_->UpdateTechTagDescription(activeChart, e.Text, cbLanguage.ItemIndex);
  else
    tech_->UpdateTechTagName(activeChart, e.Text, cbLanguage.ItemIndex);
}

void TTechViewer::lvLblPosSelectItem(TListItem* item, bool selected) {
  lvLblPos.Select(selected ? item : nullptr);
  const TListItem* row = lvLblPos.Selected();
  // Missing cells are shown as empty text. Without a row the edits are read-only, which blocks the
  // step keys too.
  ebTreeXPos.Text = row && row->SubItems.size() > 0 ? row->SubItems[0] : std::string();
  ebTreeYPos.Text = row && row->SubItems.size() > 1 ? row->SubItems[1] : std::string();
  ebTreeXPos.ReadOnly = ebTreeYPos.ReadOnly = row == nullptr;
  btnDelLabelEnabled = row != nullptr;
}

void TTechViewer::btnNewLabelClick() {
  if (!tech_) return;
  TTxtObject* label = tech_->AddTechTreeLabel(activeChart, 0, 0);
  if (!label) return;
  // The label exists in the model before its overlay is made; ShowTechTree then lists it and
  // selects its row.
  AddChartLabel(&charts[activeChart], label, LanguageIndex());
  ShowTechTree(label);
}

void TTechViewer::btnDelLabelClick() {
  TTxtObject* position = ObjectOf(lvLblPos.Selected());
  if (!position) return;
  // The overlay and the selection let go of the position before the label that owns it is deleted.
  // The closing ShowTechTree replaces the rows, one of which still has the old pointer.
  if (TOverlayControl* control = FindOverlay(position, nullptr)) control->Parent->Remove(control);
  lvLblPosSelectItem(nullptr, false);
  if (tech_) tech_->DeleteTechTreeLabel(position->GetParent());
  ShowTechTree(nullptr);
}

void TTechViewer::LabelOverlayClick(TOverlayLabel* label) {
  if (!label) return;
  activePage = tpTechTree;
  // The list holds the labels of the active chart, so a label of another chart finds no row and
  // the selection stays as it was.
  for (int i = 0; i < lvLblPos.Count(); ++i)
    if (lvLblPos.Item(i)->Data == label->positionObject) lvLblPosSelectItem(lvLblPos.Item(i), true);
}

}  // namespace forms

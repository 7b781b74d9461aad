/*
 * Shows the provinces of a world as a tree of continents, regions and areas, lists those under the
 * chosen node, and edits the selected one in place. List items carry pointers to the table rows,
 * so edits go straight into the row and RefreshRow then redraws its line. While updating_ is set,
 * the change handlers keep the control state but leave the row alone. A reload frees the rows, so
 * AfterReload rebuilds tree and list and finds the shown province again by its id.
 */
#include "forms/ProvinceViewer.h"

#include <cstdlib>

namespace forms {

namespace {
// Indexed by TProvField, so the order must follow that enum. The null entry has no header to look
// up, and BindColumns gives it column 0, the id.
const char* const kHeaders[kProvFieldCount] = {
    "City XPos", "City YPos", "Army XPos", "Army YPos", "Counter X", "Counter Y", "Port XPos", "Port YPos",
    "Beach XPos", "Beach YPos", "Fort XPos", "Fort YPos", "AA XPos", "AA YPos", "Port Seazone", "Beach Icon",
    "IC", "Manpower", "Oil", "Metal", "Energy", "Rare materials", "Infrastructure", "SizeModifier",
    "AirCapacity", "City", nullptr};
// Indexed by TProvCombo; ComboChange and ComboExit find the column to write through it.
const char* const kComboHeaders[kProvComboCount] = {"Continent", "Region", "Area", "Climate", "Terrain"};

std::vector<std::string> Names(int (*get)(vcl::TStrings*)) {
  vcl::TStringList list;
  get(&list);
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}

// A continent the vocabulary lacks is shown as the table spells it, not lumped under "-".
std::string ContinentShown(const std::string& word) {
  if (word.empty() || ContinentIndex(word) >= 0) return ContinentDisplayName(word);
  return word;
}

// The whole text must be a number: "12" gives 12, while "12a" and an empty text give the fallback.
int IntOr(const std::string& text, int fallback) {
  if (text.empty()) return fallback;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' ? static_cast<int>(v) : fallback;
}
}  // namespace

const char* ProvFieldHeader(TProvField f) { return kHeaders[f]; }

TProvinceViewer::TProvinceViewer() {
  root.Caption = "The world";
  // -1 marks a field without a column until BindColumns runs; EditChange writes no cell for such a
  // field.
  for (int& t : tags) t = -1;
}

TProvinceViewer::~TProvinceViewer() = default;

void TProvinceViewer::SetRootFolder(const std::string& folder) {
  rootFolder_ = folder.empty() ? "." : folder;
  if (rootFolder_.back() != '\\' && rootFolder_.back() != '/') rootFolder_ += '\\';
}

// The word lists are filled once and kept for later worlds. The columns, tree and list are rebuilt
// for each new world, and selectedNode is dropped first because BuildTree frees the nodes it may
// point to.
void TProvinceViewer::SetWorld(TWorld* world) {
  if (world == world_) return;
  world_ = world;
  if (comboItems[pcClimate].empty()) comboItems[pcClimate] = Names(ClimateGetNames);
  if (comboItems[pcTerrain].empty()) {
    vcl::TStringList list;
    TerrainGetNames(&list, false);
    for (int i = 0; i < list.Count(); ++i) comboItems[pcTerrain].push_back(list.Get(i));
  }
  if (comboItems[pcContinent].empty()) comboItems[pcContinent] = Names(ContinentGetNames);
  if (comboItems[pcArea].empty()) comboItems[pcArea] = Names(AreaGetNames);
  if (comboItems[pcRegion].empty()) LoadRegions(rgAll);
  selectedNode = nullptr;
  BindColumns();
  BuildTree();
  tvAreasChange(&root);
}

void TProvinceViewer::LoadRegions(TRegion view) {
  vcl::TStringList list;
  RegionGetNames(&list, view);
  comboItems[pcRegion].clear();
  for (int i = 0; i < list.Count(); ++i) comboItems[pcRegion].push_back(list.Get(i));
  // Remembered because a region index has meaning only within the view that filled the list;
  // ShowSelected compares it to decide whether to reload.
  regionView_ = view;
}

void TProvinceViewer::FormShow() { language = 1; }

// Gives -1 without a world or a province table, so callers that write test for it first.
int TProvinceViewer::Col(const char* header) const {
  return world_ && world_->GetProvinces() ? world_->GetProvinces()->FindColumnName(header) : -1;
}

// Has to run again whenever the table may have changed its columns, since tags holds positions and
// not names.
void TProvinceViewer::BindColumns() {
  for (int f = 0; f < kProvFieldCount; ++f) tags[f] = kHeaders[f] ? Col(kHeaders[f]) : 0;
}

// Finds or creates a node by its full path. The path is the key because the same region name can
// occur under two continents and needs a node in each. Levels count from the root, and
// tvAreasChange relies on continents being 1, regions 2 and areas 3.
TAreaNode* TProvinceViewer::Node(const std::string& key, TAreaNode* parent, const std::string& caption) {
  auto it = areaKeys_.find(key);
  if (it != areaKeys_.end()) return it->second;
  auto node = std::make_unique<TAreaNode>();
  node->Caption = caption;
  node->Parent = parent;
  node->Level = parent->Level + 1;
  TAreaNode* raw = node.get();
  parent->Children.push_back(std::move(node));
  areaKeys_.emplace(key, raw);
  return raw;
}

void TProvinceViewer::BuildTree() {
  root.Children.clear();
  // The map holds plain pointers into the nodes just freed, so both are emptied together.
  areaKeys_.clear();
  if (!world_) return;
  // The known continents come first, in vocabulary order and even without provinces. Words found
  // only in the table are added after them by the loop below.
  for (int i = 0; i < ContinentCount(); ++i) Node(ContinentDisplayName(i), &root, ContinentDisplayName(i));
  const int cc = Col("Continent"), rc = Col("Region"), ac = Col("Area");
  for (int id = 0; id < world_->GetInt(1); ++id) {
    const TCsvObject* row = world_->GetProvince(id);
    // Ids without a province are skipped, as the numbering may have gaps.
    if (!row) continue;
    const std::string c = ContinentShown(row->GetCell(cc));
    const std::string r = RegionDisplayName(row->GetCell(rc), rgAll);
    const std::string a = AreaDisplayName(row->GetCell(ac));
    TAreaNode* cn = Node(c, &root, c);
    TAreaNode* rn = Node(c + ";" + r, cn, r);
    Node(c + ";" + r + ";" + a, rn, a);
  }
}

void TProvinceViewer::FillRow(TListItem* item, TCsvObject* row, TLvUpdater& lv) {
  const int id = row->GetCellInt(0);
  const int lang = ListLanguage();
  const int sea = row->GetCellInt(Col("Port Seazone"));
  // Column 0 is the item's caption and column n is SubItems[n - 1], so 11 sub-items hold columns 1
  // to 11. The id is therefore SubItems[0] and the port sea zone SubItems[4], which other methods
  // read back.
  item->SubItems.resize(11);
  lv.SetColumn(item, 0, world_->ProvinceName(id, lang, 1));
  lv.SetColumn(item, 1, std::to_string(id));
  lv.SetColumn(item, 2, TerrainIsSea(row->GetCell(Col("Terrain"))) ? "Yes" : "");
  lv.SetColumn(item, 3, row->GetCellBool(Col("Port Allowed")) ? "Yes" : "");
  lv.SetColumn(item, 4, row->GetCellBool(Col("Beaches")) ? "Yes" : "");
  // Sea zone 0 stands for none and leaves both the number and the name blank.
  lv.SetColumn(item, 5, sea != 0 ? std::to_string(sea) : std::string());
  lv.SetColumn(item, 6, sea != 0 ? world_->ProvinceName(sea, lang, 1) : std::string());
  int column = 7;
  for (const char* h : {"IC", "Metal", "Energy", "Rare materials", "Oil"}) {
    const int v = row->GetCellInt(Col(h));
    lv.SetColumn(item, column++, v != 0 ? std::to_string(v) : std::string());
  }
}

// Lists the provinces under a node; the root or null lists them all. The names are collected by
// climbing from the node to its parents, so a region node at level 2 sets region, then continent,
// and leaves area unused.
void TProvinceViewer::tvAreasChange(TAreaNode* node) {
  selectedNode = node;
  THourGlass wait;
  TLvUpdater lv(&lvProvinces, true, true, true);
  if (!world_) return;
  const int level = node ? node->Level : 0;
  std::string area, region, continent;
  const TAreaNode* n = node;
  if (level == 3) { area = n->Caption; n = n->Parent; }
  if (level >= 2) { region = n->Caption; n = n->Parent; }
  if (level >= 1) continent = n->Caption;
  const int cc = Col("Continent"), rc = Col("Region"), ac = Col("Area");
  for (int id = 0; id < world_->GetInt(1); ++id) {
    TCsvObject* row = world_->GetProvince(id);
    if (!row) continue;
    // The filters turn cells into names with the same functions as BuildTree, so a province is
    // listed under the nodes it created there. If one side changes, the other must too.
    if (level == 3 && AreaDisplayName(row->GetCell(ac)) != area) continue;
    if (level >= 2 && RegionDisplayName(row->GetCell(rc), rgAll) != region) continue;
    if (level >= 1 && ContinentShown(row->GetCell(cc)) != continent) continue;
    FillRow(lv.Add(std::string(), row), row, lv);
  }
}

void TProvinceViewer::RefreshRow() {
  TListItem* item = lvProvinces.Selected();
  if (!item || !world_) return;
  TLvUpdater lv(&lvProvinces, false, false, true);
  // The item's Data is the row that FillRow put on screen, so the line is rebuilt from the table
  // and not from the edit fields.
  FillRow(item, static_cast<TCsvObject*>(item->Data), lv);
}

void TProvinceViewer::lvProvincesSelectItem(TListItem* item) {
  lvProvinces.Select(item);
  ShowSelected();
}

void TProvinceViewer::ShowSelected() {
  TListItem* item = lvProvinces.Selected();
  // Keeps the change handlers from writing to the row while the controls are being filled from it.
  updating_ = true;
  if (item) {
    const TCsvObject* row = static_cast<const TCsvObject*>(item->Data);
    for (int f = 0; f < kProvFieldCount; ++f) fields[f] = row->GetCell(tags[f]);
    cbPort = row->GetCellBool(Col("Port Allowed"));
    cbBeach = row->GetCellBool(Col("Beaches"));
    const bool sea = TerrainIsSea(row->GetCell(Col("Terrain")));
    // Sea and land provinces have different region lists. The right one must be loaded before
    // RegionIndex below, which looks the word up in regionView_.
    if (regionView_ != (sea ? rgSea : rgLand)) LoadRegions(sea ? rgSea : rgLand);
    comboIndex[pcClimate] = ClimateIndex(row->GetCell(Col("Climate")));
    comboIndex[pcTerrain] = TerrainIndex(row->GetCell(Col("Terrain")));
    continentText = row->GetCell(Col("Continent"));
    comboIndex[pcContinent] = ContinentIndex(continentText);
    comboIndex[pcRegion] = RegionIndex(row->GetCell(Col("Region")), regionView_);
    comboIndex[pcArea] = AreaIndex(row->GetCell(Col("Area")));
    if (world_) {
      const int id = row->GetCellInt(0);
      name = world_->ProvinceName(id, language);
      // The second and third boxes are swapped against the map's numbering: mapBox[1] shows item 2
      // and mapBox[2] shows item 1.
      const int what[6] = {0, 2, 1, 3, 4, 5};
      for (int i = 0; i < 6; ++i) mapBox[i] = std::to_string(world_->GetMap(id, what[i]));
    } else {
      name.clear();
      for (std::string& s : mapBox) s.clear();
    }
    fieldsReadOnly = false;
    combosEnabled = true;
    // A sea province can have neither port nor beach, so its boxes are disabled.
    checksEnabled = !sea;
  } else {
    for (std::string& s : fields) s.clear();
    name.clear();
    for (std::string& s : mapBox) s.clear();
    cbPort = cbBeach = false;
    for (int& i : comboIndex) i = -1;
    continentText.clear();
    fieldsReadOnly = true;
    checksEnabled = combosEnabled = false;
  }
  updating_ = false;
}

void TProvinceViewer::EditChange(TProvField f, const std::string& text) {
  // Kept even with nothing selected, because ebProvinceIdExit reads the typed id from here.
  fields[f] = text;
  TListItem* item = lvProvinces.Selected();
  // The id typed into the id edit picks a province (on exit); it never renumbers the shown one.
  if (updating_ || !item || f == pfProvinceId) return;
  TCsvObject* row = static_cast<TCsvObject*>(item->Data);
  if (tags[f] >= 0) row->SetCell(tags[f], text);
  // The sea zone decides the port flag: typing 5 ticks the port, while 0, an empty text or a
  // non-number clears it. CheckClick is called only on a change and writes the flag to the row
  // itself.
  if (f == pfPortSea) {
    const bool port = IntOr(row->GetCell(tags[f]), 0) > 0;
    if (port != cbPort) CheckClick(true, port);
  }
  RefreshRow();
}

void TProvinceViewer::CheckClick(bool port, bool checked) {
  (port ? cbPort : cbBeach) = checked;
  TListItem* item = lvProvinces.Selected();
  if (updating_ || !item) return;
  const int c = Col(port ? "Port Allowed" : "Beaches");
  if (c >= 0) static_cast<TCsvObject*>(item->Data)->SetCellBool(c, checked);
  RefreshRow();
}

void TProvinceViewer::ComboChange(TProvCombo c, int index) {
  comboIndex[c] = index;
  TListItem* item = lvProvinces.Selected();
  // Only climate and terrain are written on selection, as the vocabulary's token for the index.
  // The other combos reach the table through ComboExit.
  if (updating_ || !item || (c != pcClimate && c != pcTerrain)) return;
  TCsvObject* row = static_cast<TCsvObject*>(item->Data);
  const int col = Col(kComboHeaders[c]);
  if (c == pcClimate) {
    if (col >= 0) row->SetCell(col, ClimateToken(index));
  } else {
    const std::string word = TerrainToken(index);
    if (col >= 0) row->SetCell(col, word);
    const bool sea = TerrainIsSea(word);
    // Turning a province into sea removes its port and beaches from the row as well as from the
    // boxes, in line with ShowSelected, which disables both for sea.
    if (sea) {
      for (const char* h : {"Port Allowed", "Beaches"})
        if (Col(h) >= 0) row->SetCellBool(Col(h), false);
      updating_ = true;
      cbPort = cbBeach = false;
      updating_ = false;
    }
    checksEnabled = !sea;
    LoadRegions(sea ? rgSea : rgLand);
  }
  RefreshRow();
}

void TProvinceViewer::ComboExit(TProvCombo c, const std::string& text) {
  TListItem* item = lvProvinces.Selected();
  if (updating_ || !item) return;
  const int col = Col(kComboHeaders[c]);
  // The text is stored as typed and not looked up, so a word outside the vocabulary is kept.
  if (col >= 0) static_cast<TCsvObject*>(item->Data)->SetCell(col, text);
  RefreshRow();
}

void TProvinceViewer::ebNameChange(const std::string& text) {
  name = text;
  TListItem* item = lvProvinces.Selected();
  // A negative language means there is no column to write the name to.
  if (updating_ || !world_ || !item || language < 0) return;
  world_->UpdateProvinceName(IntOr(item->SubItems.empty() ? "" : item->SubItems[0], -1), text, language);
  RefreshRow();
}

// Searches only the provinces listed now. An id that is unknown, or lies outside the chosen area,
// clears the selection, and ShowSelected then empties the fields.
void TProvinceViewer::ebProvinceIdExit() {
  if (!world_) return;
  const TCsvObject* row = world_->GetProvince(IntOr(fields[pfProvinceId], -1));
  TListItem* found = nullptr;
  for (int i = 0; row && i < lvProvinces.Count(); ++i)
    if (lvProvinces.Item(i)->Data == row) found = lvProvinces.Item(i);
  lvProvinces.Select(found);
  if (found) lvProvinces.MakeVisible(found);
  ShowSelected();
}

bool TProvinceViewer::NumKey(char key) { return (key >= '0' && key <= '9') || key == '\b'; }

void TProvinceViewer::btnCopySpriteClick() {
  // Goes through EditChange so that the row and the list line follow the field. With no province
  // selected only the fields are copied.
  EditChange(pfCounterX, fields[pfArmyX]);
  EditChange(pfCounterY, fields[pfArmyY]);
}

void TProvinceViewer::btnSaveClick() {
  if (world_) world_->Save();
}

void TProvinceViewer::AfterReload() {
  // The list's data are the rows the reload freed: the shown province is found again by the
  // id in its "Id #" column, and the fields show what the files hold, not the edits before.
  const TListItem* shown = lvProvinces.Selected();
  // The id has to be read before Clear removes the item; -1 means nothing was shown.
  const int id = shown && !shown->SubItems.empty() ? IntOr(shown->SubItems[0], -1) : -1;
  lvProvinces.Clear();
  selectedNode = nullptr;
  BuildTree();
  // Listing the whole world lets the province be found again whichever area was chosen before.
  tvAreasChange(&root);
  if (const TCsvObject* row = id >= 0 ? world_->GetProvince(id) : nullptr) {
    TListItem* item = FindItemByData(&lvProvinces, row);
    lvProvinces.Select(item);
    lvProvinces.MakeVisible(item);
  }
  ShowSelected();
}

void TProvinceViewer::btnReloadClick() {
  if (!world_) return;
  THourGlass wait;
  selectedNode = nullptr;
  world_->Reload();
  AfterReload();
  // Sent last, after this viewer has replaced its own pointers to the freed rows. Dispatch handles
  // the same message when the reload came from elsewhere.
  NotifyForms(UM_RELOADED, this, world_, nullptr);
}

void TProvinceViewer::cbLanguageChange(int languageIndex, bool forceEnglish) {
  language = languageIndex;
  english = forceEnglish;
  if (world_) {
    TLvUpdater lv(&lvProvinces, false, false, true);
    for (int i = 0; i < lvProvinces.Count(); ++i) {
      TListItem* item = lvProvinces.Item(i);
      // Only columns 0 and 6 hold names, so just these are rewritten, using the ids already in the
      // line. A blank sea zone reads as 0 and keeps its name blank.
      lv.SetColumn(item, 0, world_->ProvinceName(IntOr(item->SubItems[0], -1), ListLanguage(), 1));
      const int sea = IntOr(item->SubItems[4], 0);
      lv.SetColumn(item, 6, sea > 0 ? world_->ProvinceName(sea, ListLanguage(), 1) : std::string());
    }
  }
  ShowSelected();
}

void TProvinceViewer::Dispatch(TMessage& message) {
  // A reload of some other world does not concern this viewer.
  if (message.Msg != UM_RELOADED || !world_ || message.WParam != world_) return;
  // The columns are looked up again before AfterReload, because ShowSelected at its end reads the
  // cells through tags.
  BindColumns();
  AfterReload();
}

}  // namespace forms

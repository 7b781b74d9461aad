/*
 * Binds a country's minister table to a list and a set of editing controls. Picking a country
 * refills the list, picking a row copies its cells into the controls, and an edit goes back
 * through ebChange into the row, the list and the other controls. updating_ marks times when the
 * code itself sets controls, so that the handlers ignore the echoes. List items hold bare pointers
 * to rows, so the selection is dropped before a row is deleted, and a reload is followed by a
 * refill that looks up the shown minister by id.
 */
#include "forms/MinisterViewer.h"

#include "vcl/SysUtils.h"

namespace forms {

namespace {
std::vector<std::string> Listed(int (*fill)(vcl::TStrings*)) {
  vcl::TStringList list;
  fill(&list);
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}
// Fixes the second argument, so the function has the one-parameter shape Listed takes.
int Functions(vcl::TStrings* list) { return GetMinisterFunctions(list, false); }
int IdeologyNames(vcl::TStrings* list) { return GetIdeologies(list); }
// The year cell has two meanings: NA for a minister in the cabinet, otherwise the last two digits
// of the start year.
bool InCabinet(const TCsvObject* row) { return vcl::SameTextAscii(row->GetCell(mcYear), "NA"); }
}  // namespace

TMinisterViewer::TMinisterViewer() {
  cbFunction.Items = Listed(Functions);
  cbIdeology.Items = Listed(IdeologyNames);
  cbLoyalty.Items = Listed(GetMinisterLoyalties);
  lvMinisters.OnCompare = [this](const TListItem* a, const TListItem* b, int code) {
    return lvMinistersCompare(a, b, code);
  };
  ShowMinister(nullptr);
}

// The model may outlive the viewer and must not report its end to a destroyed one.
TMinisterViewer::~TMinisterViewer() { Watch(ministers_, nullptr); }

void TMinisterViewer::SetModels(TMinisters* ministers, TWorld* world) {
  FillCountries(world);
  if (ministers == ministers_) return;
  // ministers_ still holds the old model here, so the old watch can be ended before the pointer is
  // replaced.
  Watch(ministers_, ministers);
  ministers_ = ministers;
  FillMinisterList(nullptr);
}

void TMinisterViewer::ModelFreed(vcl::TComponent* model) {
  if (model != ministers_) return;
  // Cleared before the refill, which would otherwise ask the dying model for its rows.
  ministers_ = nullptr;
  FillMinisterList(nullptr);
}

TCsvObject* TMinisterViewer::SelectedRow() const {
  const TListItem* item = lvMinisters.Selected();
  return item ? static_cast<TCsvObject*>(item->Data) : nullptr;
}

std::string TMinisterViewer::FormatStartYear(const TCsvObject* minister) {
  return InCabinet(minister) ? "In cabinet" : "19" + minister->GetCell(mcYear);
}

void TMinisterViewer::AddColumns(TListItem* item, const TCsvObject* row, TLvUpdater& lv) {
  item->Caption = row->GetCell(mcName);
  // SetColumn ignores cells that do not exist, so all six must be made first.
  item->SubItems.resize(6);
  lv.SetColumn(item, 1, row->GetCell(mcId));
  lv.SetColumn(item, 2, row->GetCell(mcLoyalty));
  lv.SetColumn(item, 3, FormatStartYear(row));
  lv.SetColumn(item, 4, row->GetCell(mcFunction));
  lv.SetColumn(item, 5, row->GetCell(mcPersonality));
  lv.SetColumn(item, 6, GetIdeologyDescr(row->GetCell(mcIdeology)));
}

// A full refill; what the list selects afterwards is shown, as the list's own selection
// events would show it, so no control keeps a value of a row that is gone.
void TMinisterViewer::FillMinisterList(TCsvObject* select) {
  lvMinisters.Select(nullptr);
  {
    TLvUpdater lv(&lvMinisters, true, false, true);
    TCsvComponent* table = ministers_ ? ministers_->FindCountryMinisters(currentTag_) : nullptr;
    btnNewEnabled = table || !currentTag_.empty();
    for (int r = 0; table && r < table->GetInt(1); ++r) {
      TCsvObject* row = table->GetObjectA(r);
      if (!row || row->GetCell(mcId).empty()) continue;
      AddColumns(lv.Add(row->GetCell(mcName), row), row, lv);
    }
    // The row is selected only when lv is destroyed at the closing brace, so SelectedRow below
    // depends on this inner scope.
    if (select) lv.SelectItemWithData(select);
  }
  ShowMinister(nullptr);
  const TCsvObject* shown = SelectedRow();
  ShowPhoto(shown ? shown->GetCell(mcPhotoId) : std::string());
}

// The id is looked up afresh because a reload replaces the row objects; a negative id selects
// nothing.
void TMinisterViewer::RefillKeeping(int id) {
  TCsvComponent* table = ministers_ ? ministers_->FindCountryMinisters(currentTag_) : nullptr;
  FillMinisterList(table && id >= 0 ? table->FindIntValue(mcId, id) : nullptr);
}

// Reads the post from cbFunction, so that must be selected first. Only the choices change; the
// personality text stays.
void TMinisterViewer::FillPersonalities() {
  vcl::TStringList traits;
  GetMinisterTraits(cbFunction.ItemIndex, &traits);
  cbPersonality.Items.clear();
  for (int i = 0; i < traits.Count(); ++i) cbPersonality.Items.push_back(traits.Get(i));
}

// source is the control the user is editing, compared by address only; it is skipped so that its
// text is not replaced by the stored form while it is typed. Null lets all of them be filled.
void TMinisterViewer::ShowMinister(const void* source) {
  const TCsvObject* row = SelectedRow();
  updating_ = true;
  auto put = [source](TEditState& edit, const std::string& text) {
    if (&edit != source) edit.Text = text;
  };
  if (row) {
    const bool cabinet = InCabinet(row);
    put(ebName, row->GetCell(mcName));
    if (&cbFunction != source) cbFunction.Select(cbFunction.Find(row->GetCell(mcFunction)));
    if (&cbPersonality != source) cbPersonality.Text = row->GetCell(mcPersonality);
    if (&cbIdeology != source) cbIdeology.Text = GetIdeologyDescr(row->GetCell(mcIdeology));
    if (&cbLoyalty != source) cbLoyalty.Text = row->GetCell(mcLoyalty);
    put(ebId, row->GetCell(mcId));
    put(ebYear, cabinet ? std::string() : "19" + row->GetCell(mcYear));
    put(ebPhotoId, row->GetCell(mcPhotoId));
    if (&cbInCabinet != source) cbInCabinet.Checked = cabinet;
    FillPersonalities();
    updating_ = false;
    // A cabinet minister's post and year are locked and the delete button is off; clearing the
    // cabinet box comes first.
    cbFunction.Enabled = !cabinet;
    cbPersonality.Enabled = cbIdeology.Enabled = cbLoyalty.Enabled = cbInCabinet.Enabled = true;
    ebId.ReadOnly = true;
    ebYear.ReadOnly = cabinet;
    ebPhotoId.ReadOnly = false;
    ebName.ReadOnly = false;
    btnDeleteEnabled = !cabinet;
    return;
  }
  for (TEditState* e : {&ebName, &ebId, &ebYear, &ebPhotoId}) e->Text.clear();
  for (TComboState* c : {&cbFunction, &cbPersonality, &cbIdeology, &cbLoyalty}) {
    c->ItemIndex = -1;
    c->Text.clear();
    c->Enabled = false;
  }
  cbPersonality.Items.clear();
  cbInCabinet = TCheckState();
  updating_ = false;
  ebId.ReadOnly = ebYear.ReadOnly = ebPhotoId.ReadOnly = true;
  ebName.ReadOnly = false;
  btnDeleteEnabled = false;
}

void TMinisterViewer::RefreshSelectedRow() {
  TListItem* item = lvMinisters.Selected();
  if (!item) return;
  const TCsvObject* row = static_cast<const TCsvObject*>(item->Data);
  {
    TLvUpdater lv(&lvMinisters, false, false, true);
    AddColumns(item, row, lv);
  }
  ShowPhoto(row->GetCell(mcPhotoId));
}

void TMinisterViewer::FormShow() {
  if (!SelectCurrentTag()) FillMinisterList(nullptr);
}

void TMinisterViewer::lvCountriesClick(int index) {
  SetCurrentTag(index);
  FillMinisterList(nullptr);
}

void TMinisterViewer::lvMinistersSelectItem(TListItem* item, bool selected) {
  if (Destroying() || updating_) return;
  lvMinisters.Select(selected ? item : nullptr);
  const TCsvObject* row = SelectedRow();
  ShowMinister(nullptr);
  ShowPhoto(row ? row->GetCell(mcPhotoId) : std::string());
}

TComboState* TMinisterViewer::Combo(int column) {
  switch (column) {
    case mcFunction: return &cbFunction;
    case mcIdeology: return &cbIdeology;
    case mcPersonality: return &cbPersonality;
    case mcLoyalty: return &cbLoyalty;
    default: return nullptr;
  }
}

TEditState* TMinisterViewer::Edit(int column) {
  switch (column) {
    case mcName: return &ebName;
    case mcYear: return &ebYear;
    case mcPhotoId: return &ebPhotoId;
    default: return nullptr;
  }
}

void TMinisterViewer::ebChange(int column, const std::string& text) {
  TEditState* edit = Edit(column);
  TComboState* combo = Combo(column);
  if (!edit && !combo) return;
  if (edit) edit->Text = text;
  if (combo) {
    combo->ItemIndex = combo->Find(text);
    combo->Text = text;
  }
  TCsvObject* row = SelectedRow();
  if (Destroying() || updating_ || !row) return;
  std::string value;
  bool store = true;
  if (edit) {
    value = CellText(Trimmed(text));
    int year = 0;
    if (column == mcYear) {
      // Half-typed years are not stored: 194 leaves the row alone, while 1940 lies within 1936 to
      // 1948 and is stored as 40.
      store = value.size() == 4 && ReadInt(value, year) && year >= 1936 && year <= 1948;
      value = std::to_string(year - 1900);
    }
  } else if (column == mcIdeology) {
    value = GetIdeologyCode(text);
  } else if (column == mcFunction) {
    const int post = MinisterFunctionIndex(text, false);
    store = post >= 0;
    if (store) {
      value = MinisterFunction(post, false);
      // The post is selected before the personalities are listed for it. If the current
      // personality does not occur among them, the last one replaces it in both control and row.
      cbFunction.Select(post);
      FillPersonalities();
      if (cbPersonality.Find(cbPersonality.Text) < 0 && !cbPersonality.Items.empty()) {
        updating_ = true;
        cbPersonality.Text = cbPersonality.Items.back();
        row->SetCell(mcPersonality, cbPersonality.Text);
        updating_ = false;
      }
    }
  } else {
    value = CellText(text);
  }
  if (!store) return;
  row->SetCell(column, value);
  RefreshSelectedRow();
  // The cast gives both branches a common type; ShowMinister needs only the address.
  ShowMinister(edit ? static_cast<const void*>(edit) : combo);
}

void TMinisterViewer::cbInCabinetClick(bool checked) {
  cbInCabinet.Checked = checked;
  TCsvObject* row = SelectedRow();
  if (Destroying() || updating_ || !row || !ministers_) return;
  if (checked) {
    // A post has one holder: another minister found in it leaves the cabinet with start year 36,
    // shown as 1936, before this row gets NA.
    TCsvObject* holder = ministers_->FindCabinetPost(currentTag_, cbFunction.ItemIndex);
    if (holder && holder != row) {
      holder->SetCell(mcYear, "36");
      if (TListItem* item = FindItemByData(&lvMinisters, holder)) {
        TLvUpdater lv(&lvMinisters, false, false, true);
        lv.SetColumn(item, 3, FormatStartYear(holder));
      }
    }
    row->SetCell(mcYear, "NA");
  } else {
    row->SetCell(mcYear, "36");
  }
  RefreshSelectedRow();
  ShowMinister(&cbInCabinet);
  // Code 4 is column 3, the start year, which has just changed; under other sort orders the row
  // keeps its place. The comparison reads the list's texts, so RefreshSelectedRow must run before
  // it.
  if (lvMinisters.Tag == 4 || lvMinisters.Tag == -4) lvMinisters.CustomSort(lvMinisters.Tag);
}

int TMinisterViewer::lvMinistersCompare(const TListItem* a, const TListItem* b, int sortCode) const {
  if (sortCode != 4 && sortCode != -4) return CompareListItems(a, b, sortCode, false);
  // The text for a cabinet member is no number and gives -1, which marks the row as such; 1940
  // gives 1940.
  auto year = [](const TListItem* item) {
    int v = -1;
    return item->SubItems.size() > 2 && ReadInt(item->SubItems[2], v) ? v : -1;
  };
  auto post = [](const TListItem* item) {
    return item->SubItems.size() > 3 ? MinisterFunctionIndex(item->SubItems[3], false) : -1;
  };
  const int ya = year(a), yb = year(b);
  // The cabinet stays on top in post order, whichever way the years run.
  if (ya == -1 && yb == -1) return post(a) - post(b);
  if (ya == -1) return -1;
  if (yb == -1) return 1;
  return CompareListItems(a, b, sortCode, true);
}

void TMinisterViewer::btnNewClick() {
  if (!ministers_ || lvCountriesIndex < 0) return;
  const TCsvObject* shown = SelectedRow();
  // A new minister is asked for with the shown cabinet member's post, or with -1 if no cabinet
  // member is shown.
  const int post = shown && cbInCabinet.Checked ? MinisterFunctionIndex(shown->GetCell(mcFunction), false) : -1;
  TCsvObject* record = ministers_->CreateMinister(lvCountries[lvCountriesIndex], post);
  FillMinisterList(record);
  NotifyForms(UM_CREATED, this, ministers_, record);
}

void TMinisterViewer::btnDeleteClick() {
  if (!ministers_) return;
  // The id must be read before ShowMinister clears the box.
  int id = -1;
  if (!ReadInt(ebId.Text, id)) id = -1;
  TCsvObject* row = SelectedRow();
  // Nothing may point at the row while it is freed.
  lvMinisters.Select(nullptr);
  ShowMinister(nullptr);
  ShowPhoto(std::string());
  if (ministers_->DeleteMinister(id) >= 0) {
    FillMinisterList(nullptr);
    NotifyForms(UM_LISTCHANGED, this, ministers_, nullptr);
  } else if (row) {
    // A negative result means nothing was deleted, so the row is shown again.
    lvMinistersSelectItem(FindItemByData(&lvMinisters, row), true);
  }
}

void TMinisterViewer::btnSaveClick() {
  if (ministers_) ministers_->Save();
}

void TMinisterViewer::btnReloadClick() {
  if (!ministers_) return;
  THourGlass wait;
  int id = -1;
  if (!ReadInt(ebId.Text, id)) id = -1;
  ministers_->Reload();
  // Refilling before the broadcast means this list is in order when other forms react; this form,
  // as sender, gets no message.
  RefillKeeping(id);
  NotifyForms(UM_RELOADED, this, ministers_, nullptr);
}

void TMinisterViewer::Dispatch(TMessage& message) {
  if (message.Msg != UM_RELOADED || !ministers_ || message.WParam != ministers_) return;
  THourGlass wait;
  // The rows the list held are freed; the shown minister is found again by its id.
  const TListItem* item = lvMinisters.Selected();
  int id = -1;
  // The id comes from the list's text, since the row behind Data can no longer be read.
  if (!item || item->SubItems.empty() || !ReadInt(item->SubItems[0], id)) id = -1;
  RefillKeeping(id);
}

}  // namespace forms

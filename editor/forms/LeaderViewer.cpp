/*
 * Lists the leaders of one country, filters them by service and traits, and edits the selected
 * one. Each list line carries its table row as data; an accepted edit is written into that row at
 * once, and the line and fields are then shown again from it. A change of filter, country or model
 * refills the whole list. While updating_ is set, the fields are being filled by the code itself,
 * and the change handlers write nothing to the row.
 */
#include "forms/LeaderViewer.h"

namespace forms {

namespace {
bool IsYearColumn(int c) { return (c >= lcRank3Year && c <= lcRank0Year) || c == lcStartYear || c == lcEndYear; }
bool IsEditColumn(int c) {
  return c == lcName || c == lcId || IsYearColumn(c) || c == lcMaxSkill || c == lcSkill || c == lcExperience ||
         c == lcPhotoId;
}
// A cell that ReadInt rejects counts as 0, so a 0 from here does not prove that the cell holds
// one.
int IntCell(const TCsvObject* row, int c) {
  int v = 0;
  return TPeopleViewer::ReadInt(row->GetCell(c), v) ? v : 0;
}
}  // namespace

TLeaderViewer::TLeaderViewer() {
  cbService.Items = {GetLeaderService(0), GetLeaderService(1), GetLeaderService(2)};
  // Collects the bits that have a box on the form. The exact filters mask with it, so other bits
  // in a leader's traits do not spoil a match.
  for (int b = 0; b < kTraitCount; ++b) knownTraits_ |= TraitBit(b);
  lvLeaders.OnCompare = [](const TListItem* a, const TListItem* b, int code) {
    return CompareListItems(a, b, code, false);
  };
  OnChangeFilter();
}

TLeaderViewer::~TLeaderViewer() { Watch(leaders_, nullptr); }

void TLeaderViewer::SetModels(TLeaders* leaders, TWorld* world) {
  FillCountries(world);
  // Setting the same leaders again refreshes only the countries; the list and its selection stay.
  if (leaders == leaders_) return;
  Watch(leaders_, leaders);
  leaders_ = leaders;
  FillLeaderList(nullptr);
}

void TLeaderViewer::ModelFreed(vcl::TComponent* model) {
  if (model != leaders_) return;
  // Cleared before the refill, which then finds no table and reads no rows of the model that is
  // going away.
  leaders_ = nullptr;
  FillLeaderList(nullptr);
}

TCsvObject* TLeaderViewer::SelectedRow() const {
  const TListItem* item = lvLeaders.Selected();
  return item ? static_cast<TCsvObject*>(item->Data) : nullptr;
}

void TLeaderViewer::OnChangeFilter() {
  filterTraits_ = 0;
  for (int s = 0; s < 3; ++s) {
    selectedTraits_[s] = 0;
    // A ticked trait counts only for services that allow it. filterTraits_ becomes the union over
    // the three services, so a trait that none of them allows has no effect on the filter.
    for (int b = 0; b < kTraitCount; ++b)
      if (cbFilter[b] && IsTraitEnabled(s, TraitBit(b))) selectedTraits_[s] |= TraitBit(b);
    filterTraits_ |= selectedTraits_[s];
  }
  // The selected row is read before the refill drops the selection, so that it can be selected
  // again.
  FillLeaderList(SelectedRow());
}

void TLeaderViewer::ServiceFilterClick(int service, bool checked) {
  if (service < 0 || service > 2) return;
  cbShow[service] = checked;
  OnChangeFilter();
}

void TLeaderViewer::TraitFilterClick(int box, bool checked) {
  if (box < 0 || box >= kTraitCount) return;
  cbFilter[box] = checked;
  OnChangeFilter();
}

void TLeaderViewer::OptionClick(TLeaderFilterOption option, bool checked) {
  options[option] = checked;
  OnChangeFilter();
}

bool TLeaderViewer::LeaderMatchesFilter(const TCsvObject* leader) const {
  const int t = IntCell(leader, lcTraits), m = filterTraits_, k = knownTraits_;
  const int service = IntCell(leader, lcService);
  // A service outside 0 to 2 has no box and is not held back here. foNoFilter below lifts only the
  // trait test, not this one.
  if (service >= 0 && service <= 2 && !cbShow[service]) return false;
  if (options[foNoFilter]) return true;
  const bool all = options[foAnd], exact = options[foExact];
  // Take known bits with t = 6 and m = 2: someOfM and allOfM hold, but noneOutside fails because
  // bit 4 is not in m. The leader passes without foExact and fails with it.
  const bool someOfM = (t & m) != 0, allOfM = (t & m) == m, noneOutside = (t & k & ~m) == 0;
  if (!options[foInvert]) {
    // With no trait in the filter, only leaders without traits pass; the inverted filter passes
    // only those with some.
    if (m == 0) return t == 0;
    if (!all) return exact ? someOfM && noneOutside : someOfM;
    return exact ? (t & k) == m : allOfM;
  }
  if (m == 0) return t != 0;
  if (!all) return exact ? !someOfM && t != 0 : !someOfM;
  return exact ? !allOfM && noneOutside : !allOfM;
}

// Column 0 is the caption and columns 1 to 8 are the sub-items, so the id in column 2 is
// SubItems[1]. Dispatch relies on that place.
void TLeaderViewer::AddColumns(TListItem* item, const TCsvObject* row, TLvUpdater& lv) {
  item->Caption = row->GetCell(lcName);
  item->SubItems.resize(8);
  const int service = IntCell(row, lcService);
  lv.SetColumn(item, 1, GetLeaderService(service));
  lv.SetColumn(item, 2, row->GetCell(lcId));
  lv.SetColumn(item, 3, row->GetCell(lcStartYear));
  lv.SetColumn(item, 4, row->GetCell(lcEndYear));
  lv.SetColumn(item, 5, row->GetCell(lcSkill));
  lv.SetColumn(item, 6, row->GetCell(lcMaxSkill));
  lv.SetColumn(item, 7, GetLeaderRank(IntCell(row, lcIdealRank), service));
  lv.SetColumn(item, 8, GetTraitList(IntCell(row, lcTraits)));
}

// A full refill; the selection it leaves is shown, as the list's own events would show it.
void TLeaderViewer::FillLeaderList(TCsvObject* select) {
  lvLeaders.Select(nullptr);
  const bool anyService = cbShow[0] || cbShow[1] || cbShow[2];
  {
    TLvUpdater lv(&lvLeaders, true, false, true);
    TCsvComponent* table = leaders_ ? leaders_->FindCountryLeaders(currentTag_) : nullptr;
    // A new leader takes its service from the ticked boxes, so the button is off when none is
    // ticked.
    btnNewEnabled = anyService && (table || !currentTag_.empty());
    for (int r = 0; table && r < table->GetInt(1); ++r) {
      TCsvObject* row = table->GetObjectA(r);
      if (!row || row->GetCell(lcId).empty() || !LeaderMatchesFilter(row)) continue;
      AddColumns(lv.Add(row->GetCell(lcName), row), row, lv);
    }
    if (select) lv.SelectItemWithData(select);
  }
  ShowLeader(nullptr);
  const TCsvObject* shown = SelectedRow();
  ShowPhoto(shown ? shown->GetCell(lcPhotoId) : std::string());
}

// Looks the row up by id because a row pointer from before a reload may no longer be valid. A
// negative id selects nothing.
void TLeaderViewer::RefillKeeping(int id) {
  TCsvComponent* table = leaders_ ? leaders_->FindCountryLeaders(currentTag_) : nullptr;
  FillLeaderList(table && id >= 0 ? table->FindIntValue(lcId, id) : nullptr);
}

void TLeaderViewer::FillRanks(int service) {
  vcl::TStringList ranks;
  GetLeaderRanks(service, &ranks);
  cbRank.Items.clear();
  for (int i = 0; i < ranks.Count(); ++i) cbRank.Items.push_back(ranks.Get(i));
}

void TLeaderViewer::ShowTraits(const TCsvObject* leader) {
  // The earlier value is put back instead of false, so a caller that is already updating stays
  // protected.
  const bool was = updating_;
  updating_ = true;
  const int t = leader ? IntCell(leader, lcTraits) : 0;
  const int service = leader ? IntCell(leader, lcService) : -1;
  for (int b = 0; b < kTraitCount; ++b) {
    cbTrait[b].Checked = (t & TraitBit(b)) != 0;
    // Red marks a trait the leader has although the service does not allow it.
    cbTrait[b].Red = cbTrait[b].Checked && !IsTraitEnabled(service, TraitBit(b));
  }
  updating_ = was;
}

// Must run after ShowTraits, because it reads the Checked states set there.
void TLeaderViewer::EnableTraits(const TCsvObject* leader) {
  const int service = leader ? IntCell(leader, lcService) : -1;
  // A trait can always be removed, but only one that fits the service added.
  for (int b = 0; b < kTraitCount; ++b)
    cbTrait[b].Enabled = leader && (cbTrait[b].Checked || IsTraitEnabled(service, TraitBit(b)));
}

// source is the control the user is editing, or null to fill them all. Its text is left alone so
// that typing is not overwritten by the stored form.
void TLeaderViewer::ShowLeader(const void* source) {
  const TCsvObject* row = SelectedRow();
  updating_ = true;
  for (int c = 0; c < kLeaderColumnCount; ++c) {
    if (!IsEditColumn(c)) continue;
    if (&edits[c] != source) edits[c].Text = row ? row->GetCell(c) : std::string();
    edits[c].ReadOnly = !row || c == lcId;
  }
  if (row) {
    const int service = IntCell(row, lcService);
    FillRanks(service);
    if (&cbService != source) cbService.Select(service);
    // Rank and list position run in opposite directions: rank 3 is index 0 and rank 0 is index 3.
    // OnChange converts back the same way.
    if (&cbRank != source) cbRank.Select(3 - IntCell(row, lcIdealRank));
    cbRank.Text = GetLeaderRank(IntCell(row, lcIdealRank), service);
  } else {
    cbRank.Items.clear();
    cbService.Select(-1);
    cbRank.Select(-1);
  }
  updating_ = false;
  cbService.Enabled = row && AllServices();
  cbRank.Enabled = row != nullptr;
  ShowTraits(row);
  EnableTraits(row);
  btnDeleteEnabled = row != nullptr;
}

// Rewrites the selected line without testing the filter, so an edited leader that no longer
// matches stays listed until the next refill.
void TLeaderViewer::RefreshLeaderRow() {
  TListItem* item = lvLeaders.Selected();
  if (!item) return;
  const TCsvObject* row = static_cast<const TCsvObject*>(item->Data);
  {
    TLvUpdater lv(&lvLeaders, false, false, true);
    AddColumns(item, row, lv);
  }
  ShowPhoto(row->GetCell(lcPhotoId));
}

void TLeaderViewer::FormShow() {
  if (!SelectCurrentTag()) FillLeaderList(nullptr);
}

void TLeaderViewer::lvCountriesClick(int index) {
  SetCurrentTag(index);
  FillLeaderList(nullptr);
}

void TLeaderViewer::lvLeadersSelectItem(TListItem* item, bool selected) {
  if (Destroying() || updating_) return;
  lvLeaders.Select(selected ? item : nullptr);
  const TCsvObject* row = SelectedRow();
  ShowLeader(nullptr);
  ShowPhoto(row ? row->GetCell(lcPhotoId) : std::string());
}

void TLeaderViewer::OnChange(int column, const std::string& text) {
  const bool edit = IsEditColumn(column) && column != lcId;
  if (!edit && column != lcService && column != lcIdealRank) return;
  if (edit) edits[column].Text = text;
  TComboState* combo = column == lcService ? &cbService : column == lcIdealRank ? &cbRank : nullptr;
  if (combo) {
    combo->ItemIndex = combo->Find(text);
    combo->Text = text;
  }
  TCsvObject* row = SelectedRow();
  if (Destroying() || updating_ || !row) return;
  const void* sender = combo ? static_cast<const void*>(combo) : &edits[column];
  if (column == lcStartYear || column == lcRank3Year) {
    // The first year of service is the year of the first promotion.
    updating_ = true;
    edits[column == lcStartYear ? lcRank3Year : lcStartYear].Text = text;
    updating_ = false;
  }
  if (edit) {
    const std::string value = CellText(Trimmed(text));
    if (IsYearColumn(column)) {
      int year = 0;
      // A half-typed year stays in the field but does not reach the row: "193" is refused, "1936"
      // is stored.
      if (!ReadInt(value, year) || year < 1900) return;
      if (column == lcStartYear || column == lcRank3Year) {
        row->SetCell(lcStartYear, value);
        row->SetCell(lcRank3Year, value);
      } else {
        row->SetCell(column, value);
      }
    } else {
      row->SetCell(column, value);
    }
  } else if (column == lcService) {
    if (combo->ItemIndex < 0) return;
    row->SetCellInt(lcService, combo->ItemIndex);
  } else {
    if (combo->ItemIndex < 0) return;
    row->SetCellInt(lcIdealRank, 3 - combo->ItemIndex);
  }
  RefreshLeaderRow();
  ShowLeader(sender);
}

void TLeaderViewer::OnChangeTraits(int box, bool checked) {
  if (box < 0 || box >= kTraitCount) return;
  cbTrait[box].Checked = checked;
  TCsvObject* row = SelectedRow();
  if (Destroying() || updating_ || !row) return;
  int t = IntCell(row, lcTraits);
  // Changes one bit and keeps the others, also those without a box: t = 5 becomes 7 when bit 2 is
  // ticked, and 1 when bit 4 is cleared.
  t = checked ? (t | TraitBit(box)) : (t & ~TraitBit(box));
  row->SetCellInt(lcTraits, t);
  RefreshLeaderRow();
  ShowTraits(row);
  EnableTraits(row);
}

void TLeaderViewer::btnNewClick() {
  if (!leaders_ || lvCountriesIndex < 0) return;
  int service = -1;
  // Counting down leaves the lowest ticked service: with 1 and 2 ticked, the new leader gets 1.
  for (int s = 2; s >= 0; --s)
    if (cbShow[s]) service = s;
  if (service < 0) return;
  TCsvObject* record = leaders_->CreateLeader(lvCountries[lvCountriesIndex], service, 0);
  FillLeaderList(record);
  NotifyForms(UM_CREATED, this, leaders_, record);
}

void TLeaderViewer::btnDeleteClick() {
  if (!leaders_) return;
  // Read first, because ShowLeader(nullptr) below empties the id field.
  int id = -1;
  if (!ReadInt(edits[lcId].Text, id)) id = -1;
  TCsvObject* row = SelectedRow();
  // Nothing may point at the row while it is freed.
  lvLeaders.Select(nullptr);
  ShowLeader(nullptr);
  ShowPhoto(std::string());
  // A negative result means nothing was deleted; the row is then selected again.
  if (leaders_->DeleteLeader(id) >= 0) {
    FillLeaderList(nullptr);
    NotifyForms(UM_LISTCHANGED, this, leaders_, nullptr);
  } else if (row) {
    lvLeadersSelectItem(FindItemByData(&lvLeaders, row), true);
  }
}

void TLeaderViewer::btnSaveClick() {
  if (leaders_) leaders_->Save();
}

void TLeaderViewer::btnReloadClick() {
  if (!leaders_) return;
  THourGlass wait;
  int id = -1;
  if (!ReadInt(edits[lcId].Text, id)) id = -1;
  leaders_->Reload();
  RefillKeeping(id);
  NotifyForms(UM_RELOADED, this, leaders_, nullptr);
}

void TLeaderViewer::Dispatch(TMessage& message) {
  if (message.Msg != UM_RELOADED || !leaders_ || message.WParam != leaders_) return;
  THourGlass wait;
  const TListItem* item = lvLeaders.Selected();
  int id = -1;
  // The id comes from the text of the list line, not from the row behind it, which the reload may
  // already have freed.
  if (!item || item->SubItems.size() < 2 || !ReadInt(item->SubItems[1], id)) id = -1;
  RefillKeeping(id);
}

}  // namespace forms

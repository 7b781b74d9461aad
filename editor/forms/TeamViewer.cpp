/*
 * Shows one country's research teams in a list, with edit fields and specialty boxes for the
 * selected row, and writes edits straight into the table's cells. Each list item holds its table
 * row as Data, so the list must be refilled when rows are freed or read again. Table() finds the
 * country's table, FillTeamList lists its rows and ShowTeam shows the selected one; ebValueChange
 * and cbTeamSkillChange go the other way, changing a cell and then redrawing the list row from it.
 * Creating, deleting and reloading teams is announced to other forms through NotifyForms.
 */
#include "forms/TeamViewer.h"

#include "TechEffects.h"

namespace forms {

namespace {
// Indexed by TTeamEdit, so the order must follow that enum. The -1 stands at teId: ebValueChange
// refuses to write there, and ShowTeam reads tcId for it instead.
const int kEditColumn[kTeamEditCount] = {tcName, tcFrom, tcTo, tcSkill, -1, tcPhotoId};
}  // namespace

TTeamViewer::TTeamViewer() {
  lvTeams.OnCompare = [](const TListItem* a, const TListItem* b, int code) {
    return CompareListItems(a, b, code, false);
  };
  ShowTeam();
}

TTeamViewer::~TTeamViewer() {
  Watch(tech_, nullptr);
  Watch(techTeams_, nullptr);
}

int TTeamViewer::SkillOf(const std::string& token) { return token.empty() ? -1 : ComponentSkillIndex(token); }

void TTeamViewer::SetModels(TTech* tech, TTechTeams* techTeams, TWorld* world) {
  FillCountries(world);
  if (tech != tech_ || techTeams != techTeams_) {
    // Watch takes the old model and the new one, so it has to run before the members are
    // overwritten.
    Watch(tech_, tech);
    Watch(techTeams_, techTeams);
    tech_ = tech;
    techTeams_ = techTeams;
    FillTeamList(nullptr);
    UpdateAvailability();
  }
  if (tech_)
    for (TComboState& box : cbTeamSkill) FillSkillBox(box);
}

void TTeamViewer::ModelFreed(vcl::TComponent* model) {
  if (model == tech_) tech_ = nullptr;
  if (model != techTeams_) return;
  // Cleared before the refill, so that Table() gives null and the list ends up empty instead of
  // reading the teams being freed.
  techTeams_ = nullptr;
  FillTeamList(nullptr);
  UpdateAvailability();
}

void TTeamViewer::FillSkillBox(TComboState& box) {
  if (!box.Items.empty()) return;
  // This entry shifts the skills by one: skill s sits at index s + 1, and index 0 means none.
  // ShowTeam adds that 1 and cbTeamSkillChange takes it off again.
  box.Items.push_back("(no specialty)");
  vcl::TStringList names;
  ComponentSkillGetNames(&names);
  for (int i = 0; i < names.Count(); ++i) box.Items.push_back(names.Get(i));
}

TCsvComponent* TTeamViewer::Table() const {
  return techTeams_ ? techTeams_->FindCountryTeams(currentTag_) : nullptr;
}

TCsvObject* TTeamViewer::SelectedRow() const {
  const TListItem* item = lvTeams.Selected();
  return item ? static_cast<TCsvObject*>(item->Data) : nullptr;
}

void TTeamViewer::RefreshTeamRow(TListItem* item) {
  if (!item) return;
  const TCsvObject* row = static_cast<const TCsvObject*>(item->Data);
  // The caption must stay the photo id, since the selection code passes it to ShowPhoto.
  // RefillKeeping likewise relies on the team id being in SubItems[1].
  item->Caption = row->GetCell(tcPhotoId);
  item->SubItems.resize(3 + kBoxes);
  item->SubItems[0] = row->GetCell(tcName);
  item->SubItems[1] = row->GetCell(tcId);
  item->SubItems[2] = row->GetCell(tcSkill);
  for (int k = 0; k < kBoxes; ++k) {
    const int skill = SkillOf(row->GetCell(tcSkill1 + k));
    item->SubItems[3 + k] = skill >= 0 ? ComponentSkillShortName(skill) : std::string();
    item->SetSubItemImage(3 + k, skill);
  }
}

// A full refill; the selection it leaves is shown, as the list's own events would show it.
void TTeamViewer::FillTeamList(TCsvObject* select) {
  lvTeams.Select(nullptr);
  {
    TLvUpdater lv(&lvTeams, true, false, true);
    TCsvComponent* table = Table();
    btnNewEnabled = table || !currentTag_.empty();
    btnTeamMatchEnabled = table && teamMatchViewer;
    for (int r = 0; table && r < table->GetInt(1); ++r) {
      TCsvObject* row = table->GetObjectA(r);
      if (row) RefreshTeamRow(lv.Add(std::string(), row));
    }
    if (select) lv.SelectItemWithData(select);
  }
  ShowTeam();
  const TListItem* shown = lvTeams.Selected();
  ShowPhoto(shown ? shown->Caption : std::string());
}

void TTeamViewer::RefillKeeping(const TListItem* shown) {
  int id = -1;
  // The id is used to find the team again because row pointers do not outlast a reload. An
  // unreadable id becomes -1 and leaves nothing selected.
  if (!shown || shown->SubItems.size() < 2 || !ReadInt(shown->SubItems[1], id)) id = -1;
  TCsvComponent* table = Table();
  FillTeamList(table && id >= 0 ? table->FindIntValue(tcId, id) : nullptr);
  UpdateAvailability();
}

void TTeamViewer::EnableBoxes() {
  // A box opens only when the one before it has a specialty, which keeps gaps out of the row: with
  // boxes 0 and 1 set, box 2 is open while 3 and 4 are closed.
  for (int k = 0; k < kBoxes; ++k) cbTeamSkill[k].Enabled = k == 0 || cbTeamSkill[k - 1].ItemIndex > 0;
}

void TTeamViewer::ShowTeam() {
  const TCsvObject* row = SelectedRow();
  // While this is set the change handlers return before touching the row, so showing a team cannot
  // count as editing it.
  updating_ = true;
  // A comment line keeps its text on save: its fields show read-only.
  const bool editable = row && !row->IsComment;
  for (int e = 0; e < kTeamEditCount; ++e) {
    edits[e].Text = editable ? row->GetCell(e == teId ? tcId : kEditColumn[e]) : std::string();
    edits[e].ReadOnly = !editable || e == teId;
  }
  for (int k = 0; k < kBoxes; ++k) cbTeamSkill[k].Select(editable ? SkillOf(row->GetCell(tcSkill1 + k)) + 1 : -1);
  if (editable) {
    EnableBoxes();
  } else {
    for (TComboState& box : cbTeamSkill) box.Enabled = false;
  }
  btnDeleteEnabled = editable;
  updating_ = false;
}

void TTeamViewer::UpdateAvailability() {
  int count[kYears] = {};
  const TCsvComponent* table = Table();
  for (int r = 0; table && r < table->GetInt(1); ++r) {
    const TCsvObject* row = table->GetObjectA(r);
    if (!row || row->IsComment || row->GetCell(tcId).empty()) continue;
    int from = 0, to = 0;
    if (!ReadInt(row->GetCell(tcFrom), from)) from = 0;
    if (!ReadInt(row->GetCell(tcTo), to)) to = 0;
    if (from > to) continue;
    // Turns the inclusive years into a half-open index range cut to the table: 1940 to 1945 gives
    // first 4 and last 10, so indexes 4 to 9 are counted. A first year after 1948 or a last year
    // before 1936 gives an empty range.
    const int first = from <= 1936 ? 0 : (from - 1936 < kYears ? from - 1936 : kYears);
    const int last = to >= 1949 ? kYears : (to - 1935 > 0 ? to - 1935 : 0);
    for (int i = first; i < last; ++i) ++count[i];
  }
  for (int i = 0; i < kYears; ++i) lvAvail[i] = count[i] != 0 ? std::to_string(count[i]) : std::string();
}

void TTeamViewer::FormShow() {
  if (!SelectCurrentTag()) {
    FillTeamList(nullptr);
    UpdateAvailability();
  }
}

void TTeamViewer::lvCountriesClick(int index) {
  SetCurrentTag(index);
  FillTeamList(nullptr);
  UpdateAvailability();
}

void TTeamViewer::lvTeamsSelectItem(TListItem* item, bool selected) {
  if (Destroying() || updating_) return;
  lvTeams.Select(selected ? item : nullptr);
  ShowTeam();
  const TListItem* shown = lvTeams.Selected();
  ShowPhoto(shown ? shown->Caption : std::string());
}

void TTeamViewer::ebValueChange(TTeamEdit edit, const std::string& text) {
  edits[edit].Text = text;
  TCsvObject* row = SelectedRow();
  if (updating_ || !row || row->IsComment || kEditColumn[edit] < 0) return;
  row->SetCell(kEditColumn[edit], CellText(text));
  RefreshTeamRow(lvTeams.Selected());
  if (edit == teFrom || edit == teTo) UpdateAvailability();
}

void TTeamViewer::cbTeamSkillChange(int box, int itemIndex) {
  if (box < 0 || box >= kBoxes) return;
  cbTeamSkill[box].Select(itemIndex);
  TCsvObject* row = SelectedRow();
  if (updating_ || !row || row->IsComment) return;
  const int column = tcSkill1 + box;
  row->SetCell(column, itemIndex > 0 ? ComponentSkillToken(itemIndex - 1) : std::string());
  if (row->GetCell(column).empty()) {
    // The filled specialties stay contiguous; the row's last column ("x") never moves.
    const int last = row->GetInt(1) - 2;
    // Closes the gap by moving later cells one place left. When GetInt(1) is 12, last is 10:
    // clearing box 1 (column 7) copies 8 to 7, 9 to 8 and 10 to 9, then blanks 10. The boxes
    // follow the cells.
    for (int c = column; c < last; ++c) {
      row->SetCell(c, row->GetCell(c + 1));
      if (c - tcSkill1 < kBoxes) cbTeamSkill[c - tcSkill1].Select(SkillOf(row->GetCell(c)) + 1);
    }
    if (last > column) {
      row->SetCell(last, std::string());
      if (last - tcSkill1 < kBoxes) cbTeamSkill[last - tcSkill1].Select(0);
    }
  }
  EnableBoxes();
  RefreshTeamRow(lvTeams.Selected());
}

void TTeamViewer::btnNewTeamClick() {
  if (!techTeams_ || lvCountriesIndex < 0) return;
  TCsvObject* record = techTeams_->CreateTeam(lvCountries[lvCountriesIndex]);
  FillTeamList(record);
  UpdateAvailability();
  NotifyForms(UM_CREATED, this, techTeams_, record);
}

void TTeamViewer::btnDelTeamClick() {
  if (!techTeams_) return;
  // The id has to be read now, because ShowTeam below blanks the field once nothing is selected.
  int id = -1;
  if (!ReadInt(edits[teId].Text, id)) id = -1;
  TCsvObject* row = SelectedRow();
  // Nothing may point at the row while it is freed.
  lvTeams.Select(nullptr);
  ShowTeam();
  ShowPhoto(std::string());
  if (techTeams_->DeleteTeam(id) >= 0) {
    FillTeamList(nullptr);
    UpdateAvailability();
    NotifyForms(UM_LISTCHANGED, this, techTeams_, nullptr);
  } else if (row) {
    // Nothing was deleted, so the row is still there and its selection is put back.
    lvTeamsSelectItem(FindItemByData(&lvTeams, row), true);
  }
}

void TTeamViewer::btnSaveClick() {
  if (techTeams_) techTeams_->Save();
}

void TTeamViewer::btnReloadClick() {
  if (!techTeams_) return;
  THourGlass wait;
  const TListItem* shown = lvTeams.Selected();
  // Copied before the reload, so that RefillKeeping reads the id from text held here and not from
  // a list item that may be gone. Afterwards shown is only tested for null.
  TListItem copy = shown ? *shown : TListItem();
  techTeams_->Reload();
  RefillKeeping(shown ? &copy : nullptr);
  NotifyForms(UM_RELOADED, this, techTeams_, nullptr);
}

void TTeamViewer::btnTeamMatchClick(bool fromMouseUp) {
  TCsvComponent* table = Table();
  if (!table || !teamMatchViewer) return;
  {
    // The inner scope ends the hourglass before the match viewer is shown, which would otherwise
    // keep the wait cursor while it is open.
    THourGlass wait;
    teamMatchViewer->ShowDaysOption(fromMouseUp);
    teamMatchViewer->ShowTeamMatches(tech_, table, techTeams_, nullptr, nullptr);
  }
  if (ShowTeamMatchViewer) ShowTeamMatchViewer();
}

void TTeamViewer::btnTeamMatchMouseUp(bool rightButton, bool ctrl) {
  if (rightButton && ctrl) btnTeamMatchClick(true);
}

void TTeamViewer::Dispatch(TMessage& message) {
  if (message.Msg != UM_RELOADED || !techTeams_ || message.WParam != techTeams_) return;
  THourGlass wait;
  const TListItem* shown = lvTeams.Selected();
  TListItem copy = shown ? *shown : TListItem();
  RefillKeeping(shown ? &copy : nullptr);
}

}  // namespace forms

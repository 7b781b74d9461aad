#include "ui/military/LeaderPanel.h"

#include <algorithm>
#include <string>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/UserSettings.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/WidgetList.h"
#include "military/BattleHistory.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/TooltipText.h"
#include "ui/military/LeaderListRow.h"
#include "world/Map.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
// Compared with the owner's currentPanel to tell whether this panel is still the one shown.
constexpr int32_t kLeaderPanel = 8;
constexpr int32_t kOffScreen = -1000;
constexpr char kNoHotkey = static_cast<char>(-1);

// One tooltip text for the panel, valid until its next tooltip call.
char TooltipBuffer[2048];

const char* Keep(const std::string& text) {
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
  return TooltipBuffer;
}

std::unique_ptr<Button> PictureButton(const char* name) {
  auto b = std::make_unique<Button>((std::string("gfx\\interface\\") + name).c_str(), 0, kNoHotkey);
  b->solid = true;
  return b;
}

std::unique_ptr<Button> CheckBox() {
  auto b = PictureButton("btn_kryssruta_small.bmp");
  // Not momentary: the box keeps its state between events, and HandleEvent reads that state with
  // IsDown.
  b->momentary = false;
  return b;
}

void Park(Drawable& d) { d.SetPosition(kOffScreen, kOffScreen); }

void SetBox(Button& box, int32_t value) {
  if (value != 0)
    box.Press();
  else
    box.Release();
}

void EnableIf(Button& b, bool enabled) {
  // Enabling first lets a button that was disabled at an earlier event recover as soon as its
  // condition holds.
  b.Enable();
  if (!enabled) b.Disable();
}

bool Hits(Drawable* d, int32_t px, int32_t py) { return d && !d->hidden && d->HitTest(px, py); }

// An id that belongs to some other kind of object gives null as well, through the dynamic_cast.
Unit* FindUnit(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<Unit*>(FindObject(id)); }

}  // namespace

LeaderPanel::LeaderPanel(LocalPlayer* panelOwner) : SelectionPanel(panelOwner) {
  cardBackground = std::make_unique<Drawable>("gfx\\interface\\leader_back.bmp");
  leaderList = std::make_unique<WidgetList>(kListWidth, kListHeight, 0, 0);
  Font* bold = GetFont(kBoldFont);
  backButton = std::make_unique<GenericButton>(GetText("BACK"), bold, 64);
  backButton->hotkey = kKeyEscape;
  promoteButton = std::make_unique<GenericButton>(GetText("LEADER_PROMOTE"), bold, 86);
  removeButton = std::make_unique<GenericButton>(GetText("LEADER_REMOVE"), bold, 86);
  pictureButton = std::make_unique<Button>();
  sortByRankButton = PictureButton("button_sort_rank.bmp");
  sortByNameButton = PictureButton("button_sort_alphabetic.bmp");
  sortBySkillButton = PictureButton("button_sort_skill.bmp");
  rule = std::make_unique<Drawable>("gfx\\interface\\hr.bmp");
  autoPromoteBox = CheckBox();
  autoAssignBox = CheckBox();
  bookButton = PictureButton("book.bmp");
  for (Drawable* d : {static_cast<Drawable*>(cardBackground.get()), static_cast<Drawable*>(backButton.get()),
                      static_cast<Drawable*>(promoteButton.get()), static_cast<Drawable*>(removeButton.get()),
                      static_cast<Drawable*>(pictureButton.get()), static_cast<Drawable*>(sortByRankButton.get()),
                      static_cast<Drawable*>(sortByNameButton.get()), static_cast<Drawable*>(sortBySkillButton.get()),
                      rule.get(), static_cast<Drawable*>(autoPromoteBox.get()),
                      static_cast<Drawable*>(autoAssignBox.get()), static_cast<Drawable*>(bookButton.get())})
    Park(*d);
  leaderList->SetPosition(32, 248);
}

LeaderPanel::~LeaderPanel() = default;

// Stores the id only. The list follows at the next Update, which replaces the id if units are
// selected by then.
void LeaderPanel::SetLeader(const TypedId& id) { leaderId = id; }

Leader* LeaderPanel::GetLeader() const { return leaderId.IsNull() ? nullptr : FindLeaderById(leaderId); }

Unit* LeaderPanel::GetLastUnit() const { return FindUnit(unitId); }

bool LeaderPanel::MayCommand(const Leader& leader) { return leader.country && leader.country->IsLocalPlayerInControl(); }

// True for a leader in the country's pool, or for one who commands a unit it owns, where the unit
// must name him as its leader too. The const_cast only gives Contains the pointer type to compare
// with.
bool LeaderPanel::ServesCountry(const Leader& leader) {
  Country* country = leader.country;
  if (!country) return false;
  auto* self = const_cast<Leader*>(&leader);
  if (country->leaders.Contains(self)) return true;
  return leader.unit && leader.unit->leader == self && leader.unit->owner == country;
}

// Gathers the active leaders who can command the shown leader's unit, then sorts them by key. The
// result holds borrowed pointers, good for immediate use; the rows made from it keep ids instead.
std::vector<Leader*> LeaderPanel::CollectCandidates(Leader& shown, uint32_t key) {
  std::vector<Leader*> found;
  const Unit* unit = shown.unit;
  auto consider = [&](Leader* l) {
    // A leader found both in the pool and in command of a unit is listed once.
    if (!l || std::find(found.begin(), found.end(), l) != found.end()) return;
    if (l->IsActive() && l->CanCommand(unit)) found.push_back(l);
  };
  if (Country* country = shown.country) {
    // The pool, then the leaders now commanding the country's units.
    for (ListNode<Leader*>* n = country->leaders.GetHead(); n; n = n->next)
      if (!n->deleted) consider(n->value);
    for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->leader && n->value->leader->country == country)
        consider(n->value->leader);
  }
  // The shown leader is offered too, under the same tests, in case neither walk reached him.
  consider(&shown);
  // Highest skill first, names in alphabetical order without regard to case, or lowest rank number
  // first, which also serves an unknown key. The sort is stable, so skills 3, 5, 3 become 5, 3, 3
  // with the two threes in the order they were collected.
  auto order = [key](const Leader* a, const Leader* b) {
    switch (key) {
      case kBySkill: return a->skill > b->skill;
      case kByName: return CompareNoCase(a->GetName(), b->GetName()) < 0;
      default: return a->rank < b->rank;
    }
  };
  std::stable_sort(found.begin(), found.end(), order);
  return found;
}

void LeaderPanel::RebuildList() {
  // Read before the rows go and applied again at the end, so that a new sort order or a vanished
  // leader does not throw the player back to the top.
  const double fraction = leaderList->GetScrollFraction();
  leaderList->ClearCurrentItem();
  for (ListNode<Widget*>* n = leaderList->GetHead(); n; n = n->next) delete n->value;
  leaderList->RemoveAll();
  leaderList->firstVisible = nullptr;
  if (Leader* leader = GetLeader()) {
    // The rows share the id of the unit he commands at this moment, and a click on a row asks for
    // that unit. With no shown leader the list stays empty.
    const TypedId unit = leader->unit ? *leader->unit->GetTypedId() : kNullId;
    for (Leader* candidate : CollectCandidates(*leader, sortKey)) leaderList->AddTail(new LeaderListItem(candidate, unit));
  }
  leaderList->ScrollToTop();
  leaderList->ScrollToFraction(fraction);
}

void LeaderPanel::OpenHistory(Leader& leader) {
  // The flag and the list are set before the check for TheBattleHistory, so without a history an
  // empty list is shown rather than the candidates.
  historyShown = 1;
  historyList = std::make_unique<WidgetList>(kListWidth, kHistoryHeight, 0, 0);
  historyList->font = GetFont(kPlainFont);
  historyList->textColour = RgbTo16(255, 255, 255);
  historyList->SetPosition(32, 218);
  if (!TheBattleHistory) return;
  std::vector<const BattleHistoryEntry*> entries;
  TheBattleHistory->CollectLeaderEntries(leader, entries);
  for (const BattleHistoryEntry* entry : entries) {
    const std::string text = TheBattleHistory->GetEntryText(leader, *entry, false);
    historyList->AddWrappedTextDefault(text.c_str());
    // A blank line sets the entries apart.
    historyList->AddWrappedTextDefault(" \n");
  }
}

void LeaderPanel::CloseHistory() {
  historyShown = 0;
  historyList.reset();
}

void LeaderPanel::Update() {
  // The boxes must take over the settings here, because HandleEvent writes the boxes back into
  // them. Without this step the boxes' starting state would overwrite what the player chose.
  if (TheUserSettings) {
    SetBox(*autoPromoteBox, TheUserSettings->autoPromoteLeaders);
    SetBox(*autoAssignBox, TheUserSettings->autoAssignLeaders);
  }
  if (TheMap) TheMap->ClearSelection();
  // A selection decides the leader, by its first unit. If that unit has none, the id becomes null
  // and panel 0 is shown below; without a selection the leader set earlier stays.
  if (owner && owner->selectedUnits && !owner->selectedUnits->IsEmpty()) {
    const Unit* first = owner->selectedUnits->GetHead()->value;
    const Leader* leader = first ? first->GetLeader() : nullptr;
    leaderId = leader ? *leader->GetTypedId() : kNullId;
  }
  Leader* leader = GetLeader();
  if (!leader) {
    if (owner) owner->ShowPanel(0);
    return;
  }
  // HandleEvent compares this unit's leader with the shown one to notice a change of command, and
  // uses the unit as the way back.
  unitId = leader->unit ? *leader->unit->GetTypedId() : kNullId;
  RebuildList();
  // This may only happen after the leader has been read from the selection. ReturnTo selects the
  // unit again on the way out.
  if (owner && owner->selectedUnits) owner->selectedUnits->DeselectAll();
  MakeLeaderPicture(pictureButton, leader);
  CloseHistory();
}

// With a null unit nothing new is selected, and the panel for the present selection is shown.
void LeaderPanel::ReturnTo(Unit* unit) {
  if (!owner) return;
  if (unit) owner->SelectUnit(unit);
  owner->ShowSelectionPanel();
}

bool LeaderPanel::HasStaleRow(const Country* country) {
  for (ListNode<Widget*>* n = leaderList->GetHead(); n; n = n->next) {
    // The kind is checked before the static_cast, so other widgets in the list are passed over.
    if (!n->value || n->value->GetKind() != LeaderListItem::kKind) continue;
    const Leader* leader = static_cast<LeaderListItem*>(n->value)->GetLeader();
    // Gone, without a country, gone over to another or out of his country's service.
    if (!leader || !leader->country || leader->country != country || !ServesCountry(*leader)) return true;
  }
  return false;
}

int LeaderPanel::HandleEvent(CKQEvent* event) {
  // Move orders come before everything else, so they are handled even when the checks below would
  // leave the panel.
  if (owner)
    if (const int32_t taken = owner->HandleMoveOrder(event)) return taken;
  if (!owner) return 0;
  Leader* leader = GetLeader();
  Unit* last = GetLastUnit();
  // Without a leader in command of a unit there is nothing to act on. The unit remembered by
  // Update is shown instead, if it still exists.
  if (!leader || !leader->unit) {
    if (last)
      ReturnTo(last);
    else
      owner->ShowPanel(0);
    return 0;
  }
  // His old unit has another leader now: back to that unit. The event was meant for this
  // panel, which is no longer shown, so it goes no further.
  if (last && last->leader != leader) {
    ReturnTo(last);
    return 0;
  }
  Unit* unit = leader->unit;
  // In combat the panel is left before its buttons see the event, so a change of command can't be
  // asked for from here.
  if (unit->IsInCombat() || !unit->currentCombat.IsNull()) {
    owner->ShowSelectionPanel();
    return 0;
  }
  // Done before the list gets the event, so that a row whose leader has left can't take the click.
  if (HasStaleRow(leader->country)) RebuildList();

  // The book opens and closes the history. Its click returns at once, so the list that has just
  // come into view does not get the same event.
  int r = bookButton->HandleEvent(event);
  if (bookButton->clicked) {
    if (historyShown)
      CloseHistory();
    else
      OpenHistory(*leader);
    return r;
  }
  if (r == 0) r = historyShown && historyList ? historyList->HandleEvent(event) : leaderList->HandleEvent(event);
  // A row may have given its leader the unit and shown another panel.
  if (owner->currentPanel != kLeaderPanel) return r;
  // The back button only receives the event here; its click is acted on further down. An answer
  // other than 0 keeps the event from the promote and remove buttons.
  if (r == 0) r = backButton->HandleEvent(event);

  const bool mayCommand = MayCommand(*leader);
  // Set before the buttons get the event, so a click is judged by the present state. GetTooltip
  // goes through the same conditions to say why promotion is barred.
  EnableIf(*promoteButton, mayCommand && leader->rank >= 1 && leader->HasSkill());
  EnableIf(*removeButton, mayCommand);
  if (r == 0) {
    r = promoteButton->HandleEvent(event);
    if (promoteButton->clicked && !promoteButton->disabled) {
      PostPromoteLeader(*leader->country->GetTypedId(), leader, 0);
      ReturnTo(unit);
      return r;
    }
  }
  if (r == 0) {
    r = removeButton->HandleEvent(event);
    if (removeButton->clicked && !removeButton->disabled) {
      // The null id in the leader's place takes the command away without naming a successor.
      PostReplaceLeader(*leader->country->GetTypedId(), *unit->GetTypedId(), kNullId);
      ReturnTo(unit);
      return r;
    }
  }
  if (backButton->clicked) {
    ReturnTo(unit);
    return r;
  }
  // The sort buttons belong to the candidate list and are parked while the history is shown. The
  // chosen key stays in sortKey, so later rebuilds keep the order.
  if (!historyShown && r == 0) {
    struct Sort {
      Button* button;
      uint32_t key;
    };
    for (const Sort& s : {Sort{sortByNameButton.get(), kByName}, Sort{sortByRankButton.get(), kByRank},
                          Sort{sortBySkillButton.get(), kBySkill}}) {
      r = s.button->HandleEvent(event);
      if (s.button->clicked) {
        sortKey = s.key;
        RebuildList();
      }
      if (r != 0) break;
    }
  }
  // Another machine's player leads the country: its switches are not this player's to set.
  const bool inControl = leader->country && leader->country->IsLocalPlayerInControl();
  EnableIf(*autoPromoteBox, inControl);
  EnableIf(*autoAssignBox, inControl);
  if (r == 0) r = autoPromoteBox->HandleEvent(event);
  if (r == 0) r = autoAssignBox->HandleEvent(event);
  // Copied at each event that gets this far, clicked or not, so the boxes decide while the panel
  // is open. A player without control leaves the settings untouched.
  if (inControl && TheUserSettings) {
    TheUserSettings->autoPromoteLeaders = autoPromoteBox->IsDown() ? 1 : 0;
    TheUserSettings->autoAssignLeaders = autoAssignBox->IsDown() ? 1 : 0;
  }
  if (r == 0) r = PlayerPanel::HandleEvent(event);
  return r;
}

int LeaderPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  const uint16_t white = RgbTo16(255, 255, 255);
  auto shadowed = [&](const std::string& text, int32_t px, int32_t py) {
    if (font && target) font->DrawTextShadowed(text.c_str(), px, py, target, white);
  };
  Leader* leader = GetLeader();
  if (leader) {
    pictureButton->MoveToAndDraw(32, 120);
    cardBackground->MoveToAndDraw(70, 133);
    shadowed(leader->GetName(), 76, 118);
    shadowed(leader->GetRankName(), 76, 132);
    shadowed(FormatLeaderSkillLine(*leader), 76, 146);
    shadowed(HighestTraitName(*leader), 76, 160);
    promoteButton->MoveToAndDraw(32, 176);
    removeButton->MoveToAndDraw(132, 176);
    bookButton->MoveToAndDraw(190, 135);
  } else {
    // The parts of a leader who is gone are moved away, or they would still react to the mouse
    // where they were last drawn.
    for (Drawable* d : {static_cast<Drawable*>(pictureButton.get()), cardBackground.get(),
                        static_cast<Drawable*>(promoteButton.get()), static_cast<Drawable*>(removeButton.get()),
                        static_cast<Drawable*>(bookButton.get())})
      Park(*d);
  }
  if (historyShown && historyList) {
    for (Button* b : {sortBySkillButton.get(), sortByRankButton.get(), sortByNameButton.get()}) Park(*b);
    historyList->SetPosition(32, 218);
    historyList->Draw(arg);
  } else {
    if (listHeader) listHeader->MoveToAndDraw(0, 220);
    if (font && target) font->DrawText(GetText("AVAIL_REPL"), 8, 220, target, white);
    sortBySkillButton->MoveToAndDraw(224, 220);
    sortByRankButton->MoveToAndDraw(200, 220);
    sortByNameButton->MoveToAndDraw(176, 220);
    leaderList->SetPosition(32, 248);
    leaderList->Draw(arg);
  }
  // One Drawable serves for both lines, moved between the two draws.
  rule->MoveToAndDraw(0, 208);
  rule->MoveToAndDraw(0, 576);
  backButton->MoveToAndDraw(176, 616);
  // The two switches and their labels follow the panel's x, while the parts above are placed at
  // fixed coordinates.
  const int32_t x = GetPosition().x;
  autoPromoteBox->MoveToAndDraw(x + 16, 592);
  autoAssignBox->MoveToAndDraw(x + 16, 616);
  if (font && target) {
    font->DrawText(GetText("AUTOPROMOT"), x + 46, 594, target, 0xFFFF);
    font->DrawText(GetText("AUTOASSIGN"), x + 46, 618, target, 0xFFFF);
  }
  return 0;
}

const char* LeaderPanel::GetTooltip(int32_t px, int32_t py) {
  Leader* leader = GetLeader();
  // The picture answers even while the history is open; nothing after it in this method does.
  if (leader && Hits(pictureButton.get(), px, py)) return Keep(leader->GetDescription());
  if (historyShown) return nullptr;
  if (Hits(promoteButton.get(), px, py)) {
    if (!leader) return nullptr;
    if (!promoteButton->disabled) return GetText("LEADER_PROMOTE_IRO1");
    // The first failed condition is named, in the order rank, skill, command: rank 0 gives IRO2
    // even when the skill is missing too. IRO4 is left for a player who may not command the
    // leader.
    if (leader->rank < 1) return GetText("LEADER_PROMOTE_IRO2");
    if (!leader->HasSkill()) return GetText("LEADER_PROMOTE_IRO3");
    return GetText("LEADER_PROMOTE_IRO4");
  }
  if (leaderList->HitTest(px, py)) {
    for (ListNode<Widget*>* n = leaderList->GetHead(); n; n = n->next) {
      Widget* w = n->value;
      if (!w || w->GetKind() != LeaderListItem::kKind) continue;
      // Rows scrolled out of view are still in the list, so those that start outside its window
      // are skipped: with the list at 248, a row at y 247 is not asked and one at 248 is.
      if (w->y < leaderList->y || w->y >= leaderList->y + leaderList->height) continue;
      auto* row = static_cast<LeaderListItem*>(w);
      // The picture is part of the row, so it has to be asked first or the row's description would
      // hide its text.
      if (row->IsOverPicture(px, py)) return GetText("LEADER_GIVE_COMMAND");
      if (row->HitTest(px, py)) return row->GetTooltip(px, py);
    }
  }
  return nullptr;
}

const char* LeaderPanel::GetTooltipDetail(int32_t px, int32_t py) {
  // Asked before the history check, unlike in GetTooltip, so the promote button gives its detail
  // with the history open as well.
  if (Hits(promoteButton.get(), px, py)) return GetText("LEADER_PROMOTE_DRO");
  if (historyShown) return nullptr;
  if (Hits(sortBySkillButton.get(), px, py)) return GetText("LEAD_SORT_SKILL");
  if (Hits(sortByRankButton.get(), px, py)) return GetText("LEAD_SORT_RANK");
  if (Hits(sortByNameButton.get(), px, py)) return GetText("LEAD_SORT_NAME");
  return nullptr;
}

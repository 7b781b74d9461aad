// The leader panel on the sample world: its candidates and their order, the promote and
// remove orders and their enabling, the rows' command clicks, the automation boxes, the
// history book and the card's checked texts.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/CountryMessages.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "military/UnitList.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/military/LeaderListRow.h"
#include "ui/military/LeaderPanel.h"

namespace {

using playertest::PlayerWorldFixture;

// Index of the leader panel in player->panels, and also the value that ShowPanel takes and
// currentPanel holds. A currentPanel of 0 means that no panel is shown.
constexpr int32_t kLeaderPanel = 8;
constexpr int32_t kUnitPanel = 5;

// These are globals because the two hooks LoseControl installs are plain function pointers, which
// cannot capture the fixture.
NetworkFacts g_network;
int32_t g_playerSlot = 1;
// Ignores the player id it is asked about, so whoever holds the country is reported in slot
// g_playerSlot.
int32_t SlotOf(uint32_t) { return g_playerSlot; }

class LeaderPanelTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    timer->date = GameDate(0, 0, 0, 1936);
    land = Find([](const Province& p) { return p.IsLand(); });
    ASSERT_GT(land, 0u);
    panel = dynamic_cast<LeaderPanel*>(player->panels[kLeaderPanel].get());
    ASSERT_NE(panel, nullptr);
    schedulerService.emplace(TheScheduler, &scheduler);
    settingsService.emplace(TheUserSettings, &settings);
    // The player's country is this machine's player's.
    controller.emplace(CountryControllerTable[kPlayer], 1u);
    ASSERT_TRUE(player->GetCountry()->IsLocalPlayerInControl());
  }
  void TearDown() override {
    InstallPlayerSlotLookup(nullptr);
    networkService.reset();
    player->selectedUnits->DeselectAll();
    player->ShowPanel(0);
    scheduler.Clear();
    controller.reset();
    settingsService.reset();
    schedulerService.reset();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }

  Leader* NewLeader(const char* name, int32_t rank, int32_t skill, int32_t category = 0) {
    auto* l = new Leader(TypedId(kLeaderIdType, nextLeader++));
    l->SetName(name);
    l->SetCategory(category);
    l->rank = rank;
    l->SetMaxSkill(kLeaderMaxSkill);
    l->SetSkill(skill);
    l->startYear = 1930;
    player->GetCountry()->leaders.AddTail(l);
    l->SetCountry(player->GetCountry());
    return l;
  }
  // A corps of the player under the leader.
  Unit* Commanded(Leader* l) {
    Unit* u = Add(kPlayer, kArmy, land, kInfantry, 2);
    u->AssignLeader(*l->GetTypedId());
    EXPECT_EQ(u->leader, l);
    return u;
  }
  // The unit alone selected and the panel opened from it and drawn.
  void Open(Unit* u) {
    player->selectedUnits->DeselectAll();
    player->SelectUnit(u);
    player->ShowPanel(kLeaderPanel);
    ASSERT_EQ(player->currentPanel, kLeaderPanel);
    Draw();
  }
  void Draw() {
    Display::backBuffer->Fill(0);
    panel->Draw(0);
  }
  static Point Centre(Drawable& d) {
    const Point at = d.GetPosition();
    return {at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2};
  }
  void Click(Drawable& d) {
    const Point c = Centre(d);
    panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBDOWN, c.x, c.y).get());
    panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, c.x, c.y).get());
    if (player->currentPanel == kLeaderPanel) Draw();
  }
  // Any event: the panel enables its buttons afresh and runs its checks.
  void Refresh() { panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSEMOVE, 2, 2).get()); }
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (ListNode<Widget*>* n = panel->leaderList->GetHead(); n; n = n->next)
      if (const Leader* l = static_cast<LeaderListItem*>(n->value)->GetLeader()) names.emplace_back(l->GetName());
    return names;
  }
  LeaderListItem* RowOf(const Leader* l) {
    for (ListNode<Widget*>* n = panel->leaderList->GetHead(); n; n = n->next)
      if (auto* row = static_cast<LeaderListItem*>(n->value); row->GetLeader() == l) return row;
    return nullptr;
  }
  const RecordedEvent* Ran(const RecordingSink& sink, uint16_t type) {
    scheduler.RunAll();
    for (const RecordedEvent& e : sink.events)
      if (e.type == type) return &e;
    return nullptr;
  }
  // Another player's slot holds the country in a network game.
  void LoseControl() {
    g_network = {};
    g_network.active = true;
    g_playerSlot = 0;
    networkService.emplace(TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; });
    InstallPlayerSlotLookup(SlotOf);
    ASSERT_FALSE(player->GetCountry()->IsLocalPlayerInControl());
  }

  uint32_t land = 0;
  uint32_t nextLeader = 50001;
  LeaderPanel* panel = nullptr;
  // Settings and scheduler are declared before the optionals that refer to them. Members are
  // destroyed in reverse order, so the services would go first even if TearDown had not reset
  // them.
  UserSettings settings;
  Scheduler scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
  std::optional<ScopedService<UserSettings>> settingsService;
  std::optional<ScopedValue<NetworkFacts* (*)()>> networkService;
  std::optional<ScopedValue<uint32_t>> controller;
};

TEST_F(LeaderPanelTest, CandidatesAreTheActiveLeadersOfHisKindSortedStablyByTheChosenKey) {
  Leader* shown = NewLeader("Gen. Mid", 2, 3);
  NewLeader("alpha", 1, 1);
  NewLeader("Bravo", 2, 5);
  NewLeader("charlie", 0, 5);
  NewLeader("Delta", 2, 0);
  NewLeader("Adm. Sea", 0, 9, 1);  // a fleet's
  // Like the admiral and Late he has rank 0 and skill 9. Anyone wrongly let through would stand
  // near the top, and the exact comparison of names would fail.
  NewLeader("Echo", 0, 9)->dormant = 1;
  Leader* late = NewLeader("Late", 0, 9);
  late->startYear = 1940;
  Unit* corps = Commanded(shown);
  Commanded(NewLeader("Foxtrot", 3, 2));  // commands another corps: still a candidate
  Open(corps);
  struct Case {
    const char* what;
    Button* button;
    uint32_t key;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"by name, case ignored", panel->sortByNameButton.get(), LeaderPanel::kByName,
       {"alpha", "Bravo", "charlie", "Delta", "Foxtrot", "Gen. Mid"}},
      {"by skill, most first; ties in list order", panel->sortBySkillButton.get(), LeaderPanel::kBySkill,
       {"Bravo", "charlie", "Gen. Mid", "Foxtrot", "alpha", "Delta"}},
      {"by rank, highest first; ties in list order", panel->sortByRankButton.get(), LeaderPanel::kByRank,
       {"charlie", "alpha", "Bravo", "Delta", "Gen. Mid", "Foxtrot"}},
  };
  // All cases click on the same open panel. By skill the values run 5, 5, 3, 2, 1, 0, with Bravo
  // and charlie tied at 5; by rank they run 0, 1, 2, 2, 2, 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click(*c.button);
    EXPECT_EQ(panel->sortKey, c.key);
    EXPECT_EQ(RowNames(), c.names);
  }
}

TEST_F(LeaderPanelTest, OpeningTakesTheFirstSelectedUnitsLeaderAndClearsTheSelection) {
  Leader* first = NewLeader("Gen. First", 2, 3);
  Leader* second = NewLeader("Gen. Second", 2, 3);
  Unit* a = Commanded(first);
  Unit* b = Commanded(second);
  player->selectedUnits->DeselectAll();
  // The order of these two calls decides the result: a is selected first, so its leader is the one
  // shown, although b is selected as well.
  player->SelectUnit(a);
  player->SelectUnit(b);
  player->ShowPanel(kLeaderPanel);
  EXPECT_EQ(player->currentPanel, kLeaderPanel);
  EXPECT_EQ(panel->GetLeader(), first);
  EXPECT_EQ(panel->unitId, *a->GetTypedId());
  EXPECT_TRUE(player->selectedUnits->IsEmpty());
  // Without a selection the leader set from outside is shown.
  panel->SetLeader(*second->GetTypedId());
  // The opening above emptied the selection, so no unit competes with the leader just set, and the
  // panel finds his unit from him.
  player->ShowPanel(kLeaderPanel);
  EXPECT_EQ(panel->GetLeader(), second);
  EXPECT_EQ(panel->unitId, *b->GetTypedId());
  // A unit under its built-in leader has no leader to show.
  Unit* bare = Add(kPlayer, kArmy, land, kInfantry, 1);
  player->SelectUnit(bare);
  player->ShowPanel(kLeaderPanel);
  // The panel was open on the second leader. A selected unit without a leader closes it instead of
  // leaving him on show.
  EXPECT_EQ(player->currentPanel, 0);
}

TEST_F(LeaderPanelTest, PromoteIsDisabledAtTheHighestRankOrWithoutSkillAndSaysWhy) {
  struct Case {
    int32_t rank, skill;
    bool enabled;
    const char* tooltip;
  };
  // The rank is judged before the skill: 0/0 gives the same text as 0/3, and the text for missing
  // skill appears only at 2/0, where a promotion would otherwise be possible.
  const Case cases[] = {{0, 3, false, "LEADER_PROMOTE_IRO2"},
                        {0, 0, false, "LEADER_PROMOTE_IRO2"},
                        {2, 0, false, "LEADER_PROMOTE_IRO3"},
                        {2, 3, true, "LEADER_PROMOTE_IRO1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rank) + "/" + std::to_string(c.skill));
    Unit* corps = Commanded(NewLeader("Gen. Case", c.rank, c.skill));
    Open(corps);
    Refresh();
    EXPECT_EQ(!panel->promoteButton->disabled, c.enabled);
    const Point at = Centre(*panel->promoteButton);
    const char* tip = panel->GetTooltip(at.x, at.y);
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, GetText(c.tooltip));
    EXPECT_STREQ(panel->GetTooltipDetail(at.x, at.y), GetText("LEADER_PROMOTE_DRO"));
    // A new sink for each case, so that an event recorded in one case cannot satisfy the next. The
    // click is made on the disabled button too, to show that it posts nothing.
    RecordingSink sink;
    Click(*panel->promoteButton);
    EXPECT_EQ(Ran(sink, CKQEVT_PROMOTE_LEADER) != nullptr, c.enabled);
  }
}

TEST_F(LeaderPanelTest, PromotePostsTheRequestWithFlagZeroAndReturnsToTheUnit) {
  Leader* leader = NewLeader("Gen. Up", 2, 3);
  Unit* corps = Commanded(leader);
  Open(corps);
  Refresh();
  RecordingSink sink;
  Click(*panel->promoteButton);
  const RecordedEvent* e = Ran(sink, CKQEVT_PROMOTE_LEADER);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->receiver, *player->GetCountry()->GetTypedId());
  EXPECT_EQ(e->Id(14), *leader->GetTypedId());
  EXPECT_EQ(e->U8(20), 0);
  EXPECT_EQ(leader->rank, 1);
  EXPECT_EQ(leader->skill, 2) << "a promotion by hand costs a level of skill";
  EXPECT_EQ(player->currentPanel, kUnitPanel);
  ASSERT_EQ(player->selectedUnits->GetCount(), 1u);
  EXPECT_EQ(player->selectedUnits->GetHead()->value, corps);
}

TEST_F(LeaderPanelTest, RemovePostsAReplaceWithTheNullIdAndShowsTheUnit) {
  Leader* leader = NewLeader("Gen. Gone", 2, 3);
  Unit* corps = Commanded(leader);
  Open(corps);
  RecordingSink sink;
  Click(*panel->removeButton);
  EXPECT_EQ(player->currentPanel, kUnitPanel);
  const RecordedEvent* e = Ran(sink, CKQEVT_REPLACE_LEADER);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->receiver, *player->GetCountry()->GetTypedId());
  EXPECT_EQ(e->Id(14), *corps->GetTypedId());
  EXPECT_EQ(e->Id(20), kNullId);
  EXPECT_EQ(corps->leader, nullptr);
  EXPECT_TRUE(player->GetCountry()->leaders.Contains(leader)) << "he waits in the pool";
}

TEST_F(LeaderPanelTest, ACandidatesPictureGivesHimTheUnit) {
  Leader* shown = NewLeader("Gen. Old", 2, 3);
  Leader* fresh = NewLeader("Gen. New", 1, 4);
  Unit* corps = Commanded(shown);
  Open(corps);
  LeaderListItem* row = RowOf(fresh);
  ASSERT_NE(row, nullptr);
  const Point at = Centre(*row->pictureButton);
  EXPECT_STREQ(panel->GetTooltip(at.x, at.y), GetText("LEADER_GIVE_COMMAND"));
  RecordingSink sink;
  Click(*row->pictureButton);
  EXPECT_EQ(player->currentPanel, kLeaderPanel) << "a leader without a unit: the panel stays until the order ran";
  const RecordedEvent* e = Ran(sink, CKQEVT_REPLACE_LEADER);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Id(14), *corps->GetTypedId());
  EXPECT_EQ(e->Id(20), *fresh->GetTypedId());
  EXPECT_EQ(corps->leader, fresh);
  // The panel notices the change of command only while handling an event. The order has already
  // run, but without this mouse move the leader panel would still be the current one.
  Refresh();
  EXPECT_EQ(player->currentPanel, kUnitPanel) << "the shown leader lost the unit";
  ASSERT_EQ(player->selectedUnits->GetCount(), 1u);
  EXPECT_EQ(player->selectedUnits->GetHead()->value, corps);
}

TEST_F(LeaderPanelTest, TheShownLeadersOwnPictureInTheListShowsHisUnitAtOnce) {
  Leader* shown = NewLeader("Gen. Self", 2, 3);
  Unit* corps = Commanded(shown);
  Open(corps);
  LeaderListItem* row = RowOf(shown);
  ASSERT_NE(row, nullptr);
  RecordingSink sink;
  Click(*row->pictureButton);
  // Looked at before the order runs. Unlike a candidate without a unit, this leader already has
  // one, so the panel can change at once. The order still goes out, but it names the leader the
  // corps already has and changes nothing.
  EXPECT_EQ(player->currentPanel, kUnitPanel);
  const RecordedEvent* e = Ran(sink, CKQEVT_REPLACE_LEADER);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Id(20), *shown->GetTypedId());
  EXPECT_EQ(corps->leader, shown);
}

TEST_F(LeaderPanelTest, WithoutControlTheBoxesAreDisabledAndNoOrderGoesOut) {
  Leader* shown = NewLeader("Gen. Held", 2, 3);
  Leader* other = NewLeader("Gen. Other", 1, 4);
  Unit* corps = Commanded(shown);
  // The two switches start with opposite values, so boxes wired to each other's setting would fail
  // the checks after opening.
  settings.autoPromoteLeaders = 0;
  settings.autoAssignLeaders = 1;
  Open(corps);
  EXPECT_FALSE(panel->autoPromoteBox->IsDown());
  EXPECT_TRUE(panel->autoAssignBox->IsDown());
  // Control is lost while the panel is open. The boxes must therefore be disabled by the next
  // event, not just at opening.
  LoseControl();
  Refresh();
  EXPECT_TRUE(panel->autoPromoteBox->disabled);
  EXPECT_TRUE(panel->autoAssignBox->disabled);
  RecordingSink sink;
  Click(*panel->autoPromoteBox);
  Click(*panel->autoAssignBox);
  EXPECT_EQ(settings.autoPromoteLeaders, 0);
  EXPECT_EQ(settings.autoAssignLeaders, 1);
  Click(*panel->promoteButton);
  Click(*panel->removeButton);
  Click(*RowOf(other)->pictureButton);
  scheduler.RunAll();
  EXPECT_EQ(Ran(sink, CKQEVT_PROMOTE_LEADER), nullptr);
  EXPECT_EQ(Ran(sink, CKQEVT_REPLACE_LEADER), nullptr);
  EXPECT_EQ(corps->leader, shown);
  EXPECT_EQ(player->currentPanel, kLeaderPanel);
}

TEST_F(LeaderPanelTest, InControlTheBoxesSetTheirSwitches) {
  Unit* corps = Commanded(NewLeader("Gen. Free", 2, 3));
  settings.autoPromoteLeaders = 0;
  settings.autoAssignLeaders = 1;
  Open(corps);
  // After each click both settings are compared, which shows that a box flips its own switch and
  // leaves the other alone.
  Click(*panel->autoPromoteBox);
  EXPECT_EQ(settings.autoPromoteLeaders, 1);
  EXPECT_EQ(settings.autoAssignLeaders, 1);
  Click(*panel->autoAssignBox);
  EXPECT_EQ(settings.autoPromoteLeaders, 1);
  EXPECT_EQ(settings.autoAssignLeaders, 0);
}

TEST_F(LeaderPanelTest, TheBookTwiceKeepsTheSortAndTheScrollPosition) {
  Unit* corps = Commanded(NewLeader("Gen. Reader", 2, 3));
  for (int i = 0; i < 12; ++i) NewLeader(("Gen. " + std::string(1, static_cast<char>('A' + (i * 5) % 12))).c_str(), i % 4, i % 6);
  Open(corps);
  Click(*panel->sortByNameButton);
  for (int i = 0; i < 3; ++i) Click(*panel->leaderList->downButton);
  ASSERT_TRUE(panel->leaderList->IsScrolled());
  // Remembers the widget itself, not its leader. The last check thus asks for the same row object
  // at the top after the book was opened and closed.
  const Widget* firstShown = panel->leaderList->firstVisible->value;
  const std::vector<std::string> names = RowNames();
  Click(*panel->bookButton);
  EXPECT_TRUE(panel->historyShown);
  ASSERT_NE(panel->historyList, nullptr);
  Click(*panel->bookButton);
  EXPECT_FALSE(panel->historyShown);
  EXPECT_EQ(panel->historyList, nullptr);
  EXPECT_EQ(panel->sortKey, LeaderPanel::kByName);
  EXPECT_EQ(RowNames(), names);
  ASSERT_NE(panel->leaderList->firstVisible, nullptr);
  EXPECT_EQ(panel->leaderList->firstVisible->value, firstShown);
}

TEST_F(LeaderPanelTest, AListedLeaderWhoLeftTheCountryIsDroppedAtTheNextEvent) {
  Unit* corps = Commanded(NewLeader("Gen. Stays", 2, 3));
  Leader* leaving = NewLeader("Gen. Leaves", 1, 3);
  Open(corps);
  ASSERT_NE(RowOf(leaving), nullptr);
  player->GetCountry()->leaders.Remove(leaving);
  countries[kAlly]->leaders.AddTail(leaving);
  leaving->SetCountry(countries[kAlly]);
  Refresh();
  EXPECT_EQ(RowOf(leaving), nullptr);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Gen. Stays"});
}

TEST_F(LeaderPanelTest, TheSkillLineTakesOnlyTextsThatFitTheirArguments) {
  Leader* leader = NewLeader("Gen. Texts", 2, 3);
  // Halfway between the thresholds of skill 3 and skill 4, which the first case prints as 50%.
  leader->experience = (Leader::GetSkillThreshold(3) + Leader::GetSkillThreshold(4)) / 2.0f;
  struct Case {
    const char* skill;
    const char* experience;
    const char* expected;
  };
  // Only a text whose conversions match the one value given is formatted. The others come out
  // unchanged: %s would read a number as a pointer, a second %d has no argument, and %n would
  // write to memory.
  const Case cases[] = {{"Skill %d", "Exp %.0f%%", "Skill 3 Exp 50%"},
                        {"Skill %s", "Exp %s", "Skill %s Exp %s"},
                        {"Skill %d of %d", "Exp %n", "Skill %d of %d Exp %n"},
                        {"Skill", "Exp", "Skill Exp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // strcpy returns its destination, so the new copy, one char longer for the terminator, goes
    // straight into the database. A later Insert under the same key replaces the text for the next
    // case.
    TheTextDatabase.Insert("LEADER_SKILL", std::strcpy(new char[std::strlen(c.skill) + 1], c.skill));
    TheTextDatabase.Insert("LEADER_EXP", std::strcpy(new char[std::strlen(c.experience) + 1], c.experience));
    EXPECT_EQ(FormatLeaderSkillLine(*leader), c.expected);
  }
}

TEST_F(LeaderPanelTest, TheCardNamesTheHighestHeldTraitOrNothing) {
  Leader* leader = NewLeader("Gen. Traits", 2, 3);
  // No trait gives an empty string, not null. With traits 2 and 9 held, the larger number is the
  // one named.
  EXPECT_STREQ(HighestTraitName(*leader), "");
  leader->AddTrait(2);
  leader->AddTrait(9);
  EXPECT_STREQ(HighestTraitName(*leader), GetTraitName(9));
}

}  // namespace

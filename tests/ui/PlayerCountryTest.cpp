#include "ui/LocalPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "PlayerFixture.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "events/SessionState.h"
#include "engine/Input.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Development.h"
#include "ui/DotLayer.h"
#include "support/LedCountry.h"
#include "support/ScopedIdRegistries.h"
#include "ui/GameScreen.h"
#include "ui/TutorialPlayer.h"

namespace {

using qortest::ScopedIdRegistries;

class PlayerCountryTest : public playertest::PlayerFixture {};

TEST_F(PlayerCountryTest, ItIsTheLocalPlayerFromConstructionToDestruction) {
  for (int round = 0; round < 2; ++round) {
    auto player = qortest::LedCountry<>(3);
    EXPECT_EQ(TheLocalPlayer, player.get());
    ASSERT_NE(player->buttons, nullptr);
    ASSERT_NE(GetDotLayer(), nullptr);
    EXPECT_EQ(GetDotLayer()->owner, player.country());
    EXPECT_EQ(player->currentPanel, 0);
    for (const auto& panel : player->panels) EXPECT_NE(panel, nullptr);
    EXPECT_EQ(player->relationsCountry, player.country());
    EXPECT_FALSE(player->IsPaused());
    EXPECT_EQ(player->lastGroupRecalled, -1);
    EXPECT_GT(screen->interfaceButtons.size(), 40u);
    player.reset();
    // Made twice, nothing stays behind: the sanitizer sees any leak.
    EXPECT_EQ(TheLocalPlayer, nullptr);
    EXPECT_EQ(screen->dotLayer, nullptr) << "the layer of an ended game is freed with its owner";
    EXPECT_TRUE(screen->interfaceButtons.empty());
    EXPECT_TRUE(screen->inputListeners.empty());
  }
}

TEST_F(PlayerCountryTest, TheButtonsOfTheFileAreWiredToTheCountry) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  InterfaceButtonSet& set = *player.buttons;
  struct Case {
    int32_t id;
    bool told;
    bool momentary;
  };
  const Case cases[] = {{0, true, false},  {5, true, false},  {16, false, false}, {23, true, false},
                        {26, true, true},  {31, true, true},  {34, true, false},  {57, false, false},
                        {62, false, false}, {63, true, false}, {64, true, false}};
  for (const Case& c : cases) {
    InterfaceButton* b = set.GetButton(c.id);
    ASSERT_NE(b, nullptr) << c.id;
    EXPECT_EQ(b->listener == &player, c.told) << c.id;
    EXPECT_EQ(b->momentary, c.momentary) << c.id;
  }
  EXPECT_EQ(set.GetButton(56)->hotkey, kKeyPause);
  EXPECT_TRUE(set.GetButton(56)->solid);
  EXPECT_TRUE(set.GetButton(44)->disabled);
  player.RefreshFlag();
  EXPECT_EQ(player.flagPicture->frameCount, 25);
  EXPECT_EQ(player.flagPicture->ticksPerFrame, 10);
}

TEST_F(PlayerCountryTest, ThePauseCountsEachOnAgainstItsOff) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  player.SetPause(false);
  EXPECT_FALSE(player.IsPaused()) << "an off at zero stays at zero";
  for (int i = 0; i < 3; ++i) player.SetPause(true);
  player.SetPause(false);
  player.SetPause(false);
  EXPECT_TRUE(player.IsPaused()) << "three on, two off";
  player.SetPause(false);
  EXPECT_FALSE(player.IsPaused());
  player.SetPause(true);
  EXPECT_TRUE(player.IsPaused()) << "the extra off was not counted";
}

TEST_F(PlayerCountryTest, PanelsBesideUnitsAndBattlesClearTheSelection) {
  ScopedIdRegistries ids;
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  struct Case {
    int32_t panel;
    bool keeps;
  };
  // The combat panels need a battle: without one they show the battle list (their own tests).
  // The leader panel takes the first unit's leader and lets the selection go (its own tests).
  for (const Case c : {Case{4, false}, Case{5, true}, Case{7, true}, Case{9, false}, Case{0, false}}) {
    LandUnit a(kNullId, player.GetCountry()), b(kNullId, player.GetCountry()), d(kNullId, player.GetCountry());
    for (Unit* u : {&a, &b, &d}) player.selectedUnits->AddTail(u);
    player.ShowPanel(c.panel);
    EXPECT_EQ(player.currentPanel, c.panel);
    EXPECT_EQ(player.selectedUnits->GetCount(), c.keeps ? 3u : 0u) << c.panel;
    player.selectedUnits->RemoveAll();
  }
}

TEST_F(PlayerCountryTest, APanelOutsideTheTableIsIgnored) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  player.ShowPanel(4);
  for (int32_t bad : {-1, 23, 1000}) {
    player.ShowPanel(bad);
    EXPECT_EQ(player.currentPanel, 4);
    EXPECT_EQ(player.previousPanel, 0);
  }
  player.ShowPanel(21);
  EXPECT_EQ(player.previousPanel, 4);
}

TEST_F(PlayerCountryTest, TheLayoutPlacesTheButtonsForThePanel) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  InterfaceButtonSet& set = *player.buttons;
  auto at = [&](int32_t id) { return std::pair{set.GetButton(id)->x, set.GetButton(id)->y}; };
  player.ShowPanel(0);
  EXPECT_TRUE(player.IsMapPanelActive());
  EXPECT_EQ(at(34), std::pair(8, 744));
  EXPECT_EQ(at(41), std::pair(8 + 9 * 24, 744));
  EXPECT_EQ(at(64), std::pair(185, 24));
  EXPECT_EQ(at(5), std::pair(230, 672));
  EXPECT_EQ(at(6), std::pair(230, 720));
  EXPECT_EQ(at(29), std::pair(88, 62));
  EXPECT_EQ(at(23), std::pair(952, 48));
  EXPECT_EQ(at(63), std::pair(220, 24));
  EXPECT_EQ(at(46), std::pair(10000, 10000));
  EXPECT_EQ(at(0), std::pair(kParkedAt, kParkedAt)) << "a button the layout does not place stays parked";
  EXPECT_TRUE(set.GetButton(2)->momentary);
  for (int32_t full : {14, 15, 19}) {
    player.ShowPanel(full);
    EXPECT_FALSE(player.IsMapPanelActive()) << full;
    EXPECT_EQ(at(34), std::pair(-100, -100));
    EXPECT_EQ(at(5), std::pair(-100, -100));
    EXPECT_EQ(at(25), std::pair(860, 24));
  }
}

TEST_F(PlayerCountryTest, OnlyThePanelsBesideTheMapAreMapPanels) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  for (int32_t panel = -1; panel <= 23; ++panel) {
    player.currentPanel = panel;
    const bool beside =
        (panel >= 0 && panel <= 13) || panel == 16 || panel == 17 || panel == 18 || panel == 20;
    EXPECT_EQ(player.IsMapPanelActive(), beside) << "panel " << panel;
  }
}

TEST_F(PlayerCountryTest, DeployItemAndDivisionAreKeptByIdentity) {
  ScopedIdRegistries ids;
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  EXPECT_EQ(player.GetDeployItem(), nullptr);
  auto* item = new Development(kNullId);
  item->AssignNewId();  // an order takes its id when placed
  auto* division = new ArmyDivision(kNullId, player.GetCountry());
  player.SetDeployItem(item);
  player.SetCurrentDivision(division);
  EXPECT_EQ(player.GetDeployItem(), item);
  EXPECT_EQ(player.GetCurrentDivision(), division);
  delete item;
  delete division;
  EXPECT_EQ(player.GetDeployItem(), nullptr) << "a destroyed item is not found again";
  EXPECT_EQ(player.GetCurrentDivision(), nullptr);
  player.SetDeployItem(nullptr);
  EXPECT_TRUE(player.deployItemId.IsNull());
}

TEST_F(PlayerCountryTest, TheWarNoticeNamesBothCountriesOnlyAtWar) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  Country other(7);
  player.GetCountry()->SetName("Germany");
  other.SetName("Poland");
  const char format[] = "%s is at war with %s";
  TheTextDatabase.Insert("ALR_WAR", std::strcpy(new char[sizeof format], format));
  EXPECT_STREQ(FormatWarNotice(nullptr, &other), "");
  player.GetCountry()->relations.Get(7).war = 1;
  EXPECT_STREQ(FormatWarNotice(nullptr, &other), "Germany is at war with Poland");
  EXPECT_STREQ(FormatWarNotice(player.GetCountry(), player.GetCountry()), "");
  // A name that overflows the shared buffer is cut, never written past it.
  other.SetName(std::string(600, 'P').c_str());
  EXPECT_EQ(std::string(FormatWarNotice(player.GetCountry(), &other)).size(), 255u);
  EXPECT_STREQ(EmptyText(), "");
  TheTextDatabase.ClearAll();
}

TEST_F(PlayerCountryTest, PanelHeadersKeepToTheirSize) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  const std::string longText(300, 'h');
  player.SetPanelHeader(longText.c_str(), "Berlin");
  EXPECT_EQ(std::string(player.panelHeader1), std::string(255, 'h'));
  EXPECT_STREQ(player.panelHeader2, "Berlin");
  // The empty panel clears them unless a river is selected.
  player.ShowPanel(0);
  EXPECT_STREQ(player.panelHeader1, " ");
  player.SetPanelHeader(nullptr, nullptr);
  EXPECT_STREQ(player.panelHeader2, "");
}

// Global, so that the lookup in the next test, a lambda without captures, can return its address.
GameFacts g_facts;

TEST_F(PlayerCountryTest, TheTutorialSwitchesButtonsOffAndSeesTheLastPress) {
  g_facts.tutorial = true;
  auto* lookup = TheSessionState.game;
  TheSessionState.game = [] { return &g_facts; };
  {
    qortest::LedCountry<TutorialPlayer> tutorialCountry(3);
    TutorialPlayer& tutorial = *tutorialCountry;
    tutorial.disabledButtons = {34};
    tutorial.ShowPanel(0);
    InterfaceButtonSet& set = *tutorial.buttons;
    EXPECT_TRUE(set.GetButton(34)->disabled) << "the layout switches it off";
    set.GetButton(34)->Update();
    EXPECT_TRUE(set.GetButton(34)->disabled);
    InterfaceButton& political = *set.GetButton(33);
    political.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBDOWN, political.x + 5, political.y + 5).get());
    political.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, political.x + 5, political.y + 5).get());
    EXPECT_EQ(tutorial.lastPressedButton, 33);
    g_facts.tutorial = false;
    set.GetButton(34)->Update();
    EXPECT_FALSE(set.GetButton(34)->disabled) << "outside a tutorial it is enabled again";
  }
  TheSessionState.game = lookup;
}

}  // namespace

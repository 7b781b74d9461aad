/*
 * Builds small scenario files, opens CountrySelection on them and checks which nations it offers,
 * where their shields stand and how it answers events. Nations travel from the scenario text
 * through the loaded header into slots, so slot 0 is the first nation written in the file. The
 * tests feed mouse and country-change events to Update and then read the screen's fields directly.
 * The loaded header sits in the global TheScenarioHeader, which outlives the screen and is freed
 * in TearDown.
 */
#include "shell/CountrySelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "core/Identity.h"
#include "core/UserSettings.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "engine/Drawable.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/Scheduler.h"
#include "shell/CountryChangePlate.h"
#include "shell/NationInfoPanel.h"
#include "support/ScopedSeams.h"

namespace {

using frontendtest::FrontEndFixture;

// Runs the screen against the country seams plus a UserSettings and a Globals of its own, so a
// test can set the player name or read the scenario name without touching another test's state.
class CountrySelectionTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    // The header is deleted and the pointer cleared before the next test opens a scenario;
    // deleting null is harmless when a test loaded none. The base class closes the display last.
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    DestroyIdRegistries();
    FrontEndFixture::TearDown();
  }
  // A scenario file whose header offers the nations (a tag, or "tag*" for a bottom one).
  std::string Scenario(const std::vector<std::string>& nations, const std::string& extra = "") {
    // The extra text lands inside the header block, ahead of the nations, so it must be header
    // entries such as "free = yes".
    std::string header = "name = \"T\"\nheader = {\n  name = \"T\"\n" + extra;
    for (std::string n : nations) {
      // Each n is a copy, so dropping the star leaves the caller's list as it was. "ENG*" becomes
      // "ENG = { bottom = yes }", and "GER" becomes "GER = { }". Tags must not be empty, because
      // back() needs a character.
      const bool bottom = n.back() == '*';
      if (bottom) n.pop_back();
      header += "  " + n + " = { " + (bottom ? "bottom = yes " : "") + "}\n";
    }
    header += "}\n";
    WriteData("scenarios/t.kqg", header);
    // The name goes back with a backslash and no extension, although the file was written as
    // "scenarios/t.kqg"; finding the file from that form is left to the screen.
    return "scenarios\\t";
  }
  // Presses and releases four pixels inside the shield's top left corner and returns what Update
  // gave for the release; the result of the press is dropped. The slot must hold a shield.
  int Click(CountrySelection& s, int32_t slot) {
    const int32_t x = s.shields[slot]->x + 4, y = s.shields[slot]->y + 4;
    auto down = Mouse(CKQEVT_MOUSELBDOWN, x, y);
    auto up = Mouse(CKQEVT_MOUSELBUP, x, y);
    s.Update(down.get());
    return static_cast<int>(s.Update(up.get()));
  }

  // Members are destroyed in reverse order, so each ScopedService goes before the object whose
  // address it was given. Keep every service below its object.
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
};

TEST_F(CountrySelectionTest, ShieldsAcrossTheTopAndTheVersusPictureOnlyWithBottomNations) {
  const std::vector<std::string> eleven = {"GER", "ENG", "FRA", "ITA", "SOV", "JAP", "USA", "HOL", "POR", "SPA", "TUR"};
  // The step is the distance between neighbouring shields on the left: 72 at zoom shift 0 for
  // three nations, 36 at zoom shift 1 for eleven.
  struct Case {
    std::vector<std::string> nations;
    int32_t step;
    int32_t zoom;
    bool versus;
  } cases[] = {
      {{"GER", "ENG", "FRA"}, 72, 0, false},
      {eleven, 36, 1, false},
      {{"GER", "ENG*", "ITA", "FRA*"}, 72, 0, true},
  };
  for (const Case& c : cases) {
    CountrySelection s(Scenario(c.nations).c_str());
    ASSERT_EQ(s.nationCount, static_cast<int32_t>(c.nations.size()));
    EXPECT_EQ(s.versus != nullptr, c.versus);
    // Left and right are the next free positions from each side. In the third case GER takes 288,
    // ENG 944, ITA 360 and FRA 872, which leaves left at 432 and right at 800.
    int32_t left = 288, right = 944;
    for (size_t i = 0; i < c.nations.size(); ++i) {
      ASSERT_NE(s.shields[i], nullptr);
      EXPECT_EQ(s.shields[i]->y, 80);
      if (c.nations[i].back() == '*') {
        EXPECT_EQ(s.shields[i]->x, right);
        right -= 72;
      } else {
        EXPECT_EQ(s.shields[i]->x, left) << i;
        EXPECT_EQ(s.shields[i]->zoomShift, c.zoom);
        left += c.step;
      }
    }
    if (s.versus) {
      // The versus picture is centred in the gap between the two groups: with 432 and 800 that is
      // 432 + (368 - width) / 2. The max keeps a gap that has closed from counting as negative.
      EXPECT_EQ(s.versus->x, left + (std::max(0, right - left) - s.versus->GetWidth()) / 2);
    }
    EXPECT_EQ(s.chosenSlot, -1);
    s.Draw(0);
  }
}

TEST_F(CountrySelectionTest, MoreNationsThanShieldSlotsFillOnlyTheSlots) {
  std::vector<std::string> many;
  // Takes tags whose lookup leads back to the same record, so a tag that resolves to another
  // record's id is left out and the 40 nations are distinct countries.
  for (int i = 1; i < kCountryTagRecords && many.size() < 40; ++i) {
    const std::string tag = CountryTagTable[i].tag;
    if (tag.size() == 3 && tag != "MIN" && FindCountryByTag(tag.c_str()) == CountryTagTable[i].id) many.push_back(tag);
  }
  ASSERT_EQ(many.size(), 40u);
  CountrySelection s(Scenario(many).c_str());
  // The count keeps the full 40 while only kMaxShields shields are checked, so code that walks the
  // shields can't use nationCount alone as its bound.
  EXPECT_EQ(s.nationCount, 40);
  for (int32_t i = 0; i < CountrySelection::kMaxShields; ++i) {
    ASSERT_NE(s.shields[i], nullptr);
    EXPECT_EQ(s.shields[i]->x, 288 + 36 * i);
  }
  s.Draw(0);
  EXPECT_EQ(s.AutoSelectByPlayerName("x : y"), -1);
}

TEST_F(CountrySelectionTest, AFileWithoutAHeaderOffersNoNationsOfTheFileBefore) {
  {
    // The first screen is gone before the second opens, but its two nations would show up below if
    // the load left the old header in place. The bare file has a name and no header block.
    CountrySelection first(Scenario({"ENG", "GER"}).c_str());
    ASSERT_EQ(first.nationCount, 2);
  }
  WriteData("scenarios/bare.kqg", "name = \"Bare\"\n");
  CountrySelection s("scenarios\\bare");
  EXPECT_EQ(s.header, nullptr);
  EXPECT_EQ(s.nationCount, 0);
  EXPECT_EQ(s.shields[0], nullptr);
}

// Reads the linked sample scenario instead of a generated one. With seven nations the step is
// still 72, so the last shield stands at 288 + 432 = 720.
TEST_F(CountrySelectionTest, SampleScenarioOffersItsNationsWithPicturesAndShields) {
  CountrySelection s("scenarios\\1936");
  ASSERT_EQ(s.nationCount, 7);
  EXPECT_EQ(s.versus, nullptr);
  for (int32_t i = 0; i < 7; ++i) {
    ASSERT_NE(s.shields[i], nullptr);
    EXPECT_EQ(s.shields[i]->frameCount, 4);
    EXPECT_GT(s.shields[i]->GetWidth(), 40) << "the shield picture exists";
    EXPECT_EQ(s.shields[i]->x, 288 + 72 * i);
  }
  EXPECT_STREQ(globals.scenarioName, "1936: The Road to War");
}

TEST_F(CountrySelectionTest, AClickChoosesAndASecondClickUnchooses) {
  CountrySelection s(Scenario({"GER", "ENG", "FRA"}).c_str());
  EXPECT_EQ(Click(s, 1), 3);
  EXPECT_EQ(s.chosenSlot, 1);
  EXPECT_EQ(Click(s, 2), 3);
  EXPECT_EQ(s.chosenSlot, 2);
  // Choosing slot 2 has to release the shield of slot 1, since one slot at most is chosen.
  EXPECT_TRUE(s.shields[1]->IsUp());
  s.Draw(0);
  EXPECT_EQ(Click(s, 2), 3);
  EXPECT_EQ(s.chosenSlot, -1);
  // SetChosenCountry takes a country id, not a slot: FRA is the third nation, so slot 2 is chosen.
  // An id of -1 clears the choice and lets the shield up.
  s.SetChosenCountry(static_cast<int32_t>(FindCountryByTag("FRA")));
  EXPECT_EQ(s.chosenSlot, 2);
  s.SetChosenCountry(-1);
  EXPECT_EQ(s.chosenSlot, -1);
  EXPECT_TRUE(s.shields[2]->IsUp());
}

TEST_F(CountrySelectionTest, ACountryChangeReplacesTheShieldOnTheLeftRuleAndUnchooses) {
  CountrySelection s(Scenario({"GER", "ENG*"}).c_str());
  const uint32_t eng = FindCountryByTag("ENG"), ita = FindCountryByTag("ITA");
  Click(s, 1);
  ASSERT_EQ(s.chosenSlot, 1);
  // The requester is the country being replaced and the target is the one that takes its slot. The
  // event goes straight into Update, with no scheduler involved.
  EventDiplomaticRequest change(21, kBroadcastId);
  change.Record().target = ita;
  change.Record().requester = eng;
  EXPECT_EQ(s.Update(&change), 3u);
  EXPECT_EQ(s.chosenSlot, -1);
  EXPECT_EQ(s.shields[1]->country, ita);
  // ENG was a bottom nation on the right, but its replacement is placed by slot number from the
  // left: 288 + 1 * 72 = 360.
  EXPECT_EQ(s.shields[1]->x, 288 + 72);
  EXPECT_EQ(NationReplacementTable[1], ita);
  EXPECT_NE(s.header->GetNation(ita), nullptr);
  // A country past the table changes nothing.
  change.Record().target = 5000;
  // ITA holds the slot by now, so it is the requester here. Update still answers 3, yet the shield
  // keeps its country.
  change.Record().requester = ita;
  EXPECT_EQ(s.Update(&change), 3u);
  EXPECT_EQ(s.shields[1]->country, ita);
}

TEST_F(CountrySelectionTest, ARightClickInAFreeScenarioOpensTheReplacementList) {
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService(TheScheduler, &scheduler);
  const uint32_t eng = FindCountryByTag("ENG");
  for (bool free : {true, false}) {
    CountrySelection s(Scenario({"GER", "ENG"}, std::string("free = ") + (free ? "yes" : "no") +
                                                    " selectable = { GER ENG ITA FRA }\n")
                           .c_str());
    // The same release event serves both rounds and is sent again further down to reopen the
    // plate; whether a plate opens depends on the scenario's free entry.
    auto right = Mouse(CKQEVT_MOUSERBUP, s.shields[1]->x + 4, s.shields[1]->y + 4);
    s.Update(right.get());
    ASSERT_EQ(s.changePlate != nullptr, free);
    if (!free) continue;
    std::vector<uint32_t> listed;
    for (auto it = s.changePlate->list->Begin(); it.IsValid();)
      listed.push_back(static_cast<CountryFlagItem*>(it.Next().Get())->country);
    // The slot's present country comes first. GER is missing although it is selectable, as slot 0
    // holds it, and FRA precedes ITA although the file names them the other way round.
    EXPECT_EQ(listed, (std::vector<uint32_t>{eng, FindCountryByTag("FRA"), FindCountryByTag("ITA")}));
    s.Draw(0);
    // Beside the plate: it closes.
    auto away = Mouse(CKQEVT_MOUSELBUP, 5, 700);
    EXPECT_EQ(s.Update(away.get()), 3u);
    EXPECT_EQ(s.changePlate, nullptr);
    // On a country: the change goes out to every player and here.
    s.Update(right.get());
    ASSERT_NE(s.changePlate, nullptr);
    auto move = Mouse(CKQEVT_MOUSEMOVE, 0, 0);
    s.Update(move.get());
    // Two steps on from the first node is the third entry, ITA in the list checked above.
    auto* third = static_cast<CountryFlagItem*>(s.changePlate->list->Begin().GetNode()->next->next->value);
    auto pick = Mouse(CKQEVT_MOUSELBUP, third->x + 4, third->y + 4);
    EXPECT_EQ(s.Update(pick.get()), 3u);
    EXPECT_EQ(s.changePlate, nullptr);
    // The cast gives null for an event of another class, so the assertion below also checks the
    // class of what was posted.
    auto* posted = dynamic_cast<EventDiplomaticRequest*>(scheduler.PeekNext());
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->GetType(), 21);
    const uint32_t target = posted->Record().target, requester = posted->Record().requester;
    EXPECT_EQ(target, FindCountryByTag("ITA"));
    EXPECT_EQ(requester, eng);
    scheduler.Clear();
  }
}

TEST_F(CountrySelectionTest, AutoSelectByPlayerNameOnlyForTheLocalPlayerAndAKnownCountry) {
  settings.SetPlayerName("Alice");
  const std::string germany = GetCountryName(FindCountryByTag("GER"));
  struct Case {
    // A match needs a known country name, " : " and the local player's name. "Germany : Bob" fails
    // on the player, and a text without the colon fails even with the right player.
    std::string text;
    int32_t slot;
  } cases[] = {
      {germany + " : Alice", 1},
      {germany + " : Bob", -1},
      {germany + " Alice", -1},
      {"Narnia : Alice", -1},
      {germany + " :", -1},
      {germany + " : ", -1},
      {":", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    CountrySelection s(Scenario({"ENG", "GER", "FRA"}).c_str());
    EXPECT_EQ(s.AutoSelectByPlayerName(c.text.c_str()), c.slot) << c.text;
    EXPECT_EQ(s.chosenSlot, c.slot);
    // After a match the other shields are marked unavailable: with GER in slot 1, slots 0 and 2
    // read 1. Without a match all three stay at 0.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(s.shields[i]->unavailable, c.slot >= 0 && i != c.slot ? 1 : 0) << c.text;
  }
}

TEST_F(CountrySelectionTest, InfoPanelShowsTheDescriptionOrItsKey) {
  // One description is a key the text database lacks, so the key itself is shown; the other,
  // FEOPT_HEADER, is found and shown as its text.
  WriteData("scenarios/d.kqg",
            "name = \"D\"\nheader = { GER = { desc = \"NO_SUCH_TEXT_KEY\" } ENG = { desc = \"FEOPT_HEADER\" } }\n");
  CountrySelection s("scenarios\\d");
  // The panels work on this button through a pointer, so it is declared outside the loop and
  // outlives each of them. A panel moves it to x = -1000.
  Button lent("gfx\\interface\\frontend\\btn_frontend.bmp", 0, 0);
  struct Case {
    int32_t nation;
    const char* first;
  } cases[] = {{0, "NO_SUCH_TEXT_KEY"}, {1, "Game options"}};
  for (const Case& c : cases) {
    NationInfoPanel panel(s.header, c.nation, &lent);
    ASSERT_FALSE(panel.history->IsEmpty());
    EXPECT_STREQ(static_cast<TextLabel*>(panel.history->Begin().GetNode()->value)->fullText, c.first);
    EXPECT_EQ(lent.x, -1000);
    EXPECT_GT(panel.picture->GetWidth(), 0);
    panel.Draw(0);
  }
}

}  // namespace

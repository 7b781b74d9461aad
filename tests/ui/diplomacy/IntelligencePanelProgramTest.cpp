// The intelligence panel in a running game, through input only: the 1936 scenario as Germany,
// the top bar's intelligence button, the own country's counter-espionage view, France's spy
// report, funding one more agent in France, a country without agents, the minister
// assassination panel and the own country's defence lines. One game start for all of it;
// screenshots under the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/GenericButton.h"
#include "engine/TextRecord.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "support/GameHarness.h"
#include "support/ScreenSteps.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/CountryListItem.h"
#include "support/CountryRows.h"
#include "ui/diplomacy/EspionageActionPanel.h"
#include "ui/diplomacy/IntelligencePanel.h"

namespace {

namespace fs = std::filesystem;
using qortest::ClickCentre;
using qortest::ClickTopBar;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;
using Steps = qortest::ScreenSteps;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kIntelligenceButton = 63;
// The sample's flat colours: the panel's background, the funding panel, the spy levels.
const Rgb kBackground{46, 58, 66}, kDefencePanel{58, 76, 92}, kLevelOn{60, 200, 90};

// A missing scenario makes the test skip itself instead of failing.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// Looks the tag up again on each call, so no step keeps a country pointer from an earlier frame.
// The steps use the result without a null check, so the scenario must contain each tag named here.
Country* ByTag(const char* tag) { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag(tag))); }

IntelligencePanel* Panel() {
  return TheLocalPlayer ? dynamic_cast<IntelligencePanel*>(TheLocalPlayer->panels[22].get()) : nullptr;
}

// Writes the picture's width to w, which PixelAt needs to find a row in the flat pixel vector.
std::vector<uint16_t> Shot(const char* name, int* w) { return qortest::Shot(kShotDir, name, w); }

using qortest::ClickWidget;

CountryListItem* RowOf(IntelligencePanel& panel, uint32_t country) {
  return qortest::CountryRow(*panel.countryList, country);
}

// The steps return this result as their own, so a step is tried again until the row has been
// picked. The scrolls counter lives in the test body because it has to last from one try to the
// next.
bool PickCountry(IntelligencePanel& panel, const char* tag, int& scrolls) {
  return qortest::PickCountryRow(*panel.countryList, tag, scrolls);
}

// Finds a row by its action number and not by its place in the list. Items of another type are
// passed over, and null means the country's list does not offer the action.
EspionageActionItem* ActionRow(IntelligencePanel& panel, uint32_t action) {
  for (auto* n = panel.actionList->GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<EspionageActionItem*>(n->value); row && row->key == action) return row;
  return nullptr;
}

// The keys come in list order, so comparing them with a vector checks the order of the rows as
// well as which ones are there.
std::vector<uint32_t> ActionKeys(IntelligencePanel& panel) {
  std::vector<uint32_t> keys;
  for (auto* n = panel.actionList->GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<EspionageActionItem*>(n->value)) keys.push_back(row->key);
  return keys;
}

// The texts of a list's lines, joined.
std::string Lines(const WidgetList& list) {
  // The bar follows each text, the last one included: a list with the single line X gives "X|".
  // The exact comparison for HOL further down relies on this.
  std::string text;
  for (auto* n = list.GetHead(); n; n = n->next)
    if (auto* label = dynamic_cast<TextLabel*>(n->value)) text += std::string(label->fullText) + "|";
  return text;
}

// The texts of the open panel whose ink meets one of its minister pictures or the OK
// and cancel buttons below it, each with the thing it meets.
std::vector<std::string> TextsOverPanelParts(const std::vector<DrawnText>& frame, IntelligencePanel& panel,
                                             MinisterAssassinationPanel& murder) {
  std::vector<std::pair<std::string, Rect>> parts;
  const auto box = [](Drawable& d) {
    const Point at = d.GetPosition();
    return Rect{at.x, at.y, at.x + d.GetWidth(), at.y + d.GetHeight()};
  };
  parts.push_back({"the OK button", box(*panel.sendButton)});
  parts.push_back({"the cancel button", box(*panel.cancelButton)});
  for (uint32_t p = 2; p <= 9; ++p)
    if (murder.pictures[p]) parts.push_back({"minister picture " + std::to_string(p), box(*murder.pictures[p])});
  const Point at = murder.GetPosition();
  const Rect panelBox{at.x, at.y, at.x + murder.GetWidth(), at.y + murder.GetHeight()};
  const auto inside = [&](const Rect& r) {
    return r.left >= panelBox.left && r.right <= panelBox.right && r.top >= panelBox.top && r.bottom <= panelBox.bottom;
  };
  // The panel draws in a text layer above what was drawn before it, and its picture is opaque:
  // a text of a lower layer shows only where it reaches out of the panel.
  int32_t panelLayer = 0;
  for (const DrawnText& t : frame)
    if (inside(t.ink)) panelLayer = std::max(panelLayer, t.layer);
  std::vector<std::string> found;
  const auto where = [](const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
  };
  for (const DrawnText& t : frame) {
    if (t.layer == panelLayer && inside(t.ink)) {
      for (const auto& [name, b] : parts)
        if (t.ink.left < b.right && b.left < t.ink.right && t.ink.top < b.bottom && b.top < t.ink.bottom)
          found.push_back("\"" + t.text + "\" at " + where(t.ink) + " meets " + name);
    } else if (t.layer < panelLayer && !inside(t.ink) && t.ink.left < 683 && t.ink.right > 379 && t.ink.top < 721 &&
               t.ink.bottom > 409) {
      // Nothing of the report under the panel (304 x 312 at (379, 409)) shows beside or below it.
      found.push_back("\"" + t.text + "\" of the report shows at " + where(t.ink) + " under the open panel");
    }
  }
  return found;
}

// The green bar of the spy-level picture reaches up to row 11 - frame.
bool LevelShown(const std::vector<uint16_t>& shot, int w, const CountryListItem& row, int level) {
  // For level 2 the pixel at row.y + 9 must be green and the one at row.y + 8 must not. The second
  // sample is what tells a higher frame from the wanted one.
  const bool top = qortest::Near(qortest::PixelAt(shot, w, row.x + 196 + 5, row.y + 11 - level), kLevelOn);
  const bool above = qortest::Near(qortest::PixelAt(shot, w, row.x + 196 + 5, row.y + 10 - level), kLevelOn);
  return top && !above;
}

TEST(IntelligencePanelProgram, ReportFundingAndAssassinationAsGermanyIn1936) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("intelligence-panel"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Steps steps;
  int w = 0;
  int scrolls = 0;
  uint32_t spiesBefore = 0;
  size_t windowsBefore = 0;
  TextFrameRecorder texts;

  steps.list.push_back([&] {
    ClickTopBar(kIntelligenceButton);
    return true;
  });
  // ---- The own country: counter-espionage and funding at home.
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return ADD_FAILURE() << "panel 22 is the intelligence panel", true;
    EXPECT_EQ(TheLocalPlayer->currentPanel, 22);
    EXPECT_EQ(panel->GetSubjectCountry(), ByTag("GER")) << "no province chosen: the own country";
    EXPECT_EQ(ActionKeys(*panel), (std::vector<uint32_t>{2, 14}));
    const std::string own = FormatCheckedArgs(GetText("SPY_OWNCOUNTRY"), {3, 2 + 5 + 7});
    EXPECT_NE(Lines(*panel->messageList).find(own.substr(0, 12)), std::string::npos) << Lines(*panel->messageList);
    EXPECT_EQ(panel->infoList->GetCount(), 0u);
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    const auto shot = Shot("intelligence_own.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 100, 100), kBackground)) << "the panel's background";
    return PickCountry(*panel, "FRA", scrolls);
  });
  // ---- France: the report and the rows of twelve actions.
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->GetSubjectCountry(), ByTag("FRA"));
    EXPECT_EQ(ActionKeys(*panel), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14}));
    const std::string report = Lines(*panel->infoList);
    EXPECT_NE(report.find(FormatCheckedArgs(GetText("SPY_THEIR_SPY_LVL2"), {2}).substr(0, 10)), std::string::npos)
        << report;
    EXPECT_EQ(panel->messageList->GetCount(), 0u) << "a report, no message";
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    const auto shot = Shot("intelligence_france.png", &w);
    CountryListItem* row = RowOf(*panel, ByTag("FRA")->GetIndex());
    if (row) {
      EXPECT_TRUE(LevelShown(shot, w, *row, 2)) << "two agents: frame 2 of the spy levels";
    }
    EspionageActionItem* funding = ActionRow(*panel, 2);
    if (!funding || !funding->enabled) return ADD_FAILURE() << "funding in France may be ordered", true;
    ClickWidget(*funding);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    if (!panel->actionPanel) return false;
    EXPECT_EQ(panel->actionPanel->action, 2u);
    EXPECT_EQ(panel->actionPanel->GetPosition().x, 376);
    EXPECT_EQ(panel->sendButton->GetPosition().y, 354) << "a panel 272 high";
    EXPECT_FALSE(panel->sendButton->disabled);
    spiesBefore = TheLocalPlayer->GetCountry()->per_country_value[ByTag("FRA")->GetIndex()];
    windowsBefore = TheGameScreen ? TheGameScreen->windows.GetCount() : 0;
    Shot("intelligence_funding.png", &w);
    ClickCentre(*panel->sendButton);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    // Two agents make the mission sure; the espionage server answers at once.
    if (TheLocalPlayer->GetCountry()->per_country_value[ByTag("FRA")->GetIndex()] != spiesBefore + 1) return false;
    EXPECT_EQ(panel->actionPanel, nullptr) << "sending closes the panel";
    if (TheGameScreen && TheGameScreen->windows.GetCount() > windowsBefore) GameHarness::PressKey(SDLK_RETURN);
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    const auto shot = Shot("intelligence_france_funded.png", &w);
    CountryListItem* row = RowOf(*panel, ByTag("FRA")->GetIndex());
    if (row) {
      EXPECT_TRUE(LevelShown(shot, w, *row, 3)) << "the row follows: frame 3";
    }
    EspionageActionItem* murder = ActionRow(*panel, 1);
    if (!murder || !murder->enabled) return ADD_FAILURE() << "an assassination in France may be ordered", true;
    ClickWidget(*murder);
    return true;
  });
  // ---- The assassination panel: no minister, no sending; a pick marks the picture.
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    auto* murder = dynamic_cast<MinisterAssassinationPanel*>(panel->actionPanel.get());
    if (!murder) return false;
    EXPECT_EQ(murder->GetSelectedMinister(), 10u);
    EXPECT_TRUE(panel->sendButton->disabled) << "no minister picked";
    EXPECT_EQ(panel->sendButton->GetPosition().y, 523) << "the tall panel's buttons";
    ClickCentre(*murder->pictures[5]);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    auto* murder = panel ? dynamic_cast<MinisterAssassinationPanel*>(panel->actionPanel.get()) : nullptr;
    if (!murder) return ADD_FAILURE() << "the assassination panel stays open", true;
    EXPECT_EQ(murder->GetSelectedMinister(), 5u);
    EXPECT_EQ(TheLocalPlayer->targetMarker->GetPosition().x, 556);
    EXPECT_EQ(TheLocalPlayer->targetMarker->GetPosition().y, 279);
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel || !panel->actionPanel) return true;
    EXPECT_FALSE(panel->sendButton->disabled) << "a minister is picked";
    Shot("intelligence_assassination.png", &w);
    // The title, the lines, the chance and the question stand clear of the grid and the
    // buttons: none is written over a picture or under a button.
    if (auto* murder = dynamic_cast<MinisterAssassinationPanel*>(panel->actionPanel.get()))
      for (const std::string& over : TextsOverPanelParts(texts.LastFrame(), *panel, *murder)) ADD_FAILURE() << over;
    ClickCentre(*panel->cancelButton);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->actionPanel, nullptr) << "cancel closes the panel";
    EXPECT_EQ(TheLocalPlayer->targetMarker->GetPosition().x, -100) << "the marker leaves the screen";
    EspionageActionItem* partisans = ActionRow(*panel, 7);
    if (!partisans || !partisans->enabled) return ADD_FAILURE() << "partisans in France may be armed", true;
    ClickWidget(*partisans);
    return true;
  });
  // ---- The partisans panel reaches a few rows into the report: the report starts under it.
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    if (!dynamic_cast<FoundPartisansPanel*>(panel->actionPanel.get())) return false;
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel || !panel->actionPanel) return true;
    Shot("intelligence_partisans.png", &w);
    EspionageActionPanel& open = *panel->actionPanel;
    const Point at = open.GetPosition();
    const Rect box{at.x, at.y, at.x + open.GetWidth(), at.y + open.GetHeight()};
    EXPECT_GT(box.bottom, 409) << "the panel reaches into the report's band";
    const TextLabel* first = nullptr;
    for (auto* n = panel->infoList->GetHead(); n && !first; n = n->next) first = dynamic_cast<TextLabel*>(n->value);
    if (!first) return ADD_FAILURE() << "France's report has lines", true;
    // The panel's own texts are the top layer; each report line is drawn below it, whole, in
    // the report's columns and under the panel's edge.
    int32_t panelLayer = 0;
    for (const DrawnText& t : texts.LastFrame())
      if (t.ink.top >= box.top && t.ink.bottom <= box.bottom && t.ink.left >= box.left && t.ink.right <= box.right)
        panelLayer = std::max(panelLayer, t.layer);
    bool firstShown = false;
    for (const DrawnText& t : texts.LastFrame()) {
      if (t.layer >= panelLayer || t.ink.left < 379 || t.ink.right > 379 + 304 + 24 || t.ink.bottom <= 409) continue;
      if (t.ink.top < box.bottom && box.top < t.ink.bottom && t.ink.left < box.right && box.left < t.ink.right)
        ADD_FAILURE() << "\"" << t.text << "\" of the report lies under the partisans panel, rows " << t.ink.top
                      << " to " << t.ink.bottom << ", the panel ending at " << box.bottom;
      if (t.text == first->shownText) firstShown = true;
    }
    EXPECT_TRUE(firstShown) << "the report's first line \"" << first->shownText << "\" is drawn";
    ClickCentre(*panel->cancelButton);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->actionPanel, nullptr) << "cancel closes the partisans panel";
    EXPECT_EQ(panel->infoList->y, 409) << "the report is back in its band";
    EspionageActionItem* sleep = ActionRow(*panel, 13);
    if (!sleep || !sleep->enabled) return ADD_FAILURE() << "the network in France may go dormant", true;
    EXPECT_EQ(sleep->text, GetText("SPY_CHANGE_MODE_SLEEP"));
    ClickWidget(*sleep);
    return true;
  });
  // ---- The network goes dormant: the answer rewrites the rows.
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    if (!dynamic_cast<SpyModePanel*>(panel->actionPanel.get())) return false;
    windowsBefore = TheGameScreen ? TheGameScreen->windows.GetCount() : 0;
    ClickCentre(*panel->sendButton);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    if (TheLocalPlayer->GetCountry()->allies[ByTag("FRA")->GetIndex()] == 0) return false;
    if (TheGameScreen && TheGameScreen->windows.GetCount() > windowsBefore) GameHarness::PressKey(SDLK_RETURN);
    EspionageActionItem* wake = ActionRow(*panel, 13);
    EXPECT_TRUE(wake && wake->text == GetText("SPY_CHANGE_MODE")) << "the rows are written again";
    EspionageActionItem* funding = ActionRow(*panel, 2);
    EXPECT_TRUE(funding && !funding->enabled) << "no funding while the network sleeps";
    return PickCountry(*panel, "HOL", scrolls);
  });
  // ---- No agents and no alliance: only the message, above twelve rows.
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->GetSubjectCountry(), ByTag("HOL"));
    EXPECT_EQ(Lines(*panel->messageList), std::string(GetText("SPY_NOSPIES")) + "|");
    EXPECT_EQ(panel->infoList->GetCount(), 0u);
    EXPECT_EQ(panel->actionList->GetCount(), 12u);
    ClickCentre(*panel->ownRow);
    return true;
  });
  // ---- The own country's defence lines.
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->GetSubjectCountry(), ByTag("GER"));
    EspionageActionItem* funding = ActionRow(*panel, 2);
    if (!funding || !funding->enabled) return ADD_FAILURE() << "funding at home may be ordered", true;
    ClickWidget(*funding);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel) return true;
    if (!panel->actionPanel) return false;
    EXPECT_TRUE(panel->actionPanel->IsOwnTarget());
    auto* funding = dynamic_cast<IncreaseIntelligencePanel*>(panel->actionPanel.get());
    if (funding) {
      EXPECT_STREQ(funding->LineKey(), "SPY_DEFENSE_INTELLIGENCE_FOUNDING_LINE") << "the defence lines";
    }
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Panel();
    if (!panel || !panel->actionPanel) return true;
    const auto shot = Shot("intelligence_own_defence.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 376 + 60, 104 + 180), kDefencePanel)) << "its picture";
    ClickCentre(*panel->cancelButton);
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

}  // namespace

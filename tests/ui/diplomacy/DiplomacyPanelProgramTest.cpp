// The diplomacy panel in a running game, through input only: the 1936 scenario as Germany,
// the top bar's diplomacy button, the politics view's policy buttons and minister
// replacement, France's row with its relation lines, the filter tabs, the way back from the
// intelligence panel, an influence sent to the Netherlands and a war declared on Denmark. One
// game start for all of it; screenshots under the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Minister.h"
#include "engine/Button.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "support/DiplomacyPanelSteps.h"
#include "support/GameHarness.h"
#include "support/RecordingSink.h"
#include "support/ScreenSteps.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "rules/RequestHelpers.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"
#include "ui/diplomacy/ActionListItems.h"
#include "support/CountryRows.h"
#include "ui/diplomacy/CountryListItem.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/DiplomaticActions.h"
#include "ui/diplomacy/MinisterReplacementDialog.h"
#include "ui/diplomacy/RelationLines.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// These number the top bar's buttons for ClickTopBar, not the panels: button 4 opens the panel
// that currentPanel reports as 21.
constexpr int32_t kDiplomacyButton = 4, kIntelligenceButton = 63;
// The sample's flat colours: the panel's background and the minister window.
const Rgb kBackground{52, 60, 74}, kMinisterWindow{84, 70, 52};

// Looks for the scenario file alone, so a build without the sample data skips the test instead of
// failing it.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// Looked up again in each step rather than kept in a captured pointer, and it may be null, which
// is why the steps test it before use.
DiplomacyPanel* Panel() { return qortest::TheDiplomacyPanel(); }
Country* ByTag(const char* tag) { return qortest::CountryByTag(tag); }

using qortest::ActionRow;
using qortest::ClickCentre;
using qortest::ClickTopBar;
using qortest::ClickWidget;
using qortest::PickCountry;
using Steps = qortest::ScreenSteps;

// w receives the width of the picture; PixelAt needs it to find a pixel in the flat vector.
std::vector<uint16_t> Shot(const char* name, int* w) { return qortest::Shot(kShotDir, name, w); }

// The relation lines of the chosen country, joined, and whether one carries the war icon.
std::string RelationText(DiplomacyPanel& panel, bool* war) {
  // The text starts empty and the flag is reset here, so an empty list gives "" and false whatever
  // the caller passed in. The list itself must exist: callers test panel.relationList first.
  std::string text;
  *war = false;
  for (auto* n = panel.relationList->GetHead(); n; n = n->next)
    if (auto* item = dynamic_cast<RelationLineItem*>(n->value)) {
      // The space keeps the last word of one entry apart from the first word of the next; the
      // callers only search the result for country names.
      text += item->line + " ";
      *war = *war || item->icon->currentFrame == kRelationWar;
    }
  return text;
}

TEST(DiplomacyPanelProgram, PoliticsViewCabinetAndFranceAsGermanyIn1936) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("diplomacy-panel"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Steps steps;
  int w = 0;
  int32_t row = -1, before = 0;
  int32_t knobBefore = 0;
  TypedId candidate;
  std::optional<RecordingSink> sink;
  int scrolls = 0;

  steps.list.push_back([&] {
    ClickTopBar(kDiplomacyButton);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return ADD_FAILURE() << "panel 21 is the diplomacy panel", true;
    EXPECT_EQ(TheLocalPlayer->currentPanel, 21);
    EXPECT_EQ(panel->GetChosenCountry(), ByTag("GER")) << "the own country: the politics view";
    EXPECT_TRUE(panel->IsPoliticsView());
    EXPECT_EQ(panel->countryList->GetCount(), ListCountries(0).size()) << "every country, filter CIF_ALL";
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    const auto shot = Shot("diplomacy_politics.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 100, 100), kBackground)) << "the panel's background";
    const Country& germany = *ByTag("GER");
    for (int32_t i = 0; i < kPolicySliders; ++i) {
      const Slider& s = *panel->policySliders[static_cast<size_t>(i)];
      EXPECT_EQ(s.value, 9.0f - static_cast<float>(germany.GetDomesticSlider(i))) << "slider " << i << " shows 9 - v";
      EXPECT_EQ(panel->minusButtons[static_cast<size_t>(i)]->x, 736) << "the buttons of the politics view";
      // Not the two sliders of the ideology: Germany stays what it is for the war declared below.
      if (row < 0 && i >= 2 && germany.IsDomesticSliderValueAllowed(i, germany.GetDomesticSlider(i) + 1)) row = i;
    }
    if (row < 0) return ADD_FAILURE() << "no policy may move in 1936", true;
    before = germany.GetDomesticSlider(row);
    knobBefore = panel->policySliders[static_cast<size_t>(row)]->knob->x;
    ClickCentre(*panel->minusButtons[static_cast<size_t>(row)]);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel || row < 0) return true;
    // The request is answered by the economy server; the knob follows the country.
    if (ByTag("GER")->GetDomesticSlider(row) != before + 1) return false;
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel || row < 0) return true;
    const Slider& s = *panel->policySliders[static_cast<size_t>(row)];
    EXPECT_EQ(s.value, 8.0f - static_cast<float>(before)) << "minus moves the knob one step to the left";
    EXPECT_LT(s.knob->x, knobBefore) << "drawn further left";
    // The foreign minister has a candidate; the armament minister's starts in 1938.
    EXPECT_FALSE(CollectMinisterCandidates(*ByTag("GER"), 2).empty());
    EXPECT_TRUE(CollectMinisterCandidates(*ByTag("GER"), 3).empty()) << "not before his year";
    ClickCentre(*panel->cabinetPictures[3]);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->ministerPopup, nullptr) << "no candidate: the picture opens nothing";
    ClickCentre(*panel->cabinetPictures[2]);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel || !panel->ministerPopup) return ADD_FAILURE() << "the replacement window opens", true;
    MinisterReplacementDialog& dialog = *panel->ministerPopup;
    EXPECT_EQ(dialog.GetPosition().x, 376);
    EXPECT_EQ(dialog.GetPosition().y, 408);
    const Minister* holder = ByTag("GER")->GetMinister(2);
    if (dialog.candidates->GetCount() != 1u) return ADD_FAILURE() << "one candidate, never the holder", true;
    auto* item = dynamic_cast<MinisterListItem*>(dialog.candidates->GetHead()->value);
    if (!item) return ADD_FAILURE() << "a candidate row", true;
    EXPECT_NE(item->GetMinister(), holder);
    candidate = item->minister;
    // From here on every event is seen: the appointment is one change and one price.
    sink.emplace();
    const auto shot = Shot("diplomacy_minister_window.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 376 + 300, 408 + 250), kMinisterWindow)) << "drawn";
    ClickCentre(*item->picture);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    const Minister* now = ByTag("GER")->GetMinister(2);
    if (!now || *now->GetTypedId() != candidate) return false;
    EXPECT_EQ(panel->ministerPopup, nullptr) << "an appointment closes the window";
    if (sink) {
      int changes = 0, dissents = 0;
      for (const RecordedEvent& e : sink->events) {
        if (e.receiver != *ByTag("GER")->GetTypedId()) continue;
        if (e.type == CKQEVT_CHANGE_MINISTER) ++changes;
        if (e.type == CKQEVT_DISSENT) {
          ++dissents;
          EXPECT_FLOAT_EQ(e.F32(14), 1.0f) << "the price of an appointment";
        }
      }
      EXPECT_EQ(changes, 1);
      EXPECT_EQ(dissents, 1);
      sink.reset();
    }
    // The cabinet shows the new minister's picture.
    EXPECT_NE(panel->cabinetPictures[2], nullptr);
    // France's row: scrolled into view, then picked.
    return PickCountry(*panel, "FRA", scrolls);
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->GetChosenCountry(), ByTag("FRA")) << "the row's country is chosen";
    EXPECT_FALSE(panel->IsPoliticsView());
    EXPECT_EQ(panel->minusButtons[0]->x, -100) << "no policy buttons for another country";
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel || !panel->relationList) return true;
    const auto shot = Shot("diplomacy_france.png", &w);
    EXPECT_EQ(panel->chosenShield->country, ByTag("FRA")->GetIndex());
    // France guarantees Czechoslovakia and Poland: the first relation line, its icon.
    auto* first = panel->relationList->GetCount() ? dynamic_cast<RelationLineItem*>(panel->relationList->GetHead()->value)
                                                   : nullptr;
    if (!first) return ADD_FAILURE() << "France has relation lines", true;
    // The sentence and its continuation lines, one entry each.
    std::string sentence;
    for (auto* n = panel->relationList->GetHead(); n; n = n->next)
      if (auto* item = dynamic_cast<RelationLineItem*>(n->value); item && (item == first || item->icon->currentFrame == 0))
        sentence += item->line;
      else if (item != first)
        break;
    EXPECT_NE(sentence.find(ByTag("CZE")->GetName()), std::string::npos) << sentence;
    EXPECT_NE(sentence.find(ByTag("POL")->GetName()), std::string::npos) << sentence;
    EXPECT_EQ(first->icon->currentFrame, kRelationGuarantee) << "led by the guarantee icon";
    // The sample's guarantee icon is a flat patch in the middle of its frame.
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, first->x + 10, first->y + 8), Rgb{90, 160, 220}))
        << "the guarantee icon is drawn at the line's start";
    EXPECT_FALSE(shot.empty());
    // The Axis has no members in 1936: the list empties, France stays chosen.
    ClickCentre(*panel->filterTabs[1]);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->countryList->GetCount(), 0u) << "CIF_AXIS without members";
    EXPECT_EQ(panel->GetChosenCountry(), ByTag("FRA"));
    EXPECT_TRUE(panel->filterTabs[1]->IsDown());
    ClickTopBar(kIntelligenceButton);
    return true;
  });
  steps.list.push_back([&] {
    ClickTopBar(kDiplomacyButton);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(TheLocalPlayer->currentPanel, 21);
    EXPECT_EQ(panel->GetChosenCountry(), ByTag("FRA")) << "back from the intelligence panel: the same country";
    EXPECT_TRUE(panel->filterTabs[0]->IsDown()) << "and the filter CIF_ALL";
    EXPECT_GT(panel->countryList->GetCount(), 0u);
    // The own shield: the politics view again.
    ClickCentre(*panel->ownShield);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    EXPECT_TRUE(panel->IsPoliticsView());
    EXPECT_EQ(panel->countryList->currentItem, nullptr) << "no row stays selected";
    // The own country offers one action only.
    EXPECT_EQ(panel->actionList->GetCount(), 1u);
    if (panel->actionList->GetCount() == 1u) {
      EXPECT_EQ(ActionRow(*panel, LIBERATE_NATION), panel->actionList->GetHead()->value);
    }
    return true;
  });
  // ---- Influence on a neighbour: its panel, then its answer.
  float relationBefore = 0.0f;
  size_t logBefore = 0, windowsBefore = 0;
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    return !panel || PickCountry(*panel, "HOL", scrolls);
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->GetChosenCountry(), ByTag("HOL"));
    auto* first = panel->actionList->GetCount() ? dynamic_cast<DiplomaticActionItem*>(panel->actionList->GetHead()->value)
                                                : nullptr;
    EXPECT_TRUE(first && first->key == DIP_DECLARE_WAR) << "at peace the war row comes first";
    DiplomaticActionItem* influence = ActionRow(*panel, DIP_INFLUENCE_NATION);
    if (!influence) return ADD_FAILURE() << "the influence row", true;
    EXPECT_TRUE(influence->enabled);
    ClickWidget(*influence);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    if (!panel->actionPanel) return false;
    EXPECT_EQ(panel->actionPanel->action, static_cast<uint32_t>(DIP_INFLUENCE_NATION));
    EXPECT_EQ(panel->actionPanel->GetPosition().x, 376);
    EXPECT_EQ(panel->actionPanel->GetPosition().y, 104);
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel || !panel->actionPanel) return ADD_FAILURE() << "the influence panel stays open", true;
    const auto shot = Shot("diplomacy_influence.png", &w);
    // The panel's own picture, where the shield and the relation lines would be.
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 376 + 60, 104 + 120), Rgb{64, 88, 72}))
        << "the influence panel's picture";
    EXPECT_EQ(panel->sendButton->GetPosition().y, 354) << "a low panel's buttons";
    EXPECT_EQ(panel->sendButton->GetPosition().x, 660);
    EXPECT_FALSE(panel->sendButton->disabled);
    relationBefore = TheLocalPlayer->GetCountry()->relations.Get(ByTag("HOL")->GetIndex()).GetValue();
    logBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
    ClickCentre(*panel->sendButton);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    // The diplomacy server answers; the log takes the answer's line.
    if (!TheMessageLogWindow || TheMessageLogWindow->GetCount() <= logBefore) return false;
    EXPECT_EQ(panel->actionPanel, nullptr) << "sending closes the panel";
    const float now = TheLocalPlayer->GetCountry()->relations.Get(ByTag("HOL")->GetIndex()).GetValue();
    EXPECT_GT(now, relationBefore) << "the influence raised the relation";
    EXPECT_NE(TheMessageLogWindow->entries.back()->text.find(ByTag("HOL")->GetName()), std::string::npos)
        << TheMessageLogWindow->entries.back()->text;
    // The shield shows the new value.
    EXPECT_EQ(FormatRelationLine(ByTag("HOL")->GetIndex()), FormatCheckedArgs(GetText("OURLEATION"), {double{now}}));
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    Shot("diplomacy_influence_sent.png", &w);
    return true;
  });
  // ---- War on another neighbour.
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    return !panel || PickCountry(*panel, "DEN", scrolls);
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    EXPECT_EQ(panel->GetChosenCountry(), ByTag("DEN"));
    // Denmark's own shield at (384, 112): its red field beside the white cross-stripe, not the
    // grey of the minor nations' stand-in nor the stand-in picture of a missing file.
    {
      const auto shot = Shot("diplomacy_denmark.png", &w);
      EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 384 + 14, 112 + 20), Rgb{200, 20, 40}))
          << "the shield's field";
      EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 384 + 32, 112 + 20), Rgb{240, 240, 240}))
          << "the shield's stripe";
    }
    DiplomaticActionItem* war = ActionRow(*panel, DIP_DECLARE_WAR);
    if (!war || !war->enabled)
      return ADD_FAILURE() << "war on Denmark may be declared: "
                           << ExplainDiplomaticAction(*ByTag("GER"), *ByTag("DEN"), DIP_DECLARE_WAR),
             true;
    ClickWidget(*war);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    if (!panel->actionPanel) return false;
    logBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
    windowsBefore = TheGameScreen ? TheGameScreen->windows.GetCount() : 0;
    ClickCentre(*panel->sendButton);
    return true;
  });
  steps.list.push_back([&] {
    if (!ByTag("GER")->IsAtWarWith(ByTag("DEN")->GetIndex())) return false;
    const bool logged = TheMessageLogWindow && TheMessageLogWindow->GetCount() > logBefore;
    const bool boxed = TheGameScreen && TheGameScreen->windows.GetCount() > windowsBefore;
    if (!logged && !boxed) return false;
    Shot("diplomacy_war_message.png", &w);
    // A message in a box is closed before the panel is looked at again.
    if (boxed) GameHarness::PressKey(SDLK_RETURN);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return true;
    // The own shield: Germany's lines name the war on Denmark.
    ClickCentre(*panel->ownShield);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel || !panel->relationList) return true;
    bool war = false;
    const std::string lines = RelationText(*panel, &war);
    EXPECT_TRUE(war) << lines;
    EXPECT_NE(lines.find(ByTag("DEN")->GetName()), std::string::npos) << lines;
    return PickCountry(*panel, "DEN", scrolls);
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel || !panel->relationList) return true;
    EXPECT_EQ(panel->GetChosenCountry(), ByTag("DEN"));
    bool war = false;
    const std::string lines = RelationText(*panel, &war);
    EXPECT_TRUE(war) << lines;
    EXPECT_NE(lines.find(ByTag("GER")->GetName()), std::string::npos) << lines;
    // At war the peace and annexation rows lead, and no trade is offered.
    auto* first = panel->actionList->GetCount() ? dynamic_cast<DiplomaticActionItem*>(panel->actionList->GetHead()->value)
                                                : nullptr;
    EXPECT_TRUE(first && first->key == DIP_SUE_FOR_PEACE) << "at war peace comes first";
    EXPECT_EQ(ActionRow(*panel, DIP_TRADE), nullptr);
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    Shot("diplomacy_denmark_at_war.png", &w);
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

}  // namespace

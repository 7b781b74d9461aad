// The diplomacy panel in a running game, through input only: the 1936 scenario as Germany,
// the top bar's diplomacy button, the politics view's policy buttons and minister
// replacement, France's row with its relation lines, the filter tabs and the way back from the
// intelligence panel. One game start for all of it; screenshots under the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Minister.h"
#include "engine/Button.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "support/GameHarness.h"
#include "support/ScreenSteps.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InterfaceButton.h"
#include "ui/PlayerCountry.h"
#include "ui/diplomacy/CountryListItem.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/MinisterReplacementDialog.h"
#include "ui/diplomacy/RelationLines.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kDiplomacyButton = 4, kIntelligenceButton = 63;
// The sample's flat colours: the panel's background and the minister window.
const Rgb kBackground{52, 60, 74}, kMinisterWindow{84, 70, 52};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

Country* ByTag(const char* tag) { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag(tag))); }

DiplomacyPanel* Panel() {
  return LocalPlayerCountry ? dynamic_cast<DiplomacyPanel*>(LocalPlayerCountry->panels[21].get()) : nullptr;
}

using qortest::ClickCentre;
using qortest::ClickTopBar;
using Steps = qortest::ScreenSteps;

std::vector<uint16_t> Shot(const char* name, int* w) { return qortest::Shot(kShotDir, name, w); }

CountryListItem* RowOf(DiplomacyPanel& panel, uint32_t country) {
  for (auto* n = panel.countryList->GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<CountryListItem*>(n->value); row && row->country == country) return row;
  return nullptr;
}

bool RowVisible(DiplomacyPanel& panel, CountryListItem& row) {
  const WidgetList& list = *panel.countryList;
  return row.y >= list.y && row.y + row.GetHeight() <= list.y + list.height;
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
  int scrolls = 0;

  steps.list.push_back([&] {
    ClickTopBar(kDiplomacyButton);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Panel();
    if (!panel) return ADD_FAILURE() << "panel 21 is the diplomacy panel", true;
    EXPECT_EQ(LocalPlayerCountry->currentPanel, 21);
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
      if (row < 0 && germany.IsDomesticSliderValueAllowed(i, germany.GetDomesticSlider(i) + 1)) row = i;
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
    // The cabinet shows the new minister's picture.
    EXPECT_NE(panel->cabinetPictures[2], nullptr);
    // France's row: scrolled into view, then picked.
    DiplomacyPanel& p = *panel;
    CountryListItem* france = RowOf(p, ByTag("FRA")->GetIndex());
    if (!france) return ADD_FAILURE() << "France is listed", true;
    if (!RowVisible(p, *france)) {
      if (++scrolls > 60) return ADD_FAILURE() << "France's row never came into view", true;
      ClickCentre(*p.countryList->downButton);
      return false;
    }
    GameHarness::MovePointer(france->x + france->GetWidth() / 2, france->y + france->GetHeight() / 2);
    GameHarness::Click(france->x + france->GetWidth() / 2, france->y + france->GetHeight() / 2);
    return true;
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
    EXPECT_EQ(LocalPlayerCountry->currentPanel, 21);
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
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

}  // namespace

// War, peace and a trade between two programs over loopback TCP, each this test program run
// again in a role on its own copy of the sample data: the host takes Germany in the 1936
// scenario, the client France. Germany's player declares war on France through the diplomacy
// panel; France's player sues for peace there and picks the white peace, which goes at once
// (a picture of the peace panel under the build tree). Germany opens the peace pop-up and
// accepts: both players' panels show the peace treaty. Germany then offers 50 oil for 100
// money in the trade panel (a picture); France accepts in its pop-up and both programs see the
// four stockpiles move by the deal in one pass. Each player's ledger history then names the
// peace with both countries.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/Slider.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "rules/Peace.h"
#include "rules/RequestHelpers.h"
#include "rules/Treaty.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "support/DiploPopupSteps.h"
#include "support/DiplomacyPanelSteps.h"
#include "support/GameHarness.h"
#include "support/ScreenSteps.h"
#include "support/SaveSteps.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"
#include "support/TwoProgramSteps.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/PeaceOfferPanel.h"
#include "ui/diplomacy/PeacePopup.h"
#include "ui/diplomacy/TradeNegotiationPanel.h"
#include "ui/diplomacy/TradeOfferPopup.h"
#include "ui/ledger/LedgerWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::ClickCentre;
using qortest::ClickIcon;
using qortest::ClickWidget;
using qortest::CountryByTag;
using qortest::FactsPath;
using qortest::GameHarness;
using qortest::IconColumn;
using qortest::Mark;
using qortest::PlaceOf;
using qortest::ProposalFrom;
using qortest::RelationText;
using qortest::RoleSteps;
using qortest::RowsText;
using qortest::Squeezed;

constexpr const char* kRoleSuite = "PeaceTradeTwoProgramsRole";
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int kMaxPasses = 60000;
constexpr int32_t kDiplomacyButton = 4, kLedgerButton = 25;
constexpr float kOil = 50.0f;
constexpr float kMoney = 100.0f;
constexpr int32_t kOilKind = 0, kMoneyKind = 4;

uint32_t germany() { return FindCountryByTag("GER"); }
uint32_t france() { return FindCountryByTag("FRA"); }

// The peace treaty between the two, as the diplomacy panel names it for its chosen country.
bool ShowsThePeace(const DiplomacyPanel& panel, uint32_t other) {
  const List<Treaty*>* treaties = GetTreatyList();
  for (const ListNode<Treaty*>* n = treaties ? treaties->GetHead() : nullptr; n; n = n->next) {
    const Treaty* t = n->deleted ? nullptr : n->value;
    if (!t || t->type != Treaty::kPeace || !t->Joins(germany(), france())) continue;
    const std::string line = FormatCheckedArgs(
        GetText("DIPEACETREATY"), {CountryByTag(GetCountryTagRecord(other).tag)->GetName(),
                                   LocalPlayer::FormatDate(t->expiryDate).c_str()});
    return Squeezed(RelationText(panel)).find(Squeezed(line)) != std::string::npos;
  }
  return false;
}

// The four stockpiles the trade moves, with the date, as one program sees them on a pass.
struct Stocks {
  GameDate date;
  float germanOil = 0, germanMoney = 0, frenchOil = 0, frenchMoney = 0;
  static Stocks Now() {
    const Country* g = CountryByTag("GER");
    const Country* f = CountryByTag("FRA");
    return {GetGameDate(), g->GetStockpile(kOilKind), g->GetStockpile(kMoneyKind), f->GetStockpile(kOilKind),
            f->GetStockpile(kMoneyKind)};
  }
};

// Watches every pass for the one on which the deal is carried out: Germany's oil and France's
// money go, France's oil and Germany's money come, the receiver's part by the two countries'
// mean reach of each other.
struct TradeWatch {
  std::optional<Stocks> last;
  bool seen = false;
  void operator()() {
    const Stocks now = Stocks::Now();
    if (last && !seen) {
      const float dGermanOil = now.germanOil - last->germanOil, dFrenchMoney = now.frenchMoney - last->frenchMoney;
      const float dFrenchOil = now.frenchOil - last->frenchOil, dGermanMoney = now.germanMoney - last->germanMoney;
      if (dGermanOil < -0.9f * kOil && dFrenchMoney < -0.9f * kMoney && dFrenchOil > 0.0f && dGermanMoney > 0.0f) {
        seen = true;
        Mark("the deal carried out");
        const Country* g = CountryByTag("GER");
        const Country* f = CountryByTag("FRA");
        const float reach = (g->per_country_factor[france()] + f->per_country_factor[germany()]) * 0.5f;
        // Goods move only with the clock: on a pass on which it stood still they move by the
        // deal alone. Money is spent on every pass, a few units at a time.
        const float goods = now.date == last->date ? 0.01f : 1.0f;
        constexpr float kSpending = 10.0f;
        EXPECT_NEAR(dGermanOil, -kOil, goods);
        EXPECT_NEAR(dFrenchOil, kOil * reach, goods);
        EXPECT_NEAR(dFrenchMoney, -kMoney, kSpending);
        EXPECT_NEAR(dGermanMoney, kMoney * reach, kSpending);
      }
    }
    last = now;
  }
};

// A step that moves the slider to the amount by its plus and minus buttons, ten at a click
// with Shift held while far off; false while it moves.
bool SetSliderTo(Slider& slider, float amount) {
  const float gap = amount - slider.value;
  if (std::fabs(gap) < 0.5f) return true;
  Button& button = gap > 0 ? *slider.increaseButton : *slider.decreaseButton;
  if (button.disabled) return ADD_FAILURE() << "the slider stops at " << slider.value << " short of " << amount, true;
  const bool fast = std::fabs(gap) >= 10.0f;
  if (fast) GameHarness::PushKey(SDLK_LSHIFT, true);
  ClickCentre(button);
  if (fast) GameHarness::PushKey(SDLK_LSHIFT, false);
  return false;
}

// The panel's action row clicked once it can be taken; false until then.
bool ClickActionRow(uint32_t action, int& scrolls) {
  DiplomacyPanel* p = qortest::TheDiplomacyPanel();
  if (!p) return ADD_FAILURE() << "the diplomacy panel", true;
  DiplomaticActionItem* row = qortest::ShownActionRow(*p, action, scrolls);
  if (!row || !row->enabled) return false;
  ClickWidget(*row);
  return true;
}

template <class Panel>
Panel* OpenActionPanel(uint32_t action) {
  DiplomacyPanel* p = qortest::TheDiplomacyPanel();
  if (!p || !p->actionPanel || p->actionPanel->action != action) return nullptr;
  return dynamic_cast<Panel*>(p->actionPanel.get());
}

// The own shield, then the other country again: its lines and actions are made anew.
void RepickSteps(RoleSteps& steps, const char* tag, int& scrolls) {
  steps.list.push_back([] {
    DiplomacyPanel* p = qortest::TheDiplomacyPanel();
    if (!p) return ADD_FAILURE() << "the diplomacy panel", true;
    ClickCentre(*p->ownShield);
    return true;
  });
  steps.list.push_back([tag, &scrolls] {
    DiplomacyPanel* p = qortest::TheDiplomacyPanel();
    return !p || qortest::PickCountry(*p, tag, scrolls);
  });
}

// The diplomacy panel opened from the top bar, the country picked.
void OpenDiplomacySteps(RoleSteps& steps, const char* tag, int& scrolls) {
  steps.list.push_back([] {
    qortest::ClickTopBar(kDiplomacyButton);
    return true;
  });
  steps.list.push_back([tag, &scrolls] {
    DiplomacyPanel* p = qortest::TheDiplomacyPanel();
    return !p || qortest::PickCountry(*p, tag, scrolls);
  });
}

// Once the war with the country is over, its lines in the panel name the peace treaty.
void PeaceShownSteps(RoleSteps& steps, const char* tag, std::string& facts, int& scrolls) {
  steps.list.push_back([tag, &facts] {
    if (TheLocalPlayer->GetCountry()->relations.IsAtWarWith(FindCountryByTag(tag))) return false;
    Mark("peace");
    facts += " peace 1";
    return true;
  });
  RepickSteps(steps, tag, scrolls);
  steps.list.push_back([&facts] {
    DiplomacyPanel* p = qortest::TheDiplomacyPanel();
    if (!p) return ADD_FAILURE() << "the diplomacy panel", true;
    const bool shown = ShowsThePeace(*p, TheLocalPlayer->GetCountry()->GetIndex());
    EXPECT_TRUE(shown) << RelationText(*p);
    if (shown) facts += " panel 1";
    return true;
  });
}

// The ledger opened from the top bar on its history page: a line holds the peace's log text
// (made once the game runs), and none names one country twice.
void LedgerPeaceSteps(RoleSteps& steps, std::function<std::string()> expectedText, std::string& facts) {
  steps.list.push_back([] {
    qortest::ClickTopBar(kLedgerButton);
    return true;
  });
  steps.list.push_back([] {
    LedgerWindow* ledger = TheLocalPlayer->GetLedgerWindow();
    if (!ledger || !ledger->chooser) return false;
    ClickCentre(*ledger->chooser->openButton);
    return true;
  });
  steps.list.push_back([] {
    return qortest::ChooseDropDownEntry(*TheLocalPlayer->GetLedgerWindow()->chooser, LedgerWindow::kHistoryPage);
  });
  steps.list.push_back([expectedText, &facts] {
    if (TheLocalPlayer->GetLedgerWindow()->current != LedgerWindow::kHistoryPage) return false;
    const std::string expected = expectedText();
    const std::string german = CountryByTag("GER")->GetName();
    bool found = false;
    std::string all;
    for (const std::string& line : qortest::HistoryLines()) {
      all += line + "\n";
      found = found || Squeezed(line).find(Squeezed(expected)) != std::string::npos;
      EXPECT_EQ(line.find(german + ", " + german), std::string::npos) << line;
    }
    EXPECT_TRUE(found) << expected << " in\n" << all;
    if (found) facts += " ledger 1";
    return true;
  });
}

// ---- Germany, on the host.

void PlayGermany(const fs::path& dir) {
  GameHarness game(dir);
  SessionPort = 0;
  bool chose = false, started = false;
  qortest::HostGame(
      game, "Hostess", [](const ScenarioEntry& e) { return e.name == "1936" && e.folder == "scenarios"; }, "GER",
      &chose);
  game.When(qortest::BothPlayersChose, qortest::ClickStart, 10);
  qortest::AnswerGoalWindow(game, started);

  RoleSteps steps;
  TradeWatch watch;
  steps.watch = [&watch] { watch(); };
  std::string facts;
  int w = 0, scrolls = 0, seenFor = 0;
  OpenDiplomacySteps(steps, "FRA", scrolls);
  steps.list.push_back([&] { return ClickActionRow(DIP_DECLARE_WAR, scrolls); });
  steps.list.push_back([&] {
    DiplomacyPanel* p = qortest::TheDiplomacyPanel();
    if (!OpenActionPanel<DiplomaticActionPanel>(DIP_DECLARE_WAR)) return false;
    Mark("war declared");
    ClickCentre(*p->sendButton);
    return true;
  });
  steps.list.push_back([&] {
    if (!TheLocalPlayer->GetCountry()->relations.IsAtWarWith(france())) return false;
    facts += "war 1";
    return true;
  });
  steps.list.push_back([&] {
    PeacePopup* popup = qortest::ProposalShown<PeacePopup>(france(), seenFor);
    if (!popup) return false;
    Mark("peace offered");
    const auto* peace = dynamic_cast<const Peace*>(FindObject(popup->offer));
    if (!peace) return ADD_FAILURE() << "the offer is known here", true;
    EXPECT_EQ(peace->provinceCount, 0u);
    EXPECT_EQ(peace->access + peace->puppet + peace->disarm, 0);
    EXPECT_EQ(peace->worth, 0);
    qortest::Shot(kShotDir, "peace_trade_host_peace_offered.png", &w);
    if (popup->iconified) ClickIcon(w, PlaceOf(IconColumn(), popup));
    return true;
  });
  steps.list.push_back([&] {
    PeacePopup* popup = ProposalFrom<PeacePopup>(france(), false);
    if (!popup) return false;
    const std::string rows = RowsText(*popup);
    EXPECT_NE(Squeezed(rows).find(Squeezed(GetText("ANSWERPEACEWHI"))), std::string::npos) << rows;
    qortest::Shot(kShotDir, "peace_trade_host_peace_open.png", &w);
    // Enter never ends a war: the player clicks.
    ClickCentre(*popup->acceptButton);
    return true;
  });
  PeaceShownSteps(steps, "FRA", facts, scrolls);
  // The trade: 50 of Germany's oil for 100 of France's money.
  steps.list.push_back([&] { return ClickActionRow(DIP_TRADE, scrolls); });
  // Each side's goods tab, then its slider moved to the amount.
  for (const bool ours : {true, false}) {
    const auto window = [ours](TradeNegotiationPanel& panel) -> NegotiationWindow& {
      return ours ? *panel.ourWindow : *panel.theirWindow;
    };
    steps.list.push_back([window] {
      TradeNegotiationPanel* panel = OpenActionPanel<TradeNegotiationPanel>(DIP_TRADE);
      if (!panel) return false;
      ClickCentre(*window(*panel).tabs[NegotiationItem::kResources]);
      return true;
    });
    steps.list.push_back([window, ours] {
      TradeNegotiationPanel* panel = OpenActionPanel<TradeNegotiationPanel>(DIP_TRADE);
      if (!panel) return ADD_FAILURE() << "the trade panel stays open", true;
      NegotiationWindow& side = window(*panel);
      if (side.tab != NegotiationItem::kResources) return false;
      return ours ? SetSliderTo(*side.sliders[NegotiationWindow::kOil], kOil)
                  : SetSliderTo(*side.sliders[NegotiationWindow::kMoney], kMoney);
    });
  }
  steps.list.push_back([&] {
    TradeNegotiationPanel* panel = OpenActionPanel<TradeNegotiationPanel>(DIP_TRADE);
    if (!panel) return ADD_FAILURE() << "the trade panel stays open", true;
    const Deal* deal = panel->GetDeal();
    EXPECT_FLOAT_EQ(deal->GetAmount(kOilKind), kOil);
    EXPECT_FLOAT_EQ(deal->GetAmount(kMoneyKind), -kMoney);
    qortest::Shot(kShotDir, "peace_trade_offer_panel.png", &w);
    Mark("trade proposed");
    ClickCentre(*qortest::TheDiplomacyPanel()->sendButton);
    return true;
  });
  steps.list.push_back([&] {
    if (!watch.seen) return false;
    facts += " trade 1";
    return true;
  });
  // Germany accepted France's offer: its player reads the others' form of the peace.
  LedgerPeaceSteps(
      steps,
      [] {
        return FormatCheckedArgs(GetText("PEACEACCEPTOTHER_LOG"),
                                 {CountryByTag("GER")->GetName(), CountryByTag("FRA")->GetName(), GetText("PEACETERM_QUO")});
      },
      facts);
  // The host stays until France's player has seen the deal and left.
  steps.list.push_back(qortest::HostStaysForTheClient(game));
  steps.Play(game, kMaxPasses);
  EXPECT_TRUE(chose);
  EXPECT_TRUE(started);
  std::ofstream(FactsPath(dir)) << facts;
}

// ---- France, on the client.

void PlayFrance(const fs::path& dir, const fs::path& hostLog) {
  GameHarness game(dir);
  bool started = false;
  qortest::JoinGame(game, "Guest", hostLog, "FRA");
  qortest::AnswerGoalWindow(game, started);

  RoleSteps steps;
  TradeWatch watch;
  steps.watch = [&watch] { watch(); };
  std::string facts;
  int w = 0, scrolls = 0, seenFor = 0;
  OpenDiplomacySteps(steps, "GER", scrolls);
  steps.list.push_back([&] {
    if (!TheLocalPlayer->GetCountry()->relations.IsAtWarWith(germany())) return false;
    Mark("at war");
    facts += "war 1";
    return true;
  });
  RepickSteps(steps, "GER", scrolls);
  steps.list.push_back([&] { return ClickActionRow(DIP_SUE_FOR_PEACE, scrolls); });
  steps.list.push_back([&] {
    PeaceOfferPanel* panel = OpenActionPanel<PeaceOfferPanel>(DIP_SUE_FOR_PEACE);
    seenFor = panel ? seenFor + 1 : 0;
    if (seenFor < 3) return false;
    EXPECT_EQ(panel->mode, PeaceOfferPanel::kChoosingTribute);
    EXPECT_FALSE(panel->UsesSendButtons()) << "the tribute is chosen first";
    qortest::Shot(kShotDir, "peace_trade_peace_panel.png", &w);
    Mark("white peace");
    ClickCentre(*panel->tributeButtons[PeaceOfferPanel::kNoTribute]);
    return true;
  });
  steps.list.push_back([&] {
    // Sent at once: the panel is gone.
    DiplomacyPanel* p = qortest::TheDiplomacyPanel();
    EXPECT_TRUE(p && !p->actionPanel) << "the white peace went at once";
    return true;
  });
  PeaceShownSteps(steps, "GER", facts, scrolls);
  steps.list.push_back([&] {
    TradeOfferPopup* popup = qortest::ProposalShown<TradeOfferPopup>(germany(), seenFor);
    if (!popup) return false;
    Mark("trade offered");
    qortest::Shot(kShotDir, "peace_trade_client_trade_offered.png", &w);
    if (popup->iconified) ClickIcon(w, PlaceOf(IconColumn(), popup));
    return true;
  });
  steps.list.push_back([&] {
    TradeOfferPopup* popup = ProposalFrom<TradeOfferPopup>(germany(), false);
    if (!popup) return false;
    const std::string rows = Squeezed(RowsText(*popup));
    EXPECT_NE(rows.find(Squeezed(FormatCheckedArgs("%.1f %s", {static_cast<double>(kOil), GetText("RESOURCE_OIL")}))),
              std::string::npos)
        << rows;
    EXPECT_NE(
        rows.find(Squeezed(FormatCheckedArgs("%.1f %s", {static_cast<double>(kMoney), GetText("RESOURCE_MONEY")}))),
        std::string::npos)
        << rows;
    qortest::Shot(kShotDir, "peace_trade_client_trade_open.png", &w);
    ClickCentre(*popup->acceptButton);
    return true;
  });
  steps.list.push_back([&] {
    if (!watch.seen) return false;
    facts += " trade 1";
    return true;
  });
  // France made the peace: Germany's acceptance names Germany, then France.
  LedgerPeaceSteps(
      steps,
      [] {
        return FormatCheckedArgs(GetText("PEACEACCEPT_LOG"),
                                 {CountryByTag("GER")->GetName(), CountryByTag("FRA")->GetName()});
      },
      facts);
  steps.list.push_back([] {
    GameHarness::PushQuit();
    return true;
  });
  steps.Play(game, kMaxPasses);
  EXPECT_TRUE(started);
  std::ofstream(FactsPath(dir)) << facts;
}

// Run only as a role of the test below.
TEST(PeaceTradeTwoProgramsRole, Play) {
  qortest::PlayRole(PlayGermany, PlayFrance);
}

TEST(PeaceTradeTwoPrograms, GermanyDeclaresWarFranceSuesForAWhitePeaceThenTheyTradeOilForMoney) {
  const std::optional<fs::path> ran = qortest::RunBothRoles(kRoleSuite, std::chrono::seconds(900));
  if (!ran) return;
  const fs::path& base = *ran;
  EXPECT_EQ(qortest::ReadWholeFile(FactsPath(base / "host")), "war 1 peace 1 panel 1 trade 1 ledger 1") << "Germany";
  EXPECT_EQ(qortest::ReadWholeFile(FactsPath(base / "client")), "war 1 peace 1 panel 1 trade 1 ledger 1") << "France";
}

}  // namespace

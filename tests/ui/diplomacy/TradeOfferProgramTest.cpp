// A computer country's trade offer reaching the player, through input only: the sample 1936
// game as Germany. The player turns the supplies slider up, so that Germany has supplies to
// spare, which the great powers lack; the days run until a country the computer leads offers
// Germany a trade agreement. With the settings as they come the offer opens in a box at once:
// the shown window names the proposer and what each side gives, the picture shows it, and the
// player declines it with a click (a picture is left under the build tree). With the settings
// answering trade offers by themselves, no window opens and the log's line tells the answer.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/GameDate.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "engine/GenericButton.h"
#include "engine/MessagePopup.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/GameTimer.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/OpenProposal.h"
#include "support/ScreenSteps.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/TwoProgramSteps.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/TradeOfferPopup.h"
#include "ui/economy/ProductionScreen.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// Game days the run waits for an offer before it gives up.
constexpr int kDaysAllowed = 120;
constexpr int32_t kProductionButton = 3, kMapButton = 44;

uint32_t DayNumber(const GameDate& d) { return (static_cast<uint32_t>(d.year) * 12 + d.month) * 31 + d.day; }

// A text as the rows show it, wrapped: its words without the spaces between.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

std::string RowText(const MessagePopup& popup, size_t row) {
  return row < static_cast<size_t>(kPopupRowCount) ? qortest::LinesText(popup.rows[row].get()) : std::string();
}

// The topmost trade offer open on the game screen from a country the computer leads; none
// else. Offers of one day open on top of each other.
TradeOfferPopup* OpenComputerOffer() {
  if (!TheGameScreen) return nullptr;
  for (ListNode<UIElement*>* n = TheGameScreen->windows.GetTail(); n; n = n->prev) {
    auto* offer = dynamic_cast<TradeOfferPopup*>(n->deleted ? nullptr : n->value);
    if (offer && !offer->iconified && offer->proposer < static_cast<uint32_t>(kCountryCount) &&
        CountryControllerTable[offer->proposer] == 0)
      return offer;
  }
  return nullptr;
}

// Whether the proposal still waits for the player's answer (its address only is compared).
bool StillPending(const DiploPopup* popup) {
  if (!TheLocalPlayer) return false;
  for (ListNode<UIElement*>* n = TheLocalPlayer->popupWindows.GetHead(); n; n = n->next)
    if (!n->deleted && n->value == popup) return true;
  return false;
}

// The player opens the production screen, drags the supplies slider most of the way along
// its track and goes back to the map: Germany makes more supplies than it uses. Step is
// called once a pass; true once it is done. One action a few passes apart.
struct SuppliesUp {
  static ProductionScreen* Screen() {
    return TheLocalPlayer ? dynamic_cast<ProductionScreen*>(TheLocalPlayer->panels[14].get()) : nullptr;
  }
  static Slider& Supplies() { return *Screen()->sliders[ProductionScreen::kSupplies]; }
  // Where the knob is let go.
  static int DropX() { return Supplies().x + Supplies().GetWidth() * 7 / 10; }
  static int KnobY() { return Supplies().knob->y + Supplies().knob->GetHeight() / 2; }

  bool Step() {
    if (stage > 4) return true;
    if (++waited < 8) return false;
    waited = 0;
    switch (stage) {
      case 0:
        qortest::ClickTopBar(kProductionButton);
        break;
      case 1: {
        if (!Screen()) return false;
        // The knob taken with the button held down.
        before = Supplies().value;
        const int x = Supplies().knob->x + Supplies().knob->GetWidth() / 2;
        GameHarness::MovePointer(x, KnobY());
        GameHarness::PushMouseButton(x, KnobY(), true);
        break;
      }
      case 2:
        GameHarness::MovePointer(DropX(), KnobY());
        break;
      case 3:
        GameHarness::PushMouseButton(DropX(), KnobY(), false);
        break;
      case 4:
        after = Supplies().value;
        // Leaving the screen posts the new split.
        qortest::ClickTopBar(kMapButton);
        break;
    }
    ++stage;
    return false;
  }

  int stage = 0, waited = 0;
  float before = 0.0f, after = 0.0f;
};

TEST(TradeOfferProgram, AComputerCountrysAgreementOfferOpensAsGermanysPopupAndIsDeclined) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("trade-offer"));
  game.manualClock = true;
  game.pausePasses = false;
  qortest::StartAsGermany start(true);
  SuppliesUp supplies;
  uint32_t firstDay = 0;
  std::string proposerName, heading, askText, nothing;
  int eventFrames = 0, offerFrames = 0, proposalFrames = 0, messageFrames = 0;
  const DiploPopup* declinedOne = nullptr;
  bool seen = false, declined = false, timedOut = false;
  std::string rows[4];
  // The picture with the window, its rectangle, and the picture once it has gone.
  std::vector<uint16_t> withWindow, without;
  int shotWidth = 0, left = 0, top = 0, right = 0, bottom = 0, framesAfter = 0;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    if (!start.Step()) return;
    if (firstDay == 0) firstDay = DayNumber(TheGameTimer->date);
    if (qortest::AnswerOpenEventPopup(eventFrames)) return;
    if (!supplies.Step()) return;
    TradeOfferPopup* offer = OpenComputerOffer();
    if (seen) {
      // Declined: the window goes. Others may have come the same day; the player turns them
      // down too, reads away the messages that came meanwhile (caught spies and the like), and
      // a couple of frames later the map shows where the first stood.
      if (StillPending(declinedOne)) return;
      declined = true;
      if (qortest::DeclineOpenProposal(proposalFrames)) return;
      if (qortest::CloseOpenMessage(messageFrames)) return;
      if (++framesAfter < 3) return;
      int h = 0;
      without = GameHarness::BackBuffer(&shotWidth, &h);
      GameHarness::PushQuit();
      return;
    }
    if (!offer) {
      offerFrames = 0;
      if (DayNumber(TheGameTimer->date) > firstDay + kDaysAllowed) {
        timedOut = true;
        GameHarness::PushQuit();
        return;
      }
      game.ticks.Tick(300);
      return;
    }
    // The window lays itself out as it is drawn: a few frames, then the player reads it.
    if (++offerFrames < 4) return;
    seen = true;
    declinedOne = offer;
    // What the window shows, and the texts it is made of, read while the game runs.
    for (size_t i = 0; i < 4; ++i) rows[i] = RowText(*offer, i + 2);
    if (const Country* from = GetCountryByIndex(static_cast<int32_t>(offer->proposer))) proposerName = from->GetName();
    heading = GetText("AOW_TA");
    askText = GetText("AOW_DEAL2");
    nothing = GetText("CONVOY_NADA");
    int h = 0;
    withWindow = GameHarness::BackBuffer(&shotWidth, &h);
    EXPECT_TRUE(qortest::WritePng565(kShotDir / "trade_offer_popup.png", withWindow, shotWidth, h));
    left = offer->x, top = offer->y, right = offer->x + offer->width, bottom = offer->y + offer->height;
    const GenericButton& no = *offer->declineButton;
    EXPECT_TRUE(no.x >= left && no.x + no.GetWidth() <= right && no.y >= top && no.y + no.GetHeight() <= bottom)
        << "the decline button lies on the window";
    GameHarness::MovePointer(no.x + no.GetWidth() / 2, no.y + no.GetHeight() / 2);
    GameHarness::Click(no.x + no.GetWidth() / 2, no.y + no.GetHeight() / 2);
  };
  EXPECT_EQ(game.Run("", 400000), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_GT(supplies.after, supplies.before + 100.0f) << "the supplies slider moved well up";
  ASSERT_FALSE(timedOut) << "no computer country offered Germany trade in " << kDaysAllowed << " days";
  ASSERT_TRUE(seen);
  ASSERT_FALSE(proposerName.empty());
  // "..., <proposer> proposes a trade agreement. They give:", what it gives, then what it asks.
  const size_t name = heading.find("%s");
  ASSERT_NE(name, std::string::npos) << heading;
  EXPECT_NE(Squeezed(rows[0]).find(Squeezed(proposerName + heading.substr(name + 2))), std::string::npos) << rows[0];
  EXPECT_EQ(Squeezed(rows[2]), Squeezed(askText)) << rows[2];
  // The computer asks for something and pays for it: both sides name goods.
  EXPECT_NE(Squeezed(rows[1]), Squeezed(nothing)) << "what " << proposerName << " gives";
  EXPECT_NE(Squeezed(rows[3]), Squeezed(nothing)) << "what " << proposerName << " asks";
  EXPECT_TRUE(declined) << "the decline button closed the window";
  // The picture showed the window: most of its rectangle changed once it had gone.
  ASSERT_EQ(withWindow.size(), without.size());
  int changed = 0, all = 0;
  for (int y = top; y < bottom; y += 2)
    for (int x = left; x < right; x += 2, ++all)
      if (!qortest::Near(qortest::PixelAt(withWindow, shotWidth, x, y), qortest::PixelAt(without, shotWidth, x, y)))
        ++changed;
  EXPECT_GT(changed * 2, all) << changed << " of " << all << " points of the window's place changed";
}

// The player's settings answer trade offers by themselves: config.kq as the options and the
// automation window leave it, hints off, trade offers answered.
void AnswerTradeOffersBySettings(const fs::path& root) {
  UserSettings settings;
  TheMessageCenter.StoreUserChoices(settings);
  settings.SetDefaults();
  settings.showHints = 0;
  settings.autoTradeReply = 1;
  const std::vector<uint8_t> record = settings.ToRecord();
  std::ofstream(root / "config.kq", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
}

// The country a log line names as the one whose trade offer the player's settings accepted
// ("WADD") or refused ("WDDD"), when that country is led by the computer; empty else.
std::string AnsweredOfferIn(const std::string& line) {
  for (uint32_t k = 0; k < static_cast<uint32_t>(kCountryCount); ++k) {
    const Country* c = CountryControllerTable[k] == 0 ? GetCountryByIndex(static_cast<int32_t>(k)) : nullptr;
    if (!c) continue;
    for (const char* key : {"WADD_LOG", "WDDD_LOG"}) {
      const char* format = GetText(key);
      if (!IsFormatForArgs(format, {c->GetName()})) continue;
      const std::string text = FormatCheckedArgs(format, {c->GetName()});
      if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return c->GetName();
    }
  }
  return {};
}

// With the settings answering trade offers, the answer reaches the player as the log's line
// ("... has accepted the deal" or "We have refused the deal of ..."), and no pop-up opens.
TEST(TradeOfferProgram, WithAutomaticAnswersAComputerCountrysOfferIsAnsweredAndLogged) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("trade-offer-auto"));
  AnswerTradeOffersBySettings(game.root());
  game.manualClock = true;
  game.pausePasses = false;
  qortest::StartAsGermany start(true);
  SuppliesUp supplies;
  uint32_t firstDay = 0;
  int eventFrames = 0;
  size_t linesBefore = 0;
  bool timedOut = false, popupSeen = false;
  std::vector<std::string> logged;    // the log's new lines
  std::vector<std::string> answered;  // the countries whose offers the lines answer
  game.everyPass = [&] {
    game.ticks.Tick(2);
    if (!start.Step()) return;
    if (firstDay == 0) firstDay = DayNumber(TheGameTimer->date);
    if (qortest::AnswerOpenEventPopup(eventFrames)) return;
    if (supplies.stage == 0) linesBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
    if (!supplies.Step()) return;
    popupSeen = popupSeen || qortest::OpenProposal(qortest::TradeOffersOnly) != nullptr;
    if (TheMessageLogWindow && TheMessageLogWindow->GetCount() > linesBefore) {
      for (size_t i = linesBefore; i < TheMessageLogWindow->GetCount(); ++i) {
        const std::string& line = TheMessageLogWindow->entries[i]->text;
        if (const std::string who = AnsweredOfferIn(line); !who.empty()) answered.push_back(who);
        logged.push_back(line);
      }
      linesBefore = TheMessageLogWindow->GetCount();
    }
    if (!answered.empty()) {
      GameHarness::PushQuit();
      return;
    }
    if (DayNumber(TheGameTimer->date) > firstDay + kDaysAllowed) {
      timedOut = true;
      GameHarness::PushQuit();
      return;
    }
    game.ticks.Tick(300);
  };
  EXPECT_EQ(game.Run("", 400000), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_FALSE(popupSeen) << "the settings answer: no pop-up";
  ASSERT_FALSE(timedOut) << "no answered offer logged in " << kDaysAllowed << " days";
  std::string lines;
  for (const std::string& line : logged) lines += line + "\n";
  EXPECT_FALSE(answered.empty()) << lines;
}

}  // namespace

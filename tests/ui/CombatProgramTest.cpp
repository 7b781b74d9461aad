// A battle followed in the running program, through input only: the 1936 game as Germany, war
// declared on France in the diplomacy panel, a German corps selected on the map and marched
// beside a French corps, an attack ordered into that corps' province; the combat-list button
// lists the battle and a click on its row opens the combat panel; once the battle is over, the
// statistics ledger's land-battle page lists it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "country/Country.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "events/GameTimer.h"
#include "military/BattleHistory.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "rules/RequestHelpers.h"
#include "support/DiplomacyPanelSteps.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/ScreenSteps.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/DiplomaticActions.h"
#include "ui/MoveOrderDialog.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/BattlePages.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/LedgerWindow.h"
#include "ui/military/CombatListItem.h"
#include "ui/military/CombatListPanel.h"
#include "ui/military/CombatPanel.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kLandBattlesPage = 25, kDiplomacyButton = 4, kMapButton = 44;
// Enough ticks for a game hour at any speed: the clock gives at most one a frame.
constexpr int kTicksAnHour = 500;
// The sample's flat colours: the combat panel's unit background and its division plates.
const Rgb kUnitBackground{52, 58, 48}, kCombatPlate{96, 132, 168};
// The sample's colour of entry i of the modifier icon row.
Rgb ModifierIconColour(int i) { return {20 + 4 * i, 230 - 4 * i, 100 + (i * 37) % 120}; }

// Both conditions for the test hang on this one file: without it the test skips instead of
// failing, since the menus would have no 1936 game to start.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// Walks the whole table because slots may be null. Going through std::string compares the text of
// the tag, not the pointers. An unknown tag yields null, which FindEnemy checks before it reads
// the country's units.
Country* CountryOfTag(const char* tag) {
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (CountryTable[i] && std::string(CountryTable[i]->tag) == tag) return CountryTable[i];
  return nullptr;
}

// A French corps in France, a German province beside it and the German corps to march there.
struct Plan {
  // Null pointers and zero ids stand for "not found yet"; the steps test corps and target before
  // they use the rest.
  Unit* corps = nullptr;
  Unit* enemy = nullptr;
  uint32_t beside = 0;
  uint32_t target = 0;
};

// A French corps in French hands beside the province (any German province when 0).
void FindEnemy(Plan& plan, uint32_t beside) {
  Country* france = CountryOfTag("FRA");
  if (!TheLocalPlayer || !france) return;
  for (auto* n = france->units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    const Province* at = unit && unit->IsLand() && !unit->divisions.IsEmpty() && !unit->IsMoving() ? unit->GetProvince()
                                                                                                   : nullptr;
    if (!at || at->controller != france || !at->neighbours) continue;
    for (int32_t i = 0; i < at->neighbour_count; ++i) {
      const Province* next = GetProvince(at->neighbours[i].id);
      if (next && next->IsLand() && next->controller == LocalPlayerCountry() && (beside == 0 || next->GetId() == beside)) {
        plan.enemy = unit;
        plan.beside = next->GetId();
        plan.target = at->GetId();
        return;
      }
    }
  }
}

// The squared distance is enough for finding the nearest corps, as the order stays the same
// without the root: offsets of 3 and 4 give 25, which still beats 6 and 8 with 100.
double Distance2(const Province& a, const Province& b) {
  const double dx = a.army_point.x - b.army_point.x, dy = a.army_point.y - b.army_point.y;
  return dx * dx + dy * dy;
}

Plan ChoosePlan() {
  Plan plan;
  FindEnemy(plan, 0);
  if (!plan.target) return plan;
  const Province& beside = *GetProvince(plan.beside);
  for (auto* n = TheLocalPlayer->GetCountry()->units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit || !unit->IsLand() || unit->IsInCombat() || unit->divisions.IsEmpty() || !unit->GetProvince() ||
        unit->location == plan.beside)
      continue;
    if (!plan.corps || Distance2(*unit->GetProvince(), beside) < Distance2(*plan.corps->GetProvince(), beside))
      plan.corps = unit;
  }
  return plan;
}

// A right click on the province's army point, which lies in view.
void RightClickProvince(uint32_t province) {
  MapPoint s{};
  const GamePoint at = GetProvince(province)->army_point;
  // The conversion depends on where the map is scrolled to, so callers click the minimap some
  // passes earlier and let the view settle before they come here.
  ASSERT_TRUE(TheMap->MapToScreen(at.x, at.y, &s));
  GameHarness::MovePointer(s.x + 6, s.y + 6);
  GameHarness::PushMouseButton(s.x + 6, s.y + 6, true, SDL_BUTTON_RIGHT);
  GameHarness::PushMouseButton(s.x + 6, s.y + 6, false, SDL_BUTTON_RIGHT);
}

// Answers an event pop-up in the way with its first option; true while one was there.
bool AnswerPopup() {
  // A pop-up without buttons counts as none, because front() on an empty list is undefined. Most
  // callers end their pass when this returns true, so the answer is handled before the step goes
  // on.
  if (EventPopup* popup = qortest::OpenEventPopup(); popup && !popup->buttons.empty()) {
    const GenericButton& first = *popup->buttons.front();
    GameHarness::Click(first.x + first.GetWidth() / 2, first.y + first.GetHeight() / 2);
    return true;
  }
  return false;
}

void ClickCentreOf(Drawable& d) {
  const Point at = d.GetPosition();
  const int x = at.x + d.GetWidth() / 2, y = at.y + d.GetHeight() / 2;
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

// Accepts three kinds of pixel: dark red, blue, and anything with red above 230. The unit
// background 52, 58, 48 fails all three, so a bar that was not drawn is noticed.
bool IsBarColour(Rgb c) { return (c.r > 100 && c.g < 90 && c.b < 70) || (c.b > 100 && c.r < 90) || c.r > 230; }

TEST(CombatProgram, TheBattleListListsANewBattleAndOpensItInTheCombatPanel) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("combat"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Diplomacy, Picked, WarRow, Sent, War, Map, Scrolled, Selected, Marching, Arrived,
                    Ordered, Fighting, Listed, Opened, Ending, Ledger, Chooser, Battles, Done } step = Step::Starting;
  int waited = 0, passes = 0, scrolls = 0, replans = 0;
  Plan plan;
  bool declared = false, atWar = false, selected = false, arrived = false, dialogSeen = false, battle = false;
  std::string refusal;
  int32_t listPanel = -1, openedPanel = -1;
  size_t listed = 0, ledgerBattles = 0;
  bool ended = false;
  TypedId opened;
  std::vector<uint16_t> shot;
  int w = 0, h = 0;
  auto next = [&](Step s) {
    step = s;
    waited = 0;
  };
  auto stop = [&](const char* why) {
    if (why) ADD_FAILURE() << why;
    next(Step::Done);
    GameHarness::PushQuit();
  };
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Starting:
        game.ticks.Tick(2);
        if (!start.Step()) return;
        qortest::ClickTopBar(kDiplomacyButton);
        next(Step::Diplomacy);
        return;
      case Step::Diplomacy: {
        game.ticks.Tick(1);
        if (waited < 6) return;
        DiplomacyPanel* panel = qortest::TheDiplomacyPanel();
        if (!panel || TheLocalPlayer->currentPanel != 21) return stop("the diplomacy button shows no panel");
        if (qortest::PickCountry(*panel, "FRA", scrolls)) next(Step::Picked);
        return;
      }
      case Step::Picked: {
        game.ticks.Tick(1);
        if (waited < 6) return;
        DiplomacyPanel* panel = qortest::TheDiplomacyPanel();
        if (panel->GetChosenCountry() != CountryOfTag("FRA")) return stop("France's row does not choose France");
        DiplomaticActionItem* war = qortest::ActionRow(*panel, DIP_DECLARE_WAR);
        if (!war || !war->enabled) {
          refusal = ExplainDiplomaticAction(*LocalPlayerCountry(), *CountryOfTag("FRA"), DIP_DECLARE_WAR);
          return stop(("war on France may not be declared: " + refusal).c_str());
        }
        qortest::ClickWidget(*war);
        next(Step::WarRow);
        return;
      }
      case Step::WarRow: {
        game.ticks.Tick(1);
        DiplomacyPanel* panel = qortest::TheDiplomacyPanel();
        if (!panel->actionPanel) {
          if (waited > 60) stop("the declare-war row opens no panel");
          return;
        }
        if (waited < 6) return;
        EXPECT_EQ(panel->actionPanel->action, static_cast<uint32_t>(DIP_DECLARE_WAR));
        shot = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "combat_declare_war.png", shot, w, h));
        qortest::ClickCentre(*panel->sendButton);
        declared = true;
        next(Step::Sent);
        return;
      }
      case Step::Sent: {
        game.ticks.Tick(10);
        const Country* france = CountryOfTag("FRA");
        atWar = france && TheLocalPlayer->GetCountry()->IsAtWarWith(france->GetIndex());
        if (!atWar) {
          if (waited > 1500) stop("the war was never declared");
          return;
        }
        next(Step::War);
        return;
      }
      case Step::War:
        game.ticks.Tick(1);
        // Enter answers the war's message boxes, a click its pop-ups; they hold the clock.
        if (waited % 6 == 3) GameHarness::PressKey(SDLK_RETURN);
        if (AnswerPopup()) waited = 0;
        if (waited < 30) return;
        qortest::ClickTopBar(kMapButton);
        next(Step::Map);
        return;
      case Step::Map: {
        game.ticks.Tick(1);
        if (waited < 6) return;
        plan = ChoosePlan();
        if (!plan.corps || !plan.target) return stop("no German corps and French corps beside a German province");
        const GamePoint at = plan.corps->GetProvince()->army_point;
        ASSERT_TRUE(GameHarness::ClickMinimapAt(at.x, at.y));
        next(Step::Scrolled);
        return;
      }
      case Step::Scrolled: {
        game.ticks.Tick(1);
        if (waited < 6) return;
        MapPoint s{};
        const GamePoint at = plan.corps->GetProvince()->army_point;
        ASSERT_TRUE(TheMap->MapToScreen(at.x, at.y, &s));
        GameHarness::Click(s.x, s.y - 4);
        next(Step::Selected);
        return;
      }
      case Step::Selected: {
        game.ticks.Tick(1);
        if (waited == 6) {
          selected = TheLocalPlayer->selectedUnits->Contains(plan.corps);
          if (!selected) return stop(nullptr);
          const GamePoint at = GetProvince(plan.beside)->army_point;
          ASSERT_TRUE(GameHarness::ClickMinimapAt(at.x, at.y));
        }
        if (waited < 12) return;
        // A march through the own land beside the French corps.
        RightClickProvince(plan.beside);
        next(Step::Marching);
        return;
      }
      case Step::Marching:
        if (AnswerPopup()) return;
        if (waited % 40 == 39) GameHarness::PressKey(SDLK_RETURN);
        if (plan.corps->location != plan.beside || plan.corps->IsMoving()) {
          if (plan.corps->IsInCombat()) {
            // France fights back now: another corps, out of the fight, makes the march.
            if (++replans > 3) return stop("every corps was attacked on its way");
            std::fprintf(stderr, "the corps in %u was attacked on its way; another one marches\n", plan.corps->location);
            next(Step::Map);
            return;
          }
          if (waited > 3000) {
            ADD_FAILURE() << "the corps never reached " << plan.beside << "; it stands in " << plan.corps->location
                          << (plan.corps->IsMoving() ? ", moving" : "");
            return stop(nullptr);
          }
          game.ticks.Tick(kTicksAnHour);
          return;
        }
        arrived = true;
        // The French corps may have moved meanwhile: the attack goes to one beside the corps.
        if (plan.enemy->location != plan.target) FindEnemy(plan, plan.beside);
        next(Step::Arrived);
        return;
      case Step::Arrived: {
        game.ticks.Tick(1);
        if (waited == 4) {
          const GamePoint at = GetProvince(plan.target)->army_point;
          ASSERT_TRUE(GameHarness::ClickMinimapAt(at.x, at.y));
        }
        if (waited < 14) return;
        if (AnswerPopup()) {
          waited = 4;
          return;
        }
        if (!TheLocalPlayer->selectedUnits->Contains(plan.corps)) return stop("the corps lost its selection");
        RightClickProvince(plan.target);
        next(Step::Ordered);
        return;
      }
      case Step::Ordered:
        game.ticks.Tick(1);
        if (waited < 6) return;
        if (MoveOrderDialog* dialog = TheLocalPlayer->orderDialog) {
          dialogSeen = true;
          shot = GameHarness::BackBuffer(&w, &h);
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "combat_order.png", shot, w, h));
          ClickCentreOf(*dialog->ok);
        } else {
          shot = GameHarness::BackBuffer(&w, &h);
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "combat_no_order.png", shot, w, h));
        }
        next(Step::Fighting);
        return;
      case Step::Fighting:
        if (waited == 10 && passes == 0) {
          GameDate arrival;
          plan.corps->GetArrivalDate(arrival);
          std::fprintf(stderr, "after the order: dialog %p, mission %u, moving %d, path %u, arrival day %d hour %d\n",
                       static_cast<void*>(TheLocalPlayer->orderDialog), plan.corps->mission.GetKind(),
                       plan.corps->IsMoving() ? 1 : 0, static_cast<unsigned>(plan.corps->movePath.GetCount()),
                       static_cast<int>(arrival.day), static_cast<int>(arrival.hour));
        }
        if (waited < 11) {
          game.ticks.Tick(1);
          return;
        }
        if (AnswerPopup()) return;
        battle = plan.corps->IsInCombat();
        if (!battle) {
          game.ticks.Tick(kTicksAnHour);
          if (passes % 40 == 39) GameHarness::PressKey(SDLK_RETURN);
          if (++passes > 1200) {
            ADD_FAILURE() << "no battle started; the corps stands in " << plan.corps->location << " (beside "
                          << plan.beside << ", target " << plan.target << "), moving " << plan.corps->IsMoving()
                          << ", mission " << plan.corps->mission.GetKind() << ", the French corps in "
                          << plan.enemy->location << ", dialog seen " << dialogSeen << ", clock running "
                          << (TheGameTimer && TheGameTimer->IsRunning()) << ", hour " << static_cast<int>(GetGameDate().hour)
                          << " day " << static_cast<int>(GetGameDate().day);
            shot = GameHarness::BackBuffer(&w, &h);
            EXPECT_TRUE(qortest::WritePng565(kShotDir / "combat_no_battle.png", shot, w, h));
            stop(nullptr);
          }
          return;
        }
        game.ticks.Tick(1);
        if (waited < 4) return;
        if (InterfaceButton* button = TheLocalPlayer->buttons->GetButton(30)) ClickCentreOf(*button);
        next(Step::Listed);
        return;
      case Step::Listed: {
        game.ticks.Tick(1);
        if (waited < 6) return;
        listPanel = TheLocalPlayer->currentPanel;
        shot = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "combat_list.png", shot, w, h));
        auto* panel = dynamic_cast<CombatListPanel*>(TheLocalPlayer->panels[10].get());
        if (!panel || listPanel != 10) return stop(nullptr);
        listed = panel->list->GetCount();
        if (listed == 0) return stop(nullptr);
        auto* item = static_cast<CombatListItem*>(panel->list->GetHead()->value);
        if (Combat* c = item->GetCombat()) opened = c->GetId();
        GameHarness::MovePointer(item->x + 85, item->y + 30);
        GameHarness::Click(item->x + 85, item->y + 30);
        next(Step::Opened);
        return;
      }
      case Step::Opened:
        game.ticks.Tick(1);
        if (waited < 8) return;
        openedPanel = TheLocalPlayer->currentPanel;
        GameHarness::MovePointer(600, 400);
        if (waited < 12) return;
        shot = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "combat_panel.png", shot, w, h));
        if (openedPanel == 3) {
          auto* panel = dynamic_cast<CombatPanel*>(TheLocalPlayer->panels[3].get());
          Combat* c = panel ? panel->GetCombat() : nullptr;
          EXPECT_NE(c, nullptr);
          if (c) {
            // The balance bar: 200 wide, so from x 28 to 227, on the unit background.
            for (int x : {28, 60, 128, 190, 227}) EXPECT_TRUE(IsBarColour(qortest::PixelAt(shot, w, x, 317))) << "bar at " << x;
            for (int x : {26, 229}) EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, x, 317), kUnitBackground)) << x;
            // The first attacker plate.
            for (const auto& [x, y] : {std::pair{16, 336}, std::pair{16 + 76, 336 + 45}, std::pair{16 + 40, 336 + 46}})
              EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, x, y), kCombatPlate)) << "plate at " << x << ", " << y;
            // The first two modifier icons in force, in table order, right then left of 128.
            std::vector<int> entries;
            for (int i = 0; i < CombatPanel::kModifierIcons && entries.size() < 2; ++i)
              if (c->modifierFlags[CombatPanel::ModifierIdAt(i)]) entries.push_back(i);
            const int xs[] = {128, 104};
            for (size_t k = 0; k < 2; ++k) {
              const Rgb want = k < entries.size() ? ModifierIconColour(entries[k]) : kUnitBackground;
              EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, xs[k] + 10, 290), want)) << "icon " << k;
            }
            RecordProperty("modifiers", static_cast<int>(entries.size()));
          }
        }
        next(Step::Ending);
        return;
      case Step::Ending: {
        // The clock runs on, the war's pop-ups answered, until a battle of Germany's is over.
        if (!ended) game.ticks.Tick(20);
        if (!ended && waited % 40 == 39) GameHarness::PressKey(SDLK_RETURN);
        std::vector<const BattleSide*> sides;
        if (TheBattleHistory) TheBattleHistory->CollectCountryBattles(static_cast<int32_t>(TheLocalPlayer->GetCountry()->GetIndex()), sides);
        if (!ended) {
          for (const BattleSide* side : sides) ended = ended || (side->battle && !side->battle->isnaval);
          if (ended) waited = 0;
          if (!ended && waited > 6000) stop("the battle never ended");
          return;
        }
        // The battle's message pop-ups are answered first.
        if (EventPopup* popup = qortest::OpenEventPopup(); popup && !popup->buttons.empty()) {
          const GenericButton& first = *popup->buttons.front();
          GameHarness::Click(first.x + first.GetWidth() / 2, first.y + first.GetHeight() / 2);
          return;
        }
        if (waited % 5 == 0) GameHarness::PressKey(SDLK_RETURN);
        if (waited < 40) return;
        if (InterfaceButton* button = TheLocalPlayer->buttons->GetButton(25)) ClickCentreOf(*button);
        next(Step::Ledger);
        return;
      }
      case Step::Ledger: {
        if (waited < 6) return;
        LedgerWindow* ledger = TheLocalPlayer->GetLedgerWindow();
        if (!ledger || TheLocalPlayer->currentPanel != 19) return stop("the statistics button shows no ledger");
        ClickCentreOf(*ledger->chooser->openButton);
        next(Step::Chooser);
        return;
      }
      case Step::Chooser:
        if (waited < 4 || waited % 4 != 0) return;
        if (qortest::ChooseDropDownEntry(*TheLocalPlayer->GetLedgerWindow()->chooser, kLandBattlesPage))
          next(Step::Battles);
        else if (waited > 400) {
          shot = GameHarness::BackBuffer(&w, &h);
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "combat_ledger_chooser.png", shot, w, h));
          stop("the chooser never showed the land battles");
        }
        return;
      case Step::Battles: {
        if (waited < 6) return;
        LedgerWindow* ledger = TheLocalPlayer->GetLedgerWindow();
        EXPECT_EQ(ledger->current, kLandBattlesPage) << "the chooser shows the land battles";
        if (auto* page = dynamic_cast<LandBattlesPage*>(ledger->GetPage(kLandBattlesPage))) {
          ledgerBattles = page->rows->GetCount();
          // France may have attacked too: one of the rows is Germany's attack.
          bool attacked = false;
          for (auto* n = page->rows->GetHead(); n; n = n->next)
            attacked = attacked || std::string(static_cast<const LedgerRow*>(n->value)->GetCell(1)->GetText()) == "Attack";
          if (ledgerBattles > 0) {
            EXPECT_TRUE(attacked) << "Germany attacked";
          }
        }
        shot = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "combat_ledger_battles.png", shot, w, h));
        stop(nullptr);
        return;
      }
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 200000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  ASSERT_TRUE(declared) << "the diplomacy panel offers war on France: " << refusal;
  ASSERT_TRUE(atWar) << "sending the declaration starts the war";
  ASSERT_TRUE(selected) << "a left click on the corps selects it";
  ASSERT_TRUE(arrived) << "the corps marches beside the French corps";
  EXPECT_TRUE(dialogSeen) << "an order into an enemy province asks how to attack";
  ASSERT_TRUE(battle) << "the attack starts a battle";
  EXPECT_EQ(listPanel, 10) << "the combat-list button shows the battle list";
  EXPECT_GE(listed, 1u);
  EXPECT_EQ(openedPanel, 3) << "a click on the row opens the combat panel";
  EXPECT_FALSE(opened.IsNull());
  EXPECT_TRUE(ended) << "the battle ends";
  EXPECT_GE(ledgerBattles, 1u) << "the ledger's land-battle page lists the finished battle";
}

}  // namespace

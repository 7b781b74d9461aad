// Every screen a player reaches in the 1936 game, opened with clicks and keys in one running
// program: on each, the font layer cut no text at its box and no two texts of one layer were
// drawn over each other; each leaves a screenshot under the build tree. The date at the top
// right stands out from the bar behind it by a contrast of at least 4.5:1.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/CorpsInView.h"
#include "country/Country.h"
#include "engine/Button.h"
#include "engine/FileListDialog.h"
#include "engine/Display.h"
#include "engine/DropDown.h"
#include "engine/GenericButton.h"
#include "engine/TextRecord.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "shell/ConnectionScreens.h"
#include "shell/FrontEndScreen.h"
#include "shell/HostSetupScreen.h"
#include "shell/LobbyScreen.h"
#include "shell/ScenarioList.h"
#include "shell/StartUp.h"
#include "ui/GameScreen.h"
#include "support/CountryRows.h"
#include "support/DiplomacyPanelSteps.h"
#include "support/GameHarness.h"
#include "support/GermanMapPoints.h"
#include "support/ScreenSteps.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/TestLobbyServer.h"
#include "support/TwoProgramSteps.h"
#include "ui/InGameMenu.h"
#include "ui/MessageCenter.h"
#include "ui/OptionsDialog.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/IntelligencePanel.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/economy/TechnologyScreen.h"
#include "ui/ledger/LedgerWindow.h"
#include "ui/military/UnitInfoPanel.h"
#include "military/Unit.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::ClickCentre;
using qortest::ClickTopBar;
using qortest::ClickWidget;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots" / "text_fit";
// These are ids handed to ClickTopBar, while the panel constants below index LocalPlayerCountry's
// panels and compare with currentPanel. The two numberings are separate: diplomacy is button 4 but
// panel 21.
constexpr int32_t kTechnologyButton = 2, kProductionButton = 3, kDiplomacyButton = 4, kLedgerButton = 25,
                  kForcePoolButton = 31, kMapButton = 44, kIntelligenceButton = 63, kMenuButton = 23;
// kCombatListButton is a top bar id like those above, not a panel index.
constexpr int32_t kProductionPanel = 14, kDiplomacyPanel = 21, kUnitPanel = 5, kCombatListButton = 30;

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// The pointer is moved first, so it already stands on the point when the click arrives.
void ClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

void ClickButton(const Button& b) { ClickAt(b.x + b.GetWidth() / 2, b.y + b.GetHeight() / 2); }

Country* Germany() { return qortest::CountryByTag("GER"); }

// Returns null when Germany is absent or has no unit of that exact name. Entries marked deleted
// still sit in the list, so they are passed over before their value is read.
Unit* FindGermanUnit(const char* name) {
  for (auto* n = Germany() ? Germany()->units.GetHead() : nullptr; n; n = n->next)
    if (!n->deleted && n->value && std::string(n->value->GetName()) == name) return n->value;
  return nullptr;
}

// A point of a sea province's army point well inside the map area.
bool SeaPointInView(int& x, int& y) {
  // Takes the first sea province by id whose army point lies within 320..960 by 120..600. The
  // result is then moved 12 pixels right and down, so the click lands within 332..972 by 132..612.
  // When it returns false, x and y are left as they were.
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    MapPoint at{};
    if (!p || !p->IsSea() || !TheMap->MapToScreen(p->army_point.x, p->army_point.y, &at)) continue;
    if (at.x < 320 || at.x > 960 || at.y < 120 || at.y > 600) continue;
    x = at.x + 12;
    y = at.y + 12;
    return true;
  }
  return false;
}

LobbyScreen* Lobby() { return qortest::Shown<LobbyScreen>(); }

// Null both while the menu is closed and while the menu has no options dialog, so callers need a
// single test.
OptionsDialog* Options() { return TheInGameMenu ? TheInGameMenu->optionsDialog.get() : nullptr; }

bool Shown(int32_t panel) { return TheLocalPlayer && TheLocalPlayer->currentPanel == panel; }

ProductionScreen* Production() {
  return TheLocalPlayer ? dynamic_cast<ProductionScreen*>(TheLocalPlayer->panels[kProductionPanel].get())
                            : nullptr;
}

// Relative luminance of a 5-6-5 pixel, as the contrast of two colours counts it.
double Luminance(uint16_t pixel) {
  // Undoes the sRGB curve: small values lie on its straight part, the others on the power part. 0
  // stays 0 and 1 stays 1.
  const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  // Red and blue have five bits and green six, hence the divisors 31 and 63. Pure red, 0xF800,
  // gives r = 1 and g = b = 0, so a luminance of 0.2126.
  const double r = ((pixel >> 11) & 31) / 31.0, g = ((pixel >> 5) & 63) / 63.0, b = (pixel & 31) / 31.0;
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

// The order of the two colours does not matter. White against black gives 1.05 / 0.05 = 21, the
// highest possible; equal colours give 1. The added 0.05 also keeps the divisor above zero.
double Contrast(uint16_t a, uint16_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the font layer reported while the walk went on, screen by screen.
struct TextWalk {
  TextFrameRecorder recorder;
  // Index of the first cut not yet reported. It starts at 0, so whatever was cut before the first
  // Check, on the way through the menus for instance, counts against the first screen.
  size_t cutsSeen = 0;
  std::vector<std::string> screens;

  // The screen as it stands: no text cut since the last look, no two texts over each other.
  void Check(const std::string& name) {
    screens.push_back(name);
    int w = 0;
    qortest::Shot(kShotDir, (name + ".png").c_str(), &w);
    std::set<std::string> cut;
    for (size_t i = cutsSeen; i < recorder.cuts.size(); ++i) {
      const CutText& c = recorder.cuts[i];
      cut.insert("\"" + c.text + "\" (" + std::to_string(c.width) + " px in " + std::to_string(c.boxWidth) +
                 ") shows \"" + c.shown + "\"");
    }
    cutsSeen = recorder.cuts.size();
    for (const std::string& c : cut) ADD_FAILURE() << name << ": cut " << c;
    const std::vector<DrawnText>& frame = recorder.LastFrame();
    EXPECT_FALSE(frame.empty()) << name << ": no text drawn";
    std::set<std::string> overlaps;
    for (auto [i, j] : FindTextOverlaps(frame)) {
      const DrawnText &a = frame[i], &b = frame[j];
      const auto box = [](const Rect& r) {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ")";
      };
      overlaps.insert("\"" + a.text + "\" " + box(a.ink) + " and \"" + b.text + "\" " + box(b.ink));
    }
    for (const std::string& o : overlaps) ADD_FAILURE() << name << ": overlap " << o;
    for (const std::string& d : DimTexts(frame)) ADD_FAILURE() << name << ": " << d;
  }

  // Texts on a dark ground that stand out from it by less than 4.5:1. The ground of a text is
  // the middle, by luminance, of the pixels beside its ink (a glyph's own shadow is not ground);
  // a ground darker than mid grey is a dark skin.
  static std::set<std::string> DimTexts(const std::vector<DrawnText>& frame) {
    int w = 0, h = 0;
    const std::vector<uint16_t> shot = GameHarness::BackBuffer(&w, &h);
    const auto at = [&](int x, int y) { return shot[static_cast<size_t>(y) * w + x]; };
    std::set<std::string> dim;
    for (const DrawnText& t : frame) {
      std::vector<double> ground;
      const Rect& r = t.ink;
      for (int y = std::max(r.top, 0); y < std::min(r.bottom, h); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, w); ++x) {
          if (at(x, y) != t.colour) continue;
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const uint16_t p = at(nx, ny);
            if (p == t.colour || (t.shadowed && p == 0)) continue;
            ground.push_back(Luminance(p));
          }
        }
      if (ground.empty()) continue;  // drawn over since
      std::nth_element(ground.begin(), ground.begin() + ground.size() / 2, ground.end());
      const double behind = ground[ground.size() / 2], ink = Luminance(t.colour);
      const double contrast = (std::max(ink, behind) + 0.05) / (std::min(ink, behind) + 0.05);
      if (behind < 0.18 && contrast < 4.5) {
        char line[96];
        std::snprintf(line, sizeof line, "\" at (%d,%d) stands out %.1f:1 (ink %04x)", r.left, r.top, contrast,
                      t.colour);
        dim.insert("dim \"" + t.text + line);
      }
    }
    return dim;
  }

  // The date's contrast against the bar: its ink is the colour that fills most of its box and
  // is not the bar's (the rows just above and below the box); the bar is every other pixel of
  // the box beside an ink pixel.
  double DateContrast() const {
    // The date is recognised by where its ink lies, not by its text. If the top bar's layout
    // moves, these bounds must move with it.
    const DrawnText* date = nullptr;
    for (const DrawnText& t : recorder.LastFrame())
      if (t.ink.top >= 48 && t.ink.bottom <= 70 && t.ink.left >= 780 && t.ink.right <= 960) date = &t;
    // The comma records the failure and then returns 0.0, which also fails the caller's limit of
    // 4.5.
    if (!date) return ADD_FAILURE() << "no date on the top bar", 0.0;
    int w = 0, h = 0;
    const std::vector<uint16_t> shot = GameHarness::BackBuffer(&w, &h);
    const auto at = [&](int x, int y) { return shot[static_cast<size_t>(y) * w + x]; };
    const Rect& r = date->ink;
    // The bottom edge is exclusive. For a box from 52 to 62 the sampled rows are 49, 50, 63 and
    // 64; rows 51 and 62, which touch the ink, are left out.
    std::set<uint16_t> bar;
    for (int x = r.left; x < r.right; ++x)
      for (int y : {r.top - 3, r.top - 2, r.bottom + 1, r.bottom + 2})
        if (y >= 0 && y < h) bar.insert(at(x, y));
    std::map<uint16_t, int> counts;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (!bar.count(at(x, y))) ++counts[at(x, y)];
    // Without this return, max_element below would give end() for an empty map, and reading its
    // colour would be undefined.
    if (counts.empty()) return ADD_FAILURE() << "the date's ink is the bar's colour", 0.0;
    // The commonest colour left is the ink; shaded edge pixels are counted as colours of their
    // own. On a tie the lower pixel value wins, as the map is ordered by it.
    const uint16_t ink = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                           return a.second < b.second;
                         })->first;
    // Starts above 21, the greatest contrast there is, so the first neighbour compared replaces
    // it.
    double lowest = 1e9;
    uint16_t behind = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        if (at(x, y) != ink) continue;
        // The four direct neighbours may lie a pixel outside the box, so they are checked against
        // the screen's bounds and not the box's. The lowest contrast decides: one poor pixel
        // beside the ink is enough to fail.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || at(nx, ny) == ink) continue;
          if (Contrast(ink, at(nx, ny)) < lowest) {
            lowest = Contrast(ink, at(nx, ny));
            behind = at(nx, ny);
          }
        }
      }
    if (lowest < 4.5)
      ADD_FAILURE() << "\"" << date->text << "\" at (" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom
                    << "): ink " << std::hex << ink << " beside " << behind << std::dec;
    return lowest;
  }
};

TEST(TextFitProgram, EveryScreenOfThe1936GameShowsEachTextWholeAndApart) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  fs::create_directories(kShotDir);
  GameHarness game(qortest::FreshDir("text_fit"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  qortest::ScreenSteps steps;
  TextWalk walk;
  const auto look = [&](std::string name) {
    steps.list.push_back([&walk, name] {
      walk.Check(name);
      return true;
    });
  };
  const auto act = [&](std::function<void()> action) {
    steps.list.push_back([action] {
      action();
      return true;
    });
  };

  // The map with the top bar; the date's contrast with the clock stopped.
  look("map");
  steps.list.push_back([&] {
    const double contrast = walk.DateContrast();
    EXPECT_GE(contrast, 4.5) << "the date against the top bar";
    return true;
  });

  // Production: the queue, then each order pane.
  act([] { ClickTopBar(kProductionButton); });
  look("production");
  for (int plate = 0; plate < 12; ++plate) {
    steps.list.push_back([plate] {
      ProductionScreen* screen = Production();
      if (!screen) return ADD_FAILURE() << "no production screen", true;
      if (screen->createPlates[plate]) ClickCentre(*screen->createPlates[plate]);
      return true;
    });
    look("production_pane_" + std::to_string(plate));
  }

  // Technology: each category.
  act([] { ClickTopBar(kTechnologyButton); });
  look("technology");
  for (int tree = 0; tree < TechnologyScreen::kTreeCount; ++tree) {
    steps.list.push_back([tree] {
      TechnologyScreen* screen = GetLocalTechnologyScreen();
      if (!screen) return ADD_FAILURE() << "no technology screen", true;
      ClickCentre(*screen->treeButtons[tree]);
      return true;
    });
    look("technology_tree_" + std::to_string(tree));
  }

  // Diplomacy: the politics of Germany, then another country and each of its actions.
  act([] { ClickTopBar(kDiplomacyButton); });
  look("diplomacy");
  int scrolls = 0;
  steps.list.push_back([&] {
    DiplomacyPanel* panel = qortest::TheDiplomacyPanel();
    if (!panel || !Shown(kDiplomacyPanel)) return ADD_FAILURE() << "no diplomacy panel", true;
    return qortest::PickCountry(*panel, "FRA", scrolls);
  });
  look("diplomacy_france");
  for (uint32_t action = 0; action < 28; ++action) {
    steps.list.push_back([action, &scrolls] {
      DiplomacyPanel* panel = qortest::TheDiplomacyPanel();
      if (!panel || !qortest::ActionRow(*panel, action)) return true;
      DiplomaticActionItem* row = qortest::ShownActionRow(*panel, action, scrolls);
      if (!row) return false;
      if (row->enabled) ClickWidget(*row);
      return true;
    });
    look("diplomacy_action_" + std::to_string(action));
  }
  act([] { ClickTopBar(kIntelligenceButton); });
  look("intelligence");

  // The ledger, each page.
  act([] { ClickTopBar(kLedgerButton); });
  look("ledger");
  for (int32_t page = 0; page < LedgerWindow::kPageCount; ++page) {
    act([] {
      if (LedgerWindow* ledger = TheLocalPlayer->GetLedgerWindow()) ClickCentre(*ledger->chooser->openButton);
    });
    steps.list.push_back([page] {
      LedgerWindow* ledger = TheLocalPlayer->GetLedgerWindow();
      if (!ledger) return ADD_FAILURE() << "no ledger", true;
      return qortest::ChooseDropDownEntry(*ledger->chooser, page);
    });
    look("ledger_page_" + std::to_string(page));
  }

  act([] { ClickTopBar(kForcePoolButton); });
  look("force_pool");
  act([] { ClickTopBar(kCombatListButton); });
  look("combat_list");
  act([] { ClickTopBar(kMapButton); });

  // On the map: a German province, a sea province, the corps, its leader.
  act([] {
    const Province* berlin = GetProvince(Germany()->GetCapital());
    ASSERT_TRUE(GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.list.push_back([] {
    int x = 0, y = 0;
    if (!qortest::QuietGermanPoint(x, y)) return ADD_FAILURE() << "no German province in view", true;
    ClickAt(x, y);
    return true;
  });
  look("province_panel");
  steps.list.push_back([] {
    int x = 0, y = 0;
    if (!SeaPointInView(x, y)) return ADD_FAILURE() << "no sea province in view", true;
    ClickAt(x, y);
    return true;
  });
  look("sea_province_panel");
  steps.list.push_back([] {
    Unit* corps = FindGermanUnit("1st Army Corps");
    int x = 0, y = 0;
    if (!corps || !qortest::ClickPointOf(*corps, &x, &y)) return ADD_FAILURE() << "the corps is not in view", true;
    ClickAt(x, y);
    return true;
  });
  look("unit_panel");
  steps.list.push_back([] {
    auto* panel = TheLocalPlayer ? dynamic_cast<UnitInfoPanel*>(TheLocalPlayer->panels[kUnitPanel].get()) : nullptr;
    if (!panel || !panel->leaderPicture) return ADD_FAILURE() << "no unit panel", true;
    ClickCentre(*panel->leaderPicture);
    return true;
  });
  look("leader_panel");
  act([] { ClickTopBar(kMapButton); });

  // The in-game menu and its dialogs.
  act([] { ClickTopBar(kMenuButton); });
  look("menu");
  act([] {
    if (TheInGameMenu) ClickButton(*TheInGameMenu->buttons[InGameMenu::kSave]);
  });
  look("menu_save");
  act([] {
    if (TheInGameMenu && TheInGameMenu->saveDialog) ClickButton(*TheInGameMenu->saveDialog->cancelButton);
  });
  act([] {
    if (TheInGameMenu) ClickButton(*TheInGameMenu->buttons[InGameMenu::kOptions]);
  });
  look("menu_options");
  act([] {
    if (Options()) ClickButton(*Options()->messagesButton);
  });
  look("menu_options_messages");
  act([] { ClickButton(*TheMessageCenter.cancelButton); });
  act([] {
    if (Options()) ClickButton(*Options()->cancelButton);
  });
  act([] {
    if (TheInGameMenu) ClickButton(*TheInGameMenu->buttons[InGameMenu::kQuit]);
  });
  look("menu_quit_question");
  act([] { GameHarness::PressKey(SDLK_ESCAPE); });

  EXPECT_EQ(steps.Run(game, start, 20000), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

}  // namespace

namespace {

// The front end's screens a player meets on the way to a game with others: the main menu, the
// multiplayer screen, the online lobby (of a lobby service of the test's own on 127.0.0.1), the
// address screen and the host's set-up with the 1936 game taken. No game is started.
TEST(TextFitFrontEndProgram, TheMultiplayerAndLobbyScreensShowEachTextWholeAndApart) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  fs::create_directories(kShotDir);
  // Declared before the game, so it is destroyed after it and the lobby service outlasts the
  // program that uses it.
  TestLobbyServer server("QOR2", {"EUROPE", "ASIA"});
  GameHarness game(qortest::FreshDir("text_fit_front"));
  // Written before Run, so the settings are in place when the program starts.
  std::ofstream(game.root() / "settings.cfg", std::ios::binary) << "0\r\n1\r\n127.0.0.1\r\n";
  TextWalk walk;
  // The port is known only from the running server, so it is set from there before any screen
  // connects.
  game.At(1, [&server] {
    LobbyPort = static_cast<uint32_t>(server.NameServerPort());
    SessionPort = 0;
  });
  game.WhenScreen(kMainMenuScreenId, [&] {
    walk.Check("front_main_menu");
    // The arguments of ClickButtonAt go in steps of 40 from 350: 430 is the third button, 390 the
    // second and 350 the first.
    qortest::ClickButtonAt(350 + 2 * 40);
  }, 10);
  game.WhenScreen(kConnectionScreenId, [&] {
    walk.Check("front_multiplayer");
    // Clears a name of up to 40 characters before the new one is typed.
    for (int i = 0; i < 40; ++i) GameHarness::PressKey(SDLK_BACKSPACE);
    GameHarness::TypeText("Ilse Varn");
  });
  // The condition holds at once, as the steps are taken in order and this one has only to follow
  // the typing.
  game.When([] { return true; }, [] { qortest::ClickButtonAt(350 + 40); }, 2);
  // The channels are listed with a box that asks for one; Enter closes it.
  game.When([] { return Lobby() && Lobby()->channelBox && TheGameScreen && TheGameScreen->windows.GetCount() > 0; },
            [&] {
              walk.Check("front_lobby_choose_channel");
              GameHarness::PressKey(SDLK_RETURN);
            },
            3);
  // No window left means that Enter has closed the box, so the lobby can be checked uncovered.
  game.When([] { return TheGameScreen && TheGameScreen->windows.GetCount() == 0; },
            [&] {
              walk.Check("front_lobby");
              ClickButton(*Lobby()->channelBox->openButton);
            },
            3);
  // The same button opens and closes the list. This step waits until it is open, the next until it
  // is collapsed again before going back.
  game.When([] { return Lobby() && !Lobby()->channelBox->IsCollapsed(); },
            [&] {
              walk.Check("front_lobby_channels");
              ClickButton(*Lobby()->channelBox->openButton);
            },
            3);
  game.When([] { return Lobby() && Lobby()->channelBox->IsCollapsed(); }, [] { ClickButton(*Lobby()->backButton); }, 3);
  // The connection screen is waited for a second time, now on the way back from the lobby; the
  // order of the steps keeps the two apart.
  game.WhenScreen(kConnectionScreenId, [] { qortest::ClickButtonAt(430); });
  game.WhenScreen(kAddressScreenId, [&] {
    walk.Check("front_address");
    qortest::ClickButtonAt(350);
  });
  game.WhenScreen(kHostSetupScreenId, [&] {
    walk.Check("front_host_setup");
    HostSetupScreen* screen = qortest::Shown<HostSetupScreen>();
    ASSERT_NE(screen, nullptr);
    // Stays null if the list has no scenario of that name. The first match is kept, and the click
    // goes 5 pixels inside its top left corner.
    ScenarioEntry* entry = nullptr;
    screen->scenarioList->ForEachEntry([&](ScenarioEntry& e) {
      if (!entry && e.name == "1936") entry = &e;
    });
    ASSERT_NE(entry, nullptr);
    GameHarness::Click(entry->x + 5, entry->y + 5);
  });
  // countrySelection is set once the scenario has been taken, so the check waits for it and not
  // merely for the screen.
  game.When([] { return qortest::Shown<HostSetupScreen>() && qortest::Shown<HostSetupScreen>()->countrySelection; },
            [&] {
              walk.Check("front_host_setup_1936");
              GameHarness::PushQuit();
            },
            3);
  EXPECT_EQ(game.Run("WINDOWED", 3000), 0);
  EXPECT_EQ(game.StepsLeft(), 0u) << "every screen was reached; the last shown: " << GameHarness::CurrentScreenId();
  // One for each Check above; a screen added to the walk needs this number raised.
  EXPECT_EQ(walk.screens.size(), 8u);
}

}  // namespace

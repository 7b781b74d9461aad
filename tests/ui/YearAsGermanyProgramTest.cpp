// A year of the 1936 game as Germany played through the screens on the sample as the player gets
// it, with clicks and keys only: the clock at its highest speed; production (a larger production
// share, an infantry series and a naval base; the series' division deployed from the force pool),
// research (a team in every slot, each with a project), diplomacy (influence on Holland, a new
// minister, more agents in France), war on Luxembourg, taken by a corps from a German neighbour
// while no other war runs, so that the march holds whatever the computer's countries do; then
// Luxembourg shown on the intelligence panel and annexed from the diplomacy panel while both
// panels have it for their subject; the year run on until the status bar reads the middle of
// October, then war on Czechoslovakia, a Czech border province taken, a battle with a Czech army
// followed on the combat panel while it runs and then on the attacking corps' unit panel; the game
// run past the new year, saved from the in-game menu, left for the main menu, loaded and saved
// again. Each step is checked by what the screens show; every screen reached leaves a screenshot
// under the build tree. Prints the game days a second, the day of each war and how much of
// Germany others hold at the new year. The corps and their targets are found as a player finds
// them, on a paused map: the province panels walked by their neighbour lines tell who holds each
// province, and the figures in view tell by their flags whose armies stand or march where.
//
// The Czech war comes late: France, its guarantor, joins it within days, and the two take most of
// a Germany whose player leads none of its armies in two months and all of it in about three.
// From the middle of October the year's end, the save and the load come before Germany falls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/CorpsInView.h"
#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/Button.h"
#include "engine/DropDown.h"
#include "engine/GenericButton.h"
#include "engine/Slider.h"
#include "engine/TextRecord.h"
#include "engine/WidgetList.h"
#include "events/GameClock.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "rules/Development.h"
#include "rules/RequestHelpers.h"
#include "rules/Relation.h"
#include "shell/GameSession.h"
#include "support/CountryRows.h"
#include "support/DataFolder.h"
#include "support/DiplomacyPanelSteps.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/SaveSteps.h"
#include "support/SavedGameDiff.h"
#include "support/ScreenSteps.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "ui/DiploPopup.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/MessageLogWindow.h"
#include "ui/MoveOrderDialog.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/DiplomaticActions.h"
#include "ui/diplomacy/IntelligencePanel.h"
#include "ui/diplomacy/MinisterReplacementDialog.h"
#include "ui/diplomacy/RelationLines.h"
#include "ui/economy/AdjacencyListItem.h"
#include "ui/economy/ProductionListItems.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/economy/ProductionQueueEntry.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/economy/ProvincePanel.h"
#include "ui/economy/ResearchTeamCard.h"
#include "ui/economy/TechDetailViews.h"
#include "ui/economy/TechTreeView.h"
#include "ui/economy/TechnologyScreen.h"
#include "ui/ledger/BattlePages.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/LedgerWindow.h"
#include "ui/military/CombatListItem.h"
#include "ui/military/CombatListPanel.h"
#include "ui/military/CombatPanel.h"
#include "ui/military/ForcePoolItem.h"
#include "ui/military/ForcePoolPanel.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::ClickCentre;
using qortest::ClickTopBar;
using qortest::ClickWidget;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots" / "year";
constexpr int32_t kTechnologyButton = 2, kProductionButton = 3, kDiplomacyButton = 4, kLedgerButton = 25,
                  kCombatListButton = 30, kForcePoolButton = 31, kMapButton = 44, kIntelligenceButton = 63;
constexpr int32_t kProvincePanel = 4, kUnitPanel = 5, kCombatPanel = 3, kCombatListPanel = 10, kProductionPanel = 14,
                  kTechnologyPanel = 15, kForcePoolPanel = 17, kDeployPanel = 18, kLedgerPanel = 19,
                  kDiplomacyPanel = 21, kIntelligencePanel = 22;
constexpr int32_t kLandBattlesPage = 25;
// The espionage action that places one more agent.
constexpr uint32_t kFunding = 2;
constexpr char kSaveName[] = "year";
// The war on Czechoslovakia comes from this day on (October 15: month and day from 0).
constexpr int32_t kCzechWarMonth = 9, kCzechWarDay = 14;
// The sample's colour of a known technology's button.
const Rgb kKnownTechnology{110, 190, 110};
// The sample's colour of the button of a technology that may be researched.
const Rgb kResearchableTechnology{200, 200, 190};
// The spy-level picture's lit bar.
const Rgb kLevelOn{60, 200, 90};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

Country* ByTag(const char* tag) { return qortest::CountryByTag(tag); }
Country* Germany() { return ByTag("GER"); }

void Shot(const char* name) {
  int w = 0;
  qortest::Shot(kShotDir, name, &w);
}

template <class T>
T* SidebarPanel(int32_t n) {
  return TheLocalPlayer ? dynamic_cast<T*>(TheLocalPlayer->panels[n].get()) : nullptr;
}
ProductionScreen* Production() { return SidebarPanel<ProductionScreen>(kProductionPanel); }
TechnologyScreen* TechScreen() { return GetLocalTechnologyScreen(); }
DiplomacyPanel* Diplomacy() { return qortest::TheDiplomacyPanel(); }
IntelligencePanel* Intelligence() { return SidebarPanel<IntelligencePanel>(kIntelligencePanel); }
ForcePoolPanel* ForcePool() { return SidebarPanel<ForcePoolPanel>(kForcePoolPanel); }
ProvincePanel* ProvinceView() { return SidebarPanel<ProvincePanel>(kProvincePanel); }
bool Shown(int32_t panel) { return TheLocalPlayer && TheLocalPlayer->currentPanel == panel; }

// The corps as its unit panel shows it: the province on the panel's plate and whether the panel
// lists a battle of it. False while the panel shows another unit or none.
bool CorpsOnPanel(const TypedId& corps, int32_t* province, bool* fighting) {
  auto* panel = SidebarPanel<UnitInfoPanel>(kUnitPanel);
  if (!panel || !Shown(kUnitPanel) || corps.IsNull() || panel->unit != corps) return false;
  *fighting = panel->battleList->GetCount() > 0;
  *province = *fighting || !panel->provincePlate ? 0 : panel->provincePlate->province;
  return true;
}

uint32_t DayNumber(const GameDate& d) { return (static_cast<uint32_t>(d.year) * 12 + d.month) * 31 + d.day; }

// The open windows of the game screen of that kind.
template <class T>
T* OpenWindow() {
  if (!TheGameScreen) return nullptr;
  for (ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (auto* w = dynamic_cast<T*>(n->deleted ? nullptr : n->value)) return w;
  return nullptr;
}

// A message box or an opened offer holds the clock: Enter closes a message, an offer of a
// computer country is declined. True while one was there.
bool ClearPausingWindows() {
  if (OpenWindow<MessageBoxPopup>()) {
    GameHarness::PressKey(SDLK_RETURN);
    return true;
  }
  if (auto* offer = OpenWindow<DiploPopup>(); offer && !offer->iconified && offer->declineButton) {
    ClickCentre(*offer->declineButton);
    return true;
  }
  return false;
}

// The queue's orders as their entries show them: division or not, type or installation,
// count, delivered, name.
std::vector<std::string> QueueLines() {
  std::vector<std::string> lines;
  ProductionScreen* screen = Production();
  for (auto* n = screen ? screen->queueList->GetHead() : nullptr; n; n = n->next)
    if (auto* entry = dynamic_cast<ProductionQueueEntry*>(n->value))
      if (const Development* d = entry->GetDevelopment())
        lines.push_back(std::to_string(d->IsDivisionDevelopment()) + "/" +
                        std::to_string(d->IsProvinceDevelopment() ? static_cast<int32_t>(static_cast<const ProvinceDevelopment*>(d)->kind)
                                                                  : d->type) +
                        "/" +
                        std::to_string(d->size) + "/" + std::to_string(d->done) + "/" + d->name);
  return lines;
}

ResearchTeamCard* Card(int32_t slot) {
  TechnologyScreen* screen = TechScreen();
  int32_t k = 0;
  for (auto* n = screen ? screen->GetTeamList()->GetHead() : nullptr; n; n = n->next, ++k)
    if (k == slot) return static_cast<ResearchTeamCard*>(n->value);
  return nullptr;
}

// What each card shows: its team and the technology its project researches.
std::vector<std::string> CardLines() {
  std::vector<std::string> lines;
  TechnologyScreen* screen = TechScreen();
  for (auto* n = screen ? screen->GetTeamList()->GetHead() : nullptr; n; n = n->next) {
    const auto* card = static_cast<ResearchTeamCard*>(n->value);
    const TechTeam* team = card->GetTeam();
    std::string line = team ? team->GetName() : "-";
    if (team && team->project && team->project->GetApplication()) line += ": " + std::string(team->project->GetApplication()->GetName());
    lines.push_back(line);
  }
  return lines;
}

TechButton* TreeButtonOf(const TypedId& technology) {
  TechnologyScreen* screen = TechScreen();
  if (!screen || !screen->treeView) return nullptr;
  for (auto& button : screen->treeView->techButtons)
    if (button->technology == technology) return button.get();
  return nullptr;
}

// The first number of four digits in the text; 0 when none.
int32_t FourDigits(const std::string& text) {
  for (size_t i = 0; i + 4 <= text.size(); ++i) {
    const bool before = i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]));
    const bool after = i + 4 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 4]));
    if (!before && !after && std::all_of(text.begin() + i, text.begin() + i + 4, [](char c) {
          return std::isdigit(static_cast<unsigned char>(c));
        }))
      return std::stoi(text.substr(i, 4));
  }
  return 0;
}

// The first text of the frame whose ink begins inside the box; empty when none.
std::string TextIn(const std::vector<DrawnText>& frame, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (const DrawnText& t : frame)
    if (t.ink.left >= left && t.ink.left < right && t.ink.top >= top && t.ink.top < bottom) return t.text;
  return "";
}

// The first text of the frame that the test accepts and whose ink begins inside the widget's box
// as it lies on the screen; none.
const DrawnText* TextOn(const std::vector<DrawnText>& frame, Widget& w, const std::function<bool(const std::string&)>& fits) {
  for (const DrawnText& t : frame)
    if (t.ink.left >= w.x && t.ink.left < w.x + w.GetWidth() && t.ink.top >= w.y && t.ink.top < w.y + w.GetHeight() &&
        fits(t.text))
      return &t;
  return nullptr;
}

// The texts of the frame whose ink begins inside the row's box.
std::vector<std::string> RowTexts(Widget& row, const std::vector<DrawnText>& frame) {
  std::vector<std::string> shown;
  TextOn(frame, row, [&](const std::string& t) {
    shown.push_back(t);
    return false;
  });
  return shown;
}

// The texts of the list's rows in view.
std::vector<std::string> ShownRowTexts(WidgetList& list, const std::vector<DrawnText>& frame) {
  std::vector<std::string> shown;
  for (auto* n = list.GetHead(); n; n = n->next)
    if (n->value && qortest::RowInView(list, *n->value))
      for (std::string& t : RowTexts(*n->value, frame)) shown.push_back(std::move(t));
  return shown;
}

// The list's last row is in view: it is scrolled to its end.
bool LastRowInView(WidgetList& list) {
  Widget* last = nullptr;
  for (auto* n = list.GetHead(); n; n = n->next)
    if (n->value) last = n->value;
  return !last || qortest::RowInView(list, *last);
}

// The map's colour of a province where the division chosen in the deploy panel may go: its
// ramp's column, in every light.
constexpr int32_t kMayDeployColumn = 1;

// A point of the map area, clear of the interface, that the map draws in a shade of the deploy
// colour alone, as are the points around it: a province where the division may go. False when the
// map shows none.
bool ShownDeployPoint(int& x, int& y) {
  if (!TheMap || !TheLocalPlayer) return false;
  const uint16_t* ramp = TheMap->GetColorRamp();
  std::set<uint16_t> may, other;
  for (int32_t row = 0; row < Map::kRampRows; ++row)
    for (int32_t column = 0; column < Map::kRampColumns; ++column)
      (column == kMayDeployColumn ? may : other).insert(ramp[row * Map::kRampColumns + column]);
  int w = 0, h = 0;
  const std::vector<uint16_t> shot = GameHarness::BackBuffer(&w, &h);
  const auto deployShade = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= w || py >= h) return false;
    const uint16_t c = shot[static_cast<size_t>(py) * w + px];
    return may.count(c) > 0 && other.count(c) == 0;
  };
  for (int py = 200; py <= 600; py += 6)
    for (int px = 300; px <= 980; px += 6) {
      if (TheLocalPlayer->IsOverInterface(px, py)) continue;
      bool all = true;
      for (int dy = -3; dy <= 3 && all; dy += 3)
        for (int dx = -3; dx <= 3 && all; dx += 3) all = deployShade(px + dx, py + dy);
      if (!all) continue;
      x = px, y = py;
      return true;
    }
  return false;
}

// A click on the middle of the text's ink.
void ClickText(const DrawnText& t) {
  const int32_t x = (t.ink.left + t.ink.right) / 2, y = (t.ink.top + t.ink.bottom) / 2;
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

// What the research screen shows: the year of the status bar's date, the chosen technology's
// name at the top of its detail and the year the detail gives it below its skills.
std::string ShownDate(const std::vector<DrawnText>& frame) { return TextIn(frame, 760, 44, 970, 66); }
int32_t ShownYear(const std::vector<DrawnText>& frame) { return FourDigits(ShownDate(frame)); }
std::string ShownTechnologyName(const std::vector<DrawnText>& frame) { return TextIn(frame, 370, 612, 440, 632); }
int32_t ShownTechnologyYear(const std::vector<DrawnText>& frame) { return FourDigits(TextIn(frame, 370, 664, 440, 680)); }

// The name a button of the open tree shows on its face; empty when none.
std::string ButtonName(const std::vector<DrawnText>& frame, const TechButton& button, const Point& tree) {
  const int32_t x = tree.x + button.place.x, y = tree.y + button.place.y;
  return TextIn(frame, x, y, x + button.GetWidth(), y + button.GetHeight());
}

// Steps that press Ctrl with the key, once a step, letting Ctrl go a step later: the game
// speed moves a step each time.
void SpeedKeySteps(qortest::ScreenSteps& steps, SDL_Keycode key, int presses) {
  for (int press = 0; press < presses; ++press) {
    steps.list.push_back([key] {
      GameHarness::PushKey(SDLK_LCTRL, true);
      GameHarness::PressKey(key);
      return true;
    });
    steps.list.push_back([] {
      GameHarness::PushKey(SDLK_LCTRL, false);
      return true;
    });
  }
}

// The tree whose technologies hold this one; -1 when none does.
int32_t TreeOf(const TypedId& technology) {
  for (int32_t tree = 0; tree < TechnologyScreen::kTreeCount; ++tree)
    if (const Technology* area = GetTechnologyArea(tree))
      for (auto* n = area->applications.GetHead(); n; n = n->next)
        if (n->value && *n->value->GetTypedId() == technology) return tree;
  return -1;
}

// The relation lines of the chosen country, joined, and how many carry the war icon.
std::string RelationText(DiplomacyPanel& panel, int* wars) {
  std::string text;
  *wars = 0;
  for (auto* n = panel.relationList->GetHead(); n; n = n->next)
    if (auto* item = dynamic_cast<RelationLineItem*>(n->value)) {
      text += item->line + " ";
      *wars += item->icon->currentFrame == kRelationWar;
    }
  return text;
}

// The status bar's date as drawn, a strip of the back buffer around it.
std::vector<uint16_t> DateStrip() {
  int w = 0, h = 0;
  const auto shot = GameHarness::BackBuffer(&w, &h);
  std::vector<uint16_t> strip;
  for (int y = 50; y < 68 && y < h; ++y)
    for (int x = 800; x < 930 && x < w; ++x) strip.push_back(shot[static_cast<size_t>(y) * w + x]);
  return strip;
}

// A right click on the province's army point, which lies in view.
bool RightClickProvince(uint32_t province) {
  MapPoint s{};
  const GamePoint at = GetProvince(province)->army_point;
  if (!TheMap->MapToScreen(at.x, at.y, &s)) return false;
  GameHarness::RightClick(s.x + 6, s.y + 6);
  return true;
}

bool CentreOn(uint32_t province) {
  const GamePoint at = GetProvince(province)->army_point;
  return GameHarness::ClickMinimapAt(at.x, at.y);
}

// A click on the corps' figure once a point hits it alone: beside an enemy's figure, or marching
// off the point the map was centred on, it may take a few looks, the map centred on it again now
// and then. False while it waits; a failure after forty looks (true then too, the step ends).
bool ClickFigureSoon(Unit& corps, int& looks) {
  if (qortest::ClickFigure(corps)) return true;
  if (++looks > 40) return ADD_FAILURE() << "the corps' figure is not in view", true;
  if (looks % 10 == 0) qortest::CentreOnFigure(corps);
  return false;
}

// The diplomacy panel's order panel for the action, open: a computer's box that came up under the
// pointer may take the click on its row, which is clicked again now and then. False while it
// waits; a failure after 400 passes (true then too, the step ends).
bool OrderPanelOpen(int32_t action, int& waits) {
  DiplomacyPanel* panel = Diplomacy();
  if (!panel || !Shown(kDiplomacyPanel)) return ADD_FAILURE() << "no diplomacy panel for the order", true;
  if (panel->actionPanel) {
    waits = 0;
    return true;
  }
  if (++waits > 400) return ADD_FAILURE() << "the row of the action " << action << " opens no order panel", true;
  if (waits % 50 == 0)
    if (DiplomaticActionItem* row = qortest::ActionRow(*panel, action); row && row->enabled) ClickWidget(*row);
  return false;
}

// A target of an attack: a province of the enemy, the German province beside it from which
// the corps attacks (0: where the corps stands when it is chosen), and the German corps, held by
// its id: it may be destroyed on the way.
struct Attack {
  uint32_t target = 0, from = 0;
  TypedId corps;
};

// The corps of the plan while it is one of Germany's; none once it is gone.
Unit* CorpsOf(const Attack& plan) {
  if (plan.corps.IsNull()) return nullptr;
  auto* corps = dynamic_cast<Unit*>(FindObject(plan.corps));
  return corps && corps->owner == Germany() ? corps : nullptr;
}

// A click on the province, which lies in view, beside the figures: a point the map picks as
// the province itself. False, and no click, when there is none.
bool ClickProvince(uint32_t province) {
  MapPoint s{};
  const GamePoint at = GetProvince(province)->army_point;
  if (!TheMap->MapToScreen(at.x, at.y, &s)) return false;
  for (int dy = -16; dy <= 16; dy += 4)
    for (int dx = -16; dx <= 16; dx += 4) {
      const int x = s.x + dx, y = s.y + dy;
      const int32_t pick = TheLocalPlayer->PickAtPoint(x, y);
      if (pick < LocalPlayer::kPickOwnProvince || pick > LocalPlayer::kPickSeaZone ||
          static_cast<uint32_t>(TheLocalPlayer->hoverProvince) != province)
        continue;
      GameHarness::MovePointer(x, y);
      GameHarness::Click(x, y);
      return true;
    }
  return false;
}

// Steps that bring the province into view and click it beside the figures: its province panel
// opens.
void ProvincePanelSteps(qortest::ScreenSteps& steps, const uint32_t& province) {
  steps.list.push_back([&province] {
    EXPECT_TRUE(CentreOn(province));
    return true;
  });
  steps.list.push_back([&province] {
    if (!ClickProvince(province)) return ADD_FAILURE() << "no free point on the province " << province << " in view", true;
    return true;
  });
}

// Who holds the province as its panel shows it: the tooltip of the controller's shield when the
// province is held by another than its owner, else of the owner's. Empty while the panel shows
// another province. `occupied` tells whether the controller's shield shows.
std::string ShownHolder(uint32_t province, bool* occupied = nullptr) {
  ProvincePanel* panel = ProvinceView();
  if (!panel || !Shown(kProvincePanel) || !TheMap || TheMap->GetSelectedProvince() != province || !panel->ownerShield)
    return "";
  for (Button* shield : {panel->controllerShield.get(), panel->ownerShield.get()}) {
    const Point at = shield->GetPosition();
    if (at.x < 0 || at.x >= 1024 || at.y < 0 || at.y >= 768) continue;
    if (occupied) *occupied = shield == panel->controllerShield.get();
    if (const char* tip = panel->GetTooltip(at.x + 4, at.y + 4)) return tip;
  }
  return "";
}

// The neighbours the shown province panel lists, by their lines.
std::vector<uint32_t> ListedNeighbourLines() {
  std::vector<uint32_t> listed;
  ProvincePanel* panel = ProvinceView();
  for (auto* n = panel ? panel->adjacencyList->GetHead() : nullptr; n; n = n->next)
    if (auto* item = dynamic_cast<AdjacencyListItem*>(n->value)) listed.push_back(static_cast<uint32_t>(item->province));
  return listed;
}

// What a walk over the province panels saw: each province visited, with the holder its panel
// names and the neighbours it lists, and the figures in view while the map was centred there
// (each unit's last sight).
struct Survey {
  struct Visit {
    uint32_t province = 0;
    std::string holder;
    std::vector<uint32_t> neighbours;
    bool occupied = false;  // held by another than its owner
  };
  struct Figure {
    TypedId unit;
    uint32_t province = 0;
    bool german = false, czech = false, standing = false, army = false;
    Point at{};
  };
  std::vector<Visit> visits;
  std::vector<Figure> figures;
  // The walk's own state: the provinces still to visit, the one being visited, its phase.
  std::vector<uint32_t> queue;
  uint32_t current = 0;
  int phase = 0, waits = 0;
  uint32_t began = 0;  // the hour the walk began, the game paused

  void Start(uint32_t province) { *this = Survey{{}, {}, {province}}; }
  const Visit* Find(uint32_t province) const {
    for (const Visit& v : visits)
      if (v.province == province) return &v;
    return nullptr;
  }
  // The province's panel named the country of the tag as its holder.
  bool HeldBy(uint32_t province, const char* tag) const {
    const Visit* v = Find(province);
    return v && !v->holder.empty() && v->holder.find(ByTag(tag)->GetName()) != std::string::npos;
  }
  void See(const qortest::FigureInView& f) {
    Figure seen{*f.unit->GetTypedId(), f.province, qortest::WearsFlagOf(f, "GER"), qortest::WearsFlagOf(f, "CZE"),
                f.action == kActionStand, f.army, f.at};
    for (Figure& old : figures)
      if (old.unit == seen.unit) {
        old = seen;
        return;
      }
    figures.push_back(seen);
  }
  // A German army's figure standing idle, seen last where it was, not in land it took: a corps
  // there holds it, far from its supplies.
  bool IdleGerman(const Figure& f) const {
    const Visit* v = Find(f.province);
    return f.german && f.army && f.standing && !(v && v->occupied);
  }
};

double Distance2(const Point& a, const GamePoint& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Steps that walk over the map from the start province while the game is paused: each province
// visited centred from the minimap and clicked, its holder and neighbours read from its panel,
// the figures in view noted; the neighbours of a province held by the country of the tag are
// visited in turn. The first step begins the walk anew; the last lets the game go on.
void SurveySteps(qortest::ScreenSteps& steps, Survey& survey, const uint32_t& start, const char* through,
                 std::function<bool(const Survey&)> enough = {}) {
  steps.list.push_back([&survey, &start] {
    survey.Start(start);
    GameHarness::PressKey(SDLK_PAUSE);
    return true;
  });
  steps.list.push_back([&survey, through, enough] {
    if (survey.phase == 0 && enough && enough(survey)) survey.queue.clear();
    if (survey.visits.empty() && survey.phase == 0) {
      const GameDate now = GetGameDate();
      survey.began = DayNumber(now) * 24 + now.hour;
    }
    if (survey.phase == 0) {
      while (!survey.queue.empty() && survey.Find(survey.queue.front())) survey.queue.erase(survey.queue.begin());
      if (survey.queue.empty()) {
        const GameDate now = GetGameDate();
        EXPECT_EQ(DayNumber(now) * 24 + now.hour, survey.began) << "the walk looked at a paused map";
        GameHarness::PressKey(SDLK_PAUSE);
        return true;
      }
      if (survey.visits.size() >= 200) {
        GameHarness::PressKey(SDLK_PAUSE);
        return ADD_FAILURE() << "the walk from the province " << survey.visits.front().province << " never ends", true;
      }
      survey.current = survey.queue.front();
      survey.queue.erase(survey.queue.begin());
      EXPECT_TRUE(CentreOn(survey.current));
      survey.phase = 1;
      survey.waits = 0;
      return false;
    }
    if (survey.phase == 1) {
      if (!ClickProvince(survey.current)) {
        if (++survey.waits <= 20) return false;
        ADD_FAILURE() << "no free point on the province " << survey.current << " in view";
        survey.visits.push_back({survey.current, "", {}});
        survey.phase = 0;
        return false;
      }
      survey.phase = 2;
      survey.waits = 0;
      return false;
    }
    bool occupied = false;
    const std::string holder = ShownHolder(survey.current, &occupied);
    if (holder.empty()) {
      // A box that came up took the click: the province is clicked again.
      if (++survey.waits % 40 == 0) survey.phase = 1;
      if (survey.waits > 400) {
        GameHarness::PressKey(SDLK_PAUSE);
        return ADD_FAILURE() << "the panel of " << survey.current << " never showed", true;
      }
      return false;
    }
    survey.visits.push_back({survey.current, holder, ListedNeighbourLines(), occupied});
    for (const qortest::FigureInView& f : qortest::FiguresInView()) survey.See(f);
    if (survey.HeldBy(survey.current, through))
      for (uint32_t n : survey.visits.back().neighbours) survey.queue.push_back(n);
    survey.phase = 0;
    return false;
  });
}

// The idle German figure the survey saw nearest to the province's army point; none.
const Survey::Figure* NearestIdleGerman(const Survey& survey, uint32_t province, double* distance = nullptr) {
  const Survey::Figure* best = nullptr;
  const GamePoint to = GetProvince(province)->army_point;
  for (const Survey::Figure& f : survey.figures)
    if (survey.IdleGerman(f) && (!best || Distance2(f.at, to) < Distance2(best->at, to))) best = &f;
  if (best && distance) *distance = Distance2(best->at, to);
  return best;
}

// The survey with what another one saw, the other's sight of a province or a unit kept where
// this one has none.
void AddSurvey(Survey& survey, const Survey& other) {
  for (const Survey::Visit& v : other.visits)
    if (!survey.Find(v.province)) survey.visits.push_back(v);
  for (const Survey::Figure& f : other.figures)
    if (std::none_of(survey.figures.begin(), survey.figures.end(), [&](const Survey::Figure& g) { return g.unit == f.unit; }))
      survey.figures.push_back(f);
}

// A march into the target from one of its neighbours that the survey saw German: the idle
// German figure nearest to such a start, and that start; where none is German, the idle German
// figure nearest to the target goes the whole way from where it stands.
Attack PlanMarch(const Survey& survey, uint32_t target) {
  Attack plan;
  plan.target = target;
  const Survey::Visit* at = survey.Find(target);
  double best = 0.0;
  for (uint32_t start : at ? at->neighbours : std::vector<uint32_t>{}) {
    double d = 0.0;
    const Survey::Figure* corps = survey.HeldBy(start, "GER") ? NearestIdleGerman(survey, start, &d) : nullptr;
    if (!corps || (!plan.corps.IsNull() && d >= best)) continue;
    best = d;
    plan.from = start;
    plan.corps = corps->unit;
  }
  if (plan.corps.IsNull())
    if (const Survey::Figure* corps = NearestIdleGerman(survey, target)) plan.corps = corps->unit;
  return plan;
}

// A province the survey saw held by Czechoslovakia beside one it saw German, Germany's own before
// one it took: with `defended` one where a Czech army's figure stands idle, for a battle, else one
// without any figure, to be taken; the idle German figure nearest to that German neighbour
// attacks from there.
// With `whatever`, a Czech province beside a German one whatever figures it holds (marching armies,
// an ally's).
Attack PlanAttack(const Survey& survey, bool defended, bool whatever = false) {
  Attack plan;
  for (bool taken : {false, true})
    for (const Survey::Visit& v : survey.visits) {
      if (plan.target || !survey.HeldBy(v.province, "CZE")) continue;
      bool army = false, any = false;
      for (const Survey::Figure& f : survey.figures)
        if (f.province == v.province) {
          any = true;
          army = army || (f.czech && f.army && f.standing);
        }
      if (!whatever && (defended ? !army : any)) continue;
      for (uint32_t from : v.neighbours)
        if (!plan.target && survey.HeldBy(from, "GER") && survey.Find(from)->occupied == taken) {
          plan.target = v.province;
          plan.from = from;
        }
    }
  if (!plan.target) return plan;
  if (const Survey::Figure* corps = NearestIdleGerman(survey, plan.from)) plan.corps = corps->unit;
  return plan;
}

// The Czech army's figure that is nearest to an idle German figure, wherever the survey saw it (in
// its own land or come into Germany's), and that German figure, sent from where it stands: the
// march leads into the army's province.
Attack PlanAttackOnArmy(const Survey& survey) {
  Attack plan;
  double best = 0.0;
  for (const Survey::Figure& army : survey.figures) {
    if (!army.czech || !army.army) continue;
    double d = 0.0;
    const Survey::Figure* corps = NearestIdleGerman(survey, army.province, &d);
    if (!corps || (!plan.corps.IsNull() && d >= best)) continue;
    best = d;
    plan = {army.province, 0, corps->unit};
  }
  return plan;
}

// Steps that select the corps of the plan by a click on its figure, march it beside the target
// when it stands elsewhere, and order it into the target (answering the order dialog). A corps
// lost before its attack (an enemy came on it as it marched) sends the script back to the plan's
// step, twice at the most.
void AttackSteps(qortest::ScreenSteps& steps, Attack& plan, size_t planStep, const char* shotName) {
  auto waitedFor = std::make_shared<int>(0);
  auto fought = std::make_shared<int>(0);
  auto lost = std::make_shared<int>(0);
  const auto planAgain = [&steps, planStep, lost](const char* what) {
    if (++*lost >= 3) return ADD_FAILURE() << what << ", the third corps planned", true;
    std::fprintf(stderr, "%s: planned again\n", what);
    steps.next = planStep - 1;
    return true;
  };
  steps.list.push_back([&plan, waitedFor] {
    // Without a corps to send the steps pass by; what follows them waits in vain and says so.
    *waitedFor = 0;
    Unit* corps = CorpsOf(plan);
    if (!corps) return true;
    EXPECT_TRUE(qortest::CentreOnFigure(*corps));
    return true;
  });
  auto looks = std::make_shared<int>(0);
  steps.list.push_back([&plan, looks] {
    Unit* corps = CorpsOf(plan);
    if (!corps) return true;
    if (!ClickFigureSoon(*corps, *looks)) return false;
    *looks = 0;
    return true;
  });
  auto there = std::make_shared<bool>(false);
  steps.list.push_back([&plan, waitedFor, there] {
    Unit* corps = CorpsOf(plan);
    if (!corps) return true;
    // Where it stands, as its unit panel's plate shows it; a plan without a start sends it from
    // there.
    int32_t at = 0;
    bool fighting = false;
    if (!CorpsOnPanel(plan.corps, &at, &fighting))
      return ++*waitedFor > 40 ? (ADD_FAILURE() << "the unit panel does not show the corps", true) : false;
    *waitedFor = 0;
    EXPECT_TRUE(TheLocalPlayer->selectedUnits->Contains(corps)) << "a click on the figure selects the corps";
    if (!plan.from) plan.from = static_cast<uint32_t>(at);
    *there = at == static_cast<int32_t>(plan.from);
    if (!*there) {
      EXPECT_TRUE(CentreOn(plan.from));
    }
    return true;
  });
  steps.list.push_back([&plan, there] {
    if (!CorpsOf(plan) || *there) return true;
    EXPECT_TRUE(RightClickProvince(plan.from)) << "the march beside the target";
    return true;
  });
  steps.list.push_back([&plan, waitedFor, planAgain] {
    if (plan.corps.IsNull()) return true;
    Unit* corps = CorpsOf(plan);
    if (!corps) return planAgain("the corps is gone on its march");
    // Followed on the corps' unit panel: the province its plate shows.
    int32_t at = 0;
    bool fighting = false;
    if (!CorpsOnPanel(plan.corps, &at, &fighting)) return ADD_FAILURE() << "the unit panel does not show the corps", true;
    if (at != static_cast<int32_t>(plan.from)) {
      if (++*waitedFor % 200 == 0) {
        const GameDate d = GetGameDate();
        std::fprintf(stderr, "marching: the panel shows the corps in %d, fighting %d, to %u, target %u, day %d/%d/%d\n",
                     at, fighting ? 1 : 0, plan.from, plan.target, d.day + 1, d.month + 1, d.year);
        Shot("march.png");
      }
      if (*waitedFor > 1500) return ADD_FAILURE() << "the corps never reached " << plan.from, true;
      return false;
    }
    EXPECT_TRUE(CentreOn(plan.target));
    return true;
  });
  steps.list.push_back([&plan, fought, planAgain] {
    if (plan.corps.IsNull()) return true;
    Unit* corps = CorpsOf(plan);
    if (!corps) return planAgain("the corps is gone before its attack");
    if (!TheLocalPlayer->selectedUnits->Contains(corps)) {
      qortest::ClickFigure(*corps);
      return false;
    }
    // An army in a battle where it stands may not march into the enemy's land (an enemy may
    // attack the corps just as it comes): the player gives the order once its panel shows the
    // battle over.
    int32_t at = 0;
    bool fighting = false;
    if (CorpsOnPanel(plan.corps, &at, &fighting) && fighting) {
      if (++*fought > 1500) return ADD_FAILURE() << "the corps' battle where it stands never ends", true;
      return false;
    }
    *fought = 0;
    EXPECT_TRUE(RightClickProvince(plan.target));
    return true;
  });
  steps.list.push_back([&plan, shotName] {
    if (plan.corps.IsNull()) return true;
    Shot(shotName);
    if (MoveOrderDialog* dialog = TheLocalPlayer->orderDialog) ClickCentre(*dialog->ok);
    return true;
  });
}

// Steps that follow the corps of the plan on its unit panel until it stands in the target, then
// show the target's province panel until it names Germany as the holder. A march that does not
// arrive sends the script back to the plan's step, twice at the most.
void TakeSteps(qortest::ScreenSteps& steps, Attack& plan, size_t planStep, const char* shotName) {
  auto waits = std::make_shared<int>(0);
  auto marches = std::make_shared<int>(0);
  steps.list.push_back([&steps, &plan, planStep, waits, marches] {
    int32_t at = 0;
    bool fighting = false;
    if (CorpsOnPanel(plan.corps, &at, &fighting) && at == static_cast<int32_t>(plan.target)) {
      *waits = 0;
      return true;
    }
    if (++*waits <= 1200) return false;
    *waits = 0;
    if (++*marches >= 3)
      return ADD_FAILURE() << "no march reached " << plan.target << " (the panel shows the corps in " << at << ")", true;
    steps.next = planStep - 1;
    return true;
  });
  ProvincePanelSteps(steps, plan.target);
  auto gone = std::make_shared<int>(0);
  steps.list.push_back([&steps, &plan, planStep, waits, marches, gone] {
    const std::string holder = ShownHolder(plan.target);
    if (holder.find(Germany()->GetName()) != std::string::npos) return true;
    // The corps' figure gone from the map in view for a few looks: it was lost (or driven off)
    // before it took the province, an enemy come in as it arrived. A march that did not take it.
    const std::vector<qortest::FigureInView> figures = qortest::FiguresInView();
    const bool shown = std::any_of(figures.begin(), figures.end(),
                                   [&](const qortest::FigureInView& f) { return *f.unit->GetTypedId() == plan.corps; });
    *gone = shown ? 0 : *gone + 1;
    if (*gone >= 5) {
      *waits = *gone = 0;
      if (++*marches >= 3) return ADD_FAILURE() << "no march took " << plan.target << ": the corps left the map there", true;
      steps.next = planStep - 1;
      return true;
    }
    return ++*waits > 400 ? (ADD_FAILURE() << "the panel of " << plan.target << " never showed it German: " << holder, true) : false;
  });
  steps.list.push_back([shotName] {
    Shot(shotName);
    return true;
  });
}

TEST(YearAsGermanyProgram, ProduceResearchNegotiateFightSaveAndLoadThroughTheScreens) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936" / "LUX.inc")) GTEST_SKIP() << "the sample has no Luxembourg";
  const fs::path root = qortest::FreshDir("year");
  GameHarness game(root);
  fs::create_directories(qortest::PrivateDataFile(root, "scenarios/save games"));
  game.manualClock = true;
  game.pausePasses = false;
  // Drawn while the script looks; a frame a game day while the year runs on.
  bool running = false;
  game.drawFrame = [&] { return !running || game.passes % 24 == 0 || OpenWindow<EventPopup>(); };
  qortest::StartAsGermany start(true);
  // The texts of the frame last shown: what the player reads.
  TextFrameRecorder texts;
  qortest::ScreenSteps steps;
  // Computer countries influence, offer and fight beside the player: their boxes never take a click.
  // Printed at the end, read from the model only for that: when France went to war with Germany
  // and how many of Germany's provinces of 1936 others hold at the year's end.
  std::string franceAtWar;
  std::vector<uint32_t> germanAtStart;
  steps.beforeEach = [&] {
    if (franceAtWar.empty() && Germany() && ByTag("FRA") && Germany()->IsAtWarWith(ByTag("FRA")->GetIndex()))
      franceAtWar = LocalPlayer::FormatDateTime(GetGameDate());
    return ClearPausingWindows();
  };
  int scrolls = 0, waits = 0;
  const auto began = std::chrono::steady_clock::now();
  GameDate firstDay, lastDay;
  bool yearEnded = false;
  int lostByNewYear = 0;

  // ---- The clock at its highest speed: Ctrl with '+', as often as it goes up.
  steps.list.push_back([&] {
    firstDay = GetGameDate();
    for (uint32_t p = 0; p < kProvinceCount; ++p)
      if (const Province* province = GetProvince(p); province && province->owner == Germany()) germanAtStart.push_back(p);
    return true;
  });
  SpeedKeySteps(steps, SDLK_KP_PLUS, 7);
  steps.list.push_back([&] {
    EXPECT_EQ(TheUserSettings->gameSpeed, 7u) << "the fastest speed";
    return true;
  });

  // ---- The force pool as it starts.
  // What its rows show, read down the whole list; then the list back at its top.
  std::set<std::string> poolBefore;
  bool poolEndSeen = false;
  steps.list.push_back([&] {
    ClickTopBar(kForcePoolButton);
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    ForcePoolPanel* pool = ForcePool();
    if (!pool || !Shown(kForcePoolPanel)) return ADD_FAILURE() << "no force pool", true;
    if (scrolls == 0) Shot("force_pool_1936.png");
    const std::vector<std::string> shown = ShownRowTexts(*pool->list, texts.LastFrame());
    if (shown.empty()) return ++waits > 40 ? (ADD_FAILURE() << "the force pool shows no row", true) : false;
    WidgetList& list = *pool->list;
    if (!poolEndSeen) {
      poolBefore.insert(shown.begin(), shown.end());
      poolEndSeen = LastRowInView(list) || !list.downButton;
      if (!poolEndSeen) {
        if (++scrolls > 40) return ADD_FAILURE() << "the force pool's end never came into view", true;
        ClickCentre(*list.downButton);
        return false;
      }
    }
    if (list.GetHead() && list.GetHead()->value && !qortest::RowInView(list, *list.GetHead()->value) && list.upButton) {
      if (++scrolls > 80) return ADD_FAILURE() << "the force pool's top never came back into view", true;
      ClickCentre(*list.upButton);
      return false;
    }
    scrolls = 0;
    return true;
  });

  // ---- Production: a larger share, an infantry series of two, a naval base.
  float shareBefore = 0.0f;
  size_t queued = 0;
  size_t seriesQueued = 0;
  const auto newSeries = [] {
    size_t n = 0;
    for (const std::string& line : QueueLines()) n += line.rfind("1/0/2/0/", 0) == 0;
    return n;
  };
  steps.list.push_back([&] {
    ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Production();
    if (!screen || !Shown(kProductionPanel)) return ADD_FAILURE() << "no production screen", true;
    shareBefore = screen->sliders[1]->value;
    queued = screen->queueList->GetCount();
    ClickCentre(*screen->sliders[1]->increaseButton);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Production();
    EXPECT_GT(screen->sliders[1]->value, shareBefore) << "the production share rises";
    ClickCentre(*screen->createPlates[0]);
    waits = 0;
    return true;
  });
  // The model rows read "name (short type - number)": the first row in view of the infantry's
  // type is clicked, its model's name kept for the queue.
  std::string infantryModel;
  steps.list.push_back([&] {
    ProductionScreen* screen = Production();
    const std::string type = std::string(" (") + GetDivisionTypeShortName(0) + " - ";
    for (auto* n = screen->modelList->GetHead(); n; n = n->next) {
      if (!n->value || !qortest::RowInView(*screen->modelList, *n->value)) continue;
      const DrawnText* label =
          TextOn(texts.LastFrame(), *n->value, [&](const std::string& t) { return t.find(type) != std::string::npos; });
      if (!label) continue;
      infantryModel = label->text.substr(0, label->text.find(type));
      ClickText(*label);
      return true;
    }
    return ++waits > 40 ? (ADD_FAILURE() << "no infantry model listed", true) : false;
  });
  steps.list.push_back([&] {
    ClickCentre(*Production()->countPlus);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Production();
    EXPECT_EQ(screen->divisionType, 0) << "infantry chosen";
    EXPECT_EQ(screen->count, 2);
    Shot("production_unit_pane.png");
    ClickCentre(*screen->startButton);
    waits = 0;
    return true;
  });
  // First in the queue, so that it is funded before the others: the entry that shows none of two
  // delivered and the two of the model chosen.
  steps.list.push_back([&] {
    ProductionScreen* screen = Production();
    if (waits == 0) {
      EXPECT_EQ(screen->queueList->GetCount(), queued + 1) << "the series is queued";
    }
    const std::string label = "2 " + infantryModel;
    for (auto* n = screen->queueList->GetHead(); n; n = n->next) {
      auto* e = dynamic_cast<ProductionQueueEntry*>(n->value);
      if (!e || !qortest::RowInView(*screen->queueList, *e)) continue;
      const auto& frame = texts.LastFrame();
      if (TextOn(frame, *e, [](const std::string& t) { return t == "0/2"; }) &&
          TextOn(frame, *e, [&](const std::string& t) { return t == label; })) {
        ClickCentre(*e->priorityTop);
        return true;
      }
    }
    if (++waits % 10 == 0 && screen->queueList->downButton) ClickCentre(*screen->queueList->downButton);
    return waits > 60 ? (ADD_FAILURE() << "no queue entry shows the series of " << label, true) : false;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Production();
    // The series' entry heads the queue now.
    auto* head = screen->queueList->GetHead();
    Widget* first = head ? head->value : nullptr;
    EXPECT_TRUE(first && qortest::RowInView(*screen->queueList, *first) &&
                TextOn(texts.LastFrame(), *first, [&](const std::string& t) { return t == "2 " + infantryModel; }))
        << "the series of " << infantryModel << " heads the queue";
    ClickCentre(*screen->createPlates[5]);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Production();
    EXPECT_EQ(screen->installationShown, 1) << "the naval-base plate opens the installation pane";
    Shot("production_installation_pane.png");
    ClickCentre(*screen->startButton);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Production();
    EXPECT_EQ(screen->queueList->GetCount(), queued + 2) << "the naval base is queued";
    bool series = false, base = false;
    for (auto* n = screen->queueList->GetHead(); n; n = n->next)
      if (auto* e = dynamic_cast<ProductionQueueEntry*>(n->value); e && e->GetDevelopment()) {
        const Development& d = *e->GetDevelopment();
        series = series || (d.IsDivisionDevelopment() && d.type == 0 && d.size == 2);
        base = base || (d.IsProvinceDevelopment() && d.type == 7);
      }
    EXPECT_TRUE(series) << "the queue shows the infantry series";
    seriesQueued = newSeries();
    EXPECT_TRUE(base) << "the queue shows the naval base";
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    Shot("production_queue.png");
    return true;
  });

  // ---- Research: a team in every slot, each with a project.
  std::vector<std::string> startedTechs;
  std::vector<TypedId> started;
  steps.list.push_back([&] {
    ClickTopBar(kTechnologyButton);
    waits = 0;
    return true;
  });
  int slot = 0;
  // For each card: an empty slot gets the first team offered; a team without a project gets
  // a technology of this year or before, found as a player does: the trees opened in turn, a
  // button in the colour of a technology that may be researched clicked, and the year its detail
  // shows read against the status bar's date. One ahead of its time is slowed and would not be
  // done within the year.
  int32_t openTree = 0;
  std::vector<std::string> tried;
  // A technology whose button wears the colour of one that may be researched, and that no card
  // took yet.
  const auto notStarted = [&](const std::string& name) {
    return !name.empty() && std::find(startedTechs.begin(), startedTechs.end(), name) == startedTechs.end();
  };
  // The technology clicked last, until the detail names it.
  std::string awaited;
  steps.list.push_back([&] {
    TechnologyScreen* screen = TechScreen();
    if (!screen || !Shown(kTechnologyPanel)) return ADD_FAILURE() << "no technology screen", true;
    const int32_t cards = static_cast<int32_t>(screen->GetTeamList()->GetCount());
    if (slot >= cards) return true;
    if (++waits > 400) return ADD_FAILURE() << "slot " << slot << " never got a team and a project", true;
    ResearchTeamCard* card = Card(slot);
    if (!card->GetTeam()) {
      if (!screen->teamSelection) {
        ClickCentre(*card->noTeamButton);
        return false;
      }
      auto* first = screen->teamChoices->GetHead();
      if (!first) return ADD_FAILURE() << "no team to hire into slot " << slot, true;
      auto* choice = static_cast<TeamChoiceItem*>(first->value);
      GameHarness::MovePointer(choice->x + 30, choice->y + 30);
      GameHarness::Click(choice->x + 30, choice->y + 30);
      return false;
    }
    if (card->GetTeam()->project) {
      ++slot;
      return false;
    }
    // The card selected, then a technology of this year, then START.
    if (screen->GetTeamList()->GetCurrentCard() != card) {
      GameHarness::Click(card->x + 20, card->y + 20);
      return false;
    }
    const std::vector<DrawnText>& frame = texts.LastFrame();
    const int32_t year = ShownYear(frame);
    const std::string chosen = ShownTechnologyName(frame);
    const int32_t chosenYear = ShownTechnologyYear(frame);
    if (!awaited.empty()) {
      if (chosen != awaited) return false;
      awaited.clear();
      if (chosenYear > 0 && chosenYear <= year && !screen->startButton->disabled) {
        startedTechs.push_back(chosen);
        // Kept for the checks at the year's end.
        if (const TechApplication* t = screen->detail ? screen->detail->GetTechnology() : nullptr) started.push_back(*t->GetTypedId());
        ClickCentre(*screen->startButton);
        return false;
      }
    }
    if (openTree >= TechnologyScreen::kTreeCount)
      return ADD_FAILURE() << "no tree offers a technology of " << year << " for slot " << slot, true;
    if (!screen->treeView || screen->treeView->GetTree() != openTree) {
      ClickCentre(*screen->treeButtons[openTree]);
      return false;
    }
    int w = 0, h = 0;
    const std::vector<uint16_t> shot = GameHarness::BackBuffer(&w, &h);
    const Point tree = screen->treeView->GetPosition();
    TechButton* pick = nullptr;
    std::string pickName;
    for (auto& button : screen->treeView->techButtons) {
      const std::string name = ButtonName(frame, *button, tree);
      const Rgb face = qortest::PixelAt(shot, w, tree.x + button->place.x + 3, tree.y + button->place.y + button->GetHeight() - 4);
      if (!pick && qortest::Near(face, kResearchableTechnology) && notStarted(name) &&
          std::find(tried.begin(), tried.end(), name) == tried.end()) {
        pick = button.get();
        pickName = name;
      }
    }
    if (!pick) {
      ++openTree;
      return false;
    }
    tried.push_back(pickName);
    awaited = pickName;
    const Point at = screen->treeView->GetPosition();
    const int32_t x = at.x + pick->place.x + pick->GetWidth() / 2, y = at.y + pick->place.y + 20;
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
    return false;
  });
  std::vector<std::string> cardsAtStart;
  steps.list.push_back([&] {
    GameHarness::MovePointer(600, 740);
    cardsAtStart = CardLines();
    for (int32_t k = 0; ResearchTeamCard* card = Card(k); ++k)
      if (const TechTeam* team = card->GetTeam(); team && team->project && team->project->GetApplication() &&
                                                  std::find(started.begin(), started.end(), *team->project->GetApplication()->GetTypedId()) == started.end()) {
        started.push_back(*team->project->GetApplication()->GetTypedId());
        startedTechs.push_back(team->project->GetApplication()->GetName());
      }
    for (const std::string& line : cardsAtStart) EXPECT_NE(line.find(": "), std::string::npos) << "each card shows its project: " << line;
    EXPECT_FALSE(started.empty()) << "a project was started";
    return true;
  });
  steps.list.push_back([&] {
    Shot("technology_cards.png");
    return true;
  });

  // ---- Diplomacy: influence on Holland, answered in the log.
  size_t logBefore = 0;
  steps.list.push_back([&] {
    ClickTopBar(kDiplomacyButton);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Diplomacy();
    if (!panel || !Shown(kDiplomacyPanel)) return ADD_FAILURE() << "no diplomacy panel", true;
    return qortest::PickCountry(*panel, "HOL", scrolls);
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Diplomacy();
    DiplomaticActionItem* influence = qortest::ActionRow(*panel, DIP_INFLUENCE_NATION);
    if (!influence || !influence->enabled) return ADD_FAILURE() << "Holland may be influenced", true;
    ClickWidget(*influence);
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    if (!OrderPanelOpen(DIP_INFLUENCE_NATION, waits)) return false;
    DiplomacyPanel* panel = Diplomacy();
    if (!panel || !panel->actionPanel) return true;
    Shot("diplomacy_influence.png");
    logBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
    ClickCentre(*panel->sendButton);
    return true;
  });
  std::string influenceLine;
  steps.list.push_back([&] {
    if (!TheMessageLogWindow || TheMessageLogWindow->GetCount() <= logBefore) return false;
    for (size_t i = logBefore; i < TheMessageLogWindow->entries.size(); ++i)
      if (TheMessageLogWindow->entries[i]->text.find(ByTag("HOL")->GetName()) != std::string::npos)
        influenceLine = TheMessageLogWindow->entries[i]->text;
    EXPECT_FALSE(influenceLine.empty()) << "the influence's answer names Holland in the log: "
                                        << TheMessageLogWindow->entries.back()->text;
    return true;
  });
  // ---- A minister: the foreign minister's candidate appointed.
  steps.list.push_back([&] {
    ClickCentre(*Diplomacy()->ownShield);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Diplomacy();
    EXPECT_TRUE(panel->IsPoliticsView());
    ClickCentre(*panel->cabinetPictures[2]);
    return true;
  });
  TypedId candidate;
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Diplomacy();
    if (!panel->ministerPopup) return ADD_FAILURE() << "the replacement window opens", true;
    auto* head = panel->ministerPopup->candidates->GetHead();
    auto* item = head ? dynamic_cast<MinisterListItem*>(head->value) : nullptr;
    if (!item) return ADD_FAILURE() << "a candidate row", true;
    candidate = item->minister;
    Shot("diplomacy_minister.png");
    ClickCentre(*item->picture);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Diplomacy();
    if (panel->ministerPopup) return false;
    // The cabinet picture's tooltip names the minister now in office.
    const Minister* now = FindMinisterById(candidate);
    if (!now) return ADD_FAILURE() << "the candidate is no minister", true;
    const Point at = panel->cabinetPictures[2]->GetPosition();
    const char* tip = panel->GetTooltip(at.x + 4, at.y + 4);
    EXPECT_TRUE(tip && std::string(tip).find(now->GetName()) != std::string::npos)
        << "the cabinet shows " << now->GetName() << ": " << (tip ? tip : "no tooltip");
    Shot("diplomacy_cabinet.png");
    return true;
  });
  // ---- Intelligence: one more agent in France.
  steps.list.push_back([&] {
    ClickTopBar(kIntelligenceButton);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Intelligence();
    if (!panel || !Shown(kIntelligencePanel)) return ADD_FAILURE() << "no intelligence panel", true;
    return qortest::PickCountryRow(*panel->countryList, "FRA", scrolls);
  });
  // The funding is a mission that may fail: its answer comes in the log, and after a failure
  // the player orders it again, as often as it takes.
  // The funding row is the one in view that reads as the funding's wording, and it may be ordered
  // while the wording is not in the grey of an action not possible now.
  struct ShownRow {
    Widget* row = nullptr;
    bool enabled = false;
  };
  const auto fundingRow = [&texts] {
    ShownRow funding;
    const std::string wording = GetSpyActionText(kFunding, 0);
    WidgetList& list = *Intelligence()->actionList;
    for (auto* n = list.GetHead(); n && !funding.row; n = n->next)
      if (n->value && qortest::RowInView(list, *n->value))
        if (const DrawnText* t = TextOn(texts.LastFrame(), *n->value, [&](const std::string& s) { return s == wording; }))
          funding = {n->value, t->colour != ActionListItem::UnavailableColour()};
    return funding;
  };
  std::vector<std::string> reportBefore;
  auto reportLines = [] {
    std::vector<std::string> lines;
    for (auto* n = Intelligence()->infoList->GetHead(); n; n = n->next)
      if (auto* label = dynamic_cast<TextLabel*>(n->value)) lines.emplace_back(label->fullText);
    return lines;
  };
  // The log's answer to the funding from entry `from` on, by its wording (the text before its
  // first argument) and France's name.
  const auto fundingAnswer = [](size_t from, const char* key) {
    std::string wording = GetText(key);
    wording = wording.substr(0, wording.find('%'));
    for (size_t i = from; TheMessageLogWindow && i < TheMessageLogWindow->entries.size(); ++i) {
      const std::string& line = TheMessageLogWindow->entries[i]->text;
      if (line.find(wording) != std::string::npos && line.find(ByTag("FRA")->GetName()) != std::string::npos) return true;
    }
    return false;
  };
  int fundings = 0, rowWaits = 0;
  size_t fundingLog = 0;
  const size_t fundingStep = steps.list.size();
  steps.list.push_back([&] {
    IntelligencePanel* panel = Intelligence();
    EXPECT_EQ(panel->GetSubjectCountry(), ByTag("FRA"));
    // The rows of France show from the panel's next drawing.
    const ShownRow funding = fundingRow();
    if (!funding.row && ++rowWaits <= 40) return false;
    rowWaits = 0;
    if (!funding.row || !funding.enabled) return ADD_FAILURE() << "funding in France may be ordered", true;
    if (fundings == 0) reportBefore = reportLines();
    ClickWidget(*funding.row);
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Intelligence();
    if (!panel->actionPanel) {
      // A computer's box that opened under the pointer took the click: the row is clicked again.
      if (++waits % 50 == 0)
        if (const ShownRow row = fundingRow(); row.row && row.enabled) ClickWidget(*row.row);
      return waits > 400 ? (ADD_FAILURE() << "the funding row opens no order panel", true) : false;
    }
    if (fundings == 0) Shot("intelligence_funding.png");
    fundingLog = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
    ++fundings;
    ClickCentre(*panel->sendButton);
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Intelligence();
    if (panel->actionPanel) return false;
    const bool placed = fundingAnswer(fundingLog, "SPYAS_LOG"), failed = fundingAnswer(fundingLog, "SPYAF_LOG");
    if (!placed && !failed) return ++waits > 400 ? (ADD_FAILURE() << "the funding is never answered in the log", true) : false;
    if (failed) {
      if (fundings >= 12) return ADD_FAILURE() << "no agent placed in France in " << fundings << " fundings", true;
      steps.next = fundingStep - 1;
      return true;
    }
    // The report follows the new agent.
    if (reportLines() == reportBefore) return ++waits > 200 ? (ADD_FAILURE() << "the report never changed", true) : false;
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    Shot("intelligence_france_funded.png");
    return true;
  });

  // ---- War on Luxembourg, taken before the war on Czechoslovakia (whose allies join it) so
  // that the march does not meet their fronts.
  uint32_t luxembourg = 0;
  const auto declareWar = [&](const char* tag) {
    steps.list.push_back([&] {
      ClickTopBar(kDiplomacyButton);
      return true;
    });
    steps.list.push_back([&, tag] {
      if (!luxembourg) luxembourg = ByTag("LUX")->capital;
      return qortest::PickCountry(*Diplomacy(), tag, scrolls);
    });
    steps.list.push_back([&, tag] {
      DiplomacyPanel* panel = Diplomacy();
      EXPECT_EQ(panel->GetChosenCountry(), ByTag(tag));
      DiplomaticActionItem* war = qortest::ActionRow(*panel, DIP_DECLARE_WAR);
      if (!war || !war->enabled)
        return ADD_FAILURE() << "war on " << tag << " may be declared: "
                             << ExplainDiplomaticAction(*Germany(), *ByTag(tag), DIP_DECLARE_WAR),
               true;
      ClickWidget(*war);
      waits = 0;
      return true;
    });
    steps.list.push_back([&, tag] {
      if (!OrderPanelOpen(DIP_DECLARE_WAR, waits)) return false;
      DiplomacyPanel* panel = Diplomacy();
      if (!panel || !panel->actionPanel) return true;
      ClickCentre(*panel->sendButton);
      waits = 0;
      return true;
    });
    steps.list.push_back([&, tag] {
      // The answer turns the chosen country's first action to peace.
      auto* head = Diplomacy()->actionList->GetHead();
      auto* first = head ? dynamic_cast<DiplomaticActionItem*>(head->value) : nullptr;
      if (!first || first->key != DIP_SUE_FOR_PEACE) {
        if (++waits > 400) return ADD_FAILURE() << "the war on " << tag << " never began", true;
        return false;
      }
      return true;
    });
  };
  declareWar("LUX");

  // ---- Luxembourg taken by an idle corps, sent from a neighbour its province panel lists and
  // whose own panel names Germany the holder when the march begins, the German figure in view
  // nearest to it; where no neighbour is German any more the figure nearest to Luxembourg goes the
  // whole way. A march that does not arrive is planned again.
  Attack lux;
  Survey around;
  const size_t luxPlanStep = steps.list.size();
  steps.list.push_back([&] {
    ClickTopBar(kMapButton);
    return true;
  });
  ProvincePanelSteps(steps, luxembourg);
  steps.list.push_back([&] {
    ProvincePanel* panel = ProvinceView();
    if (!panel || !Shown(kProvincePanel) || TheMap->GetSelectedProvince() != luxembourg)
      return ADD_FAILURE() << "no province panel for Luxembourg", true;
    EXPECT_FALSE(ListedNeighbourLines().empty()) << "the panel lists Luxembourg's neighbours";
    Shot("province_luxembourg_1936.png");
    return true;
  });
  SurveySteps(steps, around, luxembourg, "LUX");
  steps.list.push_back([&] {
    lux = PlanMarch(around, luxembourg);
    if (lux.corps.IsNull()) return ADD_FAILURE() << "no idle German figure in view for Luxembourg", true;
    waits = 0;
    return true;
  });
  AttackSteps(steps, lux, luxPlanStep, "luxembourg_order.png");
  TakeSteps(steps, lux, luxPlanStep, "province_luxembourg_taken.png");

  // ---- Germany's relation lines name the war on Luxembourg.
  const auto warLineSteps = [&](const char* tag, const char* shotName) {
    steps.list.push_back([&] {
      ClickTopBar(kDiplomacyButton);
      return true;
    });
    steps.list.push_back([&] {
      ClickCentre(*Diplomacy()->ownShield);
      return true;
    });
    steps.list.push_back([&, tag, shotName] {
      DiplomacyPanel* panel = Diplomacy();
      int wars = 0;
      const std::string lines = RelationText(*panel, &wars);
      EXPECT_GE(wars, 1) << lines;
      EXPECT_NE(lines.find(ByTag(tag)->GetName()), std::string::npos) << "the lines name the war on " << tag << ": " << lines;
      GameHarness::MovePointer(600, 740);
      return true;
    });
    steps.list.push_back([shotName] {
      Shot(shotName);
      return true;
    });
  };
  warLineSteps("LUX", "diplomacy_war_luxembourg.png");

  // ---- Luxembourg shown on the intelligence panel, and chosen on the diplomacy panel.
  steps.list.push_back([&] {
    ClickTopBar(kIntelligenceButton);
    return true;
  });
  steps.list.push_back([&] { return qortest::PickCountryRow(*Intelligence()->countryList, "LUX", scrolls); });
  steps.list.push_back([&] {
    EXPECT_EQ(Intelligence()->GetSubjectCountry(), ByTag("LUX"));
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    Shot("intelligence_luxembourg.png");
    ClickTopBar(kDiplomacyButton);
    waits = 0;
    return true;
  });
  // Annexed from the diplomacy panel while both panels have Luxembourg for their subject: both
  // move to Germany, and Luxembourg leaves their country lists.
  const uint32_t luxIndex = FindCountryByTag("LUX");
  steps.list.push_back([&] { return qortest::PickCountry(*Diplomacy(), "LUX", scrolls); });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Diplomacy();
    EXPECT_EQ(panel->GetChosenCountry(), ByTag("LUX"));
    DiplomaticActionItem* annex = qortest::ShownActionRow(*panel, DIP_ANNEX_NATION, scrolls);
    if (!annex) return false;
    // Its colour follows the panel's next drawing.
    if (!annex->enabled && ++waits <= 40) return false;
    if (!annex->enabled)
      return ADD_FAILURE() << "Luxembourg may be annexed: "
                           << ExplainDiplomaticAction(*Germany(), *ByTag("LUX"), DIP_ANNEX_NATION),
             true;
    ClickWidget(*annex);
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    if (!OrderPanelOpen(DIP_ANNEX_NATION, waits)) return false;
    DiplomacyPanel* panel = Diplomacy();
    if (!panel || !panel->actionPanel) return true;
    Shot("diplomacy_annex.png");
    ClickCentre(*panel->sendButton);
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = Diplomacy();
    if (qortest::CountryRow(*panel->countryList, luxIndex)) {
      // A box that came up between the check and the click took it: the panel still waits.
      if (panel->actionPanel && panel->actionPanel->action == DIP_ANNEX_NATION && waits % 20 == 19)
        ClickCentre(*panel->sendButton);
      return ++waits > 400 ? (ADD_FAILURE() << "Luxembourg stays in the country list", true) : false;
    }
    EXPECT_EQ(panel->GetChosenCountry(), Germany()) << "the diplomacy panel moves to Germany";
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    Shot("diplomacy_annexed.png");
    ClickTopBar(kIntelligenceButton);
    return true;
  });
  steps.list.push_back([&] {
    IntelligencePanel* panel = Intelligence();
    if (!panel || !Shown(kIntelligencePanel)) return ADD_FAILURE() << "no intelligence panel", true;
    EXPECT_EQ(panel->GetSubjectCountry(), Germany()) << "the intelligence panel moves to Germany";
    EXPECT_EQ(qortest::CountryRow(*panel->countryList, luxIndex), nullptr) << "Luxembourg leaves its list";
    Shot("intelligence_annexed.png");
    ClickTopBar(kMapButton);
    return true;
  });
  // Its province is German on the province panel.
  ProvincePanelSteps(steps, luxembourg);
  steps.list.push_back([&] {
    ProvincePanel* panel = ProvinceView();
    if (!panel || !Shown(kProvincePanel)) return ADD_FAILURE() << "no province panel for Luxembourg", true;
    // Annexed, Germany owns it: the owner's shield alone, no second one for a controller.
    const Point at = panel->ownerShield->GetPosition();
    const char* tip = panel->GetTooltip(at.x + 4, at.y + 4);
    EXPECT_TRUE(tip && std::string(tip).find(Germany()->GetName()) != std::string::npos)
        << "the province is German: " << (tip ? tip : "no tooltip");
    const Point second = panel->controllerShield->GetPosition();
    EXPECT_FALSE(second.x >= 0 && second.x < 1024 && second.y >= 0 && second.y < 768) << "a controller's shield shows";
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    Shot("province_luxembourg.png");
    return true;
  });

  // ---- The series' first division in the force pool, deployed; the production screen stays
  // open while it is built.
  steps.list.push_back([&] {
    ClickTopBar(kProductionButton);
    running = true;
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    // The order that delivers its first division is shown the while.
    if (newSeries() >= seriesQueued) return ++waits > 20000 ? (ADD_FAILURE() << "the series never delivered", true) : false;
    running = false;
    Shot("production_delivered.png");
    ClickTopBar(kMapButton);
    return true;
  });
  // The war goes on beside the pool: the boxes it raises (a province taken) are closed before
  // each click, and a click one of them took is made again.
  steps.list.push_back([&] {
    ClickTopBar(kForcePoolButton);
    waits = 0;
    return true;
  });
  // The new division's row: one in view that shows a text the pool did not show at the start,
  // and whose picture's tooltip names the infantry of the series' model.
  ForcePoolItem* newRow = nullptr;
  steps.list.push_back([&] {
    ForcePoolPanel* pool = ForcePool();
    if (!pool || !Shown(kForcePoolPanel)) return ADD_FAILURE() << "no force pool", true;
    if (scrolls == 0 && waits == 0) Shot("force_pool.png");
    const std::string infantry = std::string(GetDivisionTypeName(0)) + " (" + infantryModel + ")";
    WidgetList& list = *pool->list;
    bool anyShown = false;
    for (auto* n = list.GetHead(); n && !newRow; n = n->next) {
      auto* row = dynamic_cast<ForcePoolItem*>(n->value);
      if (!row || !qortest::RowInView(list, *row)) continue;
      const std::vector<std::string> shown = RowTexts(*row, texts.LastFrame());
      anyShown = anyShown || !shown.empty();
      // A row's figures change as research improves its model; its words name it.
      const auto known = [&](const std::string& t) {
        return poolBefore.count(t) > 0 || std::none_of(t.begin(), t.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
      };
      if (std::all_of(shown.begin(), shown.end(), known)) continue;
      // The pointer over the row's picture until its tooltip shows.
      for (int32_t py = row->y + 4; py < row->y + 44 && !newRow; py += 4)
        for (int32_t px = row->x + 4; px < row->x + 52 && !newRow; px += 4) {
          GameHarness::MovePointer(px, py);
          const char* tip = pool->GetTooltip(px, py);
          if (tip && tip == infantry) newRow = row;
        }
    }
    if (!anyShown) return ++waits > 40 ? (ADD_FAILURE() << "the force pool shows no row", true) : false;
    if (!newRow) {
      if (++scrolls > 40 || LastRowInView(list) || !list.downButton)
        return ADD_FAILURE() << "the pool shows no new division of " << infantry, true;
      ClickCentre(*list.downButton);
      return false;
    }
    scrolls = 0;
    GameHarness::MovePointer(newRow->x + 150, newRow->y + 40);
    GameHarness::Click(newRow->x + 150, newRow->y + 40);
    waits = 0;
    return true;
  });
  Division* deployed = nullptr;
  steps.list.push_back([&] {
    if (!newRow) return true;
    if (!Shown(kDeployPanel)) {
      if (Shown(kForcePoolPanel) && ++waits % 20 == 0) GameHarness::Click(newRow->x + 150, newRow->y + 40);
      return waits > 200 ? (ADD_FAILURE() << "the row opens no deploy panel", true) : false;
    }
    deployed = newRow->GetEntry();
    Shot("deploy_panel.png");
    const Province* berlin = Germany()->GetCapitalProvince();
    EXPECT_TRUE(GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
    waits = 0;
    return true;
  });
  int deployX = 0, deployY = 0;
  steps.list.push_back([&] {
    if (deployed && ShownDeployPoint(deployX, deployY)) {
      GameHarness::MovePointer(deployX, deployY);
      GameHarness::Click(deployX, deployY);
      waits = 0;
      return true;
    }
    if (++waits % 20 == 0) {
      const Province* berlin = Germany()->GetCapitalProvince();
      GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y);
    }
    return waits > 200 ? (ADD_FAILURE() << "no German province to deploy to in view", true) : false;
  });
  steps.list.push_back([&] {
    if (Shown(kDeployPanel)) {
      if (++waits % 20 == 0) GameHarness::Click(deployX, deployY);
      return waits > 200 ? (ADD_FAILURE() << "the deploy panel stays", true) : false;
    }
    EXPECT_TRUE(Shown(kForcePoolPanel)) << "the force pool returns";
    bool listed = false;
    for (auto* n = ForcePool()->list->GetHead(); n; n = n->next)
      if (auto* row = dynamic_cast<ForcePoolItem*>(n->value); row && row->GetEntry() == deployed) listed = true;
    EXPECT_FALSE(listed) << "the deployed division left the pool";
    Shot("force_pool_deployed.png");
    return true;
  });

  // ---- The year run on, the map shown, until the status bar reads a date from the middle of
  // October: Czechoslovakia's guarantor joins its war within days, and the weeks left of the year
  // are fewer than the two need to take all of a Germany whose player leads none of its armies.
  std::set<std::string> lateDates;
  std::string czechWarDate;
  steps.list.push_back([&] {
    ClickTopBar(kMapButton);
    // Every way the status bar may write an hour from October 15 to the year's end.
    for (int32_t month = kCzechWarMonth; month < 12; ++month)
      for (int32_t day = month == kCzechWarMonth ? kCzechWarDay : 0; day < 31; ++day)
        for (int32_t hour = 0; hour < 24; ++hour) {
          const GameDate d(hour, day, month, 1936);
          lateDates.insert(LocalPlayer::FormatDateTime(d));
          lateDates.insert(LocalPlayer::FormatDateTimeShort(d));
        }
    running = true;
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    const std::string shown = ShownDate(texts.LastFrame());
    if (!lateDates.count(shown) && ShownYear(texts.LastFrame()) <= 1936)
      return ++waits > 40000 ? (ADD_FAILURE() << "the middle of October never came: " << shown, true) : false;
    running = false;
    czechWarDate = shown;
    return true;
  });
  // The status bar drawn again before the next step reads the screens.
  steps.list.push_back([] { return true; });

  // ---- War on Czechoslovakia; the relation lines name it.
  declareWar("CZE");
  warLineSteps("CZE", "diplomacy_wars.png");

  // ---- A border corps takes a Czech province, where no army stands when there is one; a march
  // that does not arrive is planned again.
  // The Czech land walked from Prague, its capital, over the neighbours the province panels list.
  Attack czech;
  Survey czechLand;
  uint32_t prague = 0;
  const size_t czechPlanStep = steps.list.size();
  steps.list.push_back([&] {
    ClickTopBar(kMapButton);
    waits = 0;
    prague = ByTag("CZE")->capital;
    return true;
  });
  SurveySteps(steps, czechLand, prague, "CZE");
  steps.list.push_back([&] {
    czech = PlanAttack(czechLand, false);
    // Where every Czech province on the border is defended, the corps fights its way in.
    if (!czech.target) czech = PlanAttack(czechLand, true);
    // Where the armies on the border march, or an ally's stand there, it fights its way in all the
    // same.
    if (!czech.target) czech = PlanAttack(czechLand, true, true);
    if (!czech.target) {
      size_t czechHeld = 0, germanHeld = 0;
      for (const Survey::Visit& v : czechLand.visits) {
        czechHeld += czechLand.HeldBy(v.province, "CZE");
        germanHeld += czechLand.HeldBy(v.province, "GER");
      }
      return ADD_FAILURE() << "no Czech province borders a German one (the walk saw " << czechLand.visits.size()
                           << " provinces, " << czechHeld << " Czech, " << germanHeld << " German)",
             true;
    }
    if (czech.corps.IsNull()) return ADD_FAILURE() << "no idle German figure in view near the Czech border", true;
    return true;
  });
  AttackSteps(steps, czech, czechPlanStep, "czech_order.png");
  TakeSteps(steps, czech, czechPlanStep, "province_czech_taken.png");
  // ---- A battle with a Czech army: the German figure nearest to it attacks. Where none stands
  // idle near the Czech land, Germany is walked from Berlin until one shows; where none does, the
  // game runs on a while and the land is walked again, a few times at the most.
  Attack battle;
  Survey homeLand;
  uint32_t berlin = 0;
  int attacks = 0, planned = 0, idleWait = 0;
  const size_t battlePlanStep = steps.list.size();
  steps.list.push_back([&] {
    ClickTopBar(kMapButton);
    waits = 0;
    berlin = Germany()->GetCapitalProvince()->GetId();
    return true;
  });
  steps.list.push_back([&] { return idleWait-- <= 0; });
  SurveySteps(steps, czechLand, prague, "CZE");
  const auto planBattle = [&] {
    battle = attacks == 0 ? PlanAttack(czechLand, true) : PlanAttackOnArmy(czechLand);
    if (!battle.target) battle = PlanAttackOnArmy(czechLand);
  };
  size_t afterHomeWalk = 0;
  steps.list.push_back([&] {
    planBattle();
    if (!battle.corps.IsNull()) steps.next = afterHomeWalk - 1;
    return true;
  });
  // Idle by what both walks saw: a figure in land the Czech walk saw taken holds it.
  SurveySteps(steps, homeLand, berlin, "GER", [&czechLand](const Survey& seen) {
    return std::any_of(seen.figures.begin(), seen.figures.end(), [&](const Survey::Figure& f) {
      const Survey::Visit* there = czechLand.Find(f.province);
      return seen.IdleGerman(f) && !(there && there->occupied);
    });
  });
  steps.list.push_back([&] {
    AddSurvey(czechLand, homeLand);
    planBattle();
    if (battle.corps.IsNull() && ++planned < 5) {
      idleWait = 75;
      steps.next = battlePlanStep - 1;
    }
    return true;
  });
  afterHomeWalk = steps.list.size();
  AttackSteps(steps, battle, battlePlanStep, "combat_order.png");
  // As a battle of Germany's begins the player pauses the game (the clock slowed down two steps
  // for after), the battle list opens and its row is clicked: the combat panel shows the battle
  // while it runs; then the game goes on.
  bool battleShown = false, battleEnded = false;
  int battlePhase = 0, listClicks = 0;
  // Ctrl is let go a step later, as the speed steps do: pressed and let go with the key in one
  // pass, the key would come without it (and zoom the map out).
  bool ctrlHeld = false;
  const auto slower = [&ctrlHeld] {
    GameHarness::PushKey(SDLK_LCTRL, true);
    GameHarness::PressKey(SDLK_KP_MINUS);
    ctrlHeld = true;
  };
  steps.list.push_back([&] {
    if (ctrlHeld) {
      GameHarness::PushKey(SDLK_LCTRL, false);
      ctrlHeld = false;
    }
    if (battlePhase == 0) {
      if (battle.corps.IsNull()) return ADD_FAILURE() << "no German corps for the attack", true;
      // The corps' unit panel lists its battle as it begins.
      int32_t at = 0;
      bool fighting = false;
      if (!CorpsOnPanel(battle.corps, &at, &fighting))
        return ADD_FAILURE() << "the unit panel does not show the corps" << (CorpsOf(battle) ? "" : ", which is gone"), true;
      if (fighting) {
        // Paused in the pass that shows the battle, slowed while paused.
        GameHarness::PressKey(SDLK_PAUSE);
        slower();
        battlePhase = 3;
        return false;
      }
      // The army left before the corps came: the next one is attacked.
      if (at == static_cast<int32_t>(battle.target) && ++attacks < 8) {
        steps.next = battlePlanStep - 1;
        return true;
      }
      if (++waits > 1000)
        return ADD_FAILURE() << "no battle for the province " << battle.target << " from " << battle.from
                             << ": the panel shows the corps in " << at,
               true;
      return false;
    }
    if (battlePhase == 3) {
      ClickTopBar(kCombatListButton);
      battlePhase = 1;
      return false;
    }
    if (battlePhase == 1 || battlePhase == 4) {
      auto* list = SidebarPanel<CombatListPanel>(kCombatListPanel);
      if (!list || !Shown(kCombatListPanel)) {
        // The battle ended as the game paused and the corps' unit panel, still shown, lists none,
        // or the corps was lost in it: the button has no battle to list. It was fought, and the
        // game goes on.
        int32_t at = 0;
        bool fighting = true;
        const Unit* corps = CorpsOf(battle);
        if (!corps || (CorpsOnPanel(battle.corps, &at, &fighting) && !fighting)) {
          battleEnded = true;
          GameHarness::PressKey(SDLK_PAUSE);
          return true;
        }
        if (++listClicks > 20) {
          Shot("combat_list_missing.png");
          return ADD_FAILURE() << "the combat-list button shows no list (the corps " << (corps->IsInCombat() ? "fights" : "does not fight")
                               << ", its panel " << (CorpsOnPanel(battle.corps, &at, &fighting) ? "shows it" : "does not show it") << ")",
                 true;
        }
        ClickTopBar(kCombatListButton);
        return false;
      }
      auto* head = list->list->GetHead();
      if (!head) {
        // The battle ended as the game paused (the computer's front breaks off a losing
        // defence at once): it was fought, and the game goes on.
        if (const Unit* corps = CorpsOf(battle); corps && corps->IsInCombat()) return ADD_FAILURE() << "the battle is not listed", true;
        battleEnded = true;
        GameHarness::PressKey(SDLK_PAUSE);
        return true;
      }
      if (battlePhase == 1) {
        slower();
        battlePhase = 4;
        return false;
      }
      Shot("combat_list.png");
      auto* item = static_cast<CombatListItem*>(head->value);
      GameHarness::MovePointer(item->x + 85, item->y + 30);
      GameHarness::Click(item->x + 85, item->y + 30);
      battlePhase = 2;
      return false;
    }
    CombatPanel* panel = SidebarPanel<CombatPanel>(kCombatPanel);
    battleShown = Shown(kCombatPanel) && panel && panel->GetCombat();
    EXPECT_TRUE(battleShown) << "a click on the row shows the battle while it runs";
    GameHarness::MovePointer(600, 400);
    Shot("combat_panel.png");
    GameHarness::PressKey(SDLK_PAUSE);
    return true;
  });
  // ---- The attacking corps' unit panel open while the battle runs on: should the corps be
  // destroyed under it, the panel moves on without it.
  bool corpsDestroyed = false;
  int goneWaits = 0;
  steps.list.push_back([&] {
    Unit* corps = CorpsOf(battle);
    if (corps) {
      EXPECT_TRUE(qortest::CentreOnFigure(*corps));
    }
    return true;
  });
  int looks = 0;
  steps.list.push_back([&] {
    Unit* corps = CorpsOf(battle);
    if (!corps) return true;
    if (!ClickFigureSoon(*corps, looks)) return false;
    looks = 0;
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    auto* panel = SidebarPanel<UnitInfoPanel>(kUnitPanel);
    const bool showsCorps = panel && Shown(kUnitPanel) && panel->unit == battle.corps;
    if (CorpsOf(battle)) {
      int32_t at = 0;
      bool fighting = false;
      if (!CorpsOnPanel(battle.corps, &at, &fighting)) return ADD_FAILURE() << "the unit panel does not show the corps", true;
      if (waits == 0) Shot("unit_panel_battle.png");
      // A long battle is left to itself.
      return !fighting || ++waits > 2000;
    }
    // Gone: the panel leaves it for the selection (or nothing) at the next input.
    corpsDestroyed = true;
    GameHarness::MovePointer(600 + goneWaits % 2, 400);
    if (showsCorps && ++goneWaits < 40) return false;
    EXPECT_FALSE(showsCorps) << "the unit panel still shows the destroyed corps";
    Shot("unit_destroyed.png");
    return true;
  });
  // The clock at its highest speed again.
  SpeedKeySteps(steps, SDLK_KP_PLUS, 2);
  steps.list.push_back([&] {
    EXPECT_EQ(TheUserSettings->gameSpeed, 7u) << "the fastest speed again";
    return true;
  });

  // ---- Past the new year, the technology screen open on the first project.
  steps.list.push_back([&] {
    ClickTopBar(kTechnologyButton);
    running = true;
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    const GameDate now = GetGameDate();
    if (now.year < 1937 || (now.month == 0 && now.day == 0)) return ++waits > 40000 ? (ADD_FAILURE() << "the year never ended", true) : false;
    running = false;
    lastDay = now;
    yearEnded = true;
    for (uint32_t p : germanAtStart)
      if (const Province* province = GetProvince(p); province && province->controller != Germany()) ++lostByNewYear;
    return true;
  });
  // ---- The ledger: the battle on the land-battle page, the research in the history.
  steps.list.push_back([&] {
    ClickTopBar(kLedgerButton);
    return true;
  });
  steps.list.push_back([&] {
    LedgerWindow* ledger = TheLocalPlayer->GetLedgerWindow();
    if (!ledger || !Shown(kLedgerPanel)) return ADD_FAILURE() << "no ledger", true;
    ClickCentre(*ledger->chooser->openButton);
    return true;
  });
  steps.list.push_back([&] { return qortest::ChooseDropDownEntry(*TheLocalPlayer->GetLedgerWindow()->chooser, kLandBattlesPage); });
  steps.list.push_back([&] {
    LedgerWindow* ledger = TheLocalPlayer->GetLedgerWindow();
    EXPECT_EQ(ledger->current, kLandBattlesPage);
    auto* page = dynamic_cast<LandBattlesPage*>(ledger->GetPage(kLandBattlesPage));
    EXPECT_TRUE(page && page->rows->GetCount() >= 1) << "the land-battle page lists the battle";
    Shot("ledger_land_battles.png");
    ClickCentre(*ledger->chooser->openButton);
    return true;
  });
  steps.list.push_back([&] {
    return qortest::ChooseDropDownEntry(*TheLocalPlayer->GetLedgerWindow()->chooser, LedgerWindow::kHistoryPage);
  });
  std::vector<std::string> historyBefore;
  std::string finishedTech;
  TypedId finishedId;
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->GetLedgerWindow()->current, LedgerWindow::kHistoryPage);
    historyBefore = qortest::HistoryLines();
    // The page wraps its entries into lines that keep the space they broke at.
    std::string joined;
    for (const std::string& line : historyBefore)
      for (char c : line + " ")
        if (c != ' ' || joined.empty() || joined.back() != ' ') joined += c;
    for (size_t i = 0; i < startedTechs.size() && finishedTech.empty(); ++i)
      if (joined.find("Research of " + startedTechs[i] + " completed") != std::string::npos) {
        finishedTech = startedTechs[i];
        finishedId = started[i];
      }
    std::string begun;
    for (const std::string& name : startedTechs) begun += name + "; ";
    EXPECT_FALSE(finishedTech.empty()) << "the history page has the end of a research started in 1936: " << begun;
    Shot("ledger_history.png");
    return true;
  });

  // The technology the history names shows as known in its tree.
  steps.list.push_back([&] {
    ClickTopBar(kTechnologyButton);
    return true;
  });
  steps.list.push_back([&] {
    TechnologyScreen* screen = TechScreen();
    if (!screen || !Shown(kTechnologyPanel)) return ADD_FAILURE() << "no technology screen", true;
    const int32_t tree = TreeOf(finishedId);
    if (tree < 0) return true;
    ClickCentre(*screen->treeButtons[tree]);
    return true;
  });
  steps.list.push_back([&] {
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = qortest::Shot(kShotDir, "technology_tree_1937.png", &w);
    TechButton* button = TreeButtonOf(finishedId);
    if (finishedTech.empty()) return true;
    if (!button || !TechScreen()->treeView) return ADD_FAILURE() << finishedTech << " has no button in its tree", true;
    const Point tree = TechScreen()->treeView->GetPosition();
    EXPECT_TRUE(qortest::Near(
        qortest::PixelAt(shot, w, tree.x + button->place.x + 3, tree.y + button->place.y + button->GetHeight() - 4),
        kKnownTechnology))
        << finishedTech << " shows as known in its tree";
    return true;
  });
  // ---- Saved as "year"; what the screens show is kept for after the load.
  std::vector<std::string> queueBefore, cardsBefore;
  std::vector<uint16_t> dateBefore;
  qortest::SaveSteps save(kSaveName, kShotDir, "year");
  int saveWaited = 0;
  const fs::path saves = root / "scenarios" / "save games";
  std::string firstSave, secondSave;
  fs::file_time_type firstWritten{};
  steps.list.push_back([&] {
    ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    queueBefore = QueueLines();
    ClickTopBar(kTechnologyButton);
    return true;
  });
  steps.list.push_back([&] {
    cardsBefore = CardLines();
    ClickTopBar(kMapButton);
    return true;
  });
  steps.list.push_back([&] {
    // On a sixth day before its evening: a load is no new day, so the save reads back the same.
    const GameDate now = GetGameDate();
    if (now.day % 6 != 0 || now.hour >= 4) return false;
    // The pointer rests where it will after the load: the save keeps its place.
    GameHarness::CentrePointer();
    saveWaited = 0;
    return true;
  });
  steps.list.push_back([&] {
    ++saveWaited;
    if (saveWaited == 2) dateBefore = DateStrip();
    return save.Step(saveWaited);
  });
  steps.list.push_back([&] {
    if (!fs::exists(saves / "year.kqg.cfg")) return ++waits > 400 ? (ADD_FAILURE() << "the save was not written", true) : false;
    firstSave = game.ReadDataFile("scenarios/save games/year.kqg");
    historyBefore = qortest::HistoryLines();
    firstWritten = fs::last_write_time(saves / "year.kqg.cfg");
    qortest::ClickInterfaceButton(qortest::kInGameMenuButton);
    return true;
  });
  // ---- Quit to the main menu, load "year".
  steps.list.push_back([&] {
    if (!TheInGameMenu) return false;
    qortest::ClickButtonCentre(*TheInGameMenu->buttons[InGameMenu::kQuit]);
    return true;
  });
  steps.list.push_back([&] {
    Shot("quit_question.png");
    GameHarness::PressKey(SDLK_RETURN);
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    const int32_t id = GameHarness::CurrentScreenId();
    if (id != 8 && id != 9) return ++waits > 600 ? (ADD_FAILURE() << "no end screen after the quit", true) : false;
    Shot("end_screen.png");
    GameHarness::PressKey(SDLK_RETURN);
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    if (GameHarness::CurrentScreenId() != kMainMenuScreenId) return ++waits > 600 ? (ADD_FAILURE() << "no main menu", true) : false;
    Shot("main_menu.png");
    GameHarness::Click(512, 350 + 40 * 1 + 16);  // SINGLE PLAYER
    waits = 0;
    return true;
  });
  steps.list.push_back([&] {
    SinglePlayerSetupScreen* screen = qortest::SetupScreen();
    bool found = false;
    if (!screen || !qortest::ClickSavedGame(*screen, kSaveName, &found))
      return ++waits > 400 ? (ADD_FAILURE() << "the save is not offered (" << found << ")", true) : false;
    return true;
  });
  steps.list.push_back([&] {
    SinglePlayerSetupScreen* screen = qortest::SetupScreen();
    if (screen && screen->countrySelection && screen->chosenNation < 0) {
      EXPECT_TRUE(qortest::ClickShield(*screen, "GER"));
    }
    return true;
  });
  steps.list.push_back([&] {
    Shot("load_chosen.png");
    GameHarness::Click(864 + 20, 704 + 10);  // START
    waits = 0;
    return true;
  });
  std::vector<uint16_t> dateAfter;
  steps.list.push_back([&] {
    if (!TheGameSession || !TheGameSession->started) return ++waits > 4000 ? (ADD_FAILURE() << "the save did not start", true) : false;
    GameHarness::CentrePointer();
    return true;
  });
  steps.list.push_back([&] {
    dateAfter = DateStrip();
    Shot("loaded.png");
    EXPECT_EQ(dateAfter, dateBefore) << "the status bar shows the saved date";
    EXPECT_EQ(qortest::HistoryLines(), historyBefore) << "the history page shows what it showed";
    // Saved again at once, while the goal window holds the clock.
    saveWaited = 0;
    return true;
  });
  steps.list.push_back([&] { return save.Step(++saveWaited); });
  steps.list.push_back([&] {
    if (!fs::exists(saves / "year.kqg.cfg") || fs::last_write_time(saves / "year.kqg.cfg") == firstWritten)
      return ++waits > 400 ? (ADD_FAILURE() << "the save was not written again", true) : false;
    secondSave = game.ReadDataFile("scenarios/save games/year.kqg");
    EXPECT_EQ(qortest::FirstDifference(secondSave, firstSave), "") << "the second save is the first";
    // Both kept beside the screenshots for a diff.
    if (secondSave != firstSave) {
      std::ofstream(kShotDir / "first.kqg", std::ios::binary) << firstSave;
      std::ofstream(kShotDir / "second.kqg", std::ios::binary) << secondSave;
    }
    GameHarness::PressKey(SDLK_RETURN);  // the goal window
    return true;
  });
  steps.list.push_back([&] {
    ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(QueueLines(), queueBefore) << "the queue shows what it showed";
    Shot("production_loaded.png");
    ClickTopBar(kTechnologyButton);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(CardLines(), cardsBefore) << "the cards show what they showed";
    Shot("technology_loaded.png");
    return true;
  });
  EXPECT_EQ(steps.Run(game, start, 200000), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("the war on Czechoslovakia from %s; France at war with Germany from %s\n",
              czechWarDate.empty() ? "never" : czechWarDate.c_str(), franceAtWar.empty() ? "never" : franceAtWar.c_str());
  if (yearEnded) {
    const double days = static_cast<double>(DayNumber(lastDay)) - static_cast<double>(DayNumber(firstDay));
    std::printf("a year as Germany: %.0f game days in %.0f s, %.1f game days a second; %d of Germany's %zu provinces held by others at the new year\n",
                days, seconds, days / seconds, lostByNewYear, germanAtStart.size());
  } else {
    std::printf("a year as Germany: the run stopped at step %zu of %zu after %.0f s\n", steps.next, steps.list.size(), seconds);
  }
  if (battleEnded) std::printf("the Czech battle ended before the combat list showed it\n");
  if (corpsDestroyed) std::printf("the attacking corps was destroyed under its unit panel\n");
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace

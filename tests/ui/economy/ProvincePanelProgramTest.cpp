// The province and sea province panels in a running game, through input only: the 1936
// scenario as Germany, a click on Berlin, the industry hotkey, the production queue, then a
// click on the sea. Screenshots under the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "country/Country.h"
#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "engine/CImage.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "rules/Development.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/ScreenSteps.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/AdjacencyListItem.h"
#include "ui/economy/ConvoyWindows.h"
#include "ui/economy/ProductionQueueEntry.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/economy/ProvincePanel.h"
#include "ui/military/ForcePoolItem.h"
#include "rules/Convoy.h"
#include "rules/OrderTerms.h"
#include "world/Area.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kProductionButton = 3, kMapButton = 44;
// The sample's province pictures by terrain 0..7, and the sea's.
const Rgb kTerrainPictures[] = {{132, 150, 96},   {80, 129, 68},  {122, 116, 101}, {200, 180, 120},
                                {104, 123, 104}, {130, 130, 80}, {56, 132, 48},   {150, 146, 140}};
const Rgb kSeaPicture{64, 118, 199};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

// Returns the pixels row after row; the width written to w is what PixelAt needs to find a point
// in them.
std::vector<uint16_t> Shot(const char* name, int* w) { return qortest::Shot(kShotDir, name, w); }

// A point of the map, off the interface and off any unit, where a click picks a province that
// passes the test; false when none is in view.
template <class Test>
bool ProvincePoint(int& x, int& y, Test test) {
  for (int py = 160; py <= 640; py += 4)
    for (int px = 300; px <= 1000; px += 4) {
      if (TheLocalPlayer->IsOverInterface(px, py)) continue;
      const int32_t pick = TheLocalPlayer->PickAtPoint(px, py);
      if (pick < LocalPlayer::kPickOwnProvince || pick > LocalPlayer::kPickSeaZone ||
          pick == LocalPlayer::kPickPort || pick == LocalPlayer::kPickAirBase)
        continue;
      const Province* p = GetProvince(static_cast<uint32_t>(TheLocalPlayer->hoverProvince));
      if (!p || !test(*p)) continue;
      x = px, y = py;
      return true;
    }
  return false;
}

ProvincePanel* Panel() { return dynamic_cast<ProvincePanel*>(TheLocalPlayer->panels[4].get()); }

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr uint16_t kWhite = 0xFFFF;

// The columns from x on in which the bold font's percent sign stands in the shot as white text
// at row y: every pixel the glyph inks fully is white there. None when it is not found.
std::optional<int> PercentSignFrom(const std::vector<uint16_t>& shot, int w, int x, int y, int searchWidth) {
  Font* bold = GetFont(kBoldFont);
  if (!bold) return std::nullopt;
  // The sign alone: '%' before a blank is the character itself.
  constexpr uint16_t kPaper = 0x0841;
  CImage sign(32, bold->cellHeight + 2, 16, kMemorySystem);
  sign.Fill(kPaper);
  bold->DrawText("% ", 0, 0, &sign, kWhite);
  std::vector<std::pair<int, int>> inked;
  for (int dy = 0; dy < sign.height; ++dy)
    for (int dx = 0; dx < sign.width; ++dx)
      if (reinterpret_cast<const uint16_t*>(sign.surface + static_cast<size_t>(dy) * sign.pitch)[dx] == kWhite)
        inked.emplace_back(dx, dy);
  if (inked.empty()) return std::nullopt;
  const int h = static_cast<int>(shot.size()) / w;
  for (int at = x; at < x + searchWidth; ++at) {
    bool all = true;
    for (const auto& [dx, dy] : inked) {
      const int px = at + dx, py = y + dy;
      if (px >= w || py >= h || shot[static_cast<size_t>(py) * w + px] != kWhite) {
        all = false;
        break;
      }
    }
    if (all) return at;
  }
  return std::nullopt;
}

// Steps that centre the map on Germany's capital from the minimap and click it there; berlin
// holds its id from the first step on.
void ClickBerlinSteps(qortest::ScreenSteps& steps, uint32_t& berlin) {
  steps.list.push_back([&berlin] {
    const Province* capital = Germany()->GetCapitalProvince();
    if (!capital) return ADD_FAILURE() << "Germany has no capital", true;
    berlin = capital->GetId();
    EXPECT_TRUE(GameHarness::ClickMinimapAt(capital->army_point.x, capital->army_point.y));
    return true;
  });
  steps.list.push_back([&berlin] {
    int x = 0, y = 0;
    if (!ProvincePoint(x, y, [&](const Province& p) { return p.GetId() == berlin; }))
      return ADD_FAILURE() << "Berlin is not in view", true;
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
    return true;
  });
}

TEST(ProvincePanelProgram, BerlinsPanelOrdersIndustryAndTheSeaShowsItsPanel) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("province-panel"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  qortest::ScreenSteps steps;
  uint32_t berlin = 0;
  TypedId industry;
  ClickBerlinSteps(steps, berlin);
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 4) << "a click on Berlin shows the province panel";
    EXPECT_EQ(TheMap->GetSelectedProvince(), berlin);
    EXPECT_EQ(TheLocalPlayer->lastShownProvince, static_cast<int32_t>(berlin));
    GameHarness::MovePointer(600, 700);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("province_panel_berlin.png", &w);
    const Province* p = GetProvince(berlin);
    if (p->terrain >= 0 && p->terrain <= 7) {
      EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 120, 160), kTerrainPictures[p->terrain]))
          << "the picture of Berlin's terrain";
    }
    ProvincePanel* panel = Panel();
    if (!panel) return ADD_FAILURE() << "panel 4 is no province panel", true;
    EXPECT_GT(panel->adjacencyList->GetCount(), 0u) << "Berlin's land neighbours";
    EXPECT_LE(panel->adjacencyList->GetCount(), 9u);
    EXPECT_EQ(panel->developmentList->GetCount(), p->developments.GetCount());
    // Infrastructure and revolt risk end in a percent sign, drawn by the font: the first right
    // after the number of one decimal, the second after the risk's, both in bold white at y 256.
    if (Font* bold = GetFont(kBoldFont)) {
      const std::string infrastructure = FormatChecked("%.1f", static_cast<double>(p->GetInfrastructure() * 100.0f));
      EXPECT_EQ(PercentSignFrom(shot, w, 24, 256, 48), 24 + bold->GetTextWidth(infrastructure.c_str()))
          << "infrastructure " << infrastructure << " with its percent sign";
      EXPECT_TRUE(PercentSignFrom(shot, w, 96 + bold->GetTextWidth("0.0"), 256, 40).has_value())
          << "the revolt risk with its percent sign";
    } else {
      ADD_FAILURE() << "no bold font";
    }
    GameHarness::TypeText("i");
    return true;
  });
  steps.list.push_back([&] {
    const Province* p = GetProvince(berlin);
    Development* order = nullptr;
    for (auto* n = p->developments.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->type == 1) order = n->value;
    if (!order) return ADD_FAILURE() << "'i' ordered no industry in Berlin", true;
    industry = *order->GetTypedId();
    EXPECT_TRUE(order->IsProvinceDevelopment());
    EXPECT_EQ(order->size, 1);
    EXPECT_EQ(order->owner, Germany());
    GameHarness::MovePointer(610, 700);
    return true;
  });
  steps.list.push_back([&] {
    bool listed = false;
    for (auto* n = Panel()->developmentList->GetHead(); n; n = n->next)
      if (auto* row = dynamic_cast<DevelopmentListItem*>(n->value); row && row->GetDevelopment() &&
                                                                      *row->GetDevelopment()->GetTypedId() == industry)
        listed = true;
    EXPECT_TRUE(listed) << "the panel lists the new order";
    int w = 0;
    Shot("province_panel_industry.png", &w);
    qortest::ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    auto* screen = dynamic_cast<ProductionScreen*>(TheLocalPlayer->panels[14].get());
    if (!screen) return ADD_FAILURE() << "no production screen", true;
    bool queued = false;
    for (auto* n = screen->queueList->GetHead(); n; n = n->next)
      if (auto* e = dynamic_cast<ProductionQueueEntry*>(n->value); e && e->developmentId == industry) queued = true;
    EXPECT_TRUE(queued) << "the production queue shows the industry order";
    qortest::ClickTopBar(kMapButton);
    return true;
  });
  steps.list.push_back([&] {
    int x = 0, y = 0;
    if (!ProvincePoint(x, y, [](const Province& p) { return p.IsSea() && !p.hidden; }))
      return ADD_FAILURE() << "no sea in view", true;
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 1) << "a click on the sea shows the sea province panel";
    GameHarness::MovePointer(600, 700);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("sea_province_panel.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 40, 160), kSeaPicture)) << "the sea's picture";
    auto* sea = dynamic_cast<SeaProvincePanel*>(TheLocalPlayer->panels[1].get());
    if (!sea) return ADD_FAILURE() << "panel 1 is no sea province panel", true;
    for (auto* n = sea->adjacencyList->GetHead(); n; n = n->next) {
      const auto* item = dynamic_cast<const AdjacencyListItem*>(n->value);
      const Province* neighbour = item ? GetProvince(static_cast<uint32_t>(item->province)) : nullptr;
      EXPECT_TRUE(neighbour && neighbour->IsSea()) << "only sea neighbours";
    }
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

// The colour at a point of the back buffer, read where the screen shows it.
Rgb At(const std::vector<uint16_t>& shot, int w, int x, int y) { return qortest::PixelAt(shot, w, x, y); }
bool Same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The face of the order button whose left edge is at x on the row at y 200, above its icon.
Rgb OrderFace(const std::vector<uint16_t>& shot, int w, int x) { return qortest::PixelAt(shot, w, x + 44, 203); }
int Brightness(const Rgb& c) { return c.r + c.g + c.b; }

// Berlin has no coast: its coastal fort button is the one drawn disabled, lighter than the
// others. A button under the pointer lights up and springs back when the pointer leaves and
// another province is shown; a coastal neighbour's coastal fort button is drawn as the others.
TEST(ProvincePanelProgram, TheOrderRowLightsOnlyUnderThePointerAndGreysOnlyWhatCannotBeBuilt) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("province-order-row"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  qortest::ScreenSteps steps;
  // Left edges of the row's buttons at y 200: industry, anti-aircraft, land fort, coastal fort.
  constexpr int kIndustry = 0, kAntiAir = 48, kLandFort = 96, kCoastalFort = 144;
  uint32_t berlin = 0, coastal = 0;
  Rgb normal{};
  ClickBerlinSteps(steps, berlin);
  steps.list.push_back([&] {
    GameHarness::MovePointer(600, 700);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("province_order_row_berlin.png", &w);
    normal = OrderFace(shot, w, kIndustry);
    EXPECT_TRUE(Same(OrderFace(shot, w, kAntiAir), normal) && Same(OrderFace(shot, w, kLandFort), normal))
        << "industry, anti-aircraft and land fort look alike";
    EXPECT_GT(Brightness(OrderFace(shot, w, kCoastalFort)), Brightness(normal) + 60)
        << "the coastal fort button is the light, disabled one";
    EXPECT_TRUE(Panel()->orderButtons[1]->disabled) << "no coastal fort without a coast";
    GameHarness::MovePointer(kIndustry + 30, 222);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("province_order_row_hover.png", &w);
    EXPECT_GT(Brightness(OrderFace(shot, w, kIndustry)), Brightness(normal)) << "the industry button lights up";
    EXPECT_TRUE(Same(OrderFace(shot, w, kAntiAir), normal)) << "only the button under the pointer";
    // A land neighbour on the coast, from the panel's list.
    for (auto* n = Panel()->adjacencyList->GetHead(); n && !coastal; n = n->next)
      if (auto* item = dynamic_cast<AdjacencyListItem*>(n->value);
          item && MayOrderBuildingIn(*Germany(), 2, static_cast<uint32_t>(item->province)))
        coastal = static_cast<uint32_t>(item->province);
    if (!coastal) return ADD_FAILURE() << "Berlin lists no neighbour on the coast", true;
    return true;
  });
  steps.list.push_back([&] {
    for (auto* n = Panel()->adjacencyList->GetHead(); n; n = n->next)
      if (auto* item = dynamic_cast<AdjacencyListItem*>(n->value);
          item && static_cast<uint32_t>(item->province) == coastal) {
        GameHarness::MovePointer(item->x + 10, item->y + 6);
        GameHarness::Click(item->x + 10, item->y + 6);
      }
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheMap->GetSelectedProvince(), coastal) << "the neighbour is shown";
    GameHarness::MovePointer(600, 700);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("province_order_row_coast.png", &w);
    for (int x : {kIndustry, kAntiAir, kLandFort, kCoastalFort})
      EXPECT_TRUE(Same(OrderFace(shot, w, x), normal)) << "the button at x " << x << " in its normal look";
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

// A data copy whose first German province is held by Poland: Germany's list of controlled
// provinces gives it up and Poland's takes it.
bool WriteProvinceHeldByPoland(const fs::path& root, uint32_t& province) {
  const auto swap = [&](const char* tag, bool add) {
    const fs::path rel = fs::path("scenarios") / "1936" / (std::string(tag) + ".inc");
    std::ifstream in(fs::path(QOR_TEST_DATA_DIR) / rel, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const size_t line = text.find("controlledprovinces");
    const size_t open = line == std::string::npos ? line : text.find("{ ", line);
    if (open == std::string::npos) return false;
    if (add) {
      text.insert(open + 2, std::to_string(province) + " ");
    } else {
      province = static_cast<uint32_t>(std::stoul(text.substr(open + 2, 8)));
      text.erase(open + 2, std::to_string(province).size() + 1);
    }
    std::ofstream(qortest::PrivateDataFile(root, rel), std::ios::binary) << text;
    return true;
  };
  return swap("GER", false) && swap("POL", true);
}


// A German province held by Poland, as the player sees it: Germany's half-size shield with
// Poland's over its foot, Poland's flag button and leaders; its capital button leads to Warsaw.
TEST(ProvincePanelProgram, AProvinceHeldByPolandShowsBothShieldsAndThePolishBlock) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("province-held"));
  uint32_t held = 0;
  ASSERT_TRUE(WriteProvinceHeldByPoland(game.root(), held)) << "the country files list no controlled provinces";
  game.manualClock = true;
  qortest::StartAsGermany start;
  qortest::ScreenSteps steps;
  // The owner shield's field at (8, 128) and the controller shield's at (16, 144), each four
  // pixels into its half-size picture.
  constexpr int kOwnerX = 8 + 4, kOwnerY = 128 + 8, kControllerX = 16 + 4, kControllerY = 144 + 8;
  Rgb german{}, polish{}, ownerSeen{}, controllerSeen{}, flagSeen{};
  steps.list.push_back([&] {
    const Province* capital = Germany()->GetCapitalProvince();
    if (!capital) return ADD_FAILURE() << "Germany has no capital", true;
    EXPECT_TRUE(GameHarness::ClickMinimapAt(capital->army_point.x, capital->army_point.y));
    return true;
  });
  steps.list.push_back([&] {
    int x = 0, y = 0;
    const uint32_t berlin = Germany()->GetCapitalProvince()->GetId();
    if (!ProvincePoint(x, y, [&](const Province& p) { return p.GetId() == berlin; }))
      return ADD_FAILURE() << "Berlin is not in view", true;
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
    return true;
  });
  steps.list.push_back([&] {
    GameHarness::MovePointer(600, 700);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("province_panel_own_shield.png", &w);
    german = At(shot, w, kOwnerX, kOwnerY);
    const Province* p = GetProvince(held);
    if (!p) return ADD_FAILURE() << "no province " << held, true;
    EXPECT_EQ(p->owner, Germany());
    EXPECT_EQ(p->controller, GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("POL"))))
        << "the data copy gives the province to Poland";
    EXPECT_TRUE(GameHarness::ClickMinimapAt(p->army_point.x, p->army_point.y));
    return true;
  });
  steps.list.push_back([&] {
    int x = 0, y = 0;
    if (!ProvincePoint(x, y, [&](const Province& p) { return p.GetId() == held; }))
      return ADD_FAILURE() << "the held province is not in view", true;
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 4);
    EXPECT_EQ(TheMap->GetSelectedProvince(), held);
    GameHarness::MovePointer(600, 700);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("province_panel_held.png", &w);
    ownerSeen = At(shot, w, kOwnerX, kOwnerY);
    controllerSeen = At(shot, w, kControllerX, kControllerY);
    flagSeen = At(shot, w, 96 + 8, 288 + 16);
    ProvincePanel* panel = Panel();
    if (!panel || !panel->capitalButton) return ADD_FAILURE() << "no capital button", true;
    EXPECT_FALSE(panel->HasNavigation()) << "no stepping through provinces another country holds";
    qortest::ClickCentre(*panel->capitalButton);
    return true;
  });
  steps.list.push_back([&] {
    const Country* poland = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("POL")));
    EXPECT_EQ(TheMap->GetSelectedProvince(), poland->GetSupplyCapital()) << "the capital button leads to Warsaw";
    EXPECT_EQ(TheLocalPlayer->currentPanel, 4);
    GameHarness::MovePointer(600, 700);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("province_panel_warsaw.png", &w);
    polish = At(shot, w, kOwnerX, kOwnerY);
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
  EXPECT_FALSE(Same(german, polish)) << "the two shields' fields differ";
  EXPECT_TRUE(Same(ownerSeen, german)) << "the owner's shield: Germany's";
  EXPECT_TRUE(Same(controllerSeen, polish)) << "the controller's shield over its foot: Poland's";
  EXPECT_TRUE(Same(flagSeen, polish)) << "the controller's flag button: Poland's shield";
}

ProductionScreen* Production() { return dynamic_cast<ProductionScreen*>(TheLocalPlayer->panels[14].get()); }

// The row of the port whose area has the name; the first row for none.
PortListItem* PortRow(ConvoyRouteSelector& selector, const char* area) {
  // Remembered while the loop looks for the name; with a null area nothing matches, the loop runs
  // to the end and this row is the answer.
  PortListItem* first = nullptr;
  for (auto* n = selector.portList.GetHead(); n; n = n->next) {
    auto* row = dynamic_cast<PortListItem*>(n->value);
    const Province* p = row ? row->GetProvinceRecord() : nullptr;
    if (!p) continue;
    if (!first) first = row;
    // The area text is tested for null before a string is built from it, since a std::string must
    // not be made from null.
    if (area && GetAreaText(p->area) && std::string(GetAreaText(p->area)) == area) return row;
  }
  // A name that matches no row gives null, not the first row, so a missing port is reported and
  // not replaced by another.
  return area ? nullptr : first;
}

// The convoy centre: a supply convoy from a port of Berlin's area to East Prussia, its row
// and its window, and a transport added from the window.
TEST(ProvincePanelProgram, ASupplyConvoyToEastPrussiaFromTheConvoyCentre) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("convoy-centre"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  qortest::ScreenSteps steps;
  // The baseline for the later checks: the list and the country must both hold one convoy more
  // once the route is chosen.
  size_t convoysBefore = 0;
  int32_t transportsBefore = -1;
  // Looks the convoy centre up again at each use and gives null when the production screen or the
  // centre is missing, so no step keeps a pointer from an earlier one.
  auto dialog = [] { return Production() ? Production()->convoyDialog.get() : nullptr; };
  steps.list.push_back([&] {
    qortest::ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    // Counted before the convoy centre is opened, while no new convoy has been asked for.
    convoysBefore = Germany()->convoys.GetCount();
    qortest::ClickCentre(*Production()->convoyButton);
    return true;
  });
  steps.list.push_back([&] {
    if (!dialog()) return ADD_FAILURE() << "the convoy button opened no convoy centre", true;
    EXPECT_EQ(dialog()->convoyList->GetCount(), convoysBefore) << "a row per convoy";
    EXPECT_FALSE(dialog()->createSupplyButton->disabled) << "East Prussia takes a supply convoy";
    qortest::ClickCentre(*dialog()->createSupplyButton);
    return true;
  });
  steps.list.push_back([&] {
    ConvoyRouteSelector* selector = dialog() ? dialog()->routeSelector.get() : nullptr;
    if (!selector) return ADD_FAILURE() << "no port selection", true;
    // Null asks for the first port offered, as the test does not care which port of the home area
    // the convoy starts from.
    PortListItem* row = PortRow(*selector, nullptr);
    if (!row) return ADD_FAILURE() << "no port in the capital's area", true;
    // Areas are compared as objects, so another area with the same name would not pass.
    EXPECT_EQ(row->GetProvinceRecord()->area_object, static_cast<const Area*>(Germany()->GetCapitalArea()));
    // The click goes 60 pixels right and 8 down from the row's corner, which lies inside the row.
    GameHarness::MovePointer(row->x + 60, row->y + 8);
    GameHarness::Click(row->x + 60, row->y + 8);
    return true;
  });
  steps.list.push_back([&] {
    ConvoyRouteSelector* selector = dialog() ? dialog()->routeSelector.get() : nullptr;
    if (!selector) return ADD_FAILURE() << "the first pick closed the selection", true;
    // One selector serves both picks: after the start port it stays open at step 1 and offers the
    // end ports.
    EXPECT_EQ(selector->step, 1);
    PortListItem* row = PortRow(*selector, "East Prussia");
    if (!row) return ADD_FAILURE() << "East Prussia's port is not offered", true;
    GameHarness::MovePointer(row->x + 60, row->y + 8);
    GameHarness::Click(row->x + 60, row->y + 8);
    return true;
  });
  steps.list.push_back([&] {
    if (!dialog()) return ADD_FAILURE() << "the convoy centre closed", true;
    if (!dialog()->convoyWindow) return false;  // until the convoy exists
    EXPECT_EQ(Germany()->convoys.GetCount(), convoysBefore + 1);
    EXPECT_EQ(dialog()->convoyList->GetCount(), convoysBefore + 1) << "the list gains the convoy";
    const Convoy* made = dialog()->convoyWindow->GetConvoy();
    if (!made) return ADD_FAILURE() << "the window shows no convoy", true;
    EXPECT_TRUE(made->IsSupplyConvoy());
    EXPECT_EQ(GetAreaText(GetProvince(made->GetEndProvince())->area), std::string("East Prussia"));
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("convoy_window.png", &w);
    // The window's corner is at 616, 136, so the point looked at is 996, 336 on the screen.
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 616 + 380, 136 + 200), Rgb{96, 104, 80}))
        << "the convoy's window over the centre";
    ConvoyWindow* window = dialog() ? dialog()->convoyWindow.get() : nullptr;
    if (!window || !window->GetConvoy()) return ADD_FAILURE() << "the window closed", true;
    // Saved before the click, because the last step waits for the count to rise above it.
    transportsBefore = window->GetConvoy()->transports;
    EXPECT_FALSE(window->addTransportButton->disabled) << "the pool holds transports";
    qortest::ClickCentre(*window->addTransportButton);
    return true;
  });
  steps.list.push_back([&] {
    ConvoyWindow* window = dialog() ? dialog()->convoyWindow.get() : nullptr;
    if (!window || !window->GetConvoy()) return ADD_FAILURE() << "the window closed", true;
    // Returns false until the added transport shows on the convoy; the request need not have been
    // carried out by the first look.
    return window->GetConvoy()->transports > transportsBefore;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

}  // namespace

// The province panels' rules on the sample world: the victory-point frame, the neighbours
// listed, the installation icons' places, the navigation through controlled provinces and
// the strait indicator; the construction orders and tooltips the panels give; the convoy
// centre's requests, button states and pool figures; which new convoys it offers, from and to
// which ports.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/WidgetList.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "rules/OrderTerms.h"
#include "rules/ProvinceImprovement.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/economy/ConvoyRoutes.h"
#include "ui/economy/ConvoyWindows.h"
#include "ui/economy/ProvincePanel.h"

namespace {

using dialogtest::Key;
using dialogtest::Mouse;
using dialogtest::Tick;
using playertest::PlayerWorldFixture;

// Checks the province panels and the convoy centre by building small situations on the shared
// sample world. Helpers pick provinces by id and then change them: neighbours replaced,
// installations built, convoys added, provinces hidden. Since the world's provinces are changed in
// place, the helpers note what they did in the fixture's vectors and TearDown undoes it from
// there. Two derived fixtures follow, one that queues requests in a scheduler of its own and one
// that lays out separate areas for convoy offers. Code that hides a province directly has to add
// it to hiddenMarks itself.
class ProvincePanelTest : public PlayerWorldFixture {
 protected:
  // The test's changes are undone while the world is still there, so the base fixture's TearDown
  // comes last.
  void TearDown() override {
    // The countries' lists hold plain pointers, so each convoy leaves its list before the vector
    // frees it.
    for (auto& c : convoys) countries[c->country]->convoys.Remove(c.get());
    convoys.clear();
    for (auto& [province, saved] : savedNeighbours) {
      Province* p = GetProvince(province);
      p->neighbours = saved.first;
      p->neighbour_count = saved.second;
    }
    // A null improvement empties the slot of that kind.
    for (auto& [province, kind] : built) GetProvince(province)->SetImprovement(kind, nullptr);
    for (uint32_t id : hiddenMarks) GetProvince(id)->hidden = 0;
    PlayerWorldFixture::TearDown();
  }
  // Gives visible land ids in ascending order, starting behind after. It may return fewer than
  // count, so tests that need the full number check the size.
  std::vector<uint32_t> Lands(size_t count, uint32_t after = 0) const {
    std::vector<uint32_t> out;
    for (uint32_t id = after + 1; id < kProvinceCount && out.size() < count; ++id)
      if (GetProvince(id)->IsLand() && !GetProvince(id)->hidden) out.push_back(id);
    return out;
  }
  // 0 stands for no sea found; it is no province id.
  uint32_t FirstSea() const {
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (GetProvince(id)->IsSea() && !GetProvince(id)->hidden) return id;
    return 0;
  }
  // The province's neighbour entries replaced by the given ids, for the test's length.
  void SetNeighbours(uint32_t province, const std::vector<uint32_t>& ids) {
    // The entries must stay at one address while the province points to them. A later emplace_back
    // may move the inner vectors, but their buffers stay where they are.
    entries.emplace_back(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) entries.back()[i].id = static_cast<int32_t>(ids[i]);
    Province* p = GetProvince(province);
    // The old pointer and count are saved before they are overwritten, as TearDown has no other
    // source for them.
    savedNeighbours.emplace_back(province, std::make_pair(p->neighbours, p->neighbour_count));
    p->neighbours = entries.back().data();
    p->neighbour_count = static_cast<int32_t>(ids.size());
  }
  void Build(uint32_t province, int32_t kind) {
    ProvinceImprovement* b = NewImprovement(kind);
    b->SetKind(kind);
    // Level 1 in both values makes the installation stand complete and undamaged.
    b->baseLevel = b->currentLevel = 1.0f;
    GetProvince(province)->SetImprovement(kind, b);
    built.emplace_back(province, kind);
  }
  // A convoy of the country from start to end, in its list; owned by the fixture.
  Convoy& MakeConvoy(uint32_t start, uint32_t end, uint32_t country = kPlayer) {
    // Held by unique_ptr so that the convoy's address, which the country's list keeps, does not
    // change when the vector grows.
    convoys.push_back(std::make_unique<Convoy>(country, start, end));
    Convoy& c = *convoys.back();
    // The tests select a convoy through its typed id, so it needs one of its own before it is
    // used.
    c.AssignNewId();
    countries[country]->convoys.AddTail(&c);
    return c;
  }
  std::vector<std::unique_ptr<Convoy>> convoys;
  // Owns the replacement entries that provinces point into until TearDown has put the old pointers
  // back.
  std::vector<std::vector<NeighbourEntry>> entries;
  std::vector<std::pair<uint32_t, std::pair<NeighbourEntry*, int32_t>>> savedNeighbours;
  std::vector<std::pair<uint32_t, int32_t>> built;
  std::vector<uint32_t> hiddenMarks;
};

TEST(ProvincePanelRules, TheVictoryPointFrameFollowsThePlayersCountry) {
  // Seven countries have a frame of their own, 0 among them. Country 4, the number 0 and 283 all
  // fall to frame 9, so 9 is the answer for the rest and 0 is not.
  const struct {
    uint32_t country;
    int32_t frame;
  } cases[] = {{1, 1}, {2, 4}, {3, 3}, {6, 2}, {7, 7}, {11, 5}, {49, 0}, {4, 9}, {0, 9}, {283, 9}};
  for (const auto& c : cases) EXPECT_EQ(VictoryPointFrame(c.country), c.frame) << c.country;
}

TEST_F(ProvincePanelTest, AtMostNineNeighboursOfTheirKindInStoredOrderAndNoHiddenOne) {
  // Thirteen lands give one to select, one to hide and ten visible neighbours, one more than the
  // limit; lands[1] is not used.
  const std::vector<uint32_t> lands = Lands(13);
  ASSERT_EQ(lands.size(), 13u);
  const uint32_t sea = FirstSea();
  ASSERT_NE(sea, 0u);
  // Hidden after Lands has chosen, because Lands itself passes over hidden provinces.
  GetProvince(lands[2])->hidden = 1;
  hiddenMarks.push_back(lands[2]);
  // Selected lands[0]; then a sea, a hidden land and ten more lands.
  std::vector<uint32_t> ids{sea, lands[2]};
  for (size_t i = 3; i < 13; ++i) ids.push_back(lands[i]);
  SetNeighbours(lands[0], ids);
  const Province& p = *GetProvince(lands[0]);
  std::vector<int32_t> expected;
  // Indices 3 to 11 are nine lands; lands[12] is the tenth and is cut off. The sea and the hidden
  // land stand first in the stored entries but take none of the nine places.
  for (size_t i = 3; i < 12; ++i) expected.push_back(static_cast<int32_t>(lands[i]));
  EXPECT_EQ(ListedNeighbours(p, false), expected) << "the first nine land neighbours";
  EXPECT_EQ(ListedNeighbours(p, true), std::vector<int32_t>{static_cast<int32_t>(sea)}) << "the sea panel's";
}

TEST_F(ProvincePanelTest, InstallationIconsFillFrom240LeftwardsAndHideTheSecretOnesUnseen) {
  const uint32_t id = Lands(1)[0];
  const Province& p = *GetProvince(id);
  using Icons = std::vector<std::pair<int32_t, int32_t>>;
  // Reduces each icon to its kind and x so that a whole layout can be compared at once.
  auto layout = [&](bool visible) {
    Icons out;
    for (const InstallationIcon& icon : LayOutInstallationIcons(p, visible)) out.emplace_back(icon.kind, icon.x);
    return out;
  };
  EXPECT_TRUE(layout(true).empty()) << "nothing built";
  Build(id, 7);
  EXPECT_EQ(layout(false), (Icons{{7, 240}})) << "a naval base alone stands rightmost";
  // Kind 7 was built first, yet kind 6 takes the place at 240 and moves it to 216: the order
  // follows the kind, not the time of building. Each further icon stands 24 to the left, so the
  // fifth is at 240 - 4 * 24 = 144.
  for (int32_t kind : {6, 8, 9, 10}) Build(id, kind);
  EXPECT_EQ(layout(true), (Icons{{6, 240}, {7, 216}, {8, 192}, {9, 168}, {10, 144}}));
  EXPECT_EQ(layout(false), (Icons{{6, 240}, {7, 216}})) << "radar, reactor and rocket site only when seen";
}

TEST(ProvincePanelRules, NavigationWrapsThroughTheControlledProvinces) {
  List<uint32_t> provinces;
  // The ids are out of numeric order on purpose: the step forward from 12 leads to 77, its
  // successor in the list, and not to 40, the next larger id.
  for (uint32_t id : {40u, 12u, 77u}) provinces.AddTail(id);
  EXPECT_EQ(StepControlledProvince(provinces, 12, true), 77u);
  EXPECT_EQ(StepControlledProvince(provinces, 77, true), 40u) << "the last wraps to the first";
  EXPECT_EQ(StepControlledProvince(provinces, 40, false), 77u) << "the first wraps to the last";
  // 0 tells the caller that there is nowhere to go; an empty list gives the same answer.
  EXPECT_EQ(StepControlledProvince(provinces, 5, true), 0u) << "a province not in the list goes nowhere";
  List<uint32_t> none;
  EXPECT_EQ(StepControlledProvince(none, 5, false), 0u);
}

TEST_F(ProvincePanelTest, TheStraitIndicatorIsClosedAtWarOrWithoutAccessAtTheBosporus) {
  EXPECT_EQ(GetStraitGuardProvince(2430), 348u);
  EXPECT_EQ(GetStraitGuardProvince(397), 409u);
  EXPECT_EQ(GetStraitGuardProvince(1), 0u);
  Hold(348, kEnemy);
  EXPECT_EQ(StraitIndicatorFrame(*GetProvince(2430), player->GetCountry()), 1) << "the guard's controller is at war with us";
  Hold(409, kAlly);
  EXPECT_EQ(StraitIndicatorFrame(*GetProvince(397), player->GetCountry()), 1) << "the Bosporus without access";
  uint32_t open = FirstSea();
  while (open != 0 && GetStraitGuardProvince(open) != 0) ++open;
  EXPECT_EQ(StraitIndicatorFrame(*GetProvince(open), player->GetCountry()), -1) << "no strait";
}

// ---- What the panels post and tell, with the texts loaded and requests queued

class PanelRequestsTest : public ProvincePanelTest {
 protected:
  void SetUp() override {
    ProvincePanelTest::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    schedulerService.emplace(TheScheduler, &scheduler);
    ReadBuildingCosts();
  }
  void TearDown() override {
    GameRules.production = 1;
    player->ShowPanel(0);
    for (ListNode<Development*>* n = player->GetCountry()->developments.GetHead(); n; n = n->next) delete n->value;
    player->GetCountry()->developments.RemoveAll();
    scheduler.Clear();
    schedulerService.reset();
    TheTextDatabase.ClearAll();
    ProvincePanelTest::TearDown();
  }
  // The construction orders executed, as (kind, province, count).
  static std::vector<std::vector<int32_t>> BuildOrders(const RecordingSink& sink) {
    std::vector<std::vector<int32_t>> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_START_DEVELOPMENT)
        out.push_back({e.U8(26), static_cast<int32_t>(e.At<uint16_t>(32)), e.U8(80)});
    return out;
  }
  // The convoy requests queued, as (type, value); the queue is emptied.
  std::vector<std::pair<int32_t, int32_t>> ConvoyRequests() {
    std::vector<std::pair<int32_t, int32_t>> out;
    scheduler.ForEach([&](CKQEvent* e) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(e->GetPayload());
      int32_t value = 0;
      if (e->GetSize() >= 24) std::memcpy(&value, bytes + 20, sizeof value);
      out.emplace_back(e->GetType(), value);
    });
    scheduler.Clear();
    return out;
  }
  void Click(Drawable& d, const std::function<int(CKQEvent*)>& handle) {
    const Point at = d.GetPosition();
    const int32_t px = at.x + d.GetWidth() / 2, py = at.y + d.GetHeight() / 2;
    SetPointer(px, py);
    handle(Mouse(CKQEVT_MOUSELBDOWN, px, py).get());
    handle(Mouse(CKQEVT_MOUSELBUP, px, py).get());
  }
  static Point Centre(Drawable& d) {
    const Point at = d.GetPosition();
    return {at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2};
  }
  ProvincePanel& ShowLand(uint32_t id) {
    map.SelectProvince(static_cast<int32_t>(id));
    player->ShowPanel(4);
    auto* panel = dynamic_cast<ProvincePanel*>(player->panels[4].get());
    EXPECT_NE(panel, nullptr);
    return *panel;
  }

  Scheduler scheduler;
  // Declared after scheduler, so it is destroyed before it and TheScheduler is not left pointing
  // at a dead object.
  std::optional<ScopedService<Scheduler>> schedulerService;
};

TEST_F(PanelRequestsTest, TheOrderHotkeysPostOneOrderOfTheirKindOnlyWithTheProductionRuleOn) {
  // Room for industry (infrastructure from a third) and for more infrastructure.
  const uint32_t home = Find([](const Province& p) {
    return p.IsLand() && p.neighbours && !p.hidden && p.GetInfrastructure() >= 0.4f && p.GetInfrastructure() <= 0.8f;
  });
  ASSERT_NE(home, 0u);
  MakeCapital(home);
  for (int32_t kind = 1; kind <= 5; ++kind) player->GetCountry()->allowed_buildings[kind] = 1;
  ASSERT_TRUE(player->GetCountry()->IsProvinceSupplied(home));
  ASSERT_TRUE(player->GetCountry()->CanBuildBuilding(1, home));
  ASSERT_TRUE(player->GetCountry()->CanBuildBuilding(5, home));
  const struct {
    int production;
    char key;
    std::vector<std::vector<int32_t>> expected;
  } cases[] = {{1, 'i', {{1, static_cast<int32_t>(home), 1}}},
               {1, 'n', {{5, static_cast<int32_t>(home), 1}}},
               {0, 'i', {}},
               {0, 'n', {}}};
  for (const auto& c : cases) {
    GameRules.production = 1;
    ProvincePanel& panel = ShowLand(home);
    panel.Draw(0);
    GameRules.production = c.production;
    RecordingSink sink;
    panel.HandleEvent(Key(c.key).get());
    // A click where the button stands does no more with the rule off.
    if (!c.production) Click(*panel.orderButtons[4], [&](CKQEvent* e) { return panel.HandleEvent(e); });
    EXPECT_EQ(BuildOrders(sink), c.expected) << c.key << " with production " << c.production;
    // The order is one the host lets another machine's player place: his own province, his terms.
    for (const RecordedEvent& e : sink.events) {
      if (e.type != CKQEVT_START_DEVELOPMENT) continue;
      StartDevelopmentPayload order{};
      ASSERT_EQ(e.Size(), sizeof order);
      std::memcpy(&order, e.bytes.data(), sizeof order);
      EXPECT_EQ(OrderRefusal(*player->GetCountry(), order), nullptr) << c.key;
    }
  }
}

TEST_F(PanelRequestsTest, AnUnsuppliedProvinceOfThePlayersDisablesTheOrdersAndSaysWhy) {
  const uint32_t lone = Find([](const Province& p) { return p.IsLand() && !p.hidden; });
  Hold(lone, kPlayer);  // no capital: nothing supplies it
  player->GetCountry()->allowed_buildings[1] = 1;
  ASSERT_FALSE(player->GetCountry()->IsProvinceSupplied(lone));
  ProvincePanel& panel = ShowLand(lone);
  panel.Draw(0);
  RecordingSink sink;
  panel.HandleEvent(Key('i').get());
  EXPECT_TRUE(BuildOrders(sink).empty());
  for (auto& b : panel.orderButtons) {
    EXPECT_TRUE(b->disabled);
    const Point at = Centre(*b);
    const char* text = panel.GetTooltip(at.x, at.y);
    EXPECT_STREQ(text ? text : "", GetText("NOT_IN_SUPPLY_NO_BUILD"));
  }
}

TEST_F(PanelRequestsTest, TheStraitTooltipNamesTheStateTheGuardAndTheBosporusAccess) {
  const struct {
    uint32_t strait, guard, holder;
    const char* state;
    bool bosporus;
  } cases[] = {{2430, 348, kEnemy, "STRAIT_NOT_BLOCKED", false},  // closed: at war
               {2430, 348, kAlly, "STRAIT_BLOCKED", false},       // open
               {397, 409, kAlly, "STRAIT_NOT_BLOCKED", true}};    // closed: no access
  // The same strait is tried under two holders, so the panel has to follow the guard's present
  // controller.
  for (const auto& c : cases) {
    Hold(c.guard, c.holder);
    map.SelectProvince(static_cast<int32_t>(c.strait));
    player->ShowPanel(1);
    auto* panel = dynamic_cast<SeaProvincePanel*>(player->panels[1].get());
    ASSERT_NE(panel, nullptr);
    panel->Draw(0);
    const Point at = Centre(*panel->straitIndicator);
    const char* got = panel->GetTooltip(at.x, at.y);
    const std::string text = got ? got : "";
    const char* holder = countries[c.holder]->GetName();
    const std::string state = FormatChecked(GetText(c.state), holder ? holder : "");
    const std::string bos = GetText("STRAIT_BOS");
    // Just the start is compared, because the Bosporus text may follow the state.
    EXPECT_EQ(text.substr(0, state.size()), state) << c.strait << " held by " << c.holder;
    // The length is tested first: with a text shorter than bos the subtraction would wrap round
    // and compare would throw.
    const bool endsWithBos = text.size() >= bos.size() && text.compare(text.size() - bos.size(), bos.size(), bos) == 0;
    EXPECT_EQ(endsWithBos, c.bosporus) << c.strait;
  }
}

TEST_F(PanelRequestsTest, CargoBoxesPostTheirToggleOnlyForAStartOfThePlayerOrHisPuppet) {
  const std::vector<uint32_t> lands = Lands(5);
  // Makes lands[1] count as a start of the player's puppet. lands[3] is given to nobody, which is
  // the case of a start without a holder.
  countries[kPuppet]->relations.master = kPlayer;
  Hold(lands[0], kPlayer);
  Hold(lands[1], kPuppet);
  Hold(lands[2], kAlly);
  Hold(lands[4], kPlayer);  // the end
  const struct {
    uint32_t start;
    bool mayToggle;
  } cases[] = {{lands[0], true}, {lands[1], true}, {lands[2], false}, {lands[3], false}};
  // Columns oil, rare materials, energy, metal, supplies.
  const int32_t toggles[5] = {CKQEVT_CONVOY_TOGGLE_OIL, CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS,
                              CKQEVT_CONVOY_TOGGLE_ENERGY, CKQEVT_CONVOY_TOGGLE_METAL,
                              CKQEVT_CONVOY_TOGGLE_SUPPLIES};
  for (const auto& c : cases) {
    Convoy& convoy = MakeConvoy(c.start, lands[4]);
    convoy.oil = 1;  // its box starts down: a click switches it off
    convoy.rare_materials = convoy.energy = convoy.metal = convoy.supplies = 0;
    player->currentConvoy = *convoy.GetTypedId();
    ConvoyWindow window;
    window.SetPosition(616, 136);
    window.Draw(0);
    // Throws away what drawing the window may have queued, so that the clicks alone are counted.
    ConvoyRequests();
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (size_t i = 0; i < 5; ++i) {
      Click(*window.cargoBox[i], [&](CKQEvent* e) { return window.HandleEvent(e); });
      // Oil was on, so its click asks for 0; the other four were off and ask for 1.
      if (c.mayToggle) expected.emplace_back(toggles[i], i == 0 ? 0 : 1);
    }
    // The second click on the rare materials box asks for 0, though the first request is still
    // queued and the convoy unchanged. The box therefore has to go by its own state and not by the
    // convoy's.
    Click(*window.cargoBox[1], [&](CKQEvent* e) { return window.HandleEvent(e); });
    if (c.mayToggle) expected.emplace_back(toggles[1], 0);
    EXPECT_EQ(ConvoyRequests(), expected) << "start " << c.start;
    // Oil's box began down: it is up after a permitted click and still down where the click was
    // refused.
    EXPECT_EQ(window.cargoBox[0]->IsDown(), !c.mayToggle) << "the box shows its own state at once";
  }
}

TEST_F(PanelRequestsTest, ThePlusAndMinusButtonsFollowTheConvoysAndThePoolsCounts) {
  const std::vector<uint32_t> lands = Lands(2);
  Hold(lands[0], kPlayer);
  Hold(lands[1], kPlayer);
  Convoy& convoy = MakeConvoy(lands[0], lands[1]);
  player->currentConvoy = *convoy.GetTypedId();
  ConvoyWindow window;
  window.SetPosition(616, 136);
  window.Draw(0);
  ConvoyListItem row(convoy, nullptr);
  row.SetPosition(40, 200);
  row.Draw(0);
  const struct {
    int32_t escorts, transports;
    float escortPool, transportPool;
    // disabled: add escort, remove escort, add transport, remove transport
    std::vector<bool> disabled;
  } cases[] = {{1, 1, 1.0f, 1.0f, {false, false, false, false}},
               {0, 3, 5.0f, 5.0f, {false, true, false, false}},
               {2, 0, 5.0f, 5.0f, {false, false, false, true}},
               {2, 3, 0.7f, 9.0f, {true, false, false, false}},
               {2, 3, 9.0f, 0.99f, {false, false, true, false}}};
  for (const auto& c : cases) {
    convoy.escorts = c.escorts;
    convoy.transports = c.transports;
    player->GetCountry()->escorts = c.escortPool;
    player->GetCountry()->transports = c.transportPool;
    window.HandleEvent(Tick().get());
    row.HandleEvent(Tick().get());
    const std::vector<bool> inWindow{window.addEscortButton->disabled, window.removeEscortButton->disabled,
                                     window.addTransportButton->disabled, window.removeTransportButton->disabled};
    const std::vector<bool> inRow{row.addEscortButton->disabled, row.removeEscortButton->disabled,
                                  row.addTransportButton->disabled, row.removeTransportButton->disabled};
    EXPECT_EQ(inWindow, c.disabled) << c.escorts << " " << c.transports << " " << c.escortPool;
    EXPECT_EQ(inRow, c.disabled) << c.escorts << " " << c.transports << " " << c.escortPool;
  }
  // The last case: a click on the disabled plus-transport posts nothing, one on minus-escort
  // posts one request of amount 1.
  ConvoyRequests();
  Click(*window.addTransportButton, [&](CKQEvent* e) { return window.HandleEvent(e); });
  Click(*row.removeEscortButton, [&](CKQEvent* e) { return row.HandleEvent(e); });
  const std::vector<std::pair<int32_t, int32_t>> posted{{CKQEVT_REM_ESCORTS, 1}};
  EXPECT_EQ(ConvoyRequests(), posted);
}

TEST_F(PanelRequestsTest, ThePoolsLineTellsTheShipsAfloatAndBuildingWhereverTheCentreStands) {
  const std::vector<uint32_t> lands = Lands(3);
  for (uint32_t id : lands) Hold(id, kPlayer);
  Convoy& first = MakeConvoy(lands[0], lands[1]);
  first.transports = 2;
  first.escorts = 1;
  Convoy& second = MakeConvoy(lands[2], lands[1]);
  second.transports = 5;
  second.escorts = 3;
  player->GetCountry()->transports = 3.7f;
  player->GetCountry()->escorts = 0.5f;
  for (const auto& [kind, size] : {std::pair{0u, 4}, std::pair{1u, 2}, std::pair{0u, 1}}) {
    auto* order = new ConvoyDevelopment();
    order->kind = kind;
    order->size = static_cast<uint8_t>(size);
    player->GetCountry()->developments.AddTail(order);
  }
  auto* fort = new ProvinceDevelopment();
  fort->size = 9;
  player->GetCountry()->developments.AddTail(fort);
  CreateConvoyDialog dialog;
  const std::string transports = FormatCheckedArgs(GetText("NUM_CONV"), {10L, 7L, 5L});
  const std::string escorts = FormatCheckedArgs(GetText("NUM_CONV"), {4L, 4L, 2L});
  for (const Point at : {Point{616, 96}, Point{400, 60}}) {
    dialog.SetPosition(at.x, at.y);
    dialog.Draw(0);
    auto tip = [&](int32_t dx, int32_t dy) {
      const char* t = dialog.GetTooltip(at.x + dx, at.y + dy);
      return std::string(t ? t : "");
    };
    EXPECT_EQ(tip(140, 45), transports) << at.x;
    EXPECT_EQ(tip(220, 45), escorts) << at.x;
    EXPECT_EQ(tip(140, 60), "") << "below the line";
    EXPECT_EQ(tip(183, 45), "") << "between the two figures";
  }
}

// ---- Which new convoys the convoy centre offers, on a few provinces of the player's

class ConvoyOffersTest : public ProvincePanelTest {
 protected:
  // The first free land province for which the test holds and that borders none taken so
  // far, taken; 0 when none.
  uint32_t Apart(const std::function<bool(const Province&)>& test) {
    // The caller's test is asked last, once the province is known to be free and apart from those
    // taken.
    const uint32_t id = Find([&](const Province& p) {
      return p.IsLand() && !p.hidden && !p.controller && !Touches(p.GetId()) && test(p);
    });
    if (id) taken.push_back(id);
    return id;
  }
  // Is the province one taken, or beside one in either's list?
  bool Touches(uint32_t id) const {
    // Looks from both sides, because a province may list a neighbour that does not list it back.
    for (uint32_t t : taken)
      if (t == id || Neighbour(t, [&](const Province& n) { return n.GetId() == id; }) ||
          Neighbour(id, [&](const Province& n) { return n.GetId() == t; }))
        return true;
    return false;
  }
  // The first neighbour the areas grow into for which the test holds; 0 when none.
  template <typename P>
  static uint32_t Beside(uint32_t province, P&& test) {
    const Province& p = *GetProvince(province);
    // A province without entries and ids of 0 or less are passed over, so test is given an
    // existing province.
    for (int32_t i = 0; p.neighbours && i < p.neighbour_count; ++i)
      if (const Province* n = p.neighbours[i].id > 0 ? GetProvince(static_cast<uint32_t>(p.neighbours[i].id)) : nullptr;
          n && test(*n))
        return n->GetId();
    return 0;
  }
  static bool FreePort(const Province& p) { return p.IsLand() && !p.hidden && !p.controller && p.GetPort(); }
  static bool FreeInland(const Province& p) { return p.IsLand() && !p.hidden && !p.controller && !p.GetPort(); }
  std::vector<uint32_t> taken;
};

TEST_F(ConvoyOffersTest, SupplyGoesToAreasNotYetSuppliedAndResourcesComeFromAreasNotYetShipping) {
  // The capital's area of two ports; two lone ports and an inland province of the player's;
  // the capital of his puppet, a port with an inland neighbour.
  const uint32_t capital = Apart([](const Province& p) { return p.GetPort() && Beside(p.GetId(), FreePort); });
  ASSERT_NE(capital, 0u);
  const uint32_t coast = Beside(capital, FreePort);
  taken.push_back(coast);
  auto inlandApart = [&](const Province& p) { return FreeInland(p) && !Touches(p.GetId()); };
  uint32_t besidePuppet = 0;
  const uint32_t puppetHome = Apart([&](const Province& p) {
    besidePuppet = p.GetPort() ? Beside(p.GetId(), inlandApart) : 0;
    return besidePuppet != 0;
  });
  ASSERT_NE(puppetHome, 0u);
  taken.push_back(besidePuppet);
  const uint32_t a = Apart(FreePort), b = Apart(FreePort), inland = Apart(FreeInland);
  ASSERT_TRUE(a && b && inland);
  for (uint32_t id : {capital, coast, a, b, inland}) Hold(id, kPlayer);
  Hold(puppetHome, kPuppet);
  countries[kPuppet]->capital = puppetHome;
  countries[kPuppet]->relations.master = kPlayer;
  player->GetCountry()->capital = capital;
  BuildControlAreas();
  areasBuilt = true;
  ASSERT_EQ(player->GetCountry()->tracked_objects.GetCount(), 4u) << "the capital's area and three lone areas";
  ASSERT_EQ(player->GetCountry()->GetCapitalArea()->provinces.GetCount(), 2u);
  ASSERT_EQ(GetProvince(inland)->area_object->hub, static_cast<int32_t>(inland));

  using Ids = std::vector<uint32_t>;
  const Ids homePorts{capital, coast};
  struct Route {
    uint32_t start, end;
    bool supply;
    uint32_t country = kPlayer;
  };
  const struct {
    const char* what;
    std::vector<Route> convoys;
    bool supply, resource;
    Ids supplyEnds, resourceStarts;
  } cases[] = {
      {"no convoy", {}, true, true, {a, b}, {a, b, puppetHome}},
      {"a supplied", {{capital, a, true}}, true, true, {b}, {a, b, puppetHome}},
      {"a ships home", {{a, capital, false}}, true, true, {a, b}, {b, puppetHome}},
      {"another country's convoys", {{capital, a, true, kAlly}, {b, capital, false, kAlly}}, true, true, {a, b},
       {a, b, puppetHome}},
      {"every area supplied", {{capital, a, true}, {capital, b, true}, {capital, inland, true}}, false, true, {},
       {a, b, puppetHome}},
      {"every port supplied: the inland area left has no port to end at",
       {{capital, a, true}, {capital, b, true}}, false, true, {}, {a, b, puppetHome}},
      {"every area ships home: the puppet's capital is left",
       {{a, capital, false}, {b, capital, false}, {inland, capital, false}}, true, true, {a, b}, {puppetHome}},
      {"and the puppet ships from its capital",
       {{a, capital, false}, {b, capital, false}, {inland, capital, false}, {puppetHome, capital, false, kPuppet}},
       true, false, {a, b}, {}},
      {"every port ships home and so does the puppet: the inland area has no port to start at",
       {{a, capital, false}, {b, capital, false}, {puppetHome, capital, false, kPuppet}}, true, false, {a, b}, {}},
  };
  for (const auto& c : cases) {
    for (const Route& r : c.convoys) {
      Convoy& convoy = MakeConvoy(r.start, r.end, r.country);
      if (r.supply) convoy.MakeSupplyConvoy();
      if (r.country == kPlayer) {
        ASSERT_EQ(convoy.IsFromHomeArea(), r.supply) << c.what;
      }
    }
    const ConvoyCreation can = GetConvoyCreation(*player->GetCountry());
    EXPECT_EQ(can.supply, c.supply) << c.what;
    EXPECT_EQ(can.resource, c.resource) << c.what;
    EXPECT_EQ(ListConvoyPorts(*player->GetCountry(), 0, 0), homePorts) << c.what << ": a supply convoy starts at home";
    EXPECT_EQ(ListConvoyPorts(*player->GetCountry(), 0, 1), c.supplyEnds) << c.what << ": never home, never inland";
    EXPECT_EQ(ListConvoyPorts(*player->GetCountry(), 1, 0), c.resourceStarts) << c.what;
    EXPECT_EQ(ListConvoyPorts(*player->GetCountry(), 1, 1), homePorts) << c.what << ": resources end at home";
    for (auto& convoy : convoys) countries[convoy->country]->convoys.Remove(convoy.get());
    convoys.clear();
  }

  // An area of the player's beside the puppet's capital closes it as a resource start.
  Hold(besidePuppet, kPlayer);
  BuildControlAreas();
  ASSERT_EQ(player->GetCountry()->tracked_objects.GetCount(), 5u);
  EXPECT_EQ(ListConvoyPorts(*player->GetCountry(), 1, 0), (Ids{a, b})) << "its own inland area offers no port";
  for (uint32_t from : {a, b, inland, besidePuppet}) MakeConvoy(from, capital);
  EXPECT_FALSE(GetConvoyCreation(*player->GetCountry()).resource);
  EXPECT_TRUE(ListConvoyPorts(*player->GetCountry(), 1, 0).empty());

  // A puppet whose capital has no port offers no start, and no button for one.
  for (auto& convoy : convoys) countries[convoy->country]->convoys.Remove(convoy.get());
  convoys.clear();
  for (uint32_t from : {a, b}) MakeConvoy(from, capital);
  const uint32_t inlandCapital = Apart(FreeInland);
  ASSERT_NE(inlandCapital, 0u);
  Hold(inlandCapital, kPuppet);
  countries[kPuppet]->capital = inlandCapital;
  BuildControlAreas();
  ASSERT_NE(countries[kPuppet]->GetCapitalArea(), nullptr);
  EXPECT_TRUE(ListConvoyPorts(*player->GetCountry(), 1, 0).empty()) << "the puppet's capital area has no port";
  EXPECT_FALSE(GetConvoyCreation(*player->GetCountry()).resource);
}

}  // namespace

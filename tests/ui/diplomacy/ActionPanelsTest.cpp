// The diplomacy panel's own action panels on the sample world, the player and one partner:
// the trade agreement's slider limits and deal, the cancel list's one selection, the
// expeditionary force's units, the liberation tooltip, the peace offer's lists, terms and
// draft, and the trade negotiation's tabs, caps and deal record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "country/Deal.h"
#include "country/RevoltDefinition.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "support/ListedTreaty.h"
#include "support/RecordingSink.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/RequestHelpers.h"
#include "rules/TradeRecord.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "ui/diplomacy/DiplomaticActions.h"
#include "ui/diplomacy/ExpeditionaryForcePanel.h"
#include "ui/diplomacy/LiberationPanel.h"
#include "ui/diplomacy/PeaceOfferPanel.h"
#include "ui/diplomacy/TradeAgreementPanels.h"
#include "ui/diplomacy/TradeNegotiationPanel.h"
#include "ui/economy/ResourceLineItem.h"
#include "ui/military/UnitListItem.h"

namespace {

using dialogtest::Mouse;
using dialogtest::Tick;

// Shared base of the tests here. It registers a Globals of its own over the fixture's world, and
// its static helpers feed mouse events and ticks straight into a panel's HandleEvent, so no window
// or event loop is needed. Clicks are aimed at the positions of the last layout: call Frame first,
// and again after a list has changed.
class ActionPanels : public playertest::PlayerWorldFixture {
 protected:
  void SetUp() override {
    // The world must stand before the globals are registered over it; TearDown undoes the two in
    // the opposite order.
    PlayerWorldFixture::SetUp();
    globalsService.emplace(TheGlobals, &globals);
  }
  // Diplomacy is cleared while globals is still the registered service. The service then goes
  // before the base fixture takes its world down.
  void TearDown() override {
    TheTextDatabase.ClearAll();
    globals.ClearDiplomacy();
    globalsService.reset();
    PlayerWorldFixture::TearDown();
  }
  // The database gets a heap copy with one extra byte for the terminator, so the caller may pass
  // literals. The tests never delete that copy themselves.
  static void Text(const char* key, const char* text) {
    TheTextDatabase.Insert(key, std::strcpy(new char[std::strlen(text) + 1], text));
  }
  // A click (press and release) at the point.
  static int Click(DiplomaticActionPanel& panel, int32_t x, int32_t y) {
    // The result of the press is dropped and just the release's is returned. A test of something
    // that happens on the press must send CKQEVT_MOUSELBDOWN itself, as the no-tribute test does.
    panel.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    return panel.HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  }
  // Aims at the middle of the drawable, with its position read at the moment of the click.
  static int ClickOn(DiplomaticActionPanel& panel, Drawable& d) {
    const Point at = d.GetPosition();
    return Click(panel, at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
  }
  // A frame: the tick every frame brings, then the drawing, so lists place their rows.
  static void Frame(DiplomaticActionPanel& panel) {
    panel.HandleEvent(Tick().get());
    // This fixed place is what absolute coordinates in the tests build on: the term boxes expected
    // at x 392 and 888 lie 16 and 512 to the right of 376.
    panel.MoveToAndDraw(376, 104);
  }
  // Sends a release without a press, five pixels inside the row's corner. The row's x and y come
  // from the last drawing, so a row that has just entered a list needs a Frame before it can be
  // hit.
  static int ClickItem(DiplomaticActionPanel& panel, const Widget& item) {
    return panel.HandleEvent(Mouse(CKQEVT_MOUSELBUP, item.x + 5, item.y + 5).get());
  }
  // Land provinces with a name, for the country to hold; none of them a capital.
  std::vector<uint32_t> HoldLand(uint32_t country, size_t count) {
    std::vector<uint32_t> out;
    // Ids are tried upwards from 1, so the result is in ascending order. It is shorter than count
    // if the map runs out of fitting provinces, and callers that use front() or fixed indexes rely
    // on getting enough.
    for (uint32_t id = 1; id < kProvinceCount && out.size() < count; ++id) {
      Province& p = *GetProvince(id);
      // The name is tested for null before its first character is read. Provinces that already
      // have an owner are passed over, so land given to one country is not taken for the next.
      if (p.IsSea() || p.area == kLakeArea || !p.GetName() || !*p.GetName() || p.IsCapital() || p.owner) continue;
      Hold(id, country);
      out.push_back(id);
    }
    return out;
  }

  Globals globals;
  // Optional, so that SetUp can register the service after the base world exists and TearDown can
  // remove it early. Declared after globals, it is also destroyed before the object it points to.
  std::optional<ScopedService<Globals>> globalsService;
};

// ---- The trade agreement

TEST_F(ActionPanels, AgreementSlidersFollowTheBalancesAndMoneyAndSuppliesStopShortOfAHundred) {
  const struct {
    int32_t kind;
    float own, theirs;
    float lowest, highest;
  } cases[] = {
      {0, 30, -20, 0.0f, 30.0f},        // our surplus of 30, a partner with a deficit
      {1, -15, 40, -40.0f, 0.0f},       // we lack it, they can deliver 40
      {2, 250, -300, 0.0f, 99.98f},     // beyond a hundred either way: the ends are never reached
      {3, 0, 0, 0.0f, 0.0f},            // nothing to give on either side
      {4, -50, 0, 0.0f, 99.98f},        // money may always be given
      {5, -10, 150, -99.98f, 99.98f},   // supplies too; they can deliver
  };
  for (const auto& c : cases) {
    player->GetCountry()->res_produced[c.kind] = 0;
    countries[kEnemy]->res_produced[c.kind] = 0;
    // A deficit as an expense: income never falls below 0.
    if (c.own >= 0) player->GetCountry()->res_produced[c.kind] = c.own;
    else player->GetCountry()->res_trade_out[c.kind] = -c.own;
    if (c.theirs >= 0) countries[kEnemy]->res_produced[c.kind] = c.theirs;
    else countries[kEnemy]->res_trade_out[c.kind] = -c.theirs;
  }
  OfferTradeAgreementPanel panel(DIP_OFFER_TA, kEnemy, "gfx\\interface\\dip_offer_trade.bmp");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    Slider& s = *panel.sliders[i];
    s.value = 100.0f;
    panel.HandleEvent(Tick().get());
    EXPECT_NEAR(s.value, cases[i].highest, 0.01f);
    s.value = -100.0f;
    panel.HandleEvent(Tick().get());
    EXPECT_NEAR(s.value, cases[i].lowest, 0.01f);
  }
}

TEST_F(ActionPanels, AgreementRightClickClearsAnAmountAndAllZeroCannotBeSent) {
  player->GetCountry()->res_produced[0] = 50;
  OfferTradeAgreementPanel panel(DIP_OFFER_TA, kEnemy, "gfx\\interface\\dip_offer_trade.bmp");
  Frame(panel);
  EXPECT_FALSE(panel.CanSend()) << "all six amounts 0";
  Slider& oil = *panel.sliders[0];
  oil.value = 12.5f;
  EXPECT_TRUE(panel.CanSend());
  // The deal: an agreement, the player delivers, no goods of any other kind.
  const TradeRecord record = panel.GetDeal()->ToTradeRecord(DIP_OFFER_TA);
  float oilAmount = 0;
  std::memcpy(&oilAmount, &record.values[1], 4);
  EXPECT_EQ(oilAmount, 12.5f);
  EXPECT_EQ(record.flag, 1);
  for (const auto& group : record.amounts)
    for (uint32_t id : group) EXPECT_EQ(id, 0xFFFFFFFFu);
  // A right click on the track clears it, and is the panel's even when the amount is 0.
  const Point at = oil.GetPosition();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(panel.HandleEvent(Mouse(CKQEVT_MOUSERBUP, at.x + 3, at.y + 1).get()), kConsumed);
    EXPECT_EQ(oil.value, 0.0f);
  }
  EXPECT_FALSE(oil.knob->IsLocked()) << "the right click never locks the knob";
  EXPECT_FALSE(panel.CanSend());
}

TEST_F(ActionPanels, AgreementKnobTooltipNamesThePartnersLimitFirst) {
  Text("TRADE_SLIDE_LIMIT", "%.1f|%.1f");
  player->GetCountry()->res_produced[2] = 7;
  countries[kEnemy]->res_produced[2] = 130;
  OfferTradeAgreementPanel panel(DIP_OFFER_TA, kEnemy, "gfx\\interface\\dip_offer_trade.bmp");
  Frame(panel);
  const struct {
    size_t slider;
    const char* text;
  } cases[] = {{2, "100.0|7.0"}, {4, "0.0|100.0"}};
  for (const auto& c : cases) {
    SliderKnob& knob = *panel.sliders[c.slider]->knob;
    const Point at = knob.GetPosition();
    const char* tip = panel.GetTooltip(at.x + knob.GetWidth() / 2, at.y + knob.GetHeight() / 2);
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, c.text);
  }
}

TEST_F(ActionPanels, CancelListHoldsTheTradeAgreementsWithThePartnerAndSelectsOne) {
  const auto add = qortest::ListedTreaty;
  Treaty* first = add(Treaty::kTrade, kPlayer, kEnemy);
  add(Treaty::kTrade, kAlly, kPlayer);
  add(Treaty::kNonAggression, kEnemy, kPlayer);
  Treaty* second = add(Treaty::kTrade, kEnemy, kPlayer);
  CancelTradeAgreementPanel panel(DIP_CANCEL_TA, kEnemy, "gfx\\interface\\break_trade_agreement.bmp");
  ASSERT_EQ(panel.agreements->GetCount(), 2u);
  EXPECT_FALSE(panel.CanSend()) << "nothing chosen";
  Frame(panel);
  std::vector<ResourceLineItem*> rows;
  for (auto* n = panel.agreements->GetHead(); n; n = n->next) rows.push_back(dynamic_cast<ResourceLineItem*>(n->value));
  ClickItem(panel, *rows[0]);
  EXPECT_EQ(panel.GetTradeAgreement(), first);
  ClickItem(panel, *rows[1]);
  EXPECT_EQ(panel.GetTradeAgreement(), second);
  EXPECT_EQ(rows[0]->selected, 0);
  EXPECT_EQ(rows[1]->selected, 1);
  // The agreement ends while the panel is open: nothing to send.
  RemoveTreaty(second);
  EXPECT_EQ(panel.GetTradeAgreement(), nullptr);
  EXPECT_FALSE(panel.CanSend());
}

// ---- Expeditionary forces and liberation

TEST_F(ActionPanels, ExpeditionaryListHoldsOwnLandAndAirUnitsAndForgetsAUnitDestroyed) {
  const uint32_t own = HoldLand(kPlayer, 1).front();
  Unit* army = Add(kPlayer, kArmy, own, kInfantry);
  Unit* air = Add(kPlayer, kAirGroup, own, kInfantry);
  Add(kPlayer, kFleet, own, kInfantry);
  Unit* lent = Add(kPlayer, kArmy, own, kInfantry);
  // The unit stays the player's, but another country now commands it, which is enough to keep it
  // off the list.
  lent->control = kAlly;
  ExpeditionaryForcePanel panel(DIP_SEND_EXPEDITIONARY_FORCE, kAlly, "gfx\\interface\\dip_expeditionary_force.bmp");
  std::vector<Unit*> listed;
  for (auto* n = panel.unitList->GetHead(); n; n = n->next) listed.push_back(dynamic_cast<UnitListItem*>(n->value)->GetUnit());
  // Also fixes the order: the units appear in the order they were added, with the fleet and the
  // lent army left out.
  EXPECT_EQ(listed, (std::vector<Unit*>{army, air})) << "no ships, none another country commands";
  EXPECT_FALSE(panel.CanSend());
  // Shown in the diplomacy panel, a row's plate only takes the click; the list chooses the row.
  player->currentPanel = 21;
  // Gives the rows their positions, without which the click below would have nothing to hit.
  Frame(panel);
  ClickItem(panel, *panel.unitList->GetHead()->value);
  EXPECT_EQ(panel.GetSelectedUnit(), army);
  // The release of a click elsewhere (the send button's) reaches the panel first: the choice stays.
  panel.HandleEvent(Mouse(CKQEVT_MOUSELBUP, 850, 620).get());
  EXPECT_EQ(panel.GetSelectedUnit(), army);
  EXPECT_TRUE(panel.CanSend());
  // The chosen unit is destroyed: the next event rebuilds the list, and nothing is chosen.
  std::erase_if(units, [&](const std::unique_ptr<Unit>& u) { return u.get() == army; });
  // Erasing the unique_ptr has freed the army, so the panel must drop its row and its choice
  // without reading through the old pointer. The air group is the one row that remains.
  panel.HandleEvent(Tick().get());
  EXPECT_EQ(panel.unitList->GetCount(), 1u);
  EXPECT_EQ(panel.GetSelectedUnit(), nullptr);
  EXPECT_FALSE(panel.CanSend());
}

TEST_F(ActionPanels, LiberationTooltipJoinsTheControlledProvincesAndANationInPlayCannotBeSent) {
  Text("LIBVAS_TITLE", "[%s]");
  Text("INVAND", " & ");
  const uint32_t nation = 200;
  // The tooltip and CanSend are tested for a nation not yet in play, so the id must have no
  // country in this world.
  ASSERT_EQ(GetCountryByIndex(nation), nullptr);
  const std::vector<uint32_t> held = HoldLand(kPlayer, 3);
  const std::vector<uint32_t> foreign = HoldLand(kAlly, 1);
  RevoltDefinition& r = RevoltDefinitions[nation];
  const auto name = [](uint32_t id) { return std::string(GetProvince(id)->GetName()); };
  const std::string title = std::string("[") + GetCountryName(nation) + "]";
  // minimum and extra say how many of the held provinces go into each of the definition's two
  // lists. With 2 and 1 the tooltip runs through both lists as one: a comma between the first two
  // names and the INVAND text before the last.
  const struct {
    size_t minimum, extra;
    std::string text;
  } cases[] = {
      {0, 0, title},
      {1, 0, title + name(held[0])},
      {1, 1, title + name(held[0]) + " & " + name(held[1])},
      {2, 1, title + name(held[0]) + ", " + name(held[1]) + " & " + name(held[2])},
  };
  for (const auto& c : cases) {
    // The definition is an entry of a shared table, so both lists are emptied before each case is
    // filled in, and once more after the loop.
    r.minimum.RemoveAll();
    r.extra.RemoveAll();
    // A province someone else controls never shows.
    r.minimum.AddTail(static_cast<int32_t>(foreign[0]));
    // The foreign province already stands at the head of the list, so skipping it must not leave a
    // separator in front of the first name shown.
    for (size_t i = 0; i < c.minimum; ++i) r.minimum.AddTail(static_cast<int32_t>(held[i]));
    // The extra provinces go on in held where the minimum stopped: with 2 and 1 they are held[0],
    // held[1] and held[2].
    for (size_t i = 0; i < c.extra; ++i) r.extra.AddTail(static_cast<int32_t>(held[c.minimum + i]));
    LiberationItem item(nation);
    EXPECT_EQ(item.GetTooltip(0, 0), c.text);
  }
  r.minimum.RemoveAll();
  r.extra.RemoveAll();
  LiberationPanel panel(LIBERATE_NATION, 77, "gfx\\interface\\bg_action_negotiations.bmp");
  // The panel was built with 77, yet starts with no target; a nation has to be chosen before
  // anything can be sent.
  EXPECT_EQ(panel.target, 0u) << "the factory's target is not used";
  EXPECT_FALSE(panel.CanSend());
  panel.target = nation;
  EXPECT_TRUE(panel.CanSend());
  Country comes(nation);
  // Puts a country into the nation's slot for the rest of the test. The same target that could be
  // sent a line earlier is now refused, so CanSend has to look at the table each time it is asked.
  ScopedService<Country> inPlay(CountryTable[nation], &comes);
  EXPECT_FALSE(panel.CanSend()) << "a nation that came into play";
}

TEST_F(ActionPanels, EveryPanelOutlivesItsPartnerLeavingPlay) {
  // Land on both sides gives the panels that list provinces some rows to lay out and click.
  HoldLand(kPlayer, 2);
  HoldLand(kEnemy, 2);
  // Each panel opened on the partner, which then leaves play (annexed): it lays itself out,
  // takes clicks and ticks, and offers nothing that names the partner.
  const struct {
    uint32_t action;
    // What CanSend answers once the partner is gone. Three of the actions stay sendable even then;
    // the test stops at that answer and sends nothing.
    bool sendable;
  } cases[] = {{DIP_SUE_FOR_PEACE, true},  {DIP_TRADE, true},        {DIP_OFFER_TA, false},
               {DIP_CANCEL_TA, false},     {DONTSENDFORCES, true},   {DIP_SEND_EXPEDITIONARY_FORCE, false},
               {LIBERATE_NATION, false}};
  for (const auto& c : cases) {
    std::unique_ptr<DiplomaticActionPanel> panel = CreateDiplomaticActionPanel(c.action, kEnemy);
    ASSERT_NE(panel, nullptr) << c.action;
    // One frame with the partner still in play, so the panel has already laid itself out for a
    // country that then vanishes from the table.
    Frame(*panel);
    // Declared after the panel, so the empty slot's scope ends before the panel is destroyed.
    ScopedService<Country> gone(CountryTable[kEnemy], nullptr);
    Frame(*panel);
    const Point at = panel->GetPosition();
    // A grid of twelve points relative to the panel's corner, each given a left click and a right
    // release, reaches controls without the test naming them.
    for (int dx : {40, 150, 270, 400})
      for (int dy : {40, 140, 240}) {
        Click(*panel, at.x + dx, at.y + dy);
        panel->HandleEvent(Mouse(CKQEVT_MOUSERBUP, at.x + dx, at.y + dy).get());
      }
    Frame(*panel);
    EXPECT_EQ(panel->GetTargetCountry(), nullptr) << c.action;
    EXPECT_EQ(panel->CanSend(), c.sendable) << c.action;
    EXPECT_EQ(panel->GetSelectedUnit(), nullptr) << c.action;
    EXPECT_EQ(panel->GetTradeAgreement(), nullptr) << c.action;
  }
}

// ---- Peace

class PeacePanel : public ActionPanels {
 protected:
  void SetUp() override {
    ActionPanels::SetUp();
    // The three term tooltips print just their points this way, such as "+50". The base TearDown
    // clears these texts again.
    for (const char* key : {"PO_DISAR", "PO_ACCES", "PO_MAKSA"}) Text(key, "+%d");
    Text("DIPROL_SUEING", "SUEING");
  }
  // The player's side against the enemy's, each listed leader first.
  War& StartWar(std::initializer_list<uint32_t> ours, std::initializer_list<uint32_t> theirs) {
    // The ids are fixed: 77 is the war and 78 and 79 its two sides. The draft test compares the
    // offer's war with 77.
    auto* war = new War(TypedId(4952, 77));
    auto side = [](uint32_t id, std::initializer_list<uint32_t> members) {
      auto* g = new CountryGroup(TypedId(4952, id), 1);
      for (uint32_t m : members) g->GetMembers().AddTail(m);
      return g;
    };
    war->SetAttackers(side(78, ours));
    war->SetDefenders(side(79, theirs));
    // The panel is given no war when it is built and has to find it among these, so StartWar must
    // come before Open. ClearDiplomacy in TearDown removes it again.
    globals.wars.AddTail(war);
    return *war;
  }
  // Reads the whole list from its head, scrolled out of view or not. Every row must be a
  // PeaceProvinceItem, as the cast's result is used unchecked.
  static std::vector<std::string> Names(const WidgetList& list) {
    std::vector<std::string> out;
    for (auto* n = list.GetHead(); n; n = n->next) out.push_back(dynamic_cast<PeaceProvinceItem*>(n->value)->provinceName);
    return out;
  }
  // Counts from the head of the list, not from the first visible row. Past the end it returns
  // null, which the tests don't check, so they ask for indexes they know to exist.
  static PeaceProvinceItem* Item(WidgetList& list, size_t index) {
    auto* n = list.GetHead();
    for (size_t i = 0; i < index && n; ++i) n = n->next;
    return n ? dynamic_cast<PeaceProvinceItem*>(n->value) : nullptr;
  }
  // The frame lays out the direction buttons, so Choose can click them straight away.
  std::unique_ptr<PeaceOfferPanel> Open() {
    auto panel = std::make_unique<PeaceOfferPanel>(DIP_SUE_FOR_PEACE, kEnemy, "gfx\\interface\\bg_peace.bmp");
    Frame(*panel);
    return panel;
  }
  // Chooses the direction of the tribute and lays the panel out.
  void Choose(PeaceOfferPanel& panel, int tribute) {
    // tribute is one of the panel's direction constants and doubles as the index of its button.
    // The frame after the click places the province lists and term boxes that the choice brings
    // up.
    ClickOn(panel, *panel.tributeButtons[static_cast<size_t>(tribute)]);
    Frame(panel);
  }
};

TEST_F(PeacePanel, NoTributeSendsAtOnceAPeaceWithoutProvincesOrTerms) {
  HoldLand(kEnemy, 3);
  StartWar({kPlayer}, {kEnemy});
  auto panel = Open();
  ASSERT_NE(GetPeaceOfferList(), nullptr);
  GenericButton& none = *panel->tributeButtons[PeaceOfferPanel::kNoTribute];
  const Point at = none.GetPosition();
  EXPECT_EQ(panel->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, at.x + 10, at.y + 5).get()), kCloseMe);
  const Peace* offer = panel->GetPeaceOffer();
  EXPECT_EQ(offer->provinceCount, 0u);
  EXPECT_EQ(offer->disarm | offer->access | offer->puppet, 0);
  EXPECT_EQ(offer->from, kPlayer);
  EXPECT_EQ(offer->to, kEnemy);
  // The diplomacy panel sends it as the request to make peace in this war.
  RecordingSink sink;
  EXPECT_TRUE(SendDiplomaticAction(*player->GetCountry(), DIP_SUE_FOR_PEACE, kEnemy, panel.get()));
  EXPECT_EQ(sink.Types(), std::vector<uint16_t>{CKQEVT_REQ_CREATE_PEACE_OFFER});
}

TEST_F(PeacePanel, TermBoxesAreDisabledInAnOfferAndCountTheirPointsInADemand) {
  HoldLand(kEnemy, 2);
  HoldLand(kPlayer, 2);
  StartWar({kPlayer}, {kEnemy});
  // The boxes move with the direction: x 392 when offering, 888 when demanding. An offer shows the
  // same refusal text for all three, a demand the points of each term.
  const struct {
    int tribute;
    int32_t boxX;
    std::vector<std::string> tips;
  } cases[] = {
      {PeaceOfferPanel::kOfferTribute, 392, {"SUEING", "SUEING", "SUEING"}},
      {PeaceOfferPanel::kDemandTribute, 888, {"+50", "+20", "+70"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tribute);
    auto panel = Open();
    Choose(*panel, c.tribute);
    ASSERT_EQ(panel->mode, PeaceOfferPanel::kChoosingProvinces);
    EXPECT_TRUE(panel->UsesSendButtons());
    for (size_t i = 0; i < 3; ++i) {
      Button& box = *panel->termBoxes[i];
      EXPECT_EQ(box.GetPosition().x, c.boxX);
      const char* tip = panel->GetTooltip(box.GetPosition().x + 4, box.GetPosition().y + 4);
      ASSERT_NE(tip, nullptr);
      EXPECT_EQ(tip, c.tips[i]);
      // Clicked in both directions: in an offer the disabled box must ignore it, in a demand it
      // switches the term on.
      ClickOn(*panel, box);
    }
    const Peace& offer = *panel->GetPeaceOffer();
    const bool demand = c.tribute == PeaceOfferPanel::kDemandTribute;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(panel->termBoxes[i]->disabled, !demand) << i;
    // Each term counts 1 here, so a demand with all three boxes ticked gives 3. The value checked
    // next is their points, 50 + 20 + 70 = 140.
    EXPECT_EQ(offer.disarm + offer.access + offer.puppet, demand ? 3 : 0);
    EXPECT_EQ(panel->GetOfferValue(), demand ? 50 + 20 + 70 : 0) << "the points the tooltips name";
    EXPECT_EQ(offer.demanding, demand ? 1 : 0);
  }
}

TEST_F(PeacePanel, ACountryThatDoesNotLeadItsSideMakesASeparatePeaceWhateverItsShieldSays) {
  // The first member leads, so the ally leads the player's side while the enemy leads its own.
  StartWar({kAlly, kPlayer}, {kEnemy, kPuppet});
  auto panel = Open();
  EXPECT_TRUE(panel->ownSeparate);
  EXPECT_FALSE(panel->enemySeparate) << "the enemy leads its side";
  Choose(*panel, PeaceOfferPanel::kDemandTribute);
  // More than one click, so that a shield that merely toggled would show up on one of them.
  for (int click = 0; click < 3; ++click) {
    ClickOn(*panel, *panel->ownShield);
    EXPECT_TRUE(panel->ownSeparate) << click;
  }
  // The enemy's leader's shield: up after the click, so it makes peace alone.
  ClickOn(*panel, *panel->enemyShield);
  EXPECT_TRUE(panel->enemySeparate);
  // Both choices must reach the offer itself, not just the panel's own flags.
  EXPECT_EQ(panel->GetPeaceOffer()->seperateFrom, 1);
  EXPECT_EQ(panel->GetPeaceOffer()->seperateTo, 1);
}

TEST_F(PeacePanel, AProvinceMovedAndBackReturnsToItsPlaceAndTheListKeepsItsScroll) {
  HoldLand(kEnemy, 14);
  StartWar({kPlayer}, {kEnemy});
  auto panel = Open();
  Choose(*panel, PeaceOfferPanel::kDemandTribute);
  WidgetList& available = *panel->available;
  // Kept as the reference: after the province has gone and come back, the names must match this
  // list exactly.
  const std::vector<std::string> sorted = Names(available);
  ASSERT_EQ(sorted.size(), 14u);
  // Neighbours are compared without regard to case; equal names may stand side by side.
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(CompareNoCase(sorted[i - 1].c_str(), sorted[i].c_str()), 0);
  // Scrolled down by three rows, the fifth item of the list goes to the offer.
  for (int i = 0; i < 3; ++i) available.ScrollDown();
  Frame(*panel);
  // After three rows of scrolling the view starts at index 3, so index 4 is its second row. Taking
  // it out leaves the top row untouched, which makes a jump of the view detectable.
  PeaceProvinceItem* moved = Item(available, 4);
  // Read before the click, which takes the item out of this list.
  const uint32_t id = moved->provinceId;
  ClickItem(*panel, *moved);
  EXPECT_EQ(Item(available, 3)->provinceName, sorted[3]);
  // Counts three nodes from the head to reach index 3 and expects the view to start at exactly
  // that node.
  EXPECT_EQ(available.firstVisible, [&] {
    auto* n = available.GetHead();
    for (int i = 0; i < 3; ++i) n = n->next;
    return n;
  }()) << "the list it left keeps its view";
  ASSERT_EQ(panel->GetPeaceOffer()->provinceCount, 1u);
  EXPECT_EQ(panel->GetPeaceOffer()->provinces[0], id);
  // The province has just entered the chosen list, and its row there gets a position with this
  // frame.
  Frame(*panel);
  ClickItem(*panel, *Item(*panel->chosen, 0));
  EXPECT_EQ(Names(available), sorted);
  EXPECT_EQ(panel->GetPeaceOffer()->provinceCount, 0u);
}

TEST_F(PeacePanel, RemovingOneOfTwoOfferedProvincesKeepsTheOtherWithItsOwner) {
  HoldLand(kEnemy, 4);
  StartWar({kPlayer}, {kEnemy});
  auto panel = Open();
  Choose(*panel, PeaceOfferPanel::kDemandTribute);
  ClickItem(*panel, *Item(*panel->available, 0));
  Frame(*panel);
  // The head again, but the first click has removed the old one, so this is a different province.
  ClickItem(*panel, *Item(*panel->available, 0));
  Frame(*panel);
  Peace& offer = *panel->GetPeaceOffer();
  ASSERT_EQ(offer.provinceCount, 2u);
  // Copied before the removal, which shifts the entries of the offer's array.
  const uint32_t first = offer.provinces[0], second = offer.provinces[1];
  // The chosen list is sorted: find the item of the first offered province.
  PeaceProvinceItem* item = Item(*panel->chosen, 0);
  if (item->provinceId != first) item = Item(*panel->chosen, 1);
  ClickItem(*panel, *item);
  ASSERT_EQ(offer.provinceCount, 1u);
  // Removing slot 0 of two moves the second province down into it. newOwners runs parallel to
  // provinces and must shift along, or the remaining province would lose its owner.
  EXPECT_EQ(offer.provinces[0], second);
  EXPECT_EQ(offer.newOwners[0], kPlayer) << "a demand's provinces come to the player";
}

TEST_F(PeacePanel, TheBandBelowTheListsNamesEachOfferedProvinceInOfferOrder) {
  Text("POROLLPROV", "%s|%s");
  Text("POROLLDEMAND", "asked");
  Text("POROLLOFFER", "given");
  HoldLand(kEnemy, 3);
  HoldLand(kPlayer, 3);
  StartWar({kPlayer}, {kEnemy});
  // A demand takes from the enemy's provinces and reads "asked", an offer from the player's and
  // reads "given"; both use the same band.
  for (int tribute : {PeaceOfferPanel::kDemandTribute, PeaceOfferPanel::kOfferTribute}) {
    auto panel = Open();
    Choose(*panel, tribute);
    for (int k = 0; k < 3; ++k) {
      ClickItem(*panel, *Item(*panel->available, 0));
      Frame(*panel);
    }
    const Peace& offer = *panel->GetPeaceOffer();
    ASSERT_EQ(offer.provinceCount, 3u);
    const char* said = tribute == PeaceOfferPanel::kDemandTribute ? "asked" : "given";
    const Point at = panel->GetPosition();
    // Rows of ten pixels from 262; the edges of the band; a row past the last province.
    const struct {
      // Offsets from the panel's corner. The row is (dy - 262) / 10: 271 is still row 0, 272 is
      // row 1, 289 is row 2, and 292 is row 3, which three provinces leave empty. Across, 25 and
      // 143 are the last columns with text, 24 and 144 the first without.
      int dx, dy;
      int province;  // in offer order, -1 for no text
    } cases[] = {{25, 262, 0}, {143, 271, 0}, {80, 272, 1}, {80, 289, 2}, {24, 262, -1},
                 {144, 262, -1}, {80, 261, -1}, {80, 292, -1}, {80, 312, -1}};
    for (const auto& c : cases) {
      const char* text = panel->GetTooltip(at.x + c.dx, at.y + c.dy);
      if (c.province < 0) {
        EXPECT_EQ(text, nullptr) << c.dx << "," << c.dy;
        continue;
      }
      ASSERT_NE(text, nullptr) << c.dx << "," << c.dy;
      // The expected name comes from the offer's own array, not from the rows of the chosen list.
      const Province* p = GetProvince(offer.provinces[c.province]);
      EXPECT_EQ(std::string(text), std::string(p->GetName()) + "|" + said) << c.dx << "," << c.dy;
    }
  }
}

// What the panel composes, demanded or offered, is a peace the host lets another machine's
// player send: between the war's two sides, of their provinces only.
TEST_F(PeacePanel, TheOfferComposedIsAPeaceWithinItsWar) {
  HoldLand(kEnemy, 2);
  HoldLand(kPlayer, 2);
  const War& war = StartWar({kPlayer}, {kEnemy});
  for (int tribute : {PeaceOfferPanel::kDemandTribute, PeaceOfferPanel::kOfferTribute}) {
    SCOPED_TRACE(tribute);
    auto panel = Open();
    Choose(*panel, tribute);
    for (int k = 0; k < 2; ++k) {
      ClickItem(*panel, *Item(*panel->available, 0));
      Frame(*panel);
    }
    const Peace& offer = *panel->GetPeaceOffer();
    ASSERT_EQ(offer.provinceCount, 2u);
    // The offer keeps arrays with a count, so each is passed as its pointer and the number of
    // entries in use.
    EXPECT_TRUE(IsPeaceWithinWar(war, offer.from, offer.to, {offer.provinces, offer.provinceCount},
                                 {offer.newOwners, offer.provinceCount}));
    // The same offer handing on a province of a country outside the war is none.
    const uint32_t outside = HoldLand(kAlly, 1).front();
    std::vector<uint32_t> provinces(offer.provinces, offer.provinces + offer.provinceCount);
    provinces.push_back(outside);
    std::vector<uint32_t> owners(offer.newOwners, offer.newOwners + offer.provinceCount);
    // The new owner is a party to the war and both arrays grow by one, so the province's present
    // holder is the one thing wrong with this offer.
    owners.push_back(offer.from);
    EXPECT_FALSE(IsPeaceWithinWar(war, offer.from, offer.to, provinces, owners));
  }
}

TEST_F(PeacePanel, OneDraftLivesWithThePanelAndAWarEndedEmptiesTheSidebar) {
  StartWar({kPlayer}, {kEnemy});
  // Declared outside the block, so the id can still be looked up once the panel is gone.
  TypedId draft;
  {
    auto panel = Open();
    draft = *panel->GetPeaceOffer()->GetTypedId();
    EXPECT_EQ(FindObject(draft), panel->GetPeaceOffer());
    EXPECT_EQ(panel->GetPeaceOffer()->war, TypedId(4952, 77));
    // No second draft under the id before it.
    EXPECT_EQ(dynamic_cast<Peace*>(FindObject(TypedId(draft.type, draft.id - 1))), nullptr);
    // The same panel number as the expeditionary test sets. It must be showing for the emptied
    // sidebar to be a visible change.
    player->ShowPanel(21);
    globals.ClearDiplomacy();
    // The war went away under the open panel; the next tick has to notice it, leave the event
    // unhandled and set the current panel to 0.
    EXPECT_EQ(panel->HandleEvent(Tick().get()), kNotHandled);
    EXPECT_EQ(player->currentPanel, 0);
  }
  EXPECT_EQ(FindObject(draft), nullptr) << "freed with the panel";
}

// ---- Trade negotiation

class Negotiation : public ActionPanels {
 protected:
  std::unique_ptr<TradeNegotiationPanel> Open(uint32_t partner = kAlly) {
    auto panel = std::make_unique<TradeNegotiationPanel>(DIP_TRADE, partner, "gfx\\interface\\bg_action_big_negotiations.bmp");
    Frame(*panel);
    return panel;
  }
  // The frame after the click fills in and places the new tab's rows, so a test can click one
  // right after this.
  static void ChooseTab(TradeNegotiationPanel& panel, NegotiationWindow& w, int32_t tab) {
    ClickOn(panel, *w.tabs[static_cast<size_t>(tab)]);
    Frame(panel);
  }
};

TEST_F(Negotiation, TabsFollowHowCloseTheCountriesAre) {
  const uint32_t capital = HoldLand(kPlayer, 1).front();
  player->GetCountry()->capital = capital;
  const struct {
    uint32_t partner;
    bool otherProvince;
    bool division10;
    bool provinces, technologies, divisions;
  } cases[] = {
      {kAlly, true, false, true, false, true},     // allied: land, and forces; no technology to give
      {kAlly, false, false, false, false, true},   // only the capital: no land even to an ally
      {kHost, true, false, false, false, false},   // not close
      {kHost, true, true, false, false, true},     // the rule value opens the forces to anyone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partner);
    player->GetCountry()->controlled_provinces.RemoveAll();
    player->GetCountry()->controlled_provinces.AddTail(capital);
    if (c.otherProvince) player->GetCountry()->controlled_provinces.AddTail(capital + 1);
    globals.economyValues[10] = c.division10 ? 0.5f : 0.0f;
    auto panel = Open(c.partner);
    NegotiationWindow& ours = *panel->ourWindow;
    EXPECT_EQ(!ours.tabs[NegotiationItem::kProvince]->disabled, c.provinces);
    EXPECT_EQ(!ours.tabs[NegotiationItem::kTechnology]->disabled, c.technologies);
    EXPECT_FALSE(ours.tabs[NegotiationItem::kResources]->disabled);
    EXPECT_EQ(!ours.tabs[NegotiationItem::kDivision]->disabled, c.divisions);
    EXPECT_EQ(ours.tab, NegotiationItem::kTechnology);
    EXPECT_EQ(ours.availableList->GetCount(), 0u) << "a disabled tab lists nothing";
  }
}

TEST_F(Negotiation, ASixthProvinceIsRefusedAndTheDealRecordCarriesBothSides) {
  const std::vector<uint32_t> ours = HoldLand(kPlayer, 7);
  const std::vector<uint32_t> theirs = HoldLand(kAlly, 2);
  for (uint32_t id : ours) player->GetCountry()->controlled_provinces.AddTail(id);
  for (uint32_t id : theirs) countries[kAlly]->controlled_provinces.AddTail(id);
  player->GetCountry()->oil = 400;
  countries[kAlly]->money = 900;
  auto panel = Open();
  NegotiationWindow& mine = *panel->ourWindow;
  NegotiationWindow& partner = *panel->theirWindow;
  ChooseTab(*panel, mine, NegotiationItem::kProvince);
  ASSERT_EQ(mine.availableList->GetCount(), 7u);
  for (int i = 0; i < 6; ++i) {
    ClickItem(*panel, *mine.availableList->GetHead()->value);
    Frame(*panel);
  }
  EXPECT_EQ(mine.Offered(NegotiationItem::kProvince).size(), 5u) << "the sixth stays available";
  EXPECT_EQ(mine.availableList->GetCount(), 2u);
  ChooseTab(*panel, partner, NegotiationItem::kProvince);
  ClickItem(*panel, *partner.availableList->GetHead()->value);
  // Amounts: the same on both sides cancel out; one only on the partner's side is negative.
  mine.sliders[NegotiationWindow::kOil]->value = 50;
  mine.sliders[NegotiationWindow::kMoney]->value = 20;
  partner.sliders[NegotiationWindow::kMoney]->value = 20;
  partner.sliders[NegotiationWindow::kSupplies]->value = 30;
  const TradeRecord record = panel->GetDeal()->ToTradeRecord(DIP_TRADE);
  std::vector<int32_t> given, asked;
  for (uint32_t id : record.amounts[0]) given.push_back(static_cast<int32_t>(id));
  for (uint32_t id : record.amounts[1]) asked.push_back(static_cast<int32_t>(id));
  std::vector<int32_t> expectGiven;
  for (const NegotiationItem* item : mine.Offered(NegotiationItem::kProvince)) expectGiven.push_back(item->id);
  EXPECT_EQ(given, expectGiven);
  EXPECT_EQ(asked, (std::vector<int32_t>{partner.Offered(NegotiationItem::kProvince)[0]->id, -1, -1, -1, -1}));
  for (int g = 2; g < 8; ++g)
    for (uint32_t id : record.amounts[g]) EXPECT_EQ(id, 0xFFFFFFFFu) << g;
  const float expected[6] = {-30, 50, 0, 0, 0, 0};  // supplies, oil, energy, rare materials, metal, money
  for (int i = 0; i < 6; ++i) {
    float v = 0;
    std::memcpy(&v, &record.values[i], 4);
    EXPECT_EQ(v, expected[i]) << i;
  }
  EXPECT_EQ(record.flag, 0);
  // Sent, the diplomatic event carries exactly these bytes at 40..225.
  RecordingSink sink;
  ASSERT_TRUE(SendDiplomaticAction(*player->GetCountry(), DIP_TRADE, kAlly, panel.get()));
  ASSERT_FALSE(sink.events.empty());
  EXPECT_EQ(sink.events[0].type, CKQEVT_DIPLOMATIC_EVENT);
  const std::vector<uint8_t>& bytes = sink.events[0].bytes;
  ASSERT_EQ(bytes.size(), sizeof(DiplomaticPayload));
  EXPECT_EQ(std::memcmp(bytes.data() + 40, record.amounts, sizeof record.amounts), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 200, record.values, sizeof record.values), 0);
  EXPECT_EQ(bytes[224], 0);
  EXPECT_EQ(bytes[225], 0);
}

TEST_F(Negotiation, SlidersStopAtTheStockpileAndADebtGivesNothing) {
  const struct {
    float stock;
    float highest;
  } cases[] = {{400, 400}, {9000, 5000}, {-250, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stock);
    player->GetCountry()->money = c.stock;
    auto panel = Open();
    Slider& money = *panel->ourWindow->sliders[NegotiationWindow::kMoney];
    EXPECT_GE(money.upperLimit, 0.0f);
    money.value = 6000;
    ChooseTab(*panel, *panel->ourWindow, NegotiationItem::kResources);
    panel->HandleEvent(Tick().get());
    EXPECT_NEAR(money.value, c.highest, 0.5f);
  }
}

TEST_F(Negotiation, ThePartnersDivisionsAreOfferedOnlyByAnAlly) {
  const uint32_t home = HoldLand(kPlayer, 1).front();
  player->GetCountry()->capital = home;
  const uint32_t allyHome = HoldLand(kAlly, 1).front();
  countries[kAlly]->capital = allyHome;
  const uint32_t hostHome = HoldLand(kHost, 1).front();
  countries[kHost]->capital = hostHome;
  Add(kAlly, kArmy, allyHome, kInfantry, 2);
  Add(kHost, kArmy, hostHome, kInfantry, 2);
  globals.economyValues[10] = 1.0f;
  CountryGroup alliance(TypedId(4951, 5), CountryGroup::kAlliance);
  alliance.GetMembers().AddTail(kPlayer);
  alliance.GetMembers().AddTail(kAlly);
  player->GetCountry()->alliance = countries[kAlly]->alliance = &alliance;
  const struct {
    uint32_t partner;
    uint32_t listed;
  } cases[] = {{kAlly, 2}, {kHost, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partner);
    auto panel = Open(c.partner);
    ChooseTab(*panel, *panel->theirWindow, NegotiationItem::kDivision);
    EXPECT_FALSE(panel->theirWindow->tabs[NegotiationItem::kDivision]->disabled);
    EXPECT_EQ(panel->theirWindow->availableList->GetCount(), c.listed);
  }
  player->GetCountry()->alliance = countries[kAlly]->alliance = nullptr;
}

}  // namespace

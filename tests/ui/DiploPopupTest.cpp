// The diplomatic pop-ups on the manual clock: icons in a column without gaps, the expiry of a
// waiting icon after seven days and the countdown, proposals gone void, the answers of every
// kind, an open pop-up deleted through either of its two lists, and the texts of peace terms
// and trade deals.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlayerWorldFixture.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "engine/Drawable.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "engine/Input.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/DiploPopup.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/DiploPopupKinds.h"
#include "ui/diplomacy/PeacePopup.h"
#include "ui/diplomacy/TradeOfferPopup.h"

namespace {

using dialogtest::Key;
using dialogtest::Mouse;

// The tests play the player's side of diplomatic proposals, with the date moved by hand and events
// passed straight to the objects. A new pop-up joins the player's pending list; once open it
// stands in the game screen's window list as well, and removing it from one must remove it from
// the other. Answers are posted to a scheduler, and running that scheduler delivers them to a
// recording sink, where the tests read type and fields by byte offset. Icons get their places when
// they are drawn, so a draw comes before any click on one.
constexpr int32_t kEnter = 13, kEscape = 14;

// The tick count travels as the event's first argument; pop-ups add it to their pulse counter
// while they wait past their date.
std::unique_ptr<CKQEvent> Animate(int32_t ticks) {
  return std::unique_ptr<CKQEvent>(MakeInputEvent(CKQEVT_TICK_ANIMATIONS, ticks, 0, 0, 0));
}

class DiploPopups : public playertest::PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    // The test's own scheduler takes the global's place, so posted answers wait in its queue until
    // Posted runs them.
    schedulerService.emplace(TheScheduler, &scheduler);
    local.emplace(CountryControllerTable[kPlayer], 1u);
    TheMessageCenter.BuildTable();
  }
  // The order matters: pop-ups go first, then the groups and peace offers they look up, then the
  // replaced globals, and the base fixture's world last.
  void TearDown() override {
    TheMessageCenter.BuildTable();
    // The pop-ups go before the countries they name.
    while (ListNode<UIElement*>* n = player->popupWindows.GetHead()) player->popupWindows.RemoveAndDelete(n->value);
    groups.clear();
    peaces.clear();
    local.reset();
    // Drops answers a test left queued while the base fixture's world still stands.
    scheduler.Clear();
    schedulerService.reset();
    PlayerWorldFixture::TearDown();
  }

  size_t Pending() const { return player->popupWindows.GetCount(); }
  bool IsWindow(const UIElement* popup) const { return screen->windows.Contains(const_cast<UIElement*>(popup)); }
  bool IsPending(const UIElement* popup) const {
    return player->popupWindows.Contains(const_cast<UIElement*>(popup));
  }
  // The events the answers posted, once run.
  std::vector<RecordedEvent> Posted() {
    scheduler.RunAll();
    std::vector<RecordedEvent> out = std::move(sink.events);
    sink.events.clear();
    return out;
  }
  void AdvanceDays(int days) { timer->date.AddDays(days); }
  CountryGroup* Alliance(std::initializer_list<uint32_t> members) {
    auto group = std::make_unique<CountryGroup>(TypedId(30, 500 + static_cast<uint32_t>(groups.size())),
                                                CountryGroup::kAlliance);
    for (uint32_t m : members) group->GetMembers().AddTail(m);
    groups.push_back(std::move(group));
    return groups.back().get();
  }
  Peace* PeaceOffer(uint32_t from) {
    auto peace = std::make_unique<Peace>(TypedId(31, 700 + static_cast<uint32_t>(peaces.size())));
    peace->from = from;
    peace->to = kPlayer;
    peaces.push_back(std::move(peace));
    return peaces.back().get();
  }
  DiplomaticPayload MakeDeal(uint32_t from, float oil, uint8_t first, uint8_t second) {
    DiplomaticPayload d{};
    d.action = 21;
    d.proposer = from;
    d.addressed = kPlayer;
    for (auto& group : d.tradeAmounts)
      for (uint32_t& id : group) id = 0xFFFFFFFFu;
    d.oil = std::bit_cast<uint32_t>(oil);
    d.proposerRecurring = first;
    d.addressedRecurring = second;
    return d;
  }
  // Where each waiting icon of the list stands after a frame's drawing.
  std::vector<std::pair<int32_t, int32_t>> IconPlaces() {
    player->DrawPopupIcons();
    std::vector<std::pair<int32_t, int32_t>> places;
    for (ListNode<UIElement*>* n = player->popupWindows.GetHead(); n; n = n->next)
      if (auto* p = dynamic_cast<DiploPopup*>(n->value); p && p->iconified) places.emplace_back(p->icon->x, p->icon->y);
    return places;
  }
  // A frame draws the icons; then a click on the first.
  void OpenFirstIcon() {
    player->DrawPopupIcons();
    Click(*player->GetCountry(), 1024 - 48 + 20, 70 + 10);
  }
  template <class Target>
  static void Click(Target& target, int32_t x, int32_t y) {
    target.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    target.HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  }

  Scheduler scheduler;
  // Optional, so that the replacement can start after the base SetUp and end at a chosen point in
  // TearDown rather than at destruction.
  std::optional<ScopedService<Scheduler>> schedulerService;
  std::optional<ScopedValue<uint32_t>> local;
  RecordingSink sink;
  // Held by pointer, so addresses already handed to a test stay valid when the vector grows.
  std::vector<std::unique_ptr<CountryGroup>> groups;
  std::vector<std::unique_ptr<Peace>> peaces;
};

TEST_F(DiploPopups, IconsStandInAColumnWithoutGapsAndAnOpenPopupDrawsNone) {
  auto* pact = new NonAggressionPopup(player, kHost);
  auto* trade = new TradeOfferPopup(player, MakeDeal(kHost, 50.0f, 0, 0));
  auto* access = new MilitaryAccessPopup(player, kAlly);
  auto* annex = new AnnexationPopup(player, kHost);
  EXPECT_TRUE(pact->iconified);
  EXPECT_FALSE(trade->iconified) << "a trade offer opens at once";
  EXPECT_TRUE(IsWindow(trade));
  EXPECT_FALSE(IsWindow(pact));
  EXPECT_EQ(Pending(), 4u);
  const int32_t x = 1024 - 48;
  EXPECT_EQ(IconPlaces(), (std::vector<std::pair<int32_t, int32_t>>{{x, 70}, {x, 96}, {x, 122}}));

  // A click on the second icon opens it: the others close up.
  Click(*player->GetCountry(), x + 20, 96 + 10);
  EXPECT_FALSE(access->iconified);
  EXPECT_TRUE(IsWindow(access));
  EXPECT_EQ(IconPlaces(), (std::vector<std::pair<int32_t, int32_t>>{{x, 70}, {x, 96}}));
  EXPECT_EQ(annex->icon->y, 96);

  // The icon's tooltip names the proposer; a trade offer's is empty.
  EXPECT_EQ(std::string(pact->GetRollOverText()),
            FormatCheckedArgs(GetText("NAP_ROLL"), {countries[kHost]->GetName()}));
  EXPECT_STREQ(player->GetPopupIconTooltip(x + 20, 70 + 10), pact->GetRollOverText());
  EXPECT_STREQ(trade->GetRollOverText(), "");
  EXPECT_EQ(player->GetPopupIconTooltip(x - 200, 70 + 10), nullptr);
  // What the player sees with the pointer resting on the icon over the map.
  SetPointer(x + 20, 70 + 10);
  player->UpdateTooltip();
  EXPECT_STREQ(player->tooltipText, pact->GetRollOverText());
}

TEST_F(DiploPopups, AWaitingIconDeclinesSevenDaysAndTheCountdownLaterAnOpenOneNever) {
  auto* waiting = new NonAggressionPopup(player, kHost);
  auto* open = new NonAggressionPopup(player, kEnemy);
  player->DrawPopupIcons();
  Click(*player->GetCountry(), 1024 - 48 + 20, 96 + 10);
  ASSERT_FALSE(open->iconified);
  ASSERT_TRUE(waiting->iconified);

  // Seven days pass: the expiry date itself is not after it.
  AdvanceDays(7);
  for (int i = 0; i < 10; ++i) player->GetCountry()->HandleEvent(Animate(100).get());
  EXPECT_EQ(waiting->pulseCounter, 0);
  EXPECT_TRUE(Posted().empty());

  // One hour more: the icon pulses, 320 ticks are not yet past the countdown.
  timer->date.hour += 1;
  for (int i = 0; i < 4; ++i) player->GetCountry()->HandleEvent(Animate(80).get());
  EXPECT_EQ(waiting->pulseCounter, 320);
  EXPECT_TRUE(IsPending(waiting));
  EXPECT_TRUE(Posted().empty());
  player->GetCountry()->HandleEvent(Animate(1).get());
  EXPECT_FALSE(IsPending(waiting)) << "declined and removed";
  const std::vector<RecordedEvent> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].type, CKQEVT_DIPLOMATIC_EVENT);
  EXPECT_EQ(posted[0].U32(14), 19u);
  EXPECT_EQ(posted[0].U32(18), 1u) << "the refusal";
  EXPECT_EQ(posted[0].U32(22), kHost);

  // The open pop-up sees the same ticks through both lists and stays.
  for (int i = 0; i < 10; ++i) {
    screen->windows.HandleEvent(Animate(100).get());
    player->GetCountry()->HandleEvent(Animate(100).get());
  }
  EXPECT_EQ(open->pulseCounter, 0);
  EXPECT_TRUE(IsPending(open));
  EXPECT_TRUE(IsWindow(open));
  EXPECT_TRUE(Posted().empty());
}

TEST_F(DiploPopups, AnExpiredIconClickedOpensNormally) {
  auto* late = new AnnexationPopup(player, kHost);
  AdvanceDays(8);
  player->GetCountry()->HandleEvent(Animate(100).get());
  EXPECT_EQ(late->pulseCounter, 100);
  OpenFirstIcon();
  EXPECT_FALSE(late->iconified);
  for (int i = 0; i < 5; ++i) player->GetCountry()->HandleEvent(Animate(100).get());
  EXPECT_TRUE(IsPending(late));
  EXPECT_TRUE(Posted().empty());
}

// Each kind: its answers, what makes it void and the refusal it posts then (none for a
// missing alliance).
struct KindCase {
  const char* name;
  // A maker rather than a pop-up, because each answer deletes the one it was given to: a case
  // needs one to accept, one to decline and, if it can be spoiled, a third.
  std::function<DiploPopup*()> make;
  uint16_t acceptType, declineType;
  // Pairs of byte offset and expected 32-bit value in the posted event.
  std::vector<std::pair<size_t, uint32_t>> fields;  // of the acceptance
  // Empty means the refusal carries the same fields as the acceptance. The join request needs its
  // own: accepting puts the player at 14 and the applicant at 24, refusing swaps them.
  std::vector<std::pair<size_t, uint32_t>> declineFields;  // of the refusal, when other
  // For kinds that post the same event type for both answers, this is where the reply value tells
  // them apart.
  size_t replyOffset;                               // 0: none
  // Null for annexation and trade, which skip the void check; the flag below is then not read.
  std::function<void()> spoil;                      // makes the proposal void
  bool refusedWhenVoid;
};

TEST_F(DiploPopups, EveryKindAnswersAndDeclinesOnceWhenVoid) {
  CountryGroup* allies = Alliance({kAlly});
  CountryGroup* ours = Alliance({kPlayer});
  const TypedId alliesId = *allies->GetTypedId(), oursId = *ours->GetTypedId();
  countries[kHost]->claims[kPlayer] = 1;
  Peace* peace = PeaceOffer(kEnemy);
  const TypedId peaceId = *peace->GetTypedId();
  const KindCase cases[] = {
      {"invitation", [&] { return new InvitationPopup(player, alliesId); }, CKQEVT_REQ_JOIN_ALLIANCE,
       CKQEVT_REQ_DECLINE_ALLIANCE_OFFER, {{14, kAlly}, {24, kPlayer}}, {}, 0,
       [&] { allies->GetMembers().AddTail(kEnemy); }, true},
      {"demand", [&] { return new DemandPopup(player, kHost); }, CKQEVT_DIPLOMATIC_EVENT, CKQEVT_DIPLOMATIC_EVENT,
       {{14, 17}, {22, kPlayer}, {26, kHost}}, {}, 18, [&] { countries[kHost]->claims[kPlayer] = 0; }, true},
      {"join", [&] { return new JoinRequestPopup(player, oursId, kHost); }, CKQEVT_REQ_JOIN_ALLIANCE,
       CKQEVT_REQ_DECLINE_ALLIANCE_JOIN, {{14, kPlayer}, {24, kHost}}, {{14, kHost}, {24, kPlayer}}, 0, [&] { countries[kHost]->alliance = allies; }, true},
      {"pact", [&] { return new NonAggressionPopup(player, kHost); }, CKQEVT_DIPLOMATIC_EVENT,
       CKQEVT_DIPLOMATIC_EVENT, {{14, 19}, {22, kHost}, {26, kPlayer}}, {}, 18,
       [&] { countries[kHost]->relations.Get(kPlayer).nonAggression = 1; }, true},
      {"peace", [&] { return new PeacePopup(player, peaceId, kEnemy); }, CKQEVT_REQ_ACCEPT_PEACE,
       CKQEVT_REQ_DECLINE_PEACE, {{14, kEnemy}, {24, kPlayer}}, {}, 0,
       [&] { player->GetCountry()->relations.Get(kEnemy).war = 0; }, true},
      {"annexation", [&] { return new AnnexationPopup(player, kHost); }, CKQEVT_REQ_SET_ANNEXATION,
       CKQEVT_REQ_DECLINE_ANNEXATION, {{14, kHost}, {18, kPlayer}}, {}, 0, nullptr, false},
      {"access", [&] { return new MilitaryAccessPopup(player, kAlly); }, CKQEVT_REQ_ACCEPT_MILITARY_ACCESS,
       CKQEVT_REQ_DECLINE_MILITARY_ACCESS, {{14, kAlly}, {18, kPlayer}}, {}, 0,
       [&] { countries[kAlly]->relations.Get(kPlayer).access = 1; }, true},
      {"trade", [&] { return new TradeOfferPopup(player, MakeDeal(kHost, 5.0f, 1, 0)); }, CKQEVT_DIPLOMATIC_EVENT,
       CKQEVT_DIPLOMATIC_EVENT, {{14, 18}, {22, kHost}, {26, kPlayer}}, {}, 18, nullptr, false},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool accept : {true, false}) {
      DiploPopup* popup = c.make();
      ASSERT_TRUE(popup->IsStillValid());
      if (popup->iconified) OpenFirstIcon();
      ASSERT_FALSE(popup->iconified);
      GenericButton& button = accept ? *popup->acceptButton : *popup->declineButton;
      Click(screen->windows, button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
      EXPECT_FALSE(IsPending(popup));
      EXPECT_FALSE(IsWindow(popup));
      const std::vector<RecordedEvent> posted = Posted();
      ASSERT_EQ(posted.size(), 1u) << (accept ? "accept" : "decline");
      EXPECT_EQ(posted[0].type, accept ? c.acceptType : c.declineType);
      const auto& fields = accept || c.declineFields.empty() ? c.fields : c.declineFields;
      for (const auto& [offset, value] : fields) EXPECT_EQ(posted[0].U32(offset), value) << "at " << offset;
      if (c.replyOffset) {
        EXPECT_EQ(posted[0].U32(c.replyOffset), accept ? 2u : 1u);
      }
    }
    if (!c.spoil) continue;
    DiploPopup* popup = c.make();
    c.spoil();
    EXPECT_FALSE(popup->IsStillValid());
    player->GetCountry()->HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 5, 5).get());
    EXPECT_FALSE(IsPending(popup)) << "gone at its first event";
    const std::vector<RecordedEvent> posted = Posted();
    ASSERT_EQ(posted.size(), c.refusedWhenVoid ? 1u : 0u);
    if (!posted.empty()) {
      EXPECT_EQ(posted[0].type, c.declineType);
    }
  }
}

TEST_F(DiploPopups, AMissingAllianceGoesWithoutAnswerAndAStandingMemberRefusesAtOnce) {
  auto* nowhere = new InvitationPopup(player, TypedId(30, 999));
  EXPECT_FALSE(nowhere->IsStillValid());
  EXPECT_EQ(nowhere->background, nullptr) << "an empty pop-up, never laid out";
  player->GetCountry()->HandleEvent(Animate(1).get());
  EXPECT_EQ(Pending(), 0u);
  EXPECT_TRUE(Posted().empty());

  // A member of a standing alliance is never invited.
  Globals globals;
  ScopedService<Globals> scenario(TheGlobals, &globals);
  CountryGroup* axis = Alliance({kPuppet, kPlayer});
  globals.axis = axis;
  CountryGroup* other = Alliance({kAlly});
  new InvitationPopup(player, *other->GetTypedId());
  player->GetCountry()->HandleEvent(Animate(1).get());
  EXPECT_EQ(Pending(), 0u);
  const std::vector<RecordedEvent> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].type, CKQEVT_REQ_DECLINE_ALLIANCE_OFFER);
  globals.axis = nullptr;
}

TEST_F(DiploPopups, EnterIsInertOnDemandsAndPeaceEscapeDeclines) {
  countries[kHost]->claims[kPlayer] = 1;
  Peace* peace = PeaceOffer(kEnemy);
  const std::function<DiploPopup*()> makers[] = {[&] { return new DemandPopup(player, kHost); },
                                                 [&] { return new PeacePopup(player, *peace->GetTypedId(), kEnemy); }};
  for (const auto& make : makers) {
    DiploPopup* popup = make();
    ASSERT_FALSE(popup->iconified);
    // Keys go to the window list, which reaches open pop-ups only; that is why the loop first
    // asserts that the pop-up is not an icon.
    screen->windows.HandleEvent(Key(kEnter).get());
    EXPECT_TRUE(IsPending(popup));
    EXPECT_TRUE(Posted().empty());
    screen->windows.HandleEvent(Key(kEscape).get());
    EXPECT_FALSE(IsPending(popup));
    const std::vector<RecordedEvent> posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    // The two kinds refuse differently: peace by its own event type, the demand by reply value 1
    // in the shared diplomatic event.
    EXPECT_TRUE(posted[0].type == CKQEVT_REQ_DECLINE_PEACE || posted[0].U32(18) == 1u);
  }
  // Enter accepts the other kinds.
  new AnnexationPopup(player, kHost);
  OpenFirstIcon();
  screen->windows.HandleEvent(Key(kEnter).get());
  const std::vector<RecordedEvent> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].type, CKQEVT_REQ_SET_ANNEXATION);
}

TEST_F(DiploPopups, AnOpenPopupDeletedThroughEitherListLeavesBoth) {
  // Through the game screen's windows: its answer.
  auto* first = new NonAggressionPopup(player, kHost);
  OpenFirstIcon();
  ASSERT_TRUE(IsWindow(first) && IsPending(first));
  screen->windows.HandleEvent(Key(kEnter).get());
  EXPECT_EQ(Pending(), 0u);
  EXPECT_TRUE(screen->windows.IsEmpty());

  // Through the pending list: the proposal went void while the pop-up was open.
  auto* second = new MilitaryAccessPopup(player, kAlly);
  OpenFirstIcon();
  ASSERT_TRUE(IsWindow(second) && IsPending(second));
  countries[kAlly]->relations.Get(kPlayer).access = 1;
  player->GetCountry()->HandleEvent(Animate(1).get());
  EXPECT_EQ(Pending(), 0u);
  EXPECT_TRUE(screen->windows.IsEmpty());

  // Closing every window posts nothing and leaves neither list holding it.
  auto* third = new AnnexationPopup(player, kHost);
  OpenFirstIcon();
  ASSERT_TRUE(IsWindow(third));
  Posted();
  auto close = std::unique_ptr<CKQEvent>(MakeInputEvent(CKQEVT_CLOSEALLWINDOWS, 0, 0, 0, 0));
  screen->windows.HandleEvent(close.get());
  EXPECT_EQ(Pending(), 0u);
  EXPECT_TRUE(screen->windows.IsEmpty());
  EXPECT_TRUE(Posted().empty());

  // The player's country going deletes a pop-up open on the screen.
  new AnnexationPopup(player, kHost);
  OpenFirstIcon();
  EXPECT_FALSE(screen->windows.IsEmpty());
  while (ListNode<UIElement*>* n = player->popupWindows.GetHead()) player->popupWindows.RemoveAndDelete(n->value);
  EXPECT_TRUE(screen->windows.IsEmpty());
}

TEST_F(DiploPopups, PeaceTermsJoinTransfersAndNameForWhomEachSideMakesPeace) {
  Peace* peace = PeaceOffer(kEnemy);
  const std::string andText = GetText("INVAND");
  const auto name = [&](uint32_t c) { return std::string(countries[c]->GetName()); };
  const auto transfer = [&](uint32_t province, uint32_t owner) {
    return FormatCheckedArgs(GetText("PEACETERM_PROV2"), {GetProvince(province)->GetName(), name(owner).c_str()});
  };
  const auto side = [&](const char* key, uint32_t c) { return FormatCheckedArgs(GetText(key), {name(c).c_str()}); };
  for (uint32_t id : {5u, 6u, 7u}) {
    // Two parallel arrays share one index, so the count is raised only in the second statement,
    // after both have been written.
    peace->provinces[peace->provinceCount] = id;
    peace->newOwners[peace->provinceCount++] = kEnemy;
  }
  peace->access = 1;
  // Each pair of transfers is joined by the same word, with no commas. The ". " stands between the
  // transfers and the extra terms, and the last line names the two sides by leader, as neither
  // makes a separate peace.
  std::string expected = transfer(5, kEnemy) + andText + transfer(6, kEnemy) + andText + transfer(7, kEnemy) + ". " +
                         GetText("PEACE_ACCESS") + "\n(" + side("POLEADER", kEnemy) + " / " +
                         side("POLEADER", kPlayer) + ")";
  EXPECT_EQ(FormatPeaceTerms(*peace, kEnemy, kPlayer), expected);

  // Only extra terms: no ". "; separate peace on both sides. Entries outside their ranges
  // are left out.
  peace->provinces[0] = kProvinceCount + 5;
  // Each entry is wrong in one respect: the first has a bad province with a good owner, the second
  // a good province with owner 9999. Either fault alone must drop the entry.
  peace->newOwners[0] = kEnemy;
  peace->provinces[1] = 5;
  peace->newOwners[1] = 9999;
  peace->provinceCount = 2;
  peace->access = 0;
  peace->puppet = peace->disarm = 1;
  // These flags change the closing line from the POLEADER text to the PONATION text, one flag for
  // each side.
  peace->seperateFrom = peace->seperateTo = 1;
  expected = std::string(GetText("PEACE_PUPPET")) + GetText("PEACE_DISARM") + "\n(" + side("PONATION", kEnemy) +
             " / " + side("PONATION", kPlayer) + ")";
  EXPECT_EQ(FormatPeaceTerms(*peace, kEnemy, kPlayer), expected);
  peace->provinceCount = 0xFFFFFFFFu;  // as a forged count would say
  // The count far exceeds the entries written, so the formatter must bound its loop itself. Only
  // the call's return is checked here, not its text.
  EXPECT_NO_FATAL_FAILURE(FormatPeaceTerms(*peace, kEnemy, kPlayer));
}

TEST_F(DiploPopups, TradeRowsListEachSideAndAnAgreementIsAcceptedAsATradeWithBothFlags) {
  DiplomaticPayload d = MakeDeal(kHost, 50.0f, 0, 0);
  // True asks for the proposer's side and false for the addressed country's. A side that gives
  // nothing gets a text of its own rather than an empty string.
  EXPECT_EQ(DescribeTradeSide(d, true), std::string("50.0 ") + GetText("RESOURCE_OIL"));
  EXPECT_EQ(DescribeTradeSide(d, false), GetText("CONVOY_NADA"));
  // A province and money; zero amounts are not listed; the asked side shows its amounts
  // negated.
  d.oil = 0;
  d.tradeAmounts[0][0] = 5;
  d.money = std::bit_cast<uint32_t>(100.0f);
  // The minus sign puts the metal on the asked side: it is missing from the proposer's text and
  // shows as 20.0 in the other.
  d.metal = std::bit_cast<uint32_t>(-20.0f);
  EXPECT_EQ(DescribeTradeSide(d, true), std::string(GetProvince(5)->GetName()) + GetText("INVAND") + "100.0 " +
                                            GetText("RESOURCE_MONEY"));
  EXPECT_EQ(DescribeTradeSide(d, false), std::string("20.0 ") + GetText("RESOURCE_METAL"));
  // Ids from the wire outside their ranges are never looked up.
  d.tradeAmounts[1][0] = kProvinceCount + 100;
  d.tradeAmounts[6][0] = 77;
  d.tradeAmounts[7][0] = 0x12345678u;
  // Same text as before the bad ids were set, so they add neither a name nor a joining word.
  EXPECT_EQ(DescribeTradeSide(d, false), std::string("20.0 ") + GetText("RESOURCE_METAL"));

  // Only the second flag: titled an agreement, no efficiency row; accepted as a trade with both
  // flags set.
  auto* offer = new TradeOfferPopup(player, MakeDeal(kHost, 5.0f, 0, 1));
  EXPECT_TRUE(offer->rows[6]->IsEmpty());
  EXPECT_FALSE(offer->rows[2]->IsEmpty());
  screen->windows.HandleEvent(Key(kEnter).get());
  const std::vector<RecordedEvent> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].U32(14), 18u);
  EXPECT_EQ(posted[0].U32(18), 2u);
  // The offer had the flags 0 and 1, yet both are sent as 1; the oil amount at offset 204 goes out
  // unchanged.
  EXPECT_EQ(posted[0].U8(224), 1u);
  EXPECT_EQ(posted[0].U8(225), 1u);
  EXPECT_EQ(posted[0].F32(204), 5.0f);
  // The counterpart: with the first flag set instead of the second, the efficiency row is filled.
  // This pop-up stays unanswered and is deleted in TearDown.
  auto* withEstimate = new TradeOfferPopup(player, MakeDeal(kHost, 5.0f, 1, 0));
  EXPECT_FALSE(withEstimate->rows[6]->IsEmpty());
}

}  // namespace

// The local player's answers to other countries' offers: pop-ups while the player is in
// control, automatic trade answers, a peace accepted by a country without provinces, and
// the leader notices of the scenario's first days.
#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <vector>

#include "PlayerWorldFixture.h"
#include "core/UserSettings.h"
#include "data/Globals.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Leader.h"
#include "support/RecordingSink.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "ui/DiploPopup.h"
#include "ui/diplomacy/DiploPopupKinds.h"
#include "ui/diplomacy/PeacePopup.h"
#include "ui/diplomacy/TradeOfferPopup.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr uint32_t kTradeAgreementOffer = 21, kTradeReply = 18, kDemand = 17;

class PlayerOffers : public playertest::PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    schedulerService.emplace(TheScheduler, &scheduler);
    userSettings.emplace(TheUserSettings, &settings);
    local.emplace(CountryControllerTable[kPlayer], 1u);
  }
  void TearDown() override {
    ConsoleSwitches.acceptAll = 0;
    local.reset();
    userSettings.reset();
    scheduler.Clear();
    schedulerService.reset();
    PlayerWorldFixture::TearDown();
  }
  // A trade offer of the enemy country to the player: money, above 0 paid by the enemy.
  std::unique_ptr<EventDiplomatic> TradeOffer(uint32_t action, float money) {
    auto event = std::make_unique<EventDiplomatic>(CKQEVT_DIPLOMATIC_EVENT, kNullId, action, 0u, kHost, kPlayer, 0u,
                                                   kNullId);
    event->Record().money = std::bit_cast<uint32_t>(money);
    return event;
  }
  size_t Popups() const { return player->popupWindows.GetCount(); }
  // The replies the handler posted: the reply code of each trade answer.
  std::vector<uint32_t> TradeReplies() {
    scheduler.RunAll();
    std::vector<uint32_t> replies;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_DIPLOMATIC_EVENT && e.U32(14) == kTradeReply) replies.push_back(e.U32(18));
    sink.events.clear();
    return replies;
  }

  Scheduler scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
  UserSettings settings;
  std::optional<ScopedService<UserSettings>> userSettings;
  std::optional<ScopedValue<uint32_t>> local;
  RecordingSink sink;
};

TEST_F(PlayerOffers, AutomaticTradeAnswersOpenNoPopupAndFollowTheDealsValue) {
  settings.autoTradeReply = 1;
  // The player gives money it does not have: the deal is worth 0, always declined.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(player->GetCountry()->Dispatch(TradeOffer(kTradeAgreementOffer, -100.0f).get()), 3);
  EXPECT_EQ(Popups(), 0u);
  EXPECT_EQ(TradeReplies(), std::vector<uint32_t>(8, 1u));
  // Computers that accept everything of a human: worth 100, always accepted.
  ConsoleSwitches.acceptAll = 1;
  for (int i = 0; i < 8; ++i) player->GetCountry()->Dispatch(TradeOffer(kTradeAgreementOffer, 5.0f).get());
  EXPECT_EQ(Popups(), 0u);
  EXPECT_EQ(TradeReplies(), std::vector<uint32_t>(8, 2u));

  // Without the setting the player is asked.
  settings.autoTradeReply = 0;
  player->GetCountry()->Dispatch(TradeOffer(kTradeAgreementOffer, 5.0f).get());
  ASSERT_EQ(Popups(), 1u);
  auto* popup = dynamic_cast<TradeOfferPopup*>(player->popupWindows.GetHead()->value);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->proposer, kHost);
  EXPECT_TRUE(TradeReplies().empty());
  delete popup;
  EXPECT_EQ(Popups(), 0u) << "a pop-up leaves the list when it goes";
}

TEST_F(PlayerOffers, APeaceOfferToACountryWithoutProvincesIsAcceptedAtOnce) {
  const TypedId offer(1, 77);
  auto peace = std::make_unique<OfferPeaceEvent>(CKQEVT_OFFER_PEACE, kNullId, offer, kEnemy);
  ASSERT_TRUE(player->GetCountry()->controlled_provinces.IsEmpty());
  EXPECT_EQ(player->GetCountry()->Dispatch(peace.get()), 3);
  EXPECT_EQ(Popups(), 0u);
  scheduler.RunAll();
  size_t accepted = 0;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_REQ_ACCEPT_PEACE) {
      ++accepted;
      EXPECT_EQ(e.Id(18), offer);
    }
  EXPECT_EQ(accepted, 1u);
  sink.events.clear();

  // Holding a province the player is asked.
  player->GetCountry()->controlled_provinces.AddTail(Find([](const Province& p) { return p.IsLand(); }));
  player->GetCountry()->Dispatch(peace.get());
  ASSERT_EQ(Popups(), 1u);
  EXPECT_NE(dynamic_cast<PeacePopup*>(player->popupWindows.GetHead()->value), nullptr);
  scheduler.RunAll();
  for (const RecordedEvent& e : sink.events) EXPECT_NE(e.type, CKQEVT_REQ_ACCEPT_PEACE);
}

TEST_F(PlayerOffers, WithoutControlOnlyTheBaseHandlersRun) {
  local.reset();
  local.emplace(CountryControllerTable[kPlayer], 0u);
  settings.autoTradeReply = 1;
  player->GetCountry()->Dispatch(TradeOffer(kTradeAgreementOffer, -100.0f).get());
  player->GetCountry()->Dispatch(TradeOffer(kDemand, 0.0f).get());
  auto peace = std::make_unique<OfferPeaceEvent>(CKQEVT_OFFER_PEACE, kNullId, TypedId(1, 78), kEnemy);
  player->GetCountry()->Dispatch(peace.get());
  EXPECT_EQ(Popups(), 0u);
  scheduler.RunAll();
  EXPECT_TRUE(sink.events.empty());

  // In control, a demand asks the player.
  local.reset();
  local.emplace(CountryControllerTable[kPlayer], 1u);
  player->GetCountry()->Dispatch(TradeOffer(kDemand, 0.0f).get());
  ASSERT_EQ(Popups(), 1u);
  EXPECT_NE(dynamic_cast<DemandPopup*>(player->popupWindows.GetHead()->value), nullptr);
}

TEST_F(PlayerOffers, LeaderNoticesWaitTenDaysAndNameWhoseLeaderFell) {
  std::vector<int32_t> told;
  qortest::ScopedLocalPlayerSide side;
  side.notifyTexts = [&](int32_t type, uint32_t, const std::vector<std::string>&, const char*, uint32_t) {
    told.push_back(type);
  };
  auto* leader = new Leader(TypedId(5, 901));
  leader->countryIndex = kPlayer;
  leader->SetName("Guderian");
  auto activate = std::make_unique<EventSize26>(CKQEVT_ACTIVATE_LEADER, kNullId);
  activate->Record().leader = TypedId(5, 901);
  for (const auto& [day, expected] : {std::pair{5, std::vector<int32_t>{}}, std::pair{11, std::vector<int32_t>{113}}}) {
    told.clear();
    timer->date = GameDate();
    timer->date.AddDays(day);
    player->GetCountry()->Dispatch(activate.get());
    EXPECT_EQ(told, expected) << "day " << day;
  }
  player->GetCountry()->leaders.Remove(leader);

  // The enemy's leader: the other country's notice; then the player's own.
  auto* theirs = new Leader(TypedId(5, 902));
  theirs->countryIndex = kEnemy;
  auto kill = std::make_unique<KillLeaderEvent>(CKQEVT_KILL_LEADER, kNullId);
  told.clear();
  kill->Record().leader = TypedId(5, 902);
  player->GetCountry()->Dispatch(kill.get());
  kill->Record().leader = TypedId(5, 901);
  player->GetCountry()->Dispatch(kill.get());  // the base handler deletes him
  EXPECT_EQ(told, (std::vector<int32_t>{112, 111}));
  delete theirs;
}

}  // namespace

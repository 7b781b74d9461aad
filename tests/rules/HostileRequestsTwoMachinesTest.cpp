// Hand-made requests of a client whose player leads England, while the host's player leads
// Germany: each is one the client's screens would never send, and the host judges it as if a
// stranger sent it. Every one is refused with its line, and neither machine changes; the same
// request sent as the screens send it still goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "platform/PathResolver.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "rules/DiplomacyServer.h"
#include "rules/OrderTerms.h"
#include "rules/Peace.h"
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "rules/RuleRequests.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "support/TwoMachines.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kEngland = 1;  // led by the client's player
constexpr uint32_t kFrance = 2;   // run by the computer
constexpr uint32_t kGermany = 3;  // led by the host's player
constexpr uint32_t kJapan = 11;   // run by the computer, at war with nobody
constexpr uint32_t kAll[] = {kEngland, kFrance, kGermany, kJapan};
const GameDate kStart(0, 10, 2, 1939);
constexpr int kIndustry = 1;
constexpr int kEscorts = 1;

// Provinces 1..3 are England's, 4..6 France's, 7..9 Germany's, 10..12 Japan's.
uint32_t OwnerOf(uint32_t province) {
  static constexpr uint32_t kOwners[] = {kEngland, kFrance, kGermany, kJapan};
  return kOwners[(province - 1) / 3];
}
constexpr uint32_t kGermanProvince = 8;
// A factory England has finished and not yet placed.
const TypedId kFinishedFactory(4712, 900);
constexpr uint32_t kJapaneseProvince = 11;

// The refusal log's windows move on by hand, so that every case's line is written.
RefusalLog::Clock::time_point g_now{};
RefusalLog::Clock::time_point Now() { return g_now; }

struct Snapshot {
  std::vector<float> values;
  std::vector<int> flags;
  std::vector<TypedId> ids;
  std::vector<GameDate> dates;
  bool operator==(const Snapshot&) const = default;
};

class HostileRequestsTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    root = qortest::FreshDir();
    platform::SetDataRoot(root.string());
    platform::ClearPathCache();
    // On from the latest window yet: one opened before this test must pass for the next to open.
    g_now = std::max(g_now, RefusalLog::Clock::now());
    NetworkRefusals().SetClock(&Now);
    for (uint32_t i = 0; i < 28; ++i) DiplomaticActionCosts.AddTail(-30.0f);
    world.StartTwoCountries(kStart, kGermany, kEngland, 12, [&](int i) {
      TheGameReceiver->SetServer(6, &economy);
      TheGameReceiver->SetServer(9, &diplomacy[i]);
      for (uint32_t c : {kFrance, kJapan}) {
        CountryTable[c] = new Country(c);
        CountryControllerTable[c] = 0;
      }
      for (uint32_t c : kAll) {
        Country& country = *CountryTable[c];
        country.capital = (c == kJapan ? 10 : 3 * (c - 1) + 1);
        country.money = 500.0f;
        country.manpower = 100.0f;
        country.belligerence = 100.0f;
        country.allowed_buildings[kIndustry] = 1;
        country.allow_convoy_escorts = 1;
        if (country.policy) country.policy->sliders[kSliderInterventionism] = 10;
      }
      for (uint32_t id = 1; id <= 12; ++id) {
        Province* p = GetProvince(id);
        Country* owner = CountryTable[OwnerOf(id)];
        p->owner = p->controller = owner;
        owner->owned_provinces.AddTail(id);
        owner->controlled_provinces.AddTail(id);
        owner->national_provinces.AddTail(id);
      }
      auto* factory = new ProvinceDevelopment();
      factory->SetId(kFinishedFactory);
      factory->kind = factory->type = kIndustry;
      factory->size = factory->done = factory->state = 1;
      factory->owner = CountryTable[kEngland];
      CountryTable[kEngland]->developments.AddTail(factory);
    });
    world.Use(TwoMachines::kHost);
  }
  void TearDown() override {
    ClearWeatherPatterns();
    DiplomaticActionCosts.RemoveAll();
    NetworkRefusals().SetClock(nullptr);
    platform::SetDataRoot(".");
  }

  // What both machines must agree on, and what no refused request may change.
  static Snapshot Take() {
    Snapshot s;
    for (uint32_t c : kAll) {
      const Country* country = CountryTable[c];
      s.flags.push_back(country != nullptr);
      if (!country) continue;
      s.values.insert(s.values.end(),
                      {country->money, country->manpower, country->belligerence, country->dissent});
      s.flags.push_back(static_cast<int>(country->developments.GetCount()));
      s.flags.push_back(static_cast<int>(country->relations.master));
      for (uint32_t o : kAll) {
        const Relation& r = country->relations.Get(o);
        s.values.push_back(r.GetValue());
        s.flags.insert(s.flags.end(), {r.war, r.warDeclared, r.access, r.nonAggression, r.warOverride,
                                       country->military_control[o]});
        s.dates.push_back(country->diplomatic_dates[o]);
      }
    }
    for (uint32_t id = 1; id <= 12; ++id) {
      const Province* p = GetProvince(id);
      s.flags.push_back(p->owner ? static_cast<int>(p->owner->GetIndex()) : -1);
      s.flags.push_back(p->controller ? static_cast<int>(p->controller->GetIndex()) : -1);
    }
    for (auto* n = TheGlobals->wars.GetHead(); n; n = n->next)
      if (!n->deleted) s.ids.push_back(*n->value->GetTypedId());
    for (auto* n = TheGlobals->peaceOffers.GetHead(); n; n = n->next)
      if (!n->deleted) s.ids.push_back(*n->value->GetTypedId());
    for (auto* n = TheGlobals->treaties.GetHead(); n; n = n->next)
      if (!n->deleted) s.ids.push_back(*n->value->GetTypedId());
    return s;
  }
  // Both machines agree; the host's view.
  Snapshot Agreed() {
    world.Use(TwoMachines::kHost);
    const Snapshot host = Take();
    world.Use(TwoMachines::kClient);
    EXPECT_TRUE(Take() == host) << "the machines disagree";
    world.Use(TwoMachines::kHost);
    return host;
  }
  std::string Log() const {
    std::ifstream in(root / "savedebug.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A new window of the refusal log, so that the next lines are written.
  static void NextWindow() { g_now += RefusalLog::kWindow + std::chrono::seconds(1); }

  // The client sends, both machines settle: the refusals counted meanwhile, and whether the line
  // came.
  struct Outcome {
    uint64_t refused = 0;
    bool logged = false;
  };
  Outcome FromClient(const std::function<void()>& send, const std::string& line) {
    NextWindow();
    const size_t logged = Log().size();
    const uint64_t before = NetworkRefusals().Count();
    world.Use(TwoMachines::kClient);
    send();
    world.Settle();
    const std::string written = Log().substr(logged);
    return {NetworkRefusals().Count() - before, written.find(line) != std::string::npos};
  }

  static CKQEvent* Message(uint32_t action, uint32_t reply, uint32_t proposer, uint32_t addressed) {
    return new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, action, reply, proposer,
                               addressed, 0, kNullId);
  }
  static CKQEvent* Request(uint16_t type, uint32_t requester, uint32_t target) {
    auto* e = new EventDiplomaticRequest(type, kDiplomacyReceiverId);
    e->Record().target = target;
    e->Record().requester = requester;
    e->Record().firstFlag = 1;
    return e;
  }
  static CKQEvent* Order(uint32_t country, uint32_t kind, uint8_t type, uint16_t province, uint32_t days,
                         float cost, float manpower, uint8_t size = 1) {
    auto* e = new StartDevelopmentEvent(CKQEVT_START_DEVELOPMENT, kEconomyReceiverId, TypedId(3, country),
                                        NewTypedId(), type, 0, province, "", 0, 0, size, days, 0, 0, kind);
    std::memcpy(&e->Record().cost, &cost, sizeof cost);
    std::memcpy(&e->Record().manpower, &manpower, sizeof manpower);
    return e;
  }
  static Country& Of(uint32_t c) { return *CountryTable[c]; }
  // Both machines a week on: the senders' waits are over.
  void WeekLater() {
    GameDate d = world.machine(TwoMachines::kHost).timer.date;
    d.AddDays(8);
    world.SetDate(d);
  }
  // England declares war on Germany as its diplomacy panel sends it; the war on both machines.
  War* EnglandAtWarWithGermany() {
    world.Use(TwoMachines::kClient);
    Of(kEngland).PostSetupWarRequest(kGermany);
    world.Settle();
    WeekLater();
    world.Use(TwoMachines::kHost);
    return Of(kEngland).relations.FindWarWith(kGermany);
  }

  fs::path root;
  TwoMachines world;
  RequestServer economy{&HandleEconomyRequest};
  DiplomacyServer diplomacy[2];
};

// The hand-made messages, one by one: each refused with its line, nothing changed.
TEST_F(HostileRequestsTwoMachines, EachHandMadeRequestIsRefusedWithItsLineAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void()> send;
    const char* line;
  };
  const Case cases[] = {
      {"England annexes Germany by a message",
       [] { PostEventByAuthority(Message(15, 0, kEngland, kGermany)); },
       "the sender may not take the action now"},
      {"England makes France its puppet", [] { PostEventByAuthority(Message(16, 0, kEngland, kFrance)); },
       "the sender may not take the action now"},
      {"England says yes to its own request for military control of Germany",
       [] { PostEventByAuthority(Message(11, 2, kEngland, kGermany)); },
       "an answer to an offer that does not stand"},
      {"a coup in France that comes with a reply",
       [] { PostEventByAuthority(Message(7, 2, kEngland, kFrance)); },
       "an answer to nothing that is answered"},
      {"a yes to a pact Germany never proposed",
       [] { PostEventByAuthority(Message(19, 2, kGermany, kEngland)); },
       "an answer to an offer that does not stand"},
      {"a no to a trade Germany never proposed",
       [] { PostEventByAuthority(Message(18, 1, kGermany, kEngland)); },
       "an answer to a trade never proposed"},
      {"a yes to a request for access Germany never made",
       [] { PostEventByAuthority(Request(CKQEVT_REQ_ACCEPT_MILITARY_ACCESS, kEngland, kGermany)); },
       "an answer to a request for access never made"},
      {"a production order of negative manpower at no cost and in no time",
       [] { PostEventByAuthority(Order(kEngland, kOrderBuilding, kIndustry, 0, 0, 0.0f, -1e9f)); },
       "terms that are not the country's"},
      {"a production order of the longest days",
       [] { PostEventByAuthority(Order(kEngland, kOrderBuilding, kIndustry, 0, 0x7FFFFFFF, 0.0f, -1e9f)); },
       "terms that are not the country's"},
      {"an order of 2^31 days",
       [] {
         const OrderTerms t = BuildingOrderTerms(*CountryTable[kEngland], kIndustry, 1);
         PostEventByAuthority(Order(kEngland, kOrderBuilding, kIndustry, 0, 0x80000000u, t.cost, t.manpower));
       },
       "terms that are not the country's"},
      {"a building in a province Germany owns",
       [] {
         const OrderTerms t = BuildingOrderTerms(*CountryTable[kEngland], kIndustry, 1);
         PostEventByAuthority(Order(kEngland, kOrderBuilding, kIndustry, kGermanProvince,
                                    static_cast<uint32_t>(t.days), t.cost, t.manpower));
       },
       "a building the country may not order there"},
      {"an order in Germany's name",
       [] { PostEventByAuthority(Order(kGermany, kOrderConvoy, kEscorts, 0, 0, 0, 0)); },
       "the sender may not send it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot before = Agreed();
    const Outcome got = FromClient(c.send, c.line);
    EXPECT_EQ(got.refused, 1u);
    EXPECT_TRUE(got.logged) << Log();
    EXPECT_TRUE(Agreed() == before);
  }
  // Germany is still there, and may still declare war on England: no pact was made.
  world.Use(TwoMachines::kHost);
  EXPECT_NE(CountryTable[kGermany], nullptr);
  EXPECT_TRUE(Of(kGermany).CanDeclareWarOn(kEngland, false));
}

// Thirteen insults of France in one hour and two influence actions: the first of each goes,
// the sender's week then runs, even before its send date has come back to the machines.
TEST_F(HostileRequestsTwoMachines, RequestsWithinTheSendersWeekAreRefused) {
  RecordingSink sink;
  const Outcome insults = FromClient(
      [] {
        for (int i = 0; i < 13; ++i) Of(kEngland).PostInsultRequest(kFrance);
      },
      "the sender's week is not over");
  EXPECT_EQ(insults.refused, 12u);
  EXPECT_TRUE(insults.logged);
  const Outcome influence = FromClient(
      [] {
        PostEventByAuthority(Message(6, 0, kEngland, kJapan));
        PostEventByAuthority(Message(6, 0, kEngland, kJapan));
      },
      "the sender may not take the action now");
  EXPECT_EQ(influence.refused, 1u);
  // A declaration on France through the week the insults started, forced by the sender.
  const Snapshot before = Agreed();
  const Outcome forced = FromClient(
      [] {
        PostEventByAuthority(new EventSetupWar(CKQEVT_REQ_SETUP_WAR, kDiplomacyReceiverId, kNullId, kNullId,
                                               kNullId, kEngland, kFrance, 1));
      },
      "the sender may not declare war now");
  EXPECT_EQ(forced.refused, 1u);
  EXPECT_TRUE(forced.logged);
  EXPECT_TRUE(Agreed() == before);
  // Once each: the insult and the influence reached France and Japan on both machines.
  for (uint16_t type : {CKQEVT_EXEC_INSULT, CKQEVT_DIPLOMATIC_EVENT}) {
    int onHost = 0, onClient = 0;
    for (const RecordedEvent& e : sink.events)
      if (e.type == type && e.receiver.type == 3) (e.authority ? onHost : onClient)++;
    EXPECT_EQ(onHost, 1) << type;
    EXPECT_EQ(onClient, 1) << type;
  }
  // A week later the same insult goes through.
  WeekLater();
  const Outcome later = FromClient([] { Of(kEngland).PostInsultRequest(kFrance); }, "refused");
  EXPECT_EQ(later.refused, 0u);
}

// A peace between England and Germany that France accepts, and one that hands England a
// province of Japan: both refused. England's peace as its panel composes it, accepted by
// Germany, ends the war.
TEST_F(HostileRequestsTwoMachines, APeaceOnlyBetweenTheSidesOfItsWarAndAcceptedByTheSideItWasOfferedTo) {
  War* war = EnglandAtWarWithGermany();
  ASSERT_NE(war, nullptr);
  const TypedId warId = *war->GetTypedId();
  // France fights England too, so that its answer passes the old test of a war between them.
  world.Use(TwoMachines::kHost);
  Of(kFrance).PostSetupWarRequest(kEngland);
  world.Settle();
  WeekLater();

  const Snapshot before = Agreed();
  const Outcome japanese = FromClient(
      [&] {
        PostEventByAuthority(new ReqCreatePeaceOfferEvent(
            CKQEVT_REQ_CREATE_PEACE_OFFER, kDiplomacyReceiverId, NewTypedId(), warId, kEngland, kGermany,
            std::vector<uint32_t>{kJapaneseProvince}, std::vector<uint32_t>{kEngland}));
      },
      "a peace outside the war it names");
  EXPECT_EQ(japanese.refused, 1u);
  EXPECT_TRUE(japanese.logged);
  EXPECT_TRUE(Agreed() == before);

  // The offer England's panel sends: a German province for England.
  const TypedId offer = [&] {
    world.Use(TwoMachines::kClient);
    return NewTypedId();
  }();
  const Outcome honest = FromClient(
      [&] {
        PostEventByAuthority(new ReqCreatePeaceOfferEvent(
            CKQEVT_REQ_CREATE_PEACE_OFFER, kDiplomacyReceiverId, offer, warId, kEngland, kGermany,
            std::vector<uint32_t>{kGermanProvince}, std::vector<uint32_t>{kEngland}));
      },
      "refused");
  EXPECT_EQ(honest.refused, 0u);
  const Snapshot offered = Agreed();
  ASSERT_NE(dynamic_cast<Peace*>(FindObject(offer)), nullptr);
  // France, at war with England, "accepts" England's offer to Germany.
  const Outcome byFrance = FromClient(
      [&] {
        auto* accept = new OfferPeaceEvent(CKQEVT_REQ_ACCEPT_PEACE, kDiplomacyReceiverId, offer, kEngland);
        accept->Record().proposer = kFrance;
        PostEventByAuthority(accept);
      },
      "an answer to a peace never offered to the sender");
  EXPECT_EQ(byFrance.refused, 1u);
  EXPECT_TRUE(byFrance.logged);
  EXPECT_TRUE(Agreed() == offered);
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(GetProvince(kGermanProvince)->owner, CountryTable[kGermany]);
  // Germany's player accepts on his own machine: the province changes hands on both.
  Of(kGermany).PostAcceptPeaceRequest(kEngland, offer);
  world.Settle();
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    EXPECT_EQ(GetProvince(kGermanProvince)->owner, CountryTable[kEngland]) << i;
    EXPECT_FALSE(Of(kEngland).IsAtWarWith(kGermany)) << i;
  }
}

// What the client's screens send goes through: a pact proposed by Germany and accepted by
// England, a request for access answered, an order at the country's own terms.
TEST_F(HostileRequestsTwoMachines, TheSameRequestsAsTheScreensSendThemGoThrough) {
  world.Use(TwoMachines::kHost);
  Of(kGermany).PostDiplomaticAction(19, 0, kEngland, 0, 0, kNullId);
  world.Settle();
  const Outcome pact = FromClient([] { Of(kEngland).PostDiplomaticEvent(kGermany); }, "refused");
  EXPECT_EQ(pact.refused, 0u);
  world.Use(TwoMachines::kHost);
  EXPECT_FALSE(Of(kGermany).CanDeclareWarOn(kEngland, false)) << "the pact stands";
  // Answered once: a second yes to the same offer is refused.
  const Outcome again = FromClient([] { Of(kEngland).PostDiplomaticEvent(kGermany); },
                                   "an answer to an offer that does not stand");
  EXPECT_EQ(again.refused, 1u);

  world.Use(TwoMachines::kHost);
  Of(kGermany).PostOfferMilitaryAccessRequest(kEngland);
  world.Settle();
  const Outcome access =
      FromClient([] { Of(kEngland).PostAcceptMilitaryAccessRequest(kGermany); }, "refused");
  EXPECT_EQ(access.refused, 0u);
  world.Use(TwoMachines::kHost);
  EXPECT_TRUE(Of(kGermany).relations.HasAccess(kEngland));

  const Outcome order = FromClient(
      [] {
        const OrderTerms t = ConvoyOrderTerms(*CountryTable[kEngland], kEscorts, 3);
        PostEventByAuthority(
            Order(kEngland, kOrderConvoy, kEscorts, 0, static_cast<uint32_t>(t.days), t.cost, t.manpower, 3));
      },
      "refused");
  EXPECT_EQ(order.refused, 0u);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    EXPECT_EQ(Of(kEngland).developments.GetCount(), 2u) << "the finished factory and the escorts: " << i;
  }
  Agreed();
}

// The table of hostile cases: a request for a country the client does not lead, a second
// diplomatic action within the week, an order of a count no screen sends, a message larger
// than its frame. Each refused with its line; the game goes on on both machines.
TEST_F(HostileRequestsTwoMachines, HostileCasesAreRefusedAndTheGameGoesOn) {
  ScopedValue<GameFacts* (*)()> game(TheSessionState.game, &TwoMachines::RunningGame);
  world.Use(TwoMachines::kClient);
  Of(kEngland).PostOfferMilitaryAccessRequest(kFrance);
  world.Settle();
  struct Case {
    const char* what;
    std::function<void()> send;
    const char* line;
  };
  const Case cases[] = {
      {"an insult in Germany's name", [] { Of(kGermany).PostInsultRequest(kFrance); },
       "the sender may not send it"},
      {"a second request for access within the week",
       [] { Of(kEngland).PostOfferMilitaryAccessRequest(kFrance); },
       "the sender may not take the action now"},
      {"an order of no parts",
       [] {
         const OrderTerms t = ConvoyOrderTerms(*CountryTable[kEngland], kEscorts, 0);
         PostEventByAuthority(Order(kEngland, kOrderConvoy, kEscorts, 0, static_cast<uint32_t>(t.days),
                                    t.cost, t.manpower, 0));
       },
       "a series of no parts"},
      {"a message longer than its frame",
       [&] {
         // Its length claims more bytes than the frame the wire carries.
         auto* insult = Request(CKQEVT_REQ_INSULT, kEngland, kJapan);
         const NetworkEvent bytes(*insult);
         delete insult;
         std::vector<uint8_t> wire(bytes.GetBuffer(), bytes.GetBuffer() + bytes.GetLength());
         const uint16_t claimed = static_cast<uint16_t>(wire.size() + 64);
         std::memcpy(wire.data(), &claimed, sizeof claimed);
         world.machine(TwoMachines::kHost).inbox.push_back(wire);
       },
       "Network message dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot before = Agreed();
    const Outcome got = FromClient(c.send, c.line);
    EXPECT_GE(got.refused, 1u);
    EXPECT_TRUE(got.logged) << Log().substr(Log().size() > 2000 ? Log().size() - 2000 : 0);
    EXPECT_TRUE(Agreed() == before);
  }
  // The clock goes on, and both machines with it.
  world.ListCountries();
  world.Use(TwoMachines::kClient);
  world.ListCountries();
  const GameDate start = world.machine(TwoMachines::kHost).timer.date;
  world.RunHours(30);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    EXPECT_TRUE(TheGameTimer->date.IsAfter(start)) << i;
  }
  Agreed();
}

}  // namespace

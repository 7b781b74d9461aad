// Production orders and convoys over two machines: what a player asks on the client is
// answered by the host alone and carried out on both; what he asks for another's country,
// convoy or order changes nothing anywhere.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "rules/OrderTerms.h"
#include "rules/RequestHelpers.h"
#include "rules/RuleRequests.h"
#include "support/RecordingSink.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 3;   // led by the host's player
constexpr uint32_t kB = 13;  // led by the client's player
const TypedId kConvoyOfA(4712, 500), kConvoyOfB(4712, 501), kOrderOfA(4712, 502);

struct Seen {
  int32_t escortsA, escortsB, transportsB;
  float poolA, poolB;
  std::vector<uint32_t> ordersA, ordersB;  // id numbers, in list order
  uint8_t oilB;
  bool operator==(const Seen&) const = default;
};

class OrdersTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(GameDate(0, 1, 0, 1936), kA, kB, 12, [&](int) {
      TheGameReceiver->SetServer(1, &convoyRequests);
      TheGameReceiver->SetServer(6, &economyRequests);
      for (uint32_t c : {kA, kB}) {
        CountryTable[c]->escorts = 5.0f;
        CountryTable[c]->allow_convoy_escorts = 1;
      }
      for (const auto& [owner, id] : {std::pair{kA, kConvoyOfA}, std::pair{kB, kConvoyOfB}}) {
        auto* convoy = new Convoy(owner);
        convoy->SetId(id);
        for (uint32_t p : {2u, 4u, 5u, 10u}) convoy->route.AddTail(p);
        convoy->start_province = 2;
        convoy->end_province = 10;
        CountryTable[owner]->convoys.AddTail(convoy);
      }
      auto* order = new ConvoyDevelopment();
      order->SetId(kOrderOfA);
      order->owner = CountryTable[kA];
      order->size = 2;
      CountryTable[kA]->developments.AddTail(order);
    });
  }

  static Convoy* ConvoyOf(const TypedId& id) { return dynamic_cast<Convoy*>(FindObject(id)); }
  static std::vector<uint32_t> Orders(const Country& c) {
    std::vector<uint32_t> ids;
    for (auto* n = c.developments.GetHead(); n; n = n->next)
      if (!n->deleted) {
        const uint32_t id = n->value->GetTypedId()->id;  // out of the packed id
        ids.push_back(id);
      }
    return ids;
  }
  Seen Look(int machine) {
    world.Use(machine);
    const Country& a = *CountryTable[kA];
    const Country& b = *CountryTable[kB];
    return {ConvoyOf(kConvoyOfA)->escorts, ConvoyOf(kConvoyOfB)->escorts, ConvoyOf(kConvoyOfB)->transports,
            a.escorts, b.escorts, Orders(a), Orders(b), ConvoyOf(kConvoyOfB)->oil};
  }
  // Both machines agree; the host's view.
  Seen Agreed() {
    const Seen host = Look(TwoMachines::kHost);
    EXPECT_EQ(host, Look(TwoMachines::kClient));
    return host;
  }
  static void AskConvoy(uint16_t type, const TypedId& convoy, uint32_t value) {
    auto* e = new ConvoyEvent(type, kAllServersId);
    e->Record().convoy = convoy;
    e->Record().value = value;
    PostEventByAuthority(e);
  }
  // Two parts of escorts at the country's own terms, as the production screen orders them.
  static void AskOrder(uint32_t country, const TypedId& order) {
    const OrderTerms terms = ConvoyOrderTerms(*CountryTable[country], 1, 2);
    uint32_t cost, manpower;
    std::memcpy(&cost, &terms.cost, sizeof cost);
    std::memcpy(&manpower, &terms.manpower, sizeof manpower);
    PostEventByAuthority(new StartDevelopmentEvent(
        CKQEVT_START_DEVELOPMENT, kEconomyReceiverId, TypedId(3, country), order, 1, 0, 0, "Escorts", 0, 0, 2,
        static_cast<uint32_t>(terms.days), cost, manpower, kOrderConvoy));
  }

  TwoMachines world;
  RequestServer convoyRequests{&HandleConvoyAndUnitRequest};
  RequestServer economyRequests{&HandleEconomyRequest};
};

TEST_F(OrdersTwoMachines, TheClientsRequestsAreAnsweredByTheHostAndCarriedOutOnBoth) {
  RecordingSink sink;
  world.Use(TwoMachines::kClient);
  AskConvoy(CKQEVT_ADD_ESCORTS, kConvoyOfB, 3);
  AskConvoy(CKQEVT_CONVOY_TOGGLE_OIL, kConvoyOfB, 0);
  AskOrder(kB, TypedId(4714, 1));
  world.Settle();
  const Seen seen = Agreed();
  EXPECT_EQ(seen.escortsB, 3);
  EXPECT_FLOAT_EQ(seen.poolB, 2.0f);
  EXPECT_EQ(seen.oilB, 0);
  EXPECT_EQ(seen.ordersB, std::vector<uint32_t>{1});
  // The requests reached the host's servers only; each answer ran once on each machine.
  for (uint16_t type : {CKQEVT_ADD_ESCORTS, CKQEVT_CONVOY_TOGGLE_OIL, CKQEVT_START_DEVELOPMENT}) {
    int onHost = 0, onClient = 0;
    for (const RecordedEvent& e : sink.events)
      if (e.type == type && e.receiver.type != 2) (e.authority ? onHost : onClient)++;
    EXPECT_EQ(onHost, 1) << type;
    EXPECT_EQ(onClient, 1) << type;
  }
}

TEST_F(OrdersTwoMachines, AForgedRequestChangesNothingAnywhere) {
  const Seen before = Agreed();
  world.Use(TwoMachines::kClient);
  // The client's player leads B, not A.
  AskConvoy(CKQEVT_ADD_ESCORTS, kConvoyOfA, 2);
  AskConvoy(CKQEVT_CONVOY_CANCEL, kConvoyOfA, 0);
  AskOrder(kA, TypedId(4714, 2));
  auto* cancel = new OrderIdEvent(CKQEVT_CANCEL_DEVELOPMENT, kEconomyReceiverId);
  cancel->Record().object = kOrderOfA;
  PostEventByAuthority(cancel);
  world.Settle();
  EXPECT_EQ(Agreed(), before);
  world.Use(TwoMachines::kHost);
  EXPECT_NE(ConvoyOf(kConvoyOfA), nullptr);
}

}  // namespace

#include "ai/agents/Trader.h"

#include "country/TradeDesk.h"
#include "platform/GameRandom.h"

void Trader::Activate() {
  CAIAgent::Activate();
  // The first tick is drawn from the authority's generator like every other draw.
  ScheduleTick(2 + platform::AuthorityRand() % 3, 0);
}

void Trader::NotifyTick(int) {
  TraceTick("trader");
  if (country) {
    TradeDesk desk(*country, need, wantsToBuy, wantsToAid, TradeDesk::Style::kMinister, &agreements);
    desk.UpdateNeeds();
    desk.ReviewDeals();
    if (wantsToBuy) offersSent += desk.OfferTrade();
    if (wantsToAid) offersSent += desk.OfferAid();
  }
  ScheduleTick(2 + platform::AuthorityRand() % 4, 0);
}

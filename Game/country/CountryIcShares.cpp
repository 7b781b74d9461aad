// The five IC shares: the economy server's answer sets them; the automatic sliders compute
// them for the player and ask the server for them.
#include <algorithm>
#include <bit>

#include "core/UserSettings.h"
#include "country/Country.h"
#include "data/Research.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "world/LocalPlayerSide.h"

int Country::OnInvestmentChange(CKQEvent* event) {
  // Taken as they come: the server decides whether they add up. A short block from the
  // network is not read.
  const auto* record = RecordOf<RequestInvestmentChangePayload>(event);
  if (!record) return 3;
  const auto& shares = *record;
  // Packed fields: read by value before their bits are taken as floats.
  const auto share = [](uint32_t bits) { return std::bit_cast<float>(bits); };
  consumer = share(shares.consumer);
  production = share(shares.production);
  supply = share(shares.supply);
  reinforcement = share(shares.reinforcement);
  upgrading = share(shares.upgrading);
  return 3;
}

namespace {

// These values index the share, lock and slider arrays, which are also exchanged with the player's
// side, so their order must match the order used there.
enum Share { kConsumer, kProduction, kSupply, kReinforcement, kUpgrading, kShareCount };

// A need over what one whole share makes; nothing is asked of a share that makes nothing.
float Ratio(float need, float perShare) { return perShare > 0.0f ? need / perShare : 0.0f; }

// Before the settings exist every option reads as off.
bool Setting(int32_t UserSettings::*field) { return TheUserSettings && TheUserSettings->*field != 0; }

}  // namespace

float Country::GetDailyUpkeepSum() const {
  float sum = 0.0f;
  for (const ListNode<RegisteredObject*>* n = research_projects.GetHead(); n; n = n->next) {
    // Entries that are not research projects, or have no team, add no cost.
    const auto* project = n->deleted ? nullptr : dynamic_cast<const ResearchProject*>(n->value);
    if (project && project->GetTeam()) sum += project->GetTeam()->GetDailyCost();
  }
  return sum;
}

void Country::AdjustSlidersAutomatically() {
  // The part of the whole not yet given out. Each step takes its share from it, and a later step
  // that revises a share must first put the old one back, or it would be counted twice.
  float remaining = 1.0f;
  float share[kShareCount] = {};
  bool locked[kShareCount] = {};
  LocalPlayerSide* side = GetLocalPlayerSide();
  LocalPlayerSide::IcShareSlider sliders[kShareCount];
  const bool screen = side && side->GetIcShareSliders(sliders);
  if (screen)
    for (int i = 0; i < kShareCount; ++i)
      if (sliders[i].locked) {
        locked[i] = true;
        // The sliders count in thousandths: a locked 250 fixes a share of 0.25.
        share[i] = sliders[i].value * 0.001f;
        remaining -= share[i];
      }
  // Locked shares can bring the rest slightly below zero; the upper bound is held at 0 because
  // std::clamp needs it no lower than the lower one.
  const auto clampToRemaining = [&](float v) { return std::clamp(v, 0.0f, std::max(remaining, 0.0f)); };
  const float capacity = ic < 1 ? 1.0f : static_cast<float>(ic);
  float& c = share[kConsumer];
  float& pr = share[kProduction];
  float& a = share[kSupply];
  float& r = share[kReinforcement];
  float& u = share[kUpgrading];

  const float m = GetMoneyProduction(1.0f);
  // Money going out: the net trade outflow plus the daily cost of the research teams, set against
  // m, the money a whole share would make.
  const float need = res_trade_out[4] - res_trade_in[4] + GetDailyUpkeepSum();
  if (!locked[kConsumer]) {
    c = GetNeededConsumerGoodsShare() + 0.0001f;
    if (money < 200.0f && Ratio(need, m) > c) c = Ratio(need, m);
    c = clampToRemaining(c);
    remaining -= c;
  }

  float b = 0.0f;
  if (!locked[kSupply]) {
    const float n = supplies_need;
    // Stocks below two days' need double the target. The wish b may add a fifth on top and is kept
    // for a second round, after the other claims.
    const float x = supplies < 2.0f * n ? 2.0f * n : n;
    const float y = supplies < 2000.0f && dissent < 0.2f ? x * 1.2f : x;
    a = x - res_trade_in[5];
    b = y - res_trade_in[5];
    // Stock above 2001 is used up first: a need of 30 with 2010 in store leaves 21 to make. b is
    // not reduced, so supply may still be raised later.
    if (supplies > 2001.0f) a = std::max(a - supplies + 2001.0f, 0.0f);
    const float p = GetSuppliesProduction(1.0f);
    a = Ratio(a, p);
    b = Ratio(b, p);
    a = clampToRemaining(a);
    remaining -= a;
  }

  const float inUse = GetProductionICInUse() / capacity + 0.0001f;
  if (!locked[kProduction] && Setting(&UserSettings::autoProduction)) {
    pr = std::min(inUse, remaining);
    remaining -= pr;
  }

  // The first consumer share is given back and worked out again, now that supply and any automatic
  // production have taken theirs.
  if (!locked[kConsumer]) {
    remaining += c;
    if (dissent > 0.0f) c *= 1.3f;
    // Low funds add a twentieth of a whole share's yield: with need 4, m 40 and 100 in hand, v is
    // 6 and the share at least 0.15.
    float v = money < 150.0f ? need + 0.05f * m : need;
    if (money < 5.0f) v = m;
    // Broke: consumer goods take everything that is left.
    if (money < 5.0f) c = std::max(c, 1.0f);
    if (Ratio(v, m) > c) c = Ratio(v, m);
    c = clampToRemaining(c);
    remaining -= c;
  }
  if (!locked[kReinforcement] && Setting(&UserSettings::autoReinforcement)) {
    r = std::min(reinforcement_need / capacity, remaining);
    remaining -= r;
  }
  if (!locked[kUpgrading] && Setting(&UserSettings::autoUpgrade)) {
    u = std::min(upgrade_need / capacity, remaining);
    remaining -= u;
  }
  if (!locked[kSupply] && b > a) {
    remaining += a;
    a = std::min(b, remaining);
    remaining -= a;
  }
  // Served again whatever the setting says; autoProduction only gave it an earlier turn.
  if (!locked[kProduction]) {
    remaining += pr;
    pr = std::min(inUse, remaining);
    remaining -= pr;
  }
  // With dissent, consumer goods take the whole rest, so reinforcement and upgrades below can keep
  // only what they already hold.
  if (!locked[kConsumer] && dissent > 0.0f) {
    c += remaining;
    remaining = 0.0f;
  }
  if (!locked[kReinforcement]) {
    remaining += r;
    r = std::min(reinforcement_need / capacity, remaining);
    remaining -= r;
  }
  if (!locked[kUpgrading]) {
    remaining += u;
    u = std::min(upgrade_need / capacity, remaining);
    remaining -= u;
  }
  // What nobody claimed goes to supply, so the five shares add up to one whole.
  a += remaining;

  // The request takes supply before production, unlike the order of the Share values.
  PostInvestmentChangeRequest(std::bit_cast<uint32_t>(c), std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(pr),
                              std::bit_cast<uint32_t>(r), std::bit_cast<uint32_t>(u));
  if (!screen) return;
  float values[kShareCount];
  // The sliders' own limits bound only what is displayed; the shares already requested are not
  // changed by them.
  for (int i = 0; i < kShareCount; ++i)
    values[i] = std::max(std::min(share[i] * 1000.0f, sliders[i].maximum), sliders[i].minimum);
  side->SetIcShareSliders(values);
}

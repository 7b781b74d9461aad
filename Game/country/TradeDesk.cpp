#include "country/TradeDesk.h"

#include <algorithm>
#include <cmath>

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "country/Deal.h"
#include "country/WarRecord.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticCostMemo.h"
#include "rules/RequestHelpers.h"
#include "rules/TradeRecord.h"
#include "rules/Treaty.h"

using namespace country_eval;

namespace {

constexpr uint32_t kDipTradeAgreement = 21;
constexpr uint32_t kDipCancelTrade = 22;
constexpr int32_t kResourceCount = TradeDesk::kResources;

float Expense(const Country& c, int32_t i) {
  return i == 0 ? c.GetOilDemand() : i == 5 ? c.GetSuppliesDemand() : c.GetPlannedResourceExpense(i);
}

// What the country can spare of a resource a day; what it receives by trade is no spare.
float Spare(const Country& k, int32_t i) {
  const float income = k.GetResourceIncome(i);
  float spare = income - Expense(k, i);
  if (spare > 0.0f) {
    const float t = income - (k.res_produced[i] + k.res_convoy_in[i]);
    spare = (spare - std::min(t, spare)) * 0.9f;
  }
  return spare;
}

float TreatyAmount(const Treaty& t, int32_t i) {
  switch (i) {
    case 0: return t.oil;
    case 1: return t.energy;
    case 2: return t.metal;
    case 3: return t.rareMaterials;
    case 4: return t.money;
    case 5: return t.supplies;
    default: return 0.0f;
  }
}

// Led by the local player or by a player on another machine.
bool IsPlayerLed(uint32_t k) { return CountryControllerTable[k] == 1 || CountryControllerTable[k] == 2; }

int32_t ActionCost(const Country& c, const Country& target) {
  return c.relations.GetDiplomaticActionCost(kDipTradeAgreement, 0, &target);
}

}  // namespace

float TradeDesk::Estimate(float demand, float averageIncome, float ownIncome, float oilCorrection) {
  float x = demand - averageIncome + oilCorrection;
  if (x < 0.0f) {
    const float t = averageIncome - ownIncome;
    x += std::min(t, -x);
  }
  if (x > 0.0f) return x * 1.1f;
  x *= 0.9f;
  return x > -4.0f ? 0.0f : x;
}

void TradeDesk::UpdateNeeds() {
  const Country& c = self;
  // A need that is gone must not keep the offers coming: both wishes start afresh.
  wantsToBuy = 0;
  wantsToAid = 0;
  float buy = 0.0f, sell = 0.0f;
  for (int32_t i = 0; i < kResourceCount; ++i) {
    const float v = c.GetTradeResourceValue(i);
    const float oil = i == 0 ? std::min(0.0f, std::trunc(c.GetOilDemand() - 0.003f * c.GetStockpile(0))) : 0.0f;
    const float x = Estimate(Expense(c, i), c.GetAverageResourceIncome(i), c.res_produced[i] + c.res_convoy_in[i], oil);
    float& n = need[i];
    n = 0.8f * n + 0.2f * x;
    if (n > 0.0f) {
      if (!(i == 4 && c.GetStockpile(4) >= 10.0f)) {
        wantsToBuy = 1;
        buy += v * n;
      }
    } else if (n < 0.0f && i != 4) {
      sell += -n * v;
    }
  }
  wantsToAid = 4.0f * buy < sell ? 1 : 0;
}

void TradeDesk::ReviewDeals() {
  if (!TheGlobals) return;
  Country& c = self;
  const uint32_t own = c.GetIndex();
  const auto review = [&](const Treaty* t) {
    const bool first = t->first == own;
    const uint32_t partner = first ? t->second : t->first;
    if (!GetCountryByIndex(static_cast<int32_t>(partner))) return;
    const bool enemy = style == Style::kAutomation && c.IsAtWarWith(partner);
    if (!enemy && !t->cancel) return;
    const float sign = first ? -1.0f : 1.0f;
    float f[kResourceCount];
    // A factor of 0 would divide by zero: it counts as the least factor.
    float score = (1.0f / std::max(t->efficiency, 0.01f) - 1.0f) * 4.0f;
    bool receives = false;
    for (int32_t i = 0; i < kResourceCount; ++i) {
      f[i] = sign * TreatyAmount(*t, i);
      receives = receives || f[i] > 0.0f;
      const float v = c.GetTradeResourceValue(i), wish = need[i];
      if (wish > 0.0f && f[i] > 0.0f && i != 5)
        score += std::min(wish, f[i]) * v;
      else if (wish >= 0.0f && f[i] < 0.0f)
        score += f[i] * v;
      else if (wish < 0.0f && f[i] < 0.0f)
        score -= std::max(0.0f, wish - f[i]) * v;
    }
    if (first) {
      score *= 0.5f;
      if (c.IsSameAlliance(partner)) score *= 0.5f;
    }
    const float threshold = c.ai_preferences ? c.ai_preferences->trade.cancel_deal_threshold : 4.0f;
    if (score > threshold && receives) {
      c.PostDiplomaticAction(kDipCancelTrade, 3, partner, 0, 0, *t->GetTypedId());
      for (int32_t i = 0; i < kResourceCount; ++i) need[i] += f[i];
    }
  };
  const List<Treaty*>& list = TheGlobals->treaties;
  using Node = ListNode<Treaty*>;
  const auto forEachOwn = [&](const Node* from, auto&& f) {
    for (const Node* n = from; n; n = n->next) {
      const Treaty* t = n->deleted ? nullptr : n->value;
      if (t && t->type == Treaty::kTrade && (t->first == own || t->second == own)) f(t);
    }
  };
  if (!kept) return forEachOwn(list.GetHead(), review);
  const uint64_t version = list.GetVersion();
  const uint32_t count = list.GetCount();
  // With only additions since, each moved the version and the count by one; the last node seen
  // is then still there, and it stands before the added ones when they all went behind it.
  const auto firstAdded = [&]() -> const Node* {
    if (!kept->known || kept->country != own || version >> 32 != kept->version >> 32 ||
        version < kept->version || count < kept->count || version - kept->version != count - kept->count)
      return nullptr;
    const Node* before = list.GetTail();
    for (uint64_t k = version - kept->version; k > 0 && before; --k) before = before->prev;
    if (before != kept->tail) return nullptr;
    return before ? before->next : list.GetHead();
  };
  // The cancellations are only queued: the list stays as it is during the review.
  if (!kept->known || version != kept->version || kept->country != own) {
    const Node* added = firstAdded();
    if (!added) {
      kept->agreements.clear();
      added = list.GetHead();
    }
    forEachOwn(added, [&](const Treaty* t) { kept->agreements.push_back(t); });
    kept->known = true;
    kept->version = version;
    kept->count = count;
    kept->tail = list.GetTail();
    kept->country = own;
  }
  for (const Treaty* t : kept->agreements) review(t);
}

int32_t TradeDesk::OfferAid() {
  Country& c = self;
  if (!c.alliance || c.alliance->GetMembers().GetCount() <= 1) return 0;
  int32_t sent = 0;
  ForEachLive(c.alliance->GetMembers(), [&](uint32_t k) {
    const Country* other = GetCountryByIndex(static_cast<int32_t>(k));
    if (!other || other == &c) return;
    if (c.ai_preferences && c.ai_preferences->trade.IsEmbargoed(k)) return;
    if (other->GetMasterIndex() != 0 && other->GetMasterIndex() != c.GetIndex()) return;
    if (c.GetMasterIndex() != 0 && c.GetMasterIndex() != k) return;
    if (c.money < static_cast<float>(ActionCost(c, *other)) || c.per_country_factor[k] < 0.45f) return;
    Deal deal;
    deal.tradeAgreement = 1;
    bool offered = false;
    for (int32_t i = 0; i < 4; ++i) {
      const float b =
          other->GetResourceIncome(i) - (i == 0 ? other->GetOilDemand() : other->GetPlannedResourceExpense(i));
      const float s = need[i] + 2.0f;
      if (b < -0.1f && s < -0.1f) {
        deal.SetAmount(i, std::min(-b, -s));
        offered = true;
      }
    }
    if (!offered) return;
    c.PostDiplomaticMessage(k, deal.ToTradeRecord(kDipTradeAgreement));
    ++sent;
    for (int32_t i = 0; i < kResourceCount; ++i)
      if (deal.GetAmount(i) > 0.0f) need[i] += deal.GetAmount(i);
  });
  return sent;
}

int32_t TradeDesk::OfferTrade() {
  Country& c = self;
  float v[kResourceCount];
  for (int32_t i = 0; i < kResourceCount; ++i) v[i] = c.GetTradeResourceValue(i);
  const float* n = need;
  const GameDate today = GetGameDate();
  const AIPreferences* prefs = c.ai_preferences;
  float bestScore = 0.0f;
  const Country* best = nullptr;
  DiplomaticCostMemo costs(c.relations, kDipTradeAgreement, 0);
  // With no resource worth less than 0 every partner's purchase and sale are 0 or more, and the
  // sale is at most what all the surpluses are worth: a partner to buy nothing from scores 0,
  // and one whose score cannot pass the best so far even with that whole sale is passed over
  // before its balances for the surpluses are read.
  bool bounded = true;
  float sellCap = 0.0f;
  for (int32_t i = 0; i < kResourceCount; ++i) {
    bounded = bounded && v[i] >= 0.0f;
    if (n[i] < 0.0f) sellCap += -n[i] * v[i];
  }
  for (uint32_t k = 0; k < kCountryCount; ++k) {
    const Country* other = CountryTable[k];
    if (!other || other == &c) continue;
    if (IsAtWarRecord(c, k) || c.relations.Get(k).war) continue;
    if (prefs && prefs->trade.IsEmbargoed(k)) continue;
    if (other->GetMasterIndex() != 0 && other->GetMasterIndex() != c.GetIndex()) continue;
    if (c.GetMasterIndex() != 0 && (c.GetMasterIndex() != k || c.neighbours[k])) continue;
    // The cost of the offer is worked out last, only for a partner that passes the rest: the
    // checks only read the game's state, so their order changes nothing.
    const auto affordable = [&] { return c.money >= static_cast<float>(costs.CostAgainst(other)); };
    // A human partner asked within the last fortnight ends this search: no one is asked
    // this time. The rebels' and the other special classes are led by no human.
    if (IsPlayerLed(k) && DaysBetween(c.diplomatic_dates[k], today) < 14) {
      if (!affordable()) continue;
      return 0;
    }
    const float f = c.per_country_factor[k];
    if (f < 0.45f || !affordable()) continue;
    // A resource neither needed nor in surplus asks nothing of the partner; a needed one and a
    // surplus each add to their own sum, in the order of the resources.
    float buy = 0.0f, sell = 0.0f;
    for (int32_t i = 0; i < kResourceCount; ++i) {
      if (!(n[i] > 0.0f)) continue;
      const float spare = Spare(*other, i);
      if (spare > 0.0f) {
        const float a = std::min(n[i], spare);
        if (a > 0.1f) buy += a * v[i];
      }
    }
    const float favour = 1.0f + 0.04f * static_cast<float>(prefs ? prefs->trade.GetFavored(k) : 0);
    const float cv = 0.2f * static_cast<float>(prefs ? prefs->GetCombatValue(k) : 0);
    const bool divided = cv > (style == Style::kMinister ? 1.0f : 0.0f);
    float r = (c.relations.Get(k).GetValue() + 200.0f) * 0.005f;
    if (r < 1.0f) r = 2.0f * r - 1.0f;
    if (r < 0.0f) r = 0.0f;
    if (c.relations.Get(k).allied) r = 2.0f;
    // Positive: the factor is at least 0.45 and the relation's part at least 0.
    const float weight = ((100.0f - std::min(c.capital_distance[k], 100.0f)) * 0.01f + f + r) / 3.0f;
    if (bounded) {
      if (!(buy > 0.0f) || !(favour > 0.0f)) continue;
      // Each step only grows with its operand: the score is at most this.
      float cap = (std::min(buy, sellCap) + buy) * favour;
      if (divided) cap /= cv;
      if (weight * cap <= bestScore) continue;
    }
    for (int32_t i = 0; i < kResourceCount; ++i) {
      if (!(n[i] < 0.0f)) continue;
      const float b = Sale(-n[i], std::max(0.0f, -Spare(*other, i)));
      if (b > 0.1f) sell += b * v[i];
    }
    float s = (std::min(buy, sell) + buy) * favour;
    if (divided) s /= cv;
    const float score = weight * s;
    if (score > bestScore) {
      bestScore = score;
      best = other;
    }
  }
  if (!best) return 0;
  // The winner's own balances, all six of them.
  float spare[kResourceCount];
  for (int32_t i = 0; i < kResourceCount; ++i) spare[i] = Spare(*best, i);
  float sell = 0.0f;
  for (int32_t i = 0; i < 4; ++i)
    if (n[i] < 0.0f) {
      const float b = Sale(-n[i], std::max(0.0f, -spare[i]));
      if (b > 0.1f) sell += b * v[i];
    }
  const float econ1 = GetMiscEconomy(1);
  const float icf = static_cast<float>(c.ic);
  const float perIc = static_cast<float>(c.GetMinisterModifier(2)) * econ1 * (1.0f + 0.01f * c.supply_modifier);
  const float p = perIc > 0.0f ? c.GetSuppliesDemand() / perIc : 0.0f;
  const float e = icf * econ1 * (0.5f - c.GetNeededConsumerGoodsShare() - p / std::max(icf, 1.0f));
  if (e >= 0.0f) sell += v[5] * e * 0.6f;
  Deal deal;
  deal.tradeAgreement = 1;
  float paid = 0.0f;
  bool asked = false, given = false;
  // A resource worth 0 can be neither priced nor paid with: it is passed over.
  for (int32_t i = 0; i < kResourceCount; ++i) {
    if (n[i] <= 0.0f || spare[i] <= 0.0f || v[i] <= 0.0f) continue;
    const float w = std::min(std::min(n[i], spare[i]) * v[i], sell);
    const float q = w / v[i];
    if (q > 0.1f) {
      deal.SetAmount(i, -q);
      sell -= q * v[i];
      paid += q * v[i];
      asked = true;
    }
  }
  if (!asked) return 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (n[i] >= 0.0f || spare[i] >= 0.0f || v[i] <= 0.0f) continue;
    const float w = std::min(std::min(-n[i], -spare[i]) * v[i], paid);
    const float q = w / v[i];
    if (q > 0.1f) {
      deal.SetAmount(i, q);
      paid -= q * v[i];
      given = true;
    }
  }
  if (paid > 0.0f) {
    for (int32_t i = 0; i < 4; ++i) {
      if (n[i] >= 0.0f || deal.GetAmount(i) + spare[i] < 0.0f || v[i] <= 0.0f) continue;
      const float w = std::min(0.6f * v[i] * (-n[i]), paid);
      const float q = w / (0.6f * v[i]);
      if (q > 0.1f) {
        deal.SetAmount(i, deal.GetAmount(i) + q);
        paid -= w;
        given = true;
      }
    }
    if (paid > 0.0f && e > 0.0f && deal.GetAmount(5) == 0.0f && v[5] > 0.0f) {
      const float w = std::min(0.6f * v[5] * e, paid);
      const float q = w / (0.6f * v[5]);
      if (q > 0.1f) {
        deal.SetAmount(5, q);
        given = true;
      }
    }
  }
  // An offer that only asks is never sent.
  if (!given) return 0;
  c.PostDiplomaticMessage(best->GetIndex(), deal.ToTradeRecord(kDipTradeAgreement));
  for (int32_t i = 0; i < kResourceCount; ++i) need[i] += deal.GetAmount(i);
  return 1;
}

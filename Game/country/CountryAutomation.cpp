// The country's daily management: the tasks a computer country always runs and the local
// player's country runs by his automation switches, pooled brigades put aboard ships, and
// the trade automation (needs, review of agreements, offers to allies and to partners).
#include <algorithm>
#include <cmath>

#include "core/UserSettings.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "country/Deal.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/RequestHelpers.h"
#include "rules/Treaty.h"
#include "rules/TradeRecord.h"

using namespace country_eval;

namespace {

constexpr uint32_t kDipTradeAgreement = 21;
constexpr uint32_t kDipCancelTrade = 22;

bool Switch(int32_t UserSettings::*field) { return TheUserSettings && TheUserSettings->*field != 0; }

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

// The sale of a surplus s to a partner lacking l.
float Sale(float s, float l) { return s <= l ? s : l + 0.6f * (s - l); }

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

int32_t ActionCost(const Country& c, const Country& target) {
  return c.relations.GetDiplomaticActionCost(kDipTradeAgreement, 0, &target);
}

}  // namespace

void Country::RunAutomation(bool gameStart) {
  if (IsAuthority()) RollLeaderLosses();
  if (IsLocalPlayerInControl()) {
    if (Switch(&UserSettings::autoSupplyConvoys) && GameRules.convoy) ManageSupplyConvoys();
    if (Switch(&UserSettings::autoResourceConvoys) && GameRules.production) ManageResourceConvoys();
    if (Switch(&UserSettings::autoConvoyUpkeep) && GameRules.convoy) MaintainConvoys();
    if (Switch(&UserSettings::autoAssignLeaders)) AssignLeaders();
    const bool naval = Switch(&UserSettings::autoNavalUnits), second = Switch(&UserSettings::autoNavalSecond);
    if (naval || second) AttachPooledBrigades(naval, second);
    if (Switch(&UserSettings::autoPromoteLeaders)) PromoteLeaders();
    CancelConvoysWithoutAccess();
    const bool offers = Switch(&UserSettings::autoTradeCreate);
    // Trade is reviewed on two days of every three.
    if ((offers || Switch(&UserSettings::autoTradeReply)) && (GetGameDate().day + 1) % 3 != 0) {
      UpdateTradeNeeds();
      ReviewTradeAgreements();
      if (offers) {
        if (wants_to_buy) MakeTradeOffer();
        if (can_sell) OfferResourcesToAllies();
      }
    }
    if (!gameStart && Switch(&UserSettings::autoSliders)) AdjustSlidersAutomatically();
  } else if (IsComputerControlled()) {
    if (GameRules.convoy) ManageSupplyConvoys();
    if (GameRules.production) ManageResourceConvoys();
    if (GameRules.convoy) MaintainConvoys();
    AssignLeaders();
    PromoteLeaders();
    CancelConvoysWithoutAccess();
    AttachPooledBrigades(true, false);
  }
}

// The second switch is passed on and has no effect.
void Country::AttachPooledBrigades(bool naval, bool) {
  if (!naval) return;
  for (const ListNode<Division*>* n = division_pool.GetHead(); n; n = n->next) {
    Division* brigade = n->deleted ? nullptr : n->value;
    if (!brigade || brigade->type != kNoDivisionType || !brigade->HasBrigade()) continue;
    for (const ListNode<Unit*>* u = units.GetHead(); u; u = u->next) {
      Unit* unit = u->deleted ? nullptr : u->value;
      if (!unit || unit->divisions.IsEmpty() || !unit->IsNaval() || unit->GetController() != this) continue;
      for (const ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next) {
        Division* ship = d->deleted ? nullptr : d->value;
        if (!ship || !ship->CanTakeBrigade() || !CanAttachBrigade(ship, brigade)) continue;
        PostAddBrigade(*GetTypedId(), *ship->GetTypedId(), brigade);
        return;  // one brigade a pass
      }
    }
  }
}

void Country::UpdateTradeNeeds() {
  can_sell = 0;
  float buy = 0.0f, sell = 0.0f;
  for (int32_t i = 0; i < kResourceKinds; ++i) {
    const float v = GetTradeResourceValue(i);
    const float avg = GetAverageResourceIncome(i);
    float x = Expense(*this, i) - avg;
    if (i == 0) x += std::min(0.0f, std::trunc(GetOilDemand() - 0.003f * GetStockpile(0)));
    if (x < 0.0f) {
      const float t = avg - (res_produced[i] + res_convoy_in[i]);
      x += std::min(t, -x);
    }
    if (x > 0.0f) {
      x *= 1.1f;
    } else {
      x *= 0.9f;
      if (x > -4.0f) x = 0.0f;
    }
    float& need = trade_needs[i];
    need = 0.8f * need + 0.2f * x;
    if (need > 0.0f) {
      if (!(i == 4 && GetStockpile(4) >= 10.0f)) {
        wants_to_buy = 1;
        buy += v * need;
      }
    } else if (need < 0.0f && i != 4) {
      sell += -need * v;
    }
  }
  can_sell = 4.0f * buy < sell ? 1 : 0;
}

void Country::ReviewTradeAgreements() {
  if (!TheGlobals) return;
  for (const ListNode<Treaty*>* n = TheGlobals->treaties.GetHead(); n; n = n->next) {
    const Treaty* t = n->deleted ? nullptr : n->value;
    if (!t || t->type != Treaty::kTrade || (t->first != GetIndex() && t->second != GetIndex())) continue;
    const bool first = t->first == GetIndex();
    const uint32_t partner = first ? t->second : t->first;
    if (!GetCountryByIndex(static_cast<int32_t>(partner))) continue;
    if (!IsAtWarWith(partner) && !t->cancel) continue;
    const float sign = first ? -1.0f : 1.0f;
    float f[kResourceKinds];
    // A factor of 0 would divide by zero: it counts as the least factor.
    float score = (1.0f / std::max(t->efficiency, 0.01f) - 1.0f) * 4.0f;
    bool receives = false;
    for (int32_t i = 0; i < kResourceKinds; ++i) {
      f[i] = sign * TreatyAmount(*t, i);
      receives = receives || f[i] > 0.0f;
      const float v = GetTradeResourceValue(i), need = trade_needs[i];
      if (need > 0.0f && f[i] > 0.0f && i != 5)
        score += std::min(need, f[i]) * v;
      else if (need >= 0.0f && f[i] < 0.0f)
        score += f[i] * v;
      else if (need < 0.0f && f[i] < 0.0f)
        score -= std::max(0.0f, need - f[i]) * v;
    }
    if (first) {
      score *= 0.5f;
      if (IsSameAlliance(partner)) score *= 0.5f;
    }
    const float threshold = ai_preferences ? ai_preferences->trade.cancel_deal_threshold : 4.0f;
    if (score > threshold && receives) {
      PostDiplomaticAction(kDipCancelTrade, 3, partner, 0, 0, *t->GetTypedId());
      for (int32_t i = 0; i < kResourceKinds; ++i) trade_needs[i] += f[i];
    }
  }
}

void Country::OfferResourcesToAllies() {
  if (!alliance || alliance->GetMembers().GetCount() <= 1) return;
  ForEachLive(alliance->GetMembers(), [&](uint32_t k) {
    const Country* other = GetCountryByIndex(static_cast<int32_t>(k));
    if (!other || other == this) return;
    if (ai_preferences && ai_preferences->trade.IsEmbargoed(k)) return;
    if (other->GetMasterIndex() != 0 && other->GetMasterIndex() != GetIndex()) return;
    if (GetMasterIndex() != 0 && GetMasterIndex() != k) return;
    if (money < static_cast<float>(ActionCost(*this, *other)) || per_country_factor[k] < 0.45f) return;
    Deal deal;
    deal.tradeAgreement = 1;
    bool offered = false;
    for (int32_t i = 0; i < 4; ++i) {
      const float b = other->GetResourceIncome(i) - (i == 0 ? other->GetOilDemand() : other->GetPlannedResourceExpense(i));
      const float s = trade_needs[i] + 2.0f;
      if (b < -0.1f && s < -0.1f) {
        deal.SetAmount(i, std::min(-b, -s));
        offered = true;
      }
    }
    if (!offered) return;
    PostDiplomaticMessage(k, deal.ToTradeRecord(kDipTradeAgreement));
    for (int32_t i = 0; i < kResourceKinds; ++i)
      if (deal.GetAmount(i) > 0.0f) trade_needs[i] += deal.GetAmount(i);
  });
}

void Country::MakeTradeOffer() {
  float v[kResourceKinds];
  for (int32_t i = 0; i < kResourceKinds; ++i) v[i] = GetTradeResourceValue(i);
  const float* n = trade_needs;
  const GameDate today = GetGameDate();
  float bestScore = 0.0f;
  const Country* best = nullptr;
  for (uint32_t k = 0; k < kCountryCount; ++k) {
    const Country* other = CountryTable[k];
    if (!other || other == this) continue;
    if (IsAtWarWith(k) || relations.Get(k).war) continue;
    if (ai_preferences && ai_preferences->trade.IsEmbargoed(k)) continue;
    if (money < static_cast<float>(ActionCost(*this, *other))) continue;
    if (other->GetMasterIndex() != 0 && other->GetMasterIndex() != GetIndex()) continue;
    if (GetMasterIndex() != 0 && (GetMasterIndex() != k || neighbours[k])) continue;
    // A human partner asked within the last fortnight is not asked again yet.
    if (CountryControllerTable[k] != 0 && DaysBetween(diplomatic_dates[k], today) < 14) return;
    float buy = 0.0f, sell = 0.0f;
    for (int32_t i = 0; i < kResourceKinds; ++i) {
      const float spare = Spare(*other, i);
      if (n[i] > 0.0f && spare > 0.0f) {
        const float a = std::min(n[i], spare);
        if (a > 0.1f) buy += a * v[i];
      }
      if (n[i] < 0.0f) {
        const float b = Sale(-n[i], std::max(0.0f, -spare));
        if (b > 0.1f) sell += b * v[i];
      }
    }
    float s = (std::min(buy, sell) + buy) *
              (1.0f + 0.04f * static_cast<float>(ai_preferences ? ai_preferences->trade.GetFavored(k) : 0));
    const float c = 0.2f * static_cast<float>(ai_preferences ? ai_preferences->GetCombatValue(k) : 0);
    if (c > 0.0f) s /= c;
    float r = (relations.Get(k).GetValue() + 200.0f) * 0.005f;
    if (r < 1.0f) r = 2.0f * r - 1.0f;
    if (r < 0.0f) r = 0.0f;
    if (relations.Get(k).allied) r = 2.0f;
    const float f = per_country_factor[k];
    if (f < 0.45f) continue;
    const float score = ((100.0f - std::min(capital_distance[k], 100.0f)) * 0.01f + f + r) / 3.0f * s;
    if (score > bestScore) {
      bestScore = score;
      best = other;
    }
  }
  if (!best) return;
  float spare[kResourceKinds];
  for (int32_t i = 0; i < kResourceKinds; ++i) spare[i] = Spare(*best, i);
  float sell = 0.0f;
  for (int32_t i = 0; i < 4; ++i)
    if (n[i] < 0.0f) {
      const float b = Sale(-n[i], std::max(0.0f, -spare[i]));
      if (b > 0.1f) sell += b * v[i];
    }
  const float econ1 = GetMiscEconomy(1);
  const float icf = static_cast<float>(ic);
  const float perIc = static_cast<float>(GetMinisterModifier(2)) * econ1 * (1.0f + 0.01f * supply_modifier);
  const float p = perIc > 0.0f ? GetSuppliesDemand() / perIc : 0.0f;
  const float e = icf * econ1 * (0.5f - GetNeededConsumerGoodsShare() - p / std::max(icf, 1.0f));
  if (e >= 0.0f) sell += v[5] * e * 0.6f;
  Deal deal;
  deal.tradeAgreement = 1;
  float paid = 0.0f;
  bool asked = false, given = false;
  // A resource worth 0 can be neither priced nor paid with: it is passed over.
  for (int32_t i = 0; i < kResourceKinds; ++i) {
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
  if (!asked) return;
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
  if (!given) return;
  PostDiplomaticMessage(best->GetIndex(), deal.ToTradeRecord(kDipTradeAgreement));
  for (int32_t i = 0; i < kResourceKinds; ++i) trade_needs[i] += deal.GetAmount(i);
}

#include "ai/agents/ProductionAgent.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/Garrison.h"
#include "core/Identity.h"
#include "core/Prefetch.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Development.h"
#include "rules/DevelopmentRequest.h"
#include "rules/RequestHelpers.h"
#include "rules/UnitNames.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

constexpr int32_t kMilitiaType = 11;
constexpr int32_t kStrategicBomber = 14;
constexpr int32_t kNavalBomber = 16;
constexpr int32_t kInterceptor = 13;
constexpr int32_t kPoliceBrigade = 12;

int Rand() { return platform::AuthorityRand(); }

// Whole days between two dates of the 30-day calendar.
int32_t DaysFromTo(const GameDate& from, const GameDate& to) { return (to.ToHours() - from.ToHours()) / 24; }

// Class 0 is land and 1 is air; any other value asks for ships, types 21 to 30.
bool ClassOfType(int32_t type, int32_t cls) {
  if (cls == 0) return IsLandDivisionType(type);
  if (cls == 1) return IsAirDivisionType(type);
  return type >= 21 && type <= 30;
}

// A brigade fits land divisions as 1..13, ships as 14 and above, air wings as 15.
bool BrigadeFitsClass(int32_t brigade, int32_t type) {
  if (IsLandDivisionType(type)) return brigade >= 1 && brigade <= 13;
  if (IsAirDivisionType(type)) return brigade == kEscortBrigade;
  return brigade >= 14;
}

}  // namespace

ProductionAgent::ProductionAgent(King* creator) : CAIAgent(creator ? creator->GetCountry() : nullptr), king(creator) {}

CAIAgent* ProductionAgent::GetOwner() { return king; }

void ProductionAgent::Activate() {
  CAIAgent::Activate();
  ScheduleTick(1, 0);
}

void ProductionAgent::NotifyTick(int) {
  // Leaves before booking the next tick, so with production switched off the agent's own chain of
  // ticks ends here.
  if (!GameRules.production) return;
  // One or two units ahead at random. It is booked before the work, so an early return in the
  // steps below does not stop the agent.
  ScheduleTick(1 + (Rand() & 1), 0);
  // The split walks every division first: meanwhile the preferences that building reads come.
  if (country && country->ai_preferences) {
    const AIPreferences& prefs = *country->ai_preferences;
    AskForLines(&prefs.military, sizeof prefs.military);
    AskForLines(&prefs.construction, sizeof prefs.construction);
    AskForLine(&prefs.desperation);
  }
  Evaluate();
  // The budget is read from the country's production field, not from the split that Evaluate has
  // just worked out.
  BuildUnits();
}

// ---- The IC split

ProductionAgent::Split ProductionAgent::ComputeSplit() const {
  // The shares are settled in order of need: supplies and consumer goods first, then
  // reinforcement, upgrades and production from the rest. Without a country the default split is
  // returned.
  Split split;
  if (!country) return split;
  const Country& c = *country;
  const AIPreferences* prefs = c.ai_preferences;
  // At least 1, because needs are divided by it to turn them into shares.
  const float ic = static_cast<float>(std::max(c.GetIC(), 1));
  const float stock = c.supplies, manpower = c.manpower, dissent = c.dissent, money = c.money;
  const bool atWar = c.IsAtWar();

  float consumer = c.GetNeededConsumerGoodsShare();
  // The share the country needs before dissent, war or money change it; kept as a floor for the
  // last step.
  const float minConsumer = consumer;

  // Two measures of the same divisions' supply use are summed side by side, and the higher one is
  // planned for.
  float a = 0.0f, b = 0.0f;
  for (const ListNode<Unit*>* u = c.units.GetHead(); u; u = u->next)
    if (const Unit* unit = u->deleted ? nullptr : u->value)
      for (const ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
        if (const Division* division = d->deleted ? nullptr : d->value) {
          a += division->GetSupplyUse();
          b += division->GetDailySupplyConsumption();
        }
  float need = std::max(a, b);
  // The country's own figure is heeded just while the stock lasts less than seven days of the
  // need.
  if (c.supplies_need > need && stock < 7.0f * need) need = c.supplies_need;

  // What one whole share of the IC makes of supplies; nothing is asked of a share that
  // makes nothing.
  const float perShare =
      GetMiscEconomy(1) * static_cast<float>(c.GetMinisterModifier(2)) * (1.0f + c.supply_modifier * 0.01f);
  // A need of 20 with a whole share making 2 per IC and 50 IC asks for 20 / 2 / 50 = 0.2 of the
  // industry.
  float supplies = perShare > 0.0f ? need / perShare / ic : 0.0f;
  // The order matters, since the addition comes before the factors: 0.2 becomes 0.3, below seven
  // days of stock 0.33, and below one day about 0.41.
  if (stock < 10000.0f) supplies += 0.1f;
  if (stock < 7.0f * need) supplies *= 1.1f;
  if (stock < need) supplies *= 1.25f;
  // At war, armies picked for an offensive may raise the share. If they need twice the stock, (2 -
  // 0.8) / 12 adds 0.1; from 2.6 times the stock on, the extra stays at 0.15. Below 0.8 times
  // nothing is added.
  if (atWar && king) {
    List<Unit*> offensive;
    garrison::ForEachLive(king->GetFronts(), [&](Front* front) { front->SelectOffensiveArmies(offensive); });
    // Without a stock any need is more than it holds; nothing needed asks for nothing.
    const float offensiveNeed = c.GetSupplyNeed(offensive);
    float x = 0.0f;
    if (stock > 0.0f)
      x = (offensiveNeed / stock - 0.8f) / 12.0f;
    else if (offensiveNeed > 0.0f)
      x = 1.0f;
    if (x > 0.15f)
      supplies += 0.15f;
    else if (x > 0.0f)
      supplies += x;
  }
  // A large stock lowers the share step by step: 50 times the IC takes a quarter off, and 125
  // times brings it to 0. Beyond that it would turn negative, hence the clamp that follows.
  if (stock > 25.0f * ic) supplies -= (stock / (25.0f * ic) - 1.0f) * supplies * 0.25f;
  supplies = std::max(supplies, 0.0f);

  if (dissent > 1.0f) {
    // At war dissent adds at least 0.1: dissent 5 would give 0.05 and is lifted, 20 gives 0.2. In
    // peace the share is doubled instead.
    if (atWar)
      consumer += std::max(dissent * 0.01f, 0.1f);
    else
      consumer *= 2.0f;
  } else if (!atWar && money < 300.0f) {
    // At peace with little money, extra consumer goods are made, twice as much for a major power.
    consumer += c.IsMajorPower() ? 0.1f : 0.05f;
  }
  if (supplies + consumer > 1.0f) {
    supplies = std::min(supplies, 1.0f);
    consumer = std::min(consumer, 1.0f);
    // When both do not fit, supplies go first in a war with dissent below 35; otherwise consumer
    // goods do. The two then fill the whole industry and the rest is 0.
    if (atWar && dissent < 35.0f)
      consumer = 1.0f - supplies;
    else
      supplies = 1.0f - consumer;
  }
  float rest = 1.0f - (supplies + consumer);
  float upgrade = c.GetUpgradeNeed() / ic;
  float reinforcement = c.GetReinforcementNeed() / ic;
  float production = 0.0f;
  if (manpower >= 5.0f) {
    // Takes the smallest of need, preference and what is left, with 0.1 standing in for a missing
    // preference. With 0.5 left, a need of 0.3 and a preference of 0.1, it gets 0.1 and leaves 0.4
    // for upgrades and production. Anything below 0 becomes 0, so it cannot enlarge the shares
    // after it.
    reinforcement = std::min({reinforcement, prefs ? prefs->reinforcement : 0.1f, rest});
    if (reinforcement <= 0.0f) reinforcement = 0.0f;
    rest -= reinforcement;
    upgrade = std::min({upgrade, prefs ? prefs->upgrading : 0.1f, rest});
    if (upgrade <= 0.0f) upgrade = 0.0f;
    rest -= upgrade;
    // In the last 100 days new units would hardly be ready, so what production would get goes to
    // consumer goods.
    if (TheGlobals && DaysFromTo(GetGameDate(), TheGlobals->endDate) < 100) {
      consumer += rest;
      rest = 0.0f;
    }
    production = rest;
  } else {
    // Below 5 manpower BuildUnits orders nothing, so production gets just enough to carry on the
    // orders that are not halted. There is no reinforcement, and the remainder goes to consumer
    // goods.
    reinforcement = 0.0f;
    upgrade = std::max(std::min(upgrade, rest), 0.0f);
    rest -= upgrade;
    float running = 0.0f;
    for (const ListNode<Development*>* n = c.developments.GetHead(); n; n = n->next)
      if (const Development* d = n->deleted ? nullptr : n->value; d && !d->halted) running += d->cost;
    production = std::max(std::min(running / ic, rest), 0.0f);
    rest -= production;
    consumer += rest;
  }
  const float total = supplies + consumer + upgrade + reinforcement + production;
  // The cuts made above when supplies and goods did not fit must not push consumer goods below the
  // floor noted at the start.
  if (total > 0.0f && consumer / total < minConsumer) consumer = total * minConsumer;
  split.consumer = consumer;
  split.production = production;
  split.supplies = supplies;
  split.reinforcement = reinforcement;
  split.upgrade = upgrade;
  return split;
}

void ProductionAgent::Evaluate() {
  if (!country) return;
  const Split s = ComputeSplit();
  // The request carries integers, so the floats travel as their bit patterns and have to be turned
  // back the same way. The order is consumer goods, supplies, production, reinforcement, upgrades.
  country->PostInvestmentChangeRequest(std::bit_cast<uint32_t>(s.consumer), std::bit_cast<uint32_t>(s.supplies),
                                       std::bit_cast<uint32_t>(s.production),
                                       std::bit_cast<uint32_t>(s.reinforcement), std::bit_cast<uint32_t>(s.upgrade));
}

// ---- Building

void ProductionAgent::ChooseBrigades(int32_t type, int32_t (&brigades)[5]) const {
  // 0 means an empty slot. Clearing first lets the early returns below leave a valid, empty
  // choice.
  for (int32_t& b : brigades) b = 0;
  if (!country) return;
  const Country& c = *country;
  switch (type) {
    case kHeadquarters:
      brigades[0] = kAntiAirBrigade;
      return;
    case kGarrison:
      // Outside democracies two garrisons in three get the police brigade; the others, and those
      // of democracies, get anti-tank or anti-air with even odds.
      if (!c.IsDemocratic() && Rand() % 3 > 0)
        brigades[0] = kPoliceBrigade;
      else
        brigades[0] = (Rand() & 1) ? kAntiTankBrigade : kAntiAirBrigade;
      return;
    case kCarrier: brigades[0] = kCagBrigade; return;
    case kStrategicBomber:
    case kTacticalBomber: brigades[0] = kEscortBrigade; return;
    default: break;
  }
  const AIPreferences* prefs = c.ai_preferences;
  // Capped at 5, the size of the caller's array.
  const int32_t slots = std::min(Country::MapUnitKindToSlotGroup(type), 5);
  // The position is kept from one draw to the next, so later draws look just at the remaining
  // brigades. Once a draw runs off the end, the draws after it find nothing.
  int32_t at = 0, taken = 0;
  for (int32_t draw = 0; draw < slots; ++draw) {
    // Weights are read as percentages along one line. With fitting brigades at 30 and 50, a roll
    // of 40 passes the first (40 - 30 = 10) and takes the second. A roll of 85 takes neither and
    // leaves the slot empty.
    int32_t r = Rand() % 100;
    for (; at < kBrigadeTypeCount; ++at) {
      if (!BrigadeFitsClass(at, type)) continue;
      // Without preferences all weights are 0 and no brigade is drawn.
      const float weight = prefs ? prefs->military.brigade_weights[at] : 0.0f;
      const bool chosen = std::find(brigades, brigades + taken, at) != brigades + taken;
      if (c.brigade_type_active[at] && IsBrigadeAllowedForDivision(at, type) && !chosen &&
          static_cast<float>(r) < weight) {
        // The next draw walks on from this one: taken, it only counts its share there.
        brigades[taken++] = at;
        break;
      }
      // A brigade that fits the class but is inactive or not allowed still takes its weight off
      // the roll, so its share falls to the next one that can be had.
      r -= static_cast<int32_t>(weight);
    }
  }
}

// Starts from a high count and lowers it by industry, type, the next model and the time left.
// Returns 0 when even one unit would come too late. The country must exist; BuildUnits has checked
// it.
int32_t ProductionAgent::GetBatchSize(int32_t type, int32_t brigade, int32_t model, int32_t brigadeModel) const {
  const Country& c = *country;
  const GameDate today = GetGameDate();
  int32_t count = 99;
  // A small industry builds ships and aircraft one by one.
  if (c.GetIC() < 40 && !IsLandDivisionType(type)) count = 1;
  if (type == kGarrison || type == kMilitiaType) count = 1;
  const int32_t days1 = c.GetUnitBuildDays(type, brigade, model, brigadeModel, 1);
  // The next model of the type; past the newest the list's first (an old year) stands in.
  if (const DivisionModel* next = Globals::GetUnitTypeListEntry(type, model + 1)) {
    // The batch should be done about when the next model comes: with 200 days to go and 49 days
    // for one unit, 200 / 50 + 1 gives 5. If the next model's date has passed already, a single
    // unit is ordered.
    const GameDate due(0, 0, 9, static_cast<int>(next->year));
    if (due.IsAfter(today))
      count = std::min(count, DaysFromTo(today, due) / (std::max(days1, 0) + 1) + 1);
    else
      count = 1;
  }
  count = std::max(count, 1);
  const AIPreferences* prefs = c.ai_preferences;
  GameDate endLimit = TheGlobals ? TheGlobals->endDate : today;
  // A series must be finished three months before the game ends to be of use.
  endLimit.AddMonths(-3);
  const int32_t daysToEnd = DaysFromTo(today, endLimit);
  int32_t limit = daysToEnd;
  if (!c.IsAtWar()) {
    // Batch limits are in days of building time, not in units, and cannot reach past the end date.
    limit = std::min(daysToEnd, prefs ? prefs->military.max_batch_peace : 800);
  } else {
    bool threatened = false;
    if (const CountryArea* home = c.GetCapitalArea())
      for (const ListNode<AreaLink*>* l = home->links.GetHead(); l && !threatened; l = l->next)
        if (const AreaLink* link = l->deleted ? nullptr : l->value; link && link->area)
          if (const Country* holder = link->area->GetController())
            threatened = c.IsAtWarWith(holder->GetIndex());
    // Threat alone is not enough: manpower must also be low for the size of the industry, for
    // example below 9000 at 50 IC.
    const bool homeFront = threatened && c.manpower < 180.0f * static_cast<float>(c.GetIC());
    limit = std::min(daysToEnd, prefs ? (homeFront ? prefs->military.max_batch_home_front
                                                   : prefs->military.max_batch_war)
                                      : 500);
  }
  while (count >= 1 && c.GetUnitBuildDays(type, brigade, model, brigadeModel, count) > limit) --count;
  // Even one unit may take longer than the batch limit. It is still built if it is ready before
  // the end limit.
  if (count < 1) count = days1 < daysToEnd ? 1 : 0;
  return count;
}

// Finished divisions are deployed before the manpower test, as placing them is worth doing even
// when nothing new can be ordered.
void ProductionAgent::BuildUnits() {
  if (!country) return;
  Country& c = *country;
  DeployForcePool();
  if (c.manpower < 5.0f) return;
  PlanConstruction();
  // Has to come before ChooseDivisionType, which compares these counts with what is wanted.
  CountUnits();
  int32_t type = ChooseDivisionType();
  // Settled by the first choice and kept for the whole call. In such a run just militia series
  // count against the budget, so other orders already running do not hold militia back.
  const bool militiaRun = type == kMilitiaType;
  float used = 0.0f;
  // The index lists the live orders in list order, each with its kind.
  for (const ProductionPassIndex::Entry& e : liveOrders.Of(c.developments)) {
    const Development* d = e.order;
    if (d->IsSeriesFinished()) continue;
    if (militiaRun && !(e.kind == BuildKind::kDivision && d->type == kMilitiaType)) continue;
    used += d->cost;
  }
  // With 100 IC and a production share of 0.4 the orders may cost 40 in all, running ones
  // included.
  const float budget = static_cast<float>(std::max(c.GetIC(), 1)) * c.production;
  // Each pass orders a series or ends; a database of near-free divisions could still order
  // without end, so one call orders at most kMaxOrdersPerCall series.
  constexpr int kMaxOrdersPerCall = 64;
  for (int orders = 0; budget > used && orders < kMaxOrdersPerCall; ++orders) {
    int32_t brigades[5];
    ChooseBrigades(type, brigades);
    int32_t brigadeModels[5];
    // -1 marks a slot without a brigade.
    for (int i = 0; i < 5; ++i) brigadeModels[i] = brigades[i] ? c.GetBestBrigadeModel(brigades[i]) : -1;
    const int32_t model = c.GetBestDivisionModel(type);
    int32_t count = GetBatchSize(type, brigades[0], model, brigadeModels[0]);
    // Manpower is per unit of the series; the loop that follows shrinks the series until the
    // country can man it.
    const float per = c.GetUnitManpower(type, brigades[0], model, brigadeModels[0]);
    while (count > 0 && static_cast<float>(count) * per > c.manpower) --count;
    // Ends the call instead of trying another type: the counts are unchanged, so the choice would
    // mostly come out the same.
    if (count < 1) return;
    const int32_t days = c.GetUnitBuildDays(type, brigades[0], model, brigadeModels[0], count);
    const float cost = c.GetUnitBuildCost(type, brigades[0], model, brigadeModels[0]);
    if (type >= 21) {
      // Ships with room for attachments get the naval brigades nobody builds yet.
      int32_t freeSlots = 0;
      for (const ListNode<Unit*>* u = c.units.GetHead(); u; u = u->next)
        if (const Unit* unit = u->deleted ? nullptr : u->value)
          for (const ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
            if (const Division* ship = d->deleted ? nullptr : d->value; ship && ship->type == type)
              freeSlots += std::max(Country::MapUnitKindToSlotGroup(type) - ship->GetBrigadeCount(), 0);
      // Brigades are built for ships already afloat just when more than five slots of this type
      // are free.
      if (freeSlots > 5)
        for (int32_t brigade = 16; brigade <= 26; ++brigade) {
          if (!c.brigade_type_active[brigade] || !IsBrigadeAllowedForDivision(brigade, type)) continue;
          // One order at a time per kind of brigade; a kind already in the list of developments is
          // left out.
          bool running = false;
          for (const ListNode<Development*>* n = c.developments.GetHead(); n && !running; n = n->next)
            running = !n->deleted && n->value && n->value->IsBrigadeDevelopment() && n->value->extra == brigade;
          if (running) continue;
          const int32_t best = c.GetBestBrigadeModel(brigade);
          DevelopmentRequest order(NewTypedId());
          order.extra = static_cast<int8_t>(brigade);
          order.model = static_cast<int8_t>(best);
          order.size = 1;
          order.province = static_cast<uint16_t>(c.GetSupplyCapital());
          order.days = std::max(c.GetBrigadeBuildDays(brigade, best, 1), 1);
          order.cost = c.GetBrigadeBuildCost(brigade, best);
          order.manpower = c.GetBrigadeManpower(brigade, best);
          order.SetName(c.GetBrigadeModelName(brigade, best));
          c.PostStartBrigadeDevelopment(order, static_cast<uint8_t>(best));
        }
    }
    // Manpower is read again here, after the brigade orders have been posted.
    if (static_cast<float>(count) * per > c.manpower) return;
    unitsOrdered[type] += count;
    // The id is made before the order so that the priority request further down can name the same
    // series.
    const TypedId id = NewTypedId();
    DevelopmentRequest order(id);
    order.type = static_cast<int8_t>(type);
    order.extra = static_cast<int8_t>(brigades[0]);
    order.brigadeModel = static_cast<int8_t>(brigadeModels[0]);
    // The first brigade has fields of its own, and the other four follow in the arrays, moved down
    // by one.
    for (int i = 0; i < 4; ++i) {
      order.extras[i] = static_cast<int8_t>(brigades[i + 1]);
      order.brigadeModels[i] = static_cast<int8_t>(brigadeModels[i + 1]);
    }
    order.province = static_cast<uint16_t>(c.GetSupplyCapital());
    // Just a single unit gets its name now; a series is sent with an empty one.
    const char* name = count == 1 ? MakeDivisionName(&c, type) : "";
    order.SetName(name ? name : "");
    order.model = static_cast<int8_t>(model);
    // The size travels in one byte, hence the upper limit of 255.
    order.size = static_cast<uint8_t>(std::clamp(count, 1, 255));
    order.days = std::max(days, 1);
    order.cost = cost;
    order.manpower = per;
    c.PostStartDevelopment(order);
    // Brings the counts up to date without a new walk over the country, so the next choice already
    // sees this series as built.
    unitTotal += count;
    unitCount[type] += count;
    // A series that costs nothing would never fill the budget.
    used += cost > 0.0f ? cost : budget;
    if (IsLandDivisionType(type)) PostPrioDevelopment(id, 999);
    type = ChooseDivisionType();
  }
}

// Two ways of counting. In the relative scheme the counts are taken afresh from units, pool and
// live orders. Otherwise they are the running tally of what this agent has ordered, because the
// weights are then numbers to build and not shares.
void ProductionAgent::CountUnits() {
  // Cleared here for both schemes; ChooseDivisionType clears the wants itself just in the relative
  // one.
  for (float& w : unitWant) w = 0.0f;
  const AIPreferences* prefs = country ? country->ai_preferences : nullptr;
  if (!prefs || !prefs->military.relative_build_scheme) {
    unitTotal = 0;
    for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
      unitCount[t] = unitsOrdered[t];
      unitTotal += unitsOrdered[t];
    }
    return;
  }
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) unitsOrdered[t] = unitCount[t] = 0;
  unitTotal = 0;
  // Types outside the table are ignored, which keeps the array index in range. The tally of orders
  // is reset along with the counts, so it starts from the real stock if the scheme changes.
  const auto count = [this](int32_t type, int32_t n) {
    if (type >= 0 && type < kDivisionTypeCount) {
      unitCount[type] += n;
      unitsOrdered[type] += n;
      unitTotal += n;
    }
  };
  for (const ListNode<Unit*>* u = country->units.GetHead(); u; u = u->next)
    if (const Unit* unit = u->deleted ? nullptr : u->value)
      for (const ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
        if (const Division* division = d->deleted ? nullptr : d->value) count(division->type, 1);
  // Divisions waiting in the pool exist already and must count, or they would be ordered a second
  // time.
  for (const ListNode<Division*>* d = country->division_pool.GetHead(); d; d = d->next)
    if (const Division* division = d->deleted ? nullptr : d->value) count(division->type, 1);
  // Only a division order is read: the index knows every order's kind.
  for (const ProductionPassIndex::Entry& e : liveOrders.Of(country->developments)) {
    if (e.kind == BuildKind::kDivision)
      count(e.order->type, static_cast<int32_t>(e.order->size) - e.order->done);
    ++unitTotal;
  }
}

// One step from a type to the next best one. The steps join into chains that end in militia, for
// example 27, 26, 30, 0, 9, 11. A new entry must not lead back into its own chain.
int32_t ProductionAgent::GetSubstituteType(int32_t type) {
  switch (type) {
    case 0:
    case 10: return 9;
    case 1:
    case 3: return 2;
    case 2:
    case 6:
    case 7:
    case 8:
    case 13:
    case 18:
    case 30: return 0;
    case 4: return 3;
    case 5: return 4;
    case 12: return 13;
    case 14:
    case 16:
    case 17: return 15;
    case 15: return 12;
    case 19: return 14;
    case 20: return 19;
    case 21: return 24;
    case 22: return 25;
    case 23: return 22;
    case 24: return 23;
    case 25:
    case 29: return 28;
    case 26:
    case 28: return 30;
    case 27: return 26;
    // Covers 9, which is the last step before militia, and militia itself, which maps to itself
    // and so marks the end.
    default: return kMilitiaType;
  }
}

// Bit t of the mask says that type t can be built. Each type gets itself if it can be built, else
// the first one along its chain that can, or -1. If 3 and 2 cannot be built but 0 can, 3 is stood
// in for by 0.
void ProductionAgent::FindStandIns(uint32_t buildableTypes, int8_t (&standIns)[kDivisionTypeCount]) {
  const auto canBuild = [buildableTypes](int32_t s) { return (buildableTypes >> s & 1u) != 0; };
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    int32_t s = t;
    bool dropped = false;
    // Every chain ends in MILITIA, which maps to itself; 31 steps are more than any chain.
    for (int step = 0; step < kDivisionTypeCount && !canBuild(s); ++step) {
      const int32_t next = GetSubstituteType(s);
      if (next == s) {
        dropped = true;
        break;
      }
      s = next;
    }
    standIns[t] = static_cast<int8_t>(dropped || !canBuild(s) ? -1 : s);
  }
}

// The roll runs from 0 to 99. At an occupation of 0.4, above the desperation limit, a roll of 10
// gives militia, 30 gives infantry if it can be built and militia if not, and 60 gives -1, which
// leaves the normal choice in force.
int32_t ProductionAgent::GetDesperateType(float occupation, float desperation, int32_t roll, bool infantry) {
  if (!(occupation > desperation)) return -1;
  const float x = static_cast<float>(roll) * 0.01f;
  if (x < occupation * 0.5f) return kMilitiaType;
  if (x < occupation) return infantry ? kInfantry : kMilitiaType;
  return -1;
}

// Chooses in two steps: first the class, land, air or sea, that lags most behind its share, then
// the type within it that is most wanted. Expects fresh counts from CountUnits and falls back on
// infantry when no type qualifies.
int32_t ProductionAgent::ChooseDivisionType() {
  if (!country) return kInfantry;
  const Country& c = *country;
  const AIPreferences* prefs = c.ai_preferences;
  // Without preferences the whole weight lies on type 0.
  const auto weight = [prefs](int32_t t) { return prefs ? prefs->military.division_weights[t] : (t == 0 ? 100.0f : 0.0f); };
  const bool relative = !prefs || prefs->military.relative_build_scheme;
  float landWant = 0.0f, airWant = 0.0f;
  for (int32_t t = 0; t < 12; ++t) landWant += weight(t) * 0.01f;
  for (int32_t t = 12; t < 21; ++t) airWant += weight(t) * 0.01f;
  // Naval takes what is left of 1, so the three wants add up to 1.
  float navalWant = 1.0f - landWant - airWant;
  const bool naval = c.naval_base_count > 0, air = c.air_base_count > 0;
  if (!naval) {
    if (air) {
      // Without a naval base the ships' share is spread over the classes that can be based, three
      // quarters to land. A want of 0.2 gives land 0.15 and air 0.05.
      landWant += navalWant * 0.75f;
      airWant += navalWant * 0.25f;
    } else {
      landWant += navalWant;
    }
    // A trace instead of 0 keeps the quotient finite, yet lies below the 0.0001 that a class needs
    // to be chosen.
    navalWant = 0.000001f;
  }
  if (!air) {
    // With neither kind of base, both shares have gone to land by the end of this step.
    if (naval) {
      landWant += airWant * 0.75f;
      navalWant += airWant * 0.25f;
    } else {
      landWant += airWant;
    }
    airWant = 0.000001f;
  }
  float landHave = 0.0f, airHave = 0.0f;
  for (int32_t t = 0; t < 12; ++t) landHave += static_cast<float>(unitCount[t]);
  for (int32_t t = 12; t < 21; ++t) airHave += static_cast<float>(unitCount[t]);
  float navalHave = static_cast<float>(unitTotal) - landHave - airHave;
  const float total = static_cast<float>(std::max(unitTotal, 1));
  // Kept above 0 so that a class with no units still gives a quotient that depends on its want:
  // the larger want comes out lower and goes first.
  landHave = std::max(landHave / total, 0.000001f);
  airHave = std::max(airHave / total, 0.000001f);
  navalHave = std::max(navalHave / total, 0.000001f);
  // A want of 0 makes the class's quotient infinite: it is never chosen before land.
  const auto quotient = [](float have, float want) { return want > 0.0f ? have / want : 1e30f; };
  // The lowest quotient is furthest behind. Land with 0.6 of a wanted 0.7 gives 0.86 and naval
  // with 0.1 of 0.2 gives 0.5, so ships are next.
  const float qLand = quotient(landHave, landWant), qAir = quotient(airHave, airWant),
              qNaval = quotient(navalHave, navalWant);
  int32_t cls = 0;
  if (naval && air) {
    // On a tie land comes before air, and air before ships.
    if (qLand <= qAir && qLand <= qNaval)
      cls = 0;
    else if (airWant > 0.0001f && qAir <= qNaval && qAir <= qLand)
      cls = 1;
    else if (navalWant > 0.0001f && qNaval <= qAir && qNaval <= qLand)
      cls = 2;
  } else if (naval) {
    if (navalWant > 0.0001f && qNaval < qLand) cls = 2;
  } else if (air) {
    if (airWant > 0.0001f && qAir < qLand) cls = 1;
  }
  const float occupation = c.GetOccupationRatio();
  // With more than a tenth occupied, just land divisions are built, whatever the shares say.
  if (occupation > 0.1f) cls = 0;
  const float desperation = prefs ? prefs->desperation : 0.3f;
  if (occupation > desperation) {
    const int32_t desperate = GetDesperateType(occupation, desperation, Rand() % 100, c.division_type_active[kInfantry]);
    if (desperate >= 0) return desperate;
  }
  // An active type is not enough: ships also need a naval base and aircraft an air base.
  const auto buildable = [&](int32_t s) {
    return c.division_type_active[s] && !(s >= 21 && !naval) && !(IsAirDivisionType(s) && !air);
  };
  // The substitution chains depend on the buildable types alone, which seldom change.
  uint32_t buildableTypes = 0;
  for (int32_t s = 0; s < kDivisionTypeCount; ++s)
    if (buildable(s)) buildableTypes |= 1u << s;
  // The known flag is needed because an empty mask is a valid key as well.
  if (!standInsKnown || buildableTypes != standInsFor) {
    FindStandIns(buildableTypes, standIns);
    standInsFor = buildableTypes;
    standInsKnown = true;
  }
  if (relative)
    for (float& w : unitWant) w = 0.0f;
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    const int32_t s = standIns[t];
    if (s < 0) continue;
    if (relative)
      unitWant[s] += weight(t) * 0.01f * static_cast<float>(unitTotal);
    else
      unitWant[s] += std::nearbyint(weight(t));
  }
  int32_t best = -1;
  float bestScore = -1.0f;
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    if (!ClassOfType(t, cls) || weight(t) < 0.01f || static_cast<float>(unitCount[t]) > unitWant[t] ||
        !c.division_type_active[t])
      continue;
    // Relative looks at the shortfall in units, so 25 of 30 scores 5. The other scheme looks at
    // the ratio, where 10 wanted with 5 ordered scores 2.
    const float score = relative ? unitWant[t] - static_cast<float>(unitCount[t])
                                 : unitWant[t] / static_cast<float>(std::max(unitCount[t], 1));
    // Of equal scores the later type wins.
    if (score >= bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best < 0 ? kInfantry : best;
}

// ---- The force pool

void ProductionAgent::DeployForcePool() {
  // Places finished ships, aircraft and loose brigades from the pool. For each it looks for a
  // fitting unit in the home area, and otherwise creates a fleet or an air unit. What cannot be
  // placed stays in the pool for the next call.
  if (!country) return;
  Country& c = *country;
  const GameDate today = GetGameDate();
  const CountryArea* home = c.GetCapitalArea();
  const auto inHome = [home](uint32_t province) {
    if (!home) return false;
    for (const ListNode<Province*>* p = home->provinces.GetHead(); p; p = p->next)
      if (!p->deleted && p->value && p->value->GetId() == province) return true;
    return false;
  };
  // Walk a copy: the additions take divisions out of the pool.
  List<Division*> pool;
  for (const ListNode<Division*>* n = c.division_pool.GetHead(); n; n = n->next)
    if (Division* d = n->deleted ? nullptr : n->value) pool.AddTail(d);
  for (ListNode<Division*>* n = pool.GetHead(); n; n = n->next) {
    Division* division = n->value;
    // The copy may hold a division that an earlier round has already taken out of the pool.
    if (!c.division_pool.Contains(division)) continue;
    // A division the scenario holds back (inactive until activated) stays in the pool.
    if (!today.IsAfter(division->date) || division->IsArmy() || division->dormant) continue;
    // An entry without a division type is a loose brigade. It is sent the way of the ships and
    // later attached to one of them.
    const bool brigade = division->type == kNoDivisionType;
    if (brigade && !division->HasBrigade()) continue;
    const bool ship = division->IsShip() || brigade;
    if (!ship && !division->IsAirWing()) continue;
    const int32_t type = division->type;
    // Transports go to the transport minister's fleets; light cruisers and destroyers do so half
    // the time, and other ships go to the rest of the fleets.
    const bool forTransports = type == kTransport || ((type == kLightCruiser || type == kDestroyer) && (Rand() & 1));
    Unit* target = nullptr;
    for (ListNode<Unit*>* u = c.units.GetHead(); u && !target; u = u->next) {
      Unit* unit = u->deleted ? nullptr : u->value;
      if (!unit || unit->GetController() != &c || !inHome(unit->location)) continue;
      if (!c.CanDeployInProvince(division, unit->location, unit)) continue;
      if (ship) {
        const auto* agent = dynamic_cast<const CAIAgent*>(unit->GetAIAgent());
        // A fleet without an agent is passed over, as nothing tells which purpose it serves.
        if (unit->AsNavalUnit() && agent && agent->IsTransportMinister() == forTransports) target = unit;
      } else if (unit->AsAirUnit() && !unit->divisions.IsEmpty()) {
        // The first division stands for the whole air unit. Multi-role fighters and interceptors
        // may share one; the three bomber types join just their own kind, and any other type gets
        // a new unit.
        const Division* first = unit->divisions.GetHead()->value;
        const int32_t role = first ? first->type : -1;
        const bool fighter = type == kMultiRole || type == kInterceptor;
        if ((fighter && (role == kMultiRole || role == kInterceptor)) ||
            ((type == kTacticalBomber || type == kNavalBomber || type == kStrategicBomber) && role == type))
          target = unit;
      }
    }
    bool created = false;
    // A brigade needs a host, so no unit is created for it.
    if (!target && !brigade) {
      const TypedId id = NewTypedId();
      if (!ship) {
        uint32_t where = 0;
        if (home)
          for (const ListNode<Province*>* p = home->provinces.GetHead(); p && !where; p = p->next)
            if (!p->deleted && p->value && c.CanDeployInProvince(division, p->value->GetId(), nullptr))
              where = p->value->GetId();
        // 0 means that no home province can take the division, which then waits in the pool.
        if (!where) continue;
        c.PostCreateAir(id, where, kNullId, "");
      } else {
        const uint32_t base = c.FindFirstNavalBase();
        if (!base) continue;
        c.PostCreateFleet(id, base, kNullId, "");
      }
      // The new unit is looked up by the id chosen above. If the lookup finds nothing, the
      // division stays in the pool.
      target = dynamic_cast<Unit*>(FindObject(id));
      created = target != nullptr;
    }
    if (!target) continue;
    if (brigade) {
      // The brigade goes to the first division in this unit that can take it. If none can, it
      // waits; no other unit is tried in this call.
      for (ListNode<Division*>* d = target->divisions.GetHead(); d; d = d->next)
        if (Division* host = d->deleted ? nullptr : d->value;
            host && host->CanTakeBrigade() && IsBrigadeAllowedForDivision(division->GetBrigadeType(), host->type)) {
          PostAddBrigade(*c.GetTypedId(), *host->GetTypedId(), division);
          break;
        }
      continue;
    }
    PostAddDivision(*c.GetTypedId(), *target->GetTypedId(), division);
    // Just a newly created air unit is passed to the King here; an existing one was found with its
    // arrangements already made.
    if (created && king)
      if (AirUnit* air = target->AsAirUnit()) king->ReceiveAir(air);
  }
}

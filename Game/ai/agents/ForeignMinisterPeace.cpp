// The minister's side of peace: whether to end each war and on what terms, and the answers
// to the peace and trade offers other countries make to its country.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "ai/agents/ForeignMinister.h"
#include "core/Identity.h"
#include "country/AIPreferences.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/Relation.h"
#include "rules/War.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

using foreign_minister::CountryAt;
using foreign_minister::Rand;

namespace {

// Peace runs two ways here. Going out, ConsiderPeace turns war score, war standing and months of
// war into a percentage and draws against it, then hands over to a demanding or a conceding offer;
// both start from DraftPeace and spend a budget of points through AddPeaceProvinces. Coming in,
// EvaluatePeaceOffer and EvaluateDealOffer return whether to accept. The two ways share the
// lastOffer and receivedOffer fields: an earlier offer from the enemy shifts the next budget, and
// an answer that meets the minister's own last terms is accepted.
constexpr int kMaxPasses = 12;

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t Nearest(double y) { return static_cast<int32_t>(std::lround(y)); }

bool InFaction(const Country& c) { return c.alliance && c.alliance->IsFaction(); }

// Counts month boundaries and ignores the day: 20 January to 10 March is 2, where WholeMonths
// gives 1 because the second month is not complete.
int32_t CalendarMonths(const GameDate& from, const GameDate& to) {
  return 12 * (to.year - from.year) + (to.month - from.month);
}

int32_t WholeMonths(const GameDate& from, const GameDate& to) {
  return CalendarMonths(from, to) - (to.day < from.day ? 1 : 0);
}

// The side of the war whose members hold the country; the other one.
const CountryGroup* SideOf(const War& war, uint32_t country) {
  // A country found on neither side falls through to the defenders, so callers must pass a
  // participant. The result can be null.
  if (war.GetAttackers() && war.GetAttackers()->GetMembers().Contains(country)) return war.GetAttackers();
  return war.GetDefenders();
}
const CountryGroup* OtherSide(const War& war, uint32_t country) {
  return SideOf(war, country) == war.GetAttackers() ? war.GetDefenders() : war.GetAttackers();
}

float NavalStrength(const Country& c) { return c.naval_strength; }

// The nearest whole percent of the country's owned provinces held by someone else.
int32_t OccupiedPercent(const List<uint32_t>& provinces, const Country& owner, bool nationalOnly) {
  // Provinces the country no longer owns are left out of both counts. With nothing to count the
  // result is 0, so a country without provinces never passes as fully occupied.
  int32_t total = 0, lost = 0;
  for (const ListNode<uint32_t>* n = provinces.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : GetProvince(n->value);
    if (!p || p->owner != &owner) continue;
    if (nationalOnly && !owner.HasNationalProvince(n->value)) continue;
    ++total;
    if (p->controller != &owner) ++lost;
  }
  return total ? Nearest(100.0 * lost / total) : 0;
}

// A country without a capital province counts as not controlling it.
bool ControlsCapital(const Country& c) {
  const Province* capital = c.GetCapitalProvince();
  return capital && capital->controller == &c;
}

}  // namespace

// The checks run from cheap refusals to the weighing itself. Losing by 10 or more leads to
// concessions, anything better to demands or a plain peace, and either way the final score v is
// halved into a percentage chance.
bool ForeignMinister::ConsiderPeace(uint32_t enemy) {
  Country* c = CountryAt(enemy);
  if (!c || !country) return false;
  War* war = country->relations.FindWarWith(enemy);
  if (!war || country->IsSameParentNation(enemy)) return false;
  if (InFaction(*country) && InFaction(*c)) return false;
  const uint32_t own = static_cast<uint32_t>(GetCountryIndex());
  const CountryGroup* ownSide = SideOf(*war, own);
  const CountryGroup* enemySide = OtherSide(*war, own);
  // Only the leaders of the two sides negotiate; any other member leaves the peace to its leader.
  if (!ownSide || !enemySide || ownSide->GetLeader() != own || enemySide->GetLeader() != enemy) return false;
  const int32_t ws = war->GetWarScore(own, 0, 0, false);
  const uint32_t master = country->GetMasterIndex();
  // A subject does not leave a war its overlord is also fighting against this enemy.
  if (master && c->IsAtWarWith(master)) return false;
  const int32_t x = country->GetWarStanding();
  const GameDate today = GetGameDate();
  const int32_t months = WholeMonths(war->startDate, today);
  const int32_t calendarMonths = CalendarMonths(war->startDate, today);
  if (ws <= -10) {
    if (InFaction(*country)) return false;
    // The worse the standing and the longer the war, the likelier the concession. With a score of
    // -60, a standing of 40 and 6 months, v is 60 + 30 + 60 = 150, a 75 percent chance.
    int32_t v = 100 - x;
    if (ws < -50) v = static_cast<int32_t>(std::trunc(static_cast<double>(v) - 0.5 * ws));
    v += Nearest(10.0 * months);
    // Losing nearly all the national provinces it still owns makes the offer all but certain.
    if (OccupiedPercent(country->national_provinces, *country, true) >= 99) v += 200;
    if (Rand() % 100 < v / 2) return OfferPeaceWithConcessions(enemy, false, false);
    return false;
  }
  // An undecided war, scored -9 to 9 here, must first last 6 to 9 calendar months; the limit is
  // drawn anew at each call.
  if (ws < 10 && calendarMonths < Rand() % 4 + 6) return false;
  const bool weak = ws + x <= 50;
  int32_t v = 100 - x;
  if (ws > 50) v += ws;
  // A full war score replaces the sum so far, standing included; the adjustments below still apply
  // to it.
  if (ws == 100) v = 100;
  // After two years weariness counts, at half the rate against a neighbour: 30 months add 8 with a
  // shared border and 15 without.
  if (calendarMonths > 24) v += Nearest((country->neighbours[enemy] ? 0.25 : 0.5) * months);
  bool strong = false;
  // The 1000 for an enemy wholly occupied outweighs the 500 taken below for its lost capital.
  // Short of that, a lost capital or a strong own position takes the 500 and normally keeps the
  // war going.
  if (OccupiedPercent(c->owned_provinces, *c, false) >= 99) {
    v += 1000;
  } else {
    strong = (ws > 0 && 0.5f * NavalStrength(*c) < NavalStrength(*country)) ||
             (InFaction(*country) && country->alliance->GetLeader() == own);
  }
  if (!ControlsCapital(*c) || strong) v -= 500;
  if (weak) v += 5;
  if (const AIPreferences* prefs = country->ai_preferences) {
    // Wanted provinces still in their owner's hands argue for fighting on. Occupied ones add
    // nothing to the sum but do count in the average: values of 60 still held and 20 occupied take
    // off 60 / 2 = 30.
    int32_t count = 0, sum = 0;
    for (const ProvinceTarget& t : prefs->target) {
      const Province* p = GetProvince(static_cast<uint32_t>(t.province));
      if (!p || !p->owner || !enemySide->IsMember(p->owner->GetIndex())) continue;
      ++count;
      if (p->controller == p->owner) sum += t.value;
    }
    if (count > 0) v -= sum / count;
  }
  if (InFaction(*country) && v < 50) return false;
  // A weak position sends the plain offer, which asks for nothing.
  if (Rand() % 100 < v / 2) return OfferPeaceWithDemands(enemy, false, false, weak);
  return false;
}

// Land goes from giver to receiver until the budget is below 1 or no candidate is left. Ranking is
// repeated after each pass because a province just taken can connect others to the new owner.
void ForeignMinister::AddPeaceProvinces(Peace& offer, War& war, uint32_t enemy, bool concession, int32_t budget) {
  const uint32_t own = static_cast<uint32_t>(GetCountryIndex());
  const uint32_t receiver = concession ? enemy : own;
  const uint32_t giver = concession ? own : enemy;
  const ProvinceOwnerContext context{SideOf(war, receiver), 0, receiver};
  std::unique_ptr<List<uint32_t>> available(offer.ListAvailableProvinces(giver));
  if (!available) return;
  std::vector<uint32_t> taken;
  bool retried = false;
  double b = budget;
  // The pass limit also ends the loop when ranked provinces remain but each costs more than the
  // budget left.
  for (int pass = 0; pass < kMaxPasses && b >= 1.0; ++pass) {
    // Rank: best first, equal scores in order of arrival.
    const auto rank = [&](bool retry) {
      std::vector<std::pair<uint32_t, float>> ranked;
      for (const ListNode<uint32_t>* n = available->GetHead(); n; n = n->next) {
        const Province* p = n->deleted ? nullptr : GetProvince(n->value);
        if (!p || !p->owner) continue;
        const uint32_t to = SelectProvinceOwner(context, n->value);
        const Country* newOwner = CountryAt(to);
        if (!newOwner) continue;
        // A province must touch the new owner's land or one already taken in this offer, since
        // taken provinces have not yet changed owner. The retry lifts this for ports, which allows
        // a foothold overseas.
        if (!(retry && p->GetPort())) {
          bool joined = false;
          for (const ListNode<uint32_t>* m = newOwner->owned_provinces.GetHead(); m && !joined; m = m->next)
            joined = !m->deleted && p->IsAdjacentTo(static_cast<int32_t>(m->value));
          for (uint32_t t : taken) joined = joined || p->IsAdjacentTo(static_cast<int32_t>(t));
          if (!joined) continue;
        }
        float s = p->GetWorth(newOwner);
        // When conceding, what the enemy values and the present owner does not goes first: worth
        // 30 to one and 12 to the other ranks at 18.
        if (concession) s -= p->GetWorth(p->owner);
        const Area* home = p->owner->GetCapitalArea();
        // Land whose area has no link to its owner's capital area is preferred.
        if (home && p->area_object && p->area_object != home && !p->area_object->FindLink(home)) s += 10.0f;
        if (newOwner->IsComputerControlled() && newOwner->ai_preferences)
          for (const ProvinceTarget& t : newOwner->ai_preferences->target)
            if (static_cast<uint32_t>(t.province) == n->value) s += static_cast<float>(t.value);
        if (retry) {
          if (p->IsIsland()) s += 10.0f;
          // Distance from the new owner's capital costs a tenth of a point per unit, so 200 units
          // take off 20.
          if (const Province* capital = newOwner->GetCapitalProvince())
            s -= 0.1f * GetProvinceDistance(n->value, capital->GetId());
          if (country->HasNationalProvince(n->value)) s -= 15.0f;
        }
        const auto at = std::find_if(ranked.begin(), ranked.end(), [s](const auto& r) { return r.second < s; });
        ranked.insert(at, {n->value, s});
      }
      return ranked;
    };
    auto ranked = rank(false);
    if (ranked.empty()) {
      // The looser ranking is used once per offer; when the strict one comes up empty again, the
      // search is over.
      if (retried) break;
      retried = true;
      ranked = rank(true);
      if (ranked.empty()) break;
    }
    for (const auto& [id, score] : ranked) {
      if (b < 1.0) break;
      const Province* p = GetProvince(id);
      if (!p) continue;
      const uint32_t to = SelectProvinceOwner(context, id);
      double cost;
      bool take;
      // A concession may overrun the budget: it is taken when two thirds of its cost fit, so a
      // cost of 30 passes with 20 left and brings the budget to -10, which ends the search. A
      // demand must fit whole.
      if (concession) {
        cost = Nearest(0.5 * (Nearest(p->GetValueFor(CountryAt(to))) + p->GetValueFor(country)));
        take = cost - cost / 3.0 <= b;
      } else {
        cost = Nearest(p->GetValueFor(p->owner));
        take = cost <= b;
      }
      // A province the offer refuses is not charged and stays available for later passes.
      if (!take || !offer.AddProvince(id, to)) continue;
      taken.push_back(id);
      available->Remove(id);
      b -= cost;
    }
  }
}

// The caller owns the draft. Without a war between the two, war is set to null and ws is left
// untouched, so the result must be tested before ws is read.
std::unique_ptr<Peace> ForeignMinister::DraftPeace(uint32_t enemy, bool forOwnSide, bool forEnemySide, bool demand,
                                                   War*& war, int32_t& ws) {
  const Country* c = CountryAt(enemy);
  war = country && c ? country->relations.FindWarWith(enemy) : nullptr;
  if (!war) return nullptr;
  const uint32_t own = static_cast<uint32_t>(GetCountryIndex());
  ws = war->GetWarScore(own, forOwnSide ? own : 0, forEnemySide ? enemy : 0, false);
  auto offer = std::make_unique<Peace>(kNullId);
  offer->war = *war->GetTypedId();
  offer->from = own;
  offer->to = enemy;
  offer->value = static_cast<float>(ws);
  offer->demanding = demand ? 1 : 0;
  return offer;
}

// The budget starts from the war score, pays first for at most one of access, puppet or
// disarmament, and spends the rest on provinces. True does not always mean an offer went out: a
// conquered enemy also gives true.
bool ForeignMinister::OfferPeaceWithDemands(uint32_t enemy, bool forOwnSide, bool forEnemySide, bool plain) {
  War* war = nullptr;
  int32_t ws = 0;
  auto offer = DraftPeace(enemy, forOwnSide, forEnemySide, true, war, ws);
  if (!offer) return false;
  const Country* c = CountryAt(enemy);
  const uint32_t own = static_cast<uint32_t>(GetCountryIndex());
  if (plain) {
    country->PostPeaceOfferRequest(*offer);
    return true;
  }
  // Annexation is left to the annexation candidate.
  if (country->HasConquered(enemy)) return true;
  int32_t b = std::abs(ws);
  // Never asks for less than the enemy has already offered: with a war score of 30 and an earlier
  // offer of 45, the budget starts at 45.
  if (receivedOfferFrom == enemy && !receivedOfferWasDemand && b <= static_cast<int32_t>(receivedOfferValue))
    b = static_cast<int32_t>(receivedOfferValue);
  // Varies the demand from about 90 percent upwards: 40 becomes 36 to 45. The test for more than
  // 10 also keeps the divisor b / 4 from being zero.
  if (b > 10) b = b * 90 / 100 + Rand() % (b / 4);
  // When behind in the war, only a token demand of 1 to 3 points remains, whatever was computed
  // above.
  if (ws < 0) b = Rand() % 3 + 1;
  const Province* capital = c->GetCapitalProvince();
  // An enemy whose capital is an own national province is asked for land alone, with no access,
  // puppet or disarmament.
  const bool capitalIsOurs = capital && country->HasNationalProvince(capital->GetId());
  std::vector<uint32_t> access;
  if (!capitalIsOurs) CollectAccessCandidates(access);
  if (!capitalIsOurs && std::find(access.begin(), access.end(), enemy) != access.end() && b > 20) {
    offer->access = 1;
    // The chance is 0 for a neighbour and 50 percent otherwise, so only distant enemies without an
    // overlord become puppets.
    b -= 20;
  } else if (!c->GetMasterIndex() && !capitalIsOurs && Rand() % 100 < (c->neighbours[own] ? 0 : 50) && b > 70) {
    offer->puppet = 1;
    b -= 70;
  } else if (!capitalIsOurs) {
    // The chance of disarmament is the enemy's lead in land divisions plus its lead in provinces,
    // capped at 50: leads of 10 and 10 give 20 percent. A negative sum never passes.
    const int32_t d = std::min(50, (LandDivisionsOf(*c) - LandDivisionsOf(*country)) +
                                       (static_cast<int32_t>(c->owned_provinces.GetCount()) -
                                        static_cast<int32_t>(country->owned_provinces.GetCount())));
    if (Rand() % 100 < d && b > 50) {
      offer->disarm = 1;
      b -= 50;
    }
  }
  AddPeaceProvinces(*offer, *war, enemy, false, b);
  // Kept so that EvaluatePeaceOffer can recognise a counteroffer that meets these terms. The plain
  // offer above leaves the earlier record standing.
  lastOfferValue = static_cast<float>(offer->CalculateValue());
  lastOfferTarget = enemy;
  lastOfferWasDemand = 1;
  country->PostPeaceOfferRequest(*offer);
  return true;
}

bool ForeignMinister::OfferPeaceWithConcessions(uint32_t enemy, bool forOwnSide, bool forEnemySide) {
  War* war = nullptr;
  int32_t ws = 0;
  auto offer = DraftPeace(enemy, forOwnSide, forEnemySide, false, war, ws);
  if (!offer) return false;
  int32_t b = std::abs(ws);
  // Does not concede more than the enemy asked for: a war score of -60 against a demand of 40
  // starts the budget at 40.
  if (receivedOfferFrom == enemy && receivedOfferWasDemand && b >= Nearest(receivedOfferValue))
    b = Nearest(receivedOfferValue);
  if (b > 10) b = b * 90 / 100 + Rand() % (b / 4);
  const int32_t x = country->GetWarStanding();
  // Poor standing adds to the budget before a quarter is cut: 40 with a standing of 60 becomes 50,
  // then 37.
  b = static_cast<int32_t>(std::trunc(std::trunc(0.25 * (100 - x) + b) * 0.75));
  const ProvinceOwnerContext context{SideOf(*war, enemy), 0, enemy};
  double t = 0.0;
  for (const ListNode<uint32_t>* n = country->owned_provinces.GetHead(); n; n = n->next)
    if (const Province* p = n->deleted ? nullptr : GetProvince(n->value))
      t += 0.5 * (p->GetValueFor(CountryAt(SelectProvinceOwner(context, n->value))) + p->GetValueFor(country));
  // Caps the budget at half the value of all owned land, each province valued midway between its
  // new owner and the own country.
  b = std::min(b, Nearest(0.5 * t));
  AddPeaceProvinces(*offer, *war, enemy, true, b);
  lastOfferValue = static_cast<float>(offer->CalculateValue());
  lastOfferTarget = enemy;
  lastOfferWasDemand = 0;
  country->PostPeaceOfferRequest(*offer);
  return true;
}

// Returns whether to accept. Fixed refusals come first, then one of three scores, for a peace
// without terms, a demand or a concession, is drawn against as a percentage.
bool ForeignMinister::EvaluatePeaceOffer(uint32_t sender, const TypedId& offerId) {
  auto* offer = dynamic_cast<Peace*>(FindObject(offerId));
  Country* s = CountryAt(sender);
  if (!offer || !s || !country) return false;
  // With accept-all on, anything a human-run country offers is taken before other rules apply.
  if (IsAcceptAll() && !s->IsComputerControlled()) return true;
  const uint32_t master = country->GetMasterIndex();
  const AIPreferences* prefs = country->ai_preferences;
  if (country->IsSameParentNation(sender) || InFaction(*country) || (master && CountryAt(master) &&
      CountryAt(master)->IsAtWarWith(sender)) || (prefs && prefs->ferocity))
    return false;
  auto* war = dynamic_cast<War*>(FindObject(offer->war));
  if (!war) return false;
  const uint32_t own = static_cast<uint32_t>(GetCountryIndex());
  const int32_t ws = war->GetWarScore(own, offer->seperateTo ? own : 0, offer->seperateFrom ? sender : 0, false);
  const int32_t x = country->GetWarStanding();
  const GameDate today = GetGameDate();
  const int32_t months = WholeMonths(war->startDate, today);
  const int32_t calendarMonths = CalendarMonths(war->startDate, today);
  // Refuses while ahead with more than half the sender's naval strength, or once the sender has
  // lost its capital: fighting on promises more. Such an offer is not remembered.
  if ((ws > 0 && 0.5f * NavalStrength(*s) < NavalStrength(*country)) || !ControlsCapital(*s)) return false;
  const auto a = static_cast<double>(offer->worth);
  // Remembered even if refused below, because the next own offer to this sender adjusts its budget
  // to it.
  receivedOfferValue = static_cast<float>(a);
  receivedOfferFrom = sender;
  receivedOfferWasDemand = offer->demanding;
  if (-10 < ws && ws < 10 && calendarMonths < Rand() % 4 + 6) return false;
  const bool borders = country->neighbours[sender] != 0;
  double v;
  // A peace without terms gains with poor standing and time, twice as fast without a shared
  // border. Standing 60, no border, the sender's separate peace and 10 months give 40 + 10 + 50 =
  // 100.
  if (a == 0.0 && !offer->annexation) {
    double base = 0.0;
    if (offer->seperateFrom && !borders)
      base = 10.0;
    else if (offer->seperateTo && !borders)
      base = 5.0;
    if (calendarMonths > 6) base += (borders ? 2.5 : 5.0) * months;
    v = (100 - x) + base;
    if (x > 90 && prefs)
      for (const ProvinceTarget& t : prefs->target)
        if (const Province* p = GetProvince(static_cast<uint32_t>(t.province)); p && p->owner == s) v -= t.value;
    // The minister proposed a worthless peace itself, so the same in return is certain to pass.
    if (lastOfferTarget == sender && lastOfferValue == 0.0f) v = 100.0;
  } else if (offer->demanding) {
    // A losing war makes a demand easier to accept: worth 30, score -40 and standing 20 give 100 -
    // 30 - 20 = 50; at a score of -70 it is 60.
    v = 100.0 - (a + ws + 100.0) / 3.0 - x;
    if (lastOfferTarget == sender && !lastOfferWasDemand && a <= lastOfferValue) v = 100.0;
  } else {
    double q = 0.0;
    for (const ListNode<uint32_t>* n = s->owned_provinces.GetHead(); n; n = n->next)
      if (const Province* p = n->deleted ? nullptr : GetProvince(n->value))
        q += 0.5 * (p->GetValueFor(p->owner) + p->GetValueFor(country));
    // A concession worth at least 45 percent of the sender's land value counts fourfold.
    const int32_t qq = Nearest(0.45 * q);
    v = a >= qq ? 4.0 * a : a;
    // Worth above the war score counts double, a shortfall once. Worth 30, score 20 and standing
    // 50 give 30 + 20 + 25 = 75; worth 10 gives 10 - 10 + 25 = 25.
    double d = a - ws;
    if (d > 0.0) d *= 2.0;
    v = v + d + 0.5 * (100 - x);
    if (lastOfferTarget == sender && lastOfferWasDemand && a >= lastOfferValue) v = 100.0;
    if (prefs) {
      int32_t count = 0, sum = 0;
      for (const ProvinceTarget& t : prefs->target) {
        const Province* p = GetProvince(static_cast<uint32_t>(t.province));
        // Only wanted provinces the offer leaves with the sender count against it, by their
        // average value.
        if (!p || p->owner != s || offer->HasProvince(static_cast<uint32_t>(t.province))) continue;
        ++count;
        sum += t.value;
      }
      if (count > 0) v -= static_cast<double>(sum) / count;
    }
  }
  // The draw is 0 to 99, so a score of 100 always accepts and one of 0 or less never does.
  return Rand() % 100 < Nearest(v);
}

bool ForeignMinister::EvaluateDealOffer(uint32_t sender, const Deal& deal) {
  const Country* s = CountryAt(sender);
  if (!s || !country) return false;
  if (IsAcceptAll() && !s->IsComputerControlled()) return true;
  const uint32_t master = country->GetMasterIndex();
  // A subject trades with nobody but its overlord.
  if (master && master != sender) return false;
  // The sender's own evaluation of the deal serves as the percentage chance of acceptance.
  return Rand() % 100 < s->EvaluateDeal(country, deal);
}

// Country::AnnexCountry: one country absorbs another (or a country without provinces
// dissolves itself), and nothing that still points at the dead country survives it. The
// country object itself goes only once no walk of the country list and no country handler
// is under way.
#include <vector>

#include "country/Country.h"
#include "country/CountryRemoval.h"
#include "country/ReachEpoch.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/Convoy.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "rules/RelationFlags.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "world/HubPick.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/Province.h"

// Kept outside AnnexCountry because the callback run over the scheduler's events receives only the
// event. It must be set before that walk starts.
TypedId RemovedCountryId;

namespace {

// While set, AnnexCountry returns at once, so an event raised during an annexation cannot start
// another one inside it.
bool annexationInProgress = false;
// Annexed countries waiting until nothing walks the country list or runs their handlers.
std::vector<Country*> removedCountries;
// A count and not a flag, because handlers can run inside each other and only the end of the
// outermost one may delete countries.
int handlerDepth = 0;

constexpr uint32_t kUnitReunionExempt = 47;
constexpr int32_t kNoRealDivisionType = 31;

Country* CountryAt(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(index)) : nullptr;
}

std::vector<Country*> CountriesInPlay() {
  std::vector<Country*> out;
  for (Country* c : CountryTable)
    if (c) out.push_back(c);
  return out;
}

// Takes a snapshot so that a loop may remove entries from the list it came from. The entries are
// often pointers, so an object deleted during the loop must not turn up in it again.
template <class T>
std::vector<T> Copy(const List<T>& list) {
  std::vector<T> out;
  for (const ListNode<T>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) out.push_back(n->value);
  return out;
}

// The commander leaves the unit and serves the country from its leader list.
void HandLeaderTo(Unit& unit, Country& to) {
  Leader* leader = unit.leader;
  if (!leader) return;
  // The links are cut on both sides before the leader changes country. The Contains test keeps it
  // from being listed twice there.
  leader->SetUnit(nullptr);
  unit.SetLeader(nullptr);
  leader->SetCountry(&to);
  if (!to.leaders.Contains(leader)) to.leaders.AddTail(leader);
}

void ExecSwitchAllegiance(uint32_t to, const Unit& unit, uint8_t leaderGoes, uint8_t convert) {
  auto* event = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, TypedId(3, to));
  event->Record().unit = *unit.GetTypedId();
  event->Record().leaderGoes = leaderGoes;
  event->Record().convert = convert;
  ExecEvent(event);
}

// Closes the gap in place and clears the tail. Removing 7 from {4, 7, 9} leaves {4, 9, 0} and a
// count of 2. An index that is not listed changes nothing.
void RemoveFromNationList(uint32_t index) {
  if (!TheScenarioHeader) return;
  ScenarioHeader& h = *TheScenarioHeader;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < h.nationCount && i < static_cast<uint32_t>(kCountryCount); ++i)
    if (h.nationList[i] != index) h.nationList[kept++] = h.nationList[i];
  for (uint32_t i = kept; i < h.nationCount && i < static_cast<uint32_t>(kCountryCount); ++i) h.nationList[i] = 0;
  h.nationCount = kept;
}

// Treaties, alliances and wars lose the country.
void RemoveFromDiplomacy(uint32_t loser) {
  if (!TheGlobals) return;
  // The flags are cleared on both countries before the treaty is removed, because its type and
  // both parties are still needed to find them.
  for (Treaty* t : Copy(TheGlobals->treaties)) {
    if (!t || (t->first != loser && t->second != loser)) continue;
    Country* a = CountryAt(t->first);
    Country* b = CountryAt(t->second);
    if (a && b) {
      if (t->type == Treaty::kTrade) a->relations.Get(t->second).trade = b->relations.Get(t->first).trade = 0;
      if (t->type == Treaty::kNonAggression)
        a->relations.Get(t->second).warOverride = b->relations.Get(t->first).warOverride = 0;
    }
    RemoveTreaty(t);
  }
  for (CountryGroup* g : Copy(TheGlobals->alliances))
    if (g) g->GetMembers().Remove(loser);
  // Only the enemies make their peace here; the loser is going away and its own relations are left
  // as they are.
  LeaveEveryWar(loser, false);
}

// Every battle side that fought for the loser fights for the absorber. Ids without a
// province, 0 among them, are passed over.
void HandOverBattles(uint32_t loser, uint32_t absorber) {
  for (uint32_t id = 1; id < 2608; ++id) {
    Province* p = GetProvince(id);
    if (!p || !p->combats) continue;
    for (ListNode<Combat*>* n = p->combats->GetHead(); n; n = n->next) {
      Combat* battle = n->deleted ? nullptr : n->value;
      if (!battle) continue;
      for (CombatSide* side : {battle->attacker, battle->defender}) {
        if (!side) continue;
        if (side->country == loser) side->country = absorber;
        for (uint32_t& c : side->countries)
          if (c == loser) c = absorber;
      }
    }
  }
}

}  // namespace

// Takes the country out of every war. Each enemy makes peace with it, and it makes peace with them
// only when peaceBothWays is set and the country still exists.
void LeaveEveryWar(uint32_t country, bool peaceBothWays) {
  if (!TheGlobals) return;
  Country* self = CountryAt(country);
  for (War* war : Copy(TheGlobals->wars)) {
    if (!war) continue;
    war->involved.Remove(country);
    // The two sides are tried in both orders, so the same steps serve whether the country attacked
    // or defended.
    for (auto [own, other] : {std::pair{war->GetAttackers(), war->GetDefenders()},
                              std::pair{war->GetDefenders(), war->GetAttackers()}}) {
      if (!own || !own->GetMembers().Contains(country)) continue;
      // Read before the removal, since an election is needed only if the side has lost its leader.
      const bool led = own->GetLeader() == country;
      own->GetMembers().Remove(country);
      if (led) own->ElectLeader();
      for (uint32_t m : MembersOf(other)) {
        if (Country* enemy = CountryAt(m)) enemy->MakePeaceWith(country);
        if (peaceBothWays && self) self->MakePeaceWith(m);
      }
    }
    // A war needs someone on both sides. When the only attacker leaves two defenders, the
    // attackers are empty and the war is deleted.
    const bool emptySide = !war->GetAttackers() || !war->GetDefenders() ||
                           war->GetAttackers()->GetMembers().IsEmpty() || war->GetDefenders()->GetMembers().IsEmpty();
    if (emptySide && TheGlobals->wars.Remove(war)) delete war;
  }
}

bool Country::IsAnnexationInProgress() { return annexationInProgress; }

// An event from or to the removed country loses its receiver and is not deleted, because this runs
// while the scheduler is walking its events.
void Country::DropEventsOfRemovedCountry(CKQEvent* event) {
  if (!event || !event->GetPayload() || RemovedCountryId.IsNull()) return;
  if (event->GetReceiver() == RemovedCountryId || event->GetSender() == RemovedCountryId)
    event->GetPayload()->receiver = kNullId;
}

void Country::AdoptDivision(Division& division) {
  division.owner = this;
  division.country = GetIndex();
  const DivisionModel* model = GetUnitModel(division.type, division.model);
  if (!model) return;
  // Strength and organisation are saved around SetModel and put back, so changing hands does not
  // alter the division's condition. Without a model only the owner changes.
  const float strength = division.strength;
  const float organisation = division.organisation;
  division.SetModel(*model, division.brigadeType, division.brigadeModel, false);
  division.SetStrength(strength);
  division.organisation = organisation;
}

void Country::AnnexCountry(uint32_t loser, uint8_t setProvinceDate, uint8_t annexAll) {
  if (loser == kRebelCountry || annexationInProgress || loser >= static_cast<uint32_t>(kCountryCount)) return;
  RemoveFromNationList(loser);
  Country* lc = CountryAt(loser);
  Country& w = *this;
  const uint32_t self = GetIndex();
  if (lc) {
    const bool reunion = IsSameParentNation(loser);
    const bool unitReunion = reunion && loser != kUnitReunionExempt;
    annexationInProgress = true;

    // Nobody keeps a link to the loser.
    for (Country* c : CountriesInPlay()) {
      c->relations.Get(loser).refuseTrade = 0;
      if (c->relations.master == loser) c->relations.master = 0;
      for (Unit* u : Copy(c->units)) {
        if (!u) continue;
        if (u->control == loser) u->SetControllerIndex(Unit::kNoCountryIndex);
        if (c != lc && u->leader && (u->leader->country == lc || u->leader->countryIndex == loser))
          HandLeaderTo(*u, *c);
        if (c == lc) continue;
        for (Division* d : Copy(u->divisions))
          if (d && (d->owner == lc || d->country == loser)) c->AdoptDivision(*d);
      }
      if (c != lc)
        for (Leader* l : Copy(c->leaders))
          if (l) l->HandOver(lc, c);
    }

    // The loser's units: reunited, passed to an ally (fleets) or destroyed.
    for (Unit* u : Copy(lc->units)) {
      if (!u) continue;
      if (unitReunion) HandLeaderTo(*u, w);
      HandLeaderTo(*u, *lc);
      if (unitReunion) {
        ExecSwitchAllegiance(self, *u, 0, 1);
        continue;
      }
      uint32_t ally = 0;
      if (u->IsNaval() && lc->alliance && lc->alliance->GetMembers().GetCount() > 1)
        for (uint32_t m : MembersOf(lc->alliance))
          if (m != 0 && m != loser && CountryAt(m)) {
            ally = m;
            break;
          }
      if (ally) {
        ExecSwitchAllegiance(ally, *u, 1, 0);
        continue;
      }
      lc->units.Remove(u);
      delete u;
    }

    if (!reunion) AddBelligerence(0.5f * static_cast<float>(lc->owned_provinces.GetCount()));

    // Its provinces.
    const CountryGroup* wAlliance = alliance;
    for (uint32_t id : Copy(lc->owned_provinces)) {
      Province* p = GetProvince(id);
      if (!p) continue;
      Country* controller = p->controller;
      Country* n = controller;
      if (!n || n == lc || n->GetIndex() == kRebelCountry) n = &w;
      if (wAlliance)
        for (uint32_t m : MembersOf(wAlliance)) {
          Country* member = CountryAt(m);
          if (member && member != lc && member->national_provinces.Contains(id)) {
            n = member;
            break;
          }
        }
      const bool foreignController = controller && controller != lc && IsRegularCountryIndex(controller->GetIndex()) &&
                                     (!controller->alliance || controller->alliance != wAlliance);
      if (annexAll == 0 && foreignController) {
        p->ChangeOwner(controller, 0);
      } else {
        if (wAlliance && controller && wAlliance->GetMembers().Contains(controller->GetIndex()))
          p->SetController(n, 0);
        p->ChangeOwner(n, 0);
      }
      if (p->controller != &w && p->owner == lc) {
        const uint32_t holder = p->controller ? p->controller->GetIndex() : 0;
        const bool friendly = holder != kRebelCountry && self != kRebelCountry &&
                              (!IsAtWarWith(holder) || relations.Get(holder).warOverride);
        if (holder == self || friendly) p->SetController(&w, 0);
      }
      if (p->owner == &w && setProvinceDate == 1) {
        GameDate date = GetGameDate();
        date.AddYears(-3);
        p->nationalism = date;
      }
    }
    for (uint32_t id : Copy(lc->controlled_provinces))
      if (Province* p = GetProvince(id); p && p->controller == lc && p->owner && p->owner != lc)
        p->SetController(p->owner, 0);

    lc->DetachAI();
    // Its leaders join the scenario's free leaders, still of its index, so a nation that
    // rises again under that index gets them back.
    if (TheGlobals)
      for (Leader* l : Copy(lc->leaders)) {
        if (!l || l->unit) continue;  // a commander stays with his unit's owner
        lc->leaders.Remove(l);
        l->country = nullptr;
        TheGlobals->AddLeader(l);
      }

    if (reunion) {
      for (Division* d : Copy(lc->division_pool)) {
        if (!d) continue;
        lc->division_pool.Remove(d);
        if (d->type != kNoRealDivisionType) {
          AdoptDivision(*d);
        } else {
          d->owner = &w;
          d->country = self;
        }
        d->SetName("");
        division_pool.AddTail(d);
      }
      for (Development* order : Copy(lc->developments)) {
        if (!order) continue;
        lc->developments.Remove(order);
        order->owner = &w;
        developments.AddTail(order);
      }
    }

    for (int32_t kind : {0, 3, 2, 1, 5, 4}) AddToStockpile(kind, lc->GetStockpile(kind));

    if (reunion) {
      for (RegisteredObject* object : Copy(lc->convoys)) {
        lc->convoys.Remove(object);
        uint32_t ends[2] = {};
        if (auto* convoy = dynamic_cast<Convoy*>(object)) {
          lc->transports += static_cast<float>(convoy->transports);
          lc->escorts += static_cast<float>(convoy->escorts);
          ends[0] = convoy->GetStartProvince();
          ends[1] = convoy->GetEndProvince();
        }
        delete object;
        for (uint32_t end : ends) RepickHubAt(end);
      }
      transports += static_cast<float>(static_cast<int32_t>(lc->transports));
      escorts += static_cast<float>(static_cast<int32_t>(lc->escorts));
      AddManpower(lc->manpower);
    }

    for (Leader* l : Copy(leaders))
      if (l) l->SetCountry(&w);

    RemoveFromDiplomacy(loser);

    const bool localLoser = lc->IsLocalPlayer();
    if (!localLoser && TheScheduler) {
      RemovedCountryId = *lc->GetTypedId();
      TheScheduler->ForEach(&Country::DropEventsOfRemovedCountry);
    }

    for (Country* c : CountriesInPlay())
      if (c->relations.master == loser) c->relations.master = 0;
    if (lc != &w) HandOverBattles(loser, self);
    lc->annexed = 1;
    if (localLoser) {
      auto* winner = new GameWinnerEvent(CKQEVT_GAME_WINNER, kBroadcastId);
      winner->Record().winner = self;
      ExecEvent(winner);
    } else {
      RemoveAnnexedCountry(lc);
    }
  }

  for (Country* c : CountriesInPlay())
    if (c != lc) c->ReviewUnitsAfterWarChange();

  annexationInProgress = false;
  if (TheMap) TheMap->Invalidate();
  if (lc != &w) {
    RecomputeBorderStatistics();
    RecomputeRelationFlags();
    OnDiplomacyChanged();
    // A diplomacy panel on the screen drops the country that is gone.
    if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshDiplomacyPanel();
  }
}

void RemoveAnnexedCountry(Country* country) {
  if (!country) return;
  const uint32_t index = country->GetIndex();
  if (index < static_cast<uint32_t>(kCountryCount) && CountryTable[index] == country) {
    CountryTable[index] = nullptr;
    NoteReachChanged();
  }
  if (CountryList) CountryList->Remove(country);
  for (Country* waiting : removedCountries)
    if (waiting == country) return;
  removedCountries.push_back(country);
  DeleteRemovedCountries();
}

void DeleteRemovedCountries() {
  // While a handler runs or the list is locked the countries simply stay waiting, and a later call
  // deletes them.
  if (handlerDepth > 0 || (CountryList && CountryList->IsLocked())) return;
  // Moved out before the deletions, so a call made from a destructor finds an empty list and
  // cannot delete a country twice.
  std::vector<Country*> gone = std::move(removedCountries);
  removedCountries.clear();
  for (Country* country : gone) delete country;
}

size_t GetRemovedCountryCount() { return removedCountries.size(); }

CountryHandlerScope::CountryHandlerScope() { ++handlerDepth; }
// With two nested handlers the inner one lowers the depth from 2 to 1 and deletes nothing; the
// outer one reaches 0 and clears the waiting countries.
CountryHandlerScope::~CountryHandlerScope() {
  if (--handlerDepth == 0) DeleteRemovedCountries();
}

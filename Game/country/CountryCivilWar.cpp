// Civil war: the breakaway country is made on the machine with authority, takes provinces,
// some units and divisions and goes to war; the split then divides the goods.
#include <algorithm>
#include <vector>

#include "country/Country.h"
#include "country/RevoltDefinition.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Convoy.h"
#include "world/AreaGroup.h"
#include "world/HubPick.h"
#include "world/Province.h"

namespace {

// A fair coin of the authority's generator: a draw 0..9 below 5.
bool CoinFalls() { return platform::AuthorityRand() % 10 < 5; }

// Hands one unit over at once. The event is addressed to the gaining country and names the unit by
// id; the leader flag is 0, the convert flag 1.
void SwitchUnit(Country& from, Unit& unit, const Country& to) {
  // Runs before the event, while the unit still belongs to the losing country.
  if (!from.IsComputerControlled()) from.OnUnitReleased(&unit);
  auto* e = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, *const_cast<Country&>(to).GetTypedId());
  e->Record().unit = *unit.GetTypedId();
  e->Record().leaderGoes = 0;
  e->Record().convert = 1;
  ExecEventNetLocal(e);
}

}  // namespace

int Country::OnCivilWar(CKQEvent* event) {
  const auto* p = RecordOf<CivilWarPayload>(event);
  if (!p) return 3;
  // The other machines hear of the new country through the events sent from here.
  if (!IsAuthority()) {
    RebuildAreaNeighbourLists();
    return 3;
  }
  // Zero means no country was named: the first free index with the same parent nation is taken.
  // Index 0 cannot win, since storing it leaves the loop's condition true and the search goes on.
  uint32_t breakaway = p->breakaway;
  if (breakaway == 0)
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount) && breakaway == 0; ++i)
      if (!CountryTable[i] && IsSameParentNation(i)) breakaway = i;
  // A named index and a found one pass the same tests; a taken slot in the table ends the civil
  // war here.
  if (breakaway == 0 || breakaway >= static_cast<uint32_t>(kCountryCount) || CountryTable[breakaway] ||
      !IsSameParentNation(breakaway))
    return 3;
  // The breakaway's own provinces (its revolt record) that this country owns and holds, or
  // that the rebels hold.
  std::vector<uint32_t> provinces;
  const RevoltDefinition& revolt = RevoltDefinitions[breakaway];
  for (const List<int32_t>* list : {&revolt.minimum, &revolt.extra})
    for (const ListNode<int32_t>* n = list->GetHead(); n; n = n->next) {
      const Province* province = n->deleted || n->value <= 0 ? nullptr : GetProvince(static_cast<uint32_t>(n->value));
      if (!province || !province->controller || province->owner != this) continue;
      // Land occupied by a third country stays out, even when this country owns it.
      if (province->controller != this && province->controller->GetIndex() != kRebelCountry) continue;
      const auto id = static_cast<uint32_t>(n->value);
      // A province may stand in both lists, and the new country should get it once.
      if (std::find(provinces.begin(), provinces.end(), id) == provinces.end()) provinces.push_back(id);
    }
  // Nothing has been created or posted yet, so leaving here changes nothing.
  if (provinces.empty()) return 3;

  auto* create = new CreateCountryEvent(CKQEVT_CREATE_COUNTRY, *GetTypedId(), provinces);
  create->Record().newCountry = breakaway;
  create->Record().parent = GetIndex();
  create->Record().byte22 = 1;
  // Executed rather than queued, because the next line looks the new country up in the table.
  ExecEventNetLocal(create);
  Country* rebel = GetCountryByIndex(static_cast<int32_t>(breakaway));
  if (!rebel) return 3;

  const TypedId war = NewTypedId();
  const TypedId attackers = NewTypedId();
  const TypedId defenders = NewTypedId();
  NoteCivilWar();

  // The walk is over a copy, so units changing sides cannot disturb it. Units controlled by
  // someone else are left out.
  std::vector<Unit*> ours;
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->GetController() == this) ours.push_back(n->value);
  // The air test comes first, so air units use up no draw of the generator.
  for (Unit* unit : ours)
    if (!unit->IsAir() && CoinFalls()) SwitchUnit(*this, *unit, *rebel);
  // Air groups based in land this country no longer holds go over without a draw.
  for (Unit* unit : ours) {
    const Province* where = unit->IsAir() ? unit->GetProvince() : nullptr;
    if (where && where->controller != this) SwitchUnit(*this, *unit, *rebel);
  }

  auto* setup = new EventSetupWar(CKQEVT_EXEC_SETUP_WAR, *GetTypedId());
  setup->Record().war = war;
  setup->Record().attackingSide = attackers;
  setup->Record().defendingSide = defenders;
  setup->Record().requester = GetIndex();
  setup->Record().target = breakaway;
  ExecEventNetLocal(setup);

  // Needs the country created above, as the handler finds it by index.
  auto* split = new CivilWarSplitEvent(CKQEVT_CIVIL_WAR_SPLIT, *GetTypedId());
  split->Record().breakaway = breakaway;
  ExecEventNetLocal(split);
  // Ids are gathered first, as each transfer may change the pool being walked.
  std::vector<TypedId> pool;
  for (ListNode<Division*>* n = division_pool.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) pool.push_back(*n->value->GetTypedId());
  for (const TypedId& division : pool) {
    if (!CoinFalls()) continue;
    auto* transfer = new TransferDivisionEvent(CKQEVT_TRANSFER_DIVISION, *GetTypedId());
    transfer->Record().division = division;
    transfer->Record().country = breakaway;
    ExecEventNetLocal(transfer);
  }
  RebuildAreaNeighbourLists();
  return 3;
}

int Country::OnCivilWarSplit(CKQEvent* event) {
  const auto* p = RecordOf<CivilWarSplitPayload>(event);
  Country* rebel = p ? GetCountryByIndex(static_cast<int32_t>(p->breakaway)) : nullptr;
  if (!rebel || rebel == this) return 3;
  for (const ListNode<uint32_t>* n = national_provinces.GetHead(); n; n = n->next)
    if (!n->deleted && !rebel->national_provinces.Contains(n->value)) rebel->national_provinces.AddTail(n->value);
  // Energy, rare materials, oil, metal and supplies, then manpower: half each.
  for (const int32_t kind : {1, 3, 0, 2, 5}) {
    const float half = GetStockpile(kind) * 0.5f;
    rebel->AddToStockpile(kind, half);
    AddToStockpile(kind, -half);
  }
  const float men = manpower * 0.5f;
  rebel->AddManpower(men);
  AddManpower(-men);
  const float shipsHalf = transports * 0.5f, escortsHalf = escorts * 0.5f;
  rebel->transports += shipsHalf;
  transports -= shipsHalf;
  rebel->escorts += escortsHalf;
  escorts -= escortsHalf;
  for (Country* side : {this, rebel}) {
    side->transports += 20.0f;
    side->escorts += 5.0f;
  }
  dissent = 0.0f;
  const auto ownedByRebel = [rebel](uint32_t id) {
    const Province* province = GetProvince(id);
    return province && province->owner == rebel;
  };
  std::vector<RegisteredObject*> list;
  for (ListNode<RegisteredObject*>* n = convoys.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) list.push_back(n->value);
  for (RegisteredObject* object : list) {
    auto* convoy = dynamic_cast<Convoy*>(object);
    if (!convoy) continue;
    const bool start = ownedByRebel(convoy->GetStartProvince());
    const bool end = ownedByRebel(convoy->GetEndProvince());
    if (start && end) {
      convoys.Remove(object);
      convoy->country = rebel->GetIndex();
      rebel->convoys.AddTail(object);
      convoy->UpdateSupplyRoute();
      RepickHubAt(convoy->GetStartProvince());
      RepickHubAt(convoy->GetEndProvince());
    } else if (start || end) {
      convoys.Remove(object);
      rebel->escorts += static_cast<float>(convoy->escorts);
      rebel->transports += static_cast<float>(convoy->transports);
      const uint32_t ends[2] = {convoy->GetStartProvince(), convoy->GetEndProvince()};
      delete convoy;
      for (uint32_t at : ends) RepickHubAt(at);
    }
  }
  RebuildAreaNeighbourLists();
  return 3;
}

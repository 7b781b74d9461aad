// Who owns and who holds a province, what a change costs, the revolt risk and the worth.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/Development.h"
#include "rules/RequestHelpers.h"
#include "world/Area.h"
#include "world/HubPick.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/RevoltEpoch.h"

namespace {

constexpr uint32_t kAntiPartisanDuty = 7;

// A missing country is at war with nobody, so callers may pass the controller of an unheld
// province unchecked.
bool AtWar(const Country* a, const Country* b) { return a && b && a->IsAtWarWith(b->GetIndex()); }

// Id 0 means no alliance; without that test two unallied countries would count as allies.
bool SameAlliance(const Country* a, const Country* b) {
  if (!a || !b) return false;
  const uint32_t id = a->GetAllianceIdValue();
  return id != 0 && id == b->GetAllianceIdValue();
}

bool IsMasterOf(const Country* master, const Country* puppet) {
  return master && puppet && puppet->GetMasterIndex() != 0 && puppet->GetMasterIndex() == master->GetIndex();
}

// Gives null for an id of 0 or less. The neighbour array itself is not checked, so callers test it
// first.
Province* Neighbour(const Province& p, int32_t i) {
  const int32_t id = p.neighbours[i].id;
  return id <= 0 ? nullptr : GetProvince(static_cast<uint32_t>(id));
}

// The province's control area is linked to the area of the country's capital.
bool LinkedToCapitalArea(const Province& p, const Country* country) {
  const Area* capital = country ? country->GetCapitalArea() : nullptr;
  if (!capital || !p.area_object) return false;
  // One step only: the area must stand in the capital area's own link list, and links of links are
  // not followed.
  for (auto* n = capital->links.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->area == p.area_object) return true;
  return false;
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Starts at 1, so a reader that remembers 0 for "nothing seen yet" finds its copy out of date.
uint32_t g_revoltRiskEpoch = 1;

// The air groups and fleets based in the province, country by country, each look for another
// base should this one be lost to them.
void RebaseUnitsBasedIn(uint32_t id) {
  for (Country* country : CountryTable) {
    if (!country) continue;
    for (auto* n = country->units.GetHead(); n; n = n->next) {
      Unit* unit = n->deleted ? nullptr : n->value;
      if (!unit || unit->base != id || unit->location == 0 || unit->ignoreEvents) continue;
      if (AirUnit* air = unit->AsAirUnit())
        air->RebaseIfBaseLost();
      else if (NavalUnit* fleet = unit->AsNavalUnit())
        fleet->RebaseIfBaseLost();
    }
  }
}

}  // namespace

uint32_t GetRevoltRiskEpoch() { return g_revoltRiskEpoch; }
void NoteRevoltRiskChanged() { ++g_revoltRiskEpoch; }

// Only relinks the owner and the lists; units, revolt risk, dates and the controller stay as they
// are, unlike in ChangeOwner. With listed set, the new owner's list is not touched.
void Province::SetOwner(Country* country, bool listed) {
  const uint32_t id = GetId();
  if (owner) owner->owned_provinces.Remove(id);
  owner = country;
  NoteBorderChanged();
  if (country && !listed && !country->owned_provinces.Contains(id)) country->owned_provinces.AddTail(id);
}

void Province::SetControllerOnLoad(Country* country, bool listed) {
  const uint32_t id = GetId();
  if (controller) controller->controlled_provinces.Remove(id);
  controller = country;
  if (country && !listed && !country->controlled_provinces.Contains(id))
    country->controlled_provinces.AddTail(id);
}

// Removes the old owner's units unless keepUnits is set, then moves the ownership, then the
// control if the old owner held it. The old owner is remembered first because the control test and
// the broadcast need it after owner is overwritten.
void Province::ChangeOwner(Country* country, uint8_t keepUnits) {
  Country* old = owner;
  const uint32_t id = GetId();
  if (!keepUnits && old) {
    // Deleting a unit takes it off the list walked here: the lock only marks it, and the
    // walker's own lock (when it has one) is left alone.
    const bool locked = old->units.IsLocked();
    if (!locked) old->units.Lock();
    for (auto* n = old->units.GetHead(); n; n = n->next) {
      Unit* unit = n->value;
      if (n->deleted || !unit || unit->owner != old || unit->GetController() != old) continue;
      // An aircraft unit based here goes too, even while its location is another province.
      if (unit->location != id && !(unit->IsAir() && unit->base == id)) continue;
      // Every machine makes the same change: the removal runs here only, never sent.
      // The removal may take the division off the unit's list: the ids are taken first.
      std::vector<TypedId> divisions;
      for (auto* d = unit->divisions.GetHead(); d; d = d->next)
        if (!d->deleted && d->value) divisions.push_back(*d->value->GetTypedId());
      for (const TypedId& division : divisions) {
        auto* removal = new AddDivisionEvent(CKQEVT_REMOVE_DIVISION, *old->GetTypedId());
        removal->Record().holder = division;
        removal->Record().division = division;
        removal->Record().province = 0;
        removal->Record().days = 0xFFFFFFFFu;
        ExecEvent(removal);
      }
      unit->deleteRequested = 1;
      old->DeleteUnit(unit);
    }
    if (!locked) old->units.Unlock();
  }
  // Only a new owner without a national claim sets the starting risk, and only when there was an
  // owner before. DecayRevoltRisk wears it down later.
  if (old && country && !IsNationalOf(country))
    province_revoltrisk = static_cast<int32_t>(GetMiscEconomy(27));
  if (old) old->owned_provinces.Remove(id);
  owner = country;
  NoteBorderChanged();
  if (country && !country->owned_provinces.Contains(id)) country->owned_provinces.AddTail(id);
  // A province occupied by a third country stays with its occupier. The 0 means no capture, so
  // nothing here is looted or damaged.
  if (controller == old) SetController(country, 0);
  nationalism = GetGameDate();
  // The exiles here are at home again.
  for (auto* n = units->GetHead(); n; n = n->next) {
    Unit* unit = n->value;
    if (n->deleted || !unit || !unit->location) continue;
    unit->isExiled = 0;
    if (!unit->retreat) unit->UpdateFlag();
  }
  AIEventRouter::Broadcast2(AIEventRouter::kProvinceOwnerChanged, old ? old->GetIndex() : 0, id);
}

void Province::SetController(Country* country, uint8_t captured) {
  Country* old = controller;
  if (country == old) return;
  const uint32_t id = GetId();
  if (TheMap) TheMap->Invalidate();
  if (captured) {
    if (country) {
      float d = static_cast<float>(points) * 0.05f + 0.2f;
      if (IsNationalOf(country)) d *= 0.33333334f;
      country->AddBelligerence(d);
      if (old) old->AddBelligerence(-d * 0.75f);
    }
    oil = rare_materials = energy = metal = 0.0f;
    for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) {
      ProvinceImprovement* slot = Slot(kind);
      if (slot->baseLevel < 0.01f) continue;
      const float factor = kind == kInfrastructure ? 0.5f : 0.1f;
      slot->currentLevel = Clamp(slot->currentLevel * factor, 0.0f, GetImprovementMaxLevel(kind));
    }
    RepickHubAt(GetId());
    if (old && IsAuthority()) {
      // The cancellation may delete the order at once: the ids are taken first.
      std::vector<TypedId> orders;
      for (auto* n = old->developments.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->IsProvinceDevelopment() && n->value->province == id)
          orders.push_back(*n->value->GetTypedId());
      for (const TypedId& order : orders) PostCancelDevelopment(order);
    }
  }
  // A reactor or a rocket site does not survive a change of hands: the new holder may build
  // it again.
  for (int32_t kind : {kNuclearReactor, kRocketTest}) {
    ProvinceImprovement* slot = Slot(kind);
    if (slot == ProvinceImprovement::GetEmpty() || slot->baseLevel <= 0.0f) continue;
    const float size = slot->baseLevel;
    Slot(kind) = ProvinceImprovement::GetEmpty();
    if (country && IsAuthority())
      PostStartDevelopmentRequest(*country->GetTypedId(), NewTypedId(), static_cast<uint32_t>(kind), 0,
                                  static_cast<int32_t>(size), 30, 0.0f, 0.0f);
    delete slot;
  }
  // Asked before the change: afterwards the capital no longer counts as held.
  const bool supplyCapital = old && old->GetSupplyCapital() == id;
  if (old) {
    SetControlDate(GetGameDate());
    old->controlled_provinces.Remove(id);
  }
  controller = country;
  if (country && !country->controlled_provinces.Contains(id)) country->controlled_provinces.AddTail(id);
  if (supplyCapital && country) {
    country->AddSupplies(old->supplies * 0.25f);
    country->AddOil(old->oil * 0.25f);
    country->AddRareMaterials(old->rare_materials * 0.25f);
    country->AddMetal(old->metal * 0.25f);
    country->AddEnergy(old->energy * 0.25f);
    old->AddSupplies(-old->supplies * 0.25f);
    old->AddOil(-old->oil * 0.25f);
    old->AddRareMaterials(-old->rare_materials * 0.25f);
    old->AddMetal(-old->metal * 0.25f);
    old->AddEnergy(-old->energy * 0.25f);
  }
  RebaseUnitsBasedIn(id);
  OnControllerChanged(country, old);
}

// Stores the risk before and after garrisons and returns the second. Without an owner or a
// controller it returns 0 and leaves the stored values alone.
int32_t Province::UpdateRevoltRisk() {
  if (!owner || !controller) return 0;
  // Under rebel control the risk is still reckoned against the owner's policies and troops.
  Country* ruler = controller->GetIndex() == ::kRebelCountry ? owner : controller;
  const float base = ruler->revolt_modifier + static_cast<float>(province_revoltrisk);
  const float freedom = static_cast<float>(ruler->GetDomesticSlider(2));
  const int32_t democracy = ruler->GetDomesticSlider(0);
  float r = 0.0f;
  if (IsNationalOf(ruler)) {
    // In a national province a higher slider raises the risk, and the first 30 points are
    // forgiven: base 40 with slider 7 gives 1.2 * 40 = 48, so 18.
    const float p = (1.0f + 0.1f * (freedom - 5.0f)) * base;
    r = p >= 30.0f ? p - 30.0f : 0.0f;
  } else {
    float v = base + 1.0f;
    if (owner != ruler) {
      const int32_t category = ruler->GetIdeologyCategory();
      v = static_cast<float>(std::abs(owner->GetIdeologyCategory() - category)) + v + 1.0f;
      if (ruler->IsRightAuthoritarian())
        v += static_cast<float>(3 - category) * 3.0f;
      else if (ruler->IsLeftAuthoritarian())
        v += static_cast<float>(category - 6) * 1.5f;
    }
    // Here the slider works the other way: at 7 the value is multiplied by 0.8. The 30 points are
    // forgiven only in an outlying region.
    v = (1.0f - 0.1f * (freedom - 5.0f)) * v;
    r = IsInOutlyingRegion() ? (v >= 30.0f ? v - 30.0f : 0.0f) : v;
  }
  // The step skips zero: slider 4 gives -1 and a factor of 1.01, slider 5 gives 1 and 0.99.
  const int32_t h = democracy - 5 + (democracy - 5 >= 0 ? 1 : 0);
  const float risk = (1.0f - 0.01f * static_cast<float>(h)) * r;

  garrison_suppression = 0.0f;
  if (risk > 0.0f) {
    // Adds up the army divisions of the ruler and of countries it has relation flag 37 with. A
    // division with suppression 5 and strength 100 counts 5 at a share of 0.01, but only 1 from a
    // neighbouring province.
    auto suppress = [this, ruler](const UnitStack* stack, float share) {
      for (auto* n = stack->GetHead(); n; n = n->next) {
        const Unit* unit = n->value;
        if (n->deleted || !unit || !unit->owner) continue;
        if (unit->owner != ruler && !ruler->GetRelationFlag37(unit->owner->GetIndex())) continue;
        const float w = unit->mission.type == kAntiPartisanDuty ? 2.0f * unit->owner->anti_partisan : 1.0f;
        for (auto* d = unit->divisions.GetHead(); d; d = d->next) {
          const auto* army = d->deleted ? nullptr : dynamic_cast<const ArmyDivision*>(d->value);
          if (army) garrison_suppression += army->GetSuppression() * army->strength * w * share;
        }
      }
    };
    suppress(units, 0.01f);
    for (int32_t i = 0; neighbours && i < neighbour_count; ++i)
      if (Province* n = Neighbour(*this, i); n && n->IsLand()) suppress(n->units, 0.002f);
  }
  const int32_t rounded = static_cast<int32_t>(std::lround(Clamp(risk, 0.0f, 100.0f)));
  if (rounded != revolt_risk) NoteRevoltRiskChanged();
  revolt_risk = rounded;
  // The garrison is taken off the unrounded risk: 12.4 less 5 is stored as 7, while revolt_risk
  // shows 12.
  effective_revolt_risk = static_cast<int32_t>(std::lround(Clamp(risk - garrison_suppression, 0.0f, 100.0f)));
  return effective_revolt_risk;
}

const char* Province::GetPartisanText() {
  // The text lives in one static string, so the returned pointer holds only until the next call
  // for any province.
  static std::string text;
  UpdateRevoltRisk();
  // A language text: only a format whose conversions fit the two integers is filled.
  text = FormatCheckedArgs(GetText("PARTISAN_EXPL"),
                           {static_cast<int>(revolt_risk), static_cast<int>(garrison_suppression)});
  return text.c_str();
}

// Industry 4, oil 2, rare materials 2, energy 4, metal 3, 10 points and fort level 2 make 4 + 2 +
// 1 + 1 + 1 + 25 + 1 = 35. A port makes it 37, and a country without a national claim sees 18.5.
float Province::GetWorth(const Country* country) const {
  if (!country) return 0.0f;
  float v = Slot(kIndustry)->baseLevel + oil + rare_materials * 0.5f + energy * 0.25f + metal * 0.33333334f +
            (2.0f * static_cast<float>(points) + 5.0f) + GetLandFortLevel() * 0.5f;
  if (port_marker) v += 2.0f;
  if (!IsNationalOf(country)) v *= 0.5f;
  return std::max(v, 1.0f);
}

float Province::GetValueFor(const Country* country) const {
  if (!country) return 0.0f;
  return std::max(GetWorth(country) * 0.33333334f, 1.0f);
}

// Answers who should hold the province if country lays claim to it, and changes nothing. Null
// comes back only for a province without an owner, or when no country is given and nobody holds
// it.
Country* Province::DetermineNewController(Country* country) const {
  Country* own = owner;
  Country* held = controller;
  if (!own) return nullptr;
  if (!country) return held;
  const int32_t count = neighbours ? neighbour_count : 0;
  // A claimant at peace with the holder cannot take a province that still touches another of the
  // holder's across a passable border. At most it goes back to an allied owner whose capital area
  // is linked to it.
  if (!AtWar(country, held) && country != own) {
    for (int32_t i = 0; i < count; ++i) {
      const Province* n = Neighbour(*this, i);
      if (!n || neighbours[i].kind == kNeighbourImpassable || !n->owner || n->controller != held) continue;
      return SameAlliance(own, country) && LinkedToCapitalArea(*this, own) ? own : held;
    }
  }
  Country* best = nullptr;
  for (int32_t i = 0; i < count && !best; ++i) {
    const Province* n = Neighbour(*this, i);
    if (n && neighbours[i].kind != kNeighbourImpassable && n->owner && n->controller == country) best = country;
  }
  if (!best) {
    uint32_t bestCount = 0;
    // Without a passable border to the claimant's own ground, an ally next door that is at war
    // with the holder may be chosen, preferring the one with more controlled provinces.
    for (int32_t i = 0; i < count; ++i) {
      const Province* n = Neighbour(*this, i);
      if (!n || !n->owner) continue;
      Country* holder = n->controller;
      if (n->owner == country && holder == country) {
        best = country;
      } else if (holder && country->GetAllianceIdValue() != 0 && SameAlliance(country, holder) &&
                 AtWar(holder, held) && holder->controlled_provinces.GetCount() > bestCount) {
        best = holder;
        bestCount = holder->controlled_provinces.GetCount();
      }
    }
    if (!best) best = country;
  }
  if (country == own) best = country;
  else if (best != own && best != country && IsMasterOf(country, best)) best = country;
  if (SameAlliance(country, own)) best = own;
  else if (!AtWar(held, country)) best = held;
  // A claimant with more than twice the owner's IC keeps an occupied province that is cut off from
  // the owner's capital area: 101 against 50 is enough, 100 is not.
  if (country != own && best == own && country->GetIC() > 2 * own->GetIC() && held != own &&
      !LinkedToCapitalArea(*this, own))
    best = country;
  if (best == own && country != own) {
    const bool tied = country->HasMilitaryAccessTo(own->GetIndex()) || IsMasterOf(country, own) ||
                      IsMasterOf(own, country) || SameAlliance(country, own);
    // Between two untied countries that are both at war, the claimant goes before the owner.
    if (!tied && country->IsAtWar() && own->IsAtWar()) best = country;
  }
  return best;
}

void Province::CheckControlHourly() {
  Country* own = owner;
  Country* held = controller;
  if (!own || !held) return;
  // An occupied province only ever goes back to its owner here; the taking of empty ground below
  // applies where owner and controller are the same.
  if (held != own) {
    if (!AtWar(held, own) && DetermineNewController(held) == own) SetController(own, 0);
    return;
  }
  if (GetInfrastructure() >= 0.01f || HasUnits() || !neighbours) return;
  Country* taker = nullptr;
  for (int32_t i = 0; i < neighbour_count; ++i) {
    const Province* n = Neighbour(*this, i);
    if (!n || !n->controller || !(n->GetInfrastructure() > 0.01f || n->HasUnits())) continue;
    if (n->controller->HasMilitaryAccessTo(held->GetIndex())) return;
    // The search goes on after an enemy is found, since a later neighbour with military access
    // must still be able to stop the change. The last enemy found takes the province.
    if (AtWar(n->controller, held)) taker = n->controller;
  }
  if (taker) SetController(taker, 0);
}

void Province::SetControlDate(const GameDate& date) {
  control = date;
  // The map walks the provinces below kProvinceCount only; the others keep no bound.
  if (GetId() < kProvinceCount) controlDateBound = std::max(controlDateBound, date.ToHours());
}

void Province::CheckEmptyProvinceDaily() {
  Country* held = controller;
  if (!held || GetInfrastructure() != 0.0f || HasUnits() || !neighbours) return;
  // A full pass for military access comes first: one such neighbour stops the change, wherever it
  // stands in the list.
  for (int32_t i = 0; i < neighbour_count; ++i) {
    const Province* n = Neighbour(*this, i);
    if (n && n->controller && n->controller->HasMilitaryAccessTo(held->GetIndex())) return;
  }
  for (int32_t i = 0; i < neighbour_count; ++i) {
    const Province* n = Neighbour(*this, i);
    if (!n || !AtWar(n->controller, held)) continue;
    if (Country* taker = DetermineNewController(n->controller)) ChangeOwner(taker, 0);
    return;
  }
}

void Province::DecayRevoltRisk() {
  // The cast drops the fraction, so a decay of 0.5 takes 5 down to 4, a whole point.
  province_revoltrisk =
      std::max(static_cast<int32_t>(static_cast<float>(province_revoltrisk) - GetMiscEconomy(28)), 0);
}

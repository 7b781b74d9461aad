// Supply links, the pools and the province's convoy lists.
#include <algorithm>

#include "country/Country.h"
#include "rules/Convoy.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/HubPick.h"
#include "world/Province.h"

namespace {

constexpr float kMaxPool = 9999.0f;

// Not-a-number counts as empty.
float AddClamped(float& pool, float amount) {
  // The excess is lost on both sides: 9990 + 20 gives 9999, and 5 - 8 gives 0.
  const float sum = pool + amount;
  pool = sum >= 0.0f ? std::min(sum, kMaxPool) : 0.0f;
  return pool;
}

bool SameAlliance(const Country* a, const Country* b) {
  // An alliance id of 0 means none, so two countries that both have 0 are not allies.
  return a->alliance && a->GetAllianceIdValue() != 0 && a->GetAllianceIdValue() == b->GetAllianceIdValue();
}

bool IsMasterOf(const Country* master, const Country* puppet) {
  // A master of 0 stands for no master and must not match a country whose index is 0.
  return puppet->relations.master != 0 && puppet->relations.master == master->GetIndex();
}

// May the country draw on what the holder supplies.
bool SharesSupplyWith(const Country* c, const Country* holder) {
  // Access is read from c's own relation to the holder; the master and puppet tie works in both
  // directions.
  return holder == c || SameAlliance(c, holder) || c->relations.Get(holder->GetIndex()).HasAccess() ||
         IsMasterOf(c, holder) || IsMasterOf(holder, c);
}

void UpdateLinksWhere(bool (*test)(const Province&, const Province&), const Province& source) {
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (p && p->IsLand() && test(*p, source)) p->UpdateSupplyLink();
  }
}

}  // namespace

void Province::UpdateSupplyLink() {
  // A sea province or one without a controller keeps the link it had.
  if (!IsLand() || !controller) return;
  List<Area*> visited;
  const uint32_t hub = controller->FindSupplyHub(this, visited, nullptr);
  // A capital id from the data that names no province links nowhere.
  supply_link = hub < kProvinceCount ? static_cast<int32_t>(hub) : 0;
}

int32_t Province::GetSupplyLinkId() const {
  const Province* linked = GetProvince(static_cast<uint32_t>(supply_link));
  // The stored link is used only while it lies in this province's own area; otherwise the area's
  // hub answers, or 0 without an area.
  if (linked && linked->area_object == area_object) return supply_link;
  return area_object ? area_object->hub : 0;
}

int32_t Province::FindSupplySource(const Country* c) const {
  if (!c || !controller || !area_object) return -1;
  CountryArea* own = area_object->AsCountryArea();
  // The country's capital area as GetCapitalArea finds it, its supply capital asked once for both.
  const uint32_t supplyCapital = c->GetSupplyCapital();
  const Province* capital = GetProvince(supplyCapital);
  const CountryArea* capitalArea = capital ? capital->GetCountryArea() : nullptr;
  if (own && !own->group) return -1;
  if (!own || !capitalArea) return -1;

  const AreaGroup* group = own->group;
  if (group->ContainsController(c)) {
    if (capitalArea->group == group) return static_cast<int32_t>(supplyCapital);
    for (ListNode<CountryArea*>* n = group->areas.GetHead(); n; n = n->next) {
      if (n->deleted || n->value->GetController() != c) continue;
      const Province* first = n->value->GetFirstProvince();
      const Province* link = first ? GetProvince(static_cast<uint32_t>(first->supply_link)) : nullptr;
      if (link && link->supplypool > 10.0f) return first->supply_link;
    }
  }
  if (SharesSupplyWith(c, controller)) return supply_link;
  if (neighbours)
    for (int32_t i = 0; i < neighbour_count; ++i) {
      const Province* n = neighbours[i].id > 0 ? GetProvince(static_cast<uint32_t>(neighbours[i].id)) : nullptr;
      if (!n || !n->controller || n->controller == controller) continue;
      if (SharesSupplyWith(c, n->controller)) return n->supply_link;
    }
  return -1;
}

bool Province::CanBeSupplied(const Country* c) const {
  if (GetId() == 0) return false;
  if (terrain == kTerrainOcean) return true;
  const int32_t s = FindSupplySource(c);
  // Both -1 and a link of 0 end here as no source.
  if (s < 1) return false;
  const Province* source = GetProvince(static_cast<uint32_t>(s));
  if (!source) return false;
  // An empty source still counts when it is its owner's supply capital, lies in the capital area
  // of c, or is the supply capital of this province's owner.
  if (source->supplypool > 0.0f) return true;
  if (source->owner && source->owner->GetSupplyCapital() == source->GetId()) return true;
  const CountryArea* capitalArea = c ? c->GetCapitalArea() : nullptr;
  if (capitalArea && source->area_object == capitalArea) return true;
  return owner && owner->GetSupplyCapital() == source->GetId();
}

void Province::AddSupplyPool(float amount) {
  const float before = supplypool;
  AddClamped(supplypool, amount);
  if (supplypool != before) RepickHubAt(GetId());
  if (!controller || controller->capital == GetId()) return;
  if (before > 0.0f && supplypool == 0.0f) {
    UpdateLinksWhere([](const Province& p, const Province& source) { return p.supply_link == static_cast<int32_t>(source.GetId()); },
                     *this);
  } else if (before == 0.0f && supplypool > 0.0f) {
    UpdateLinksWhere(
        [](const Province& p, const Province& source) {
          const Country* holder = p.controller;
          return holder && (holder == source.controller || SameAlliance(holder, source.controller));
        },
        *this);
  }
}

// The recorded figure is the amount asked for, neither clamped nor added up: 20 put into a pool of
// 9990 leaves 9999 and records 20. The other pools below work the same way.
void Province::AddOilPool(float amount, bool record) {
  AddClamped(oilpool, amount);
  if (record) resources.oil = amount;
}

void Province::AddEnergyPool(float amount, bool record) {
  AddClamped(energypool, amount);
  if (record) resources.energy = amount;
}

void Province::AddRareMaterialsPool(float amount, bool record) {
  AddClamped(rarematerialspool, amount);
  if (record) resources.rareMaterials = amount;
}

void Province::AddMetalPool(float amount, bool record) {
  AddClamped(metalpool, amount);
  if (record) resources.metal = amount;
}

void Province::AddConvoy(Convoy* convoy) {
  if (!convoy) return;
  convoy_countries.AddTail(convoy->country);
  NoteConvoyCountriesChanged();
  convoys.AddTail(convoy);
}

void Province::RemoveConvoy(Convoy* convoy) { convoys.Remove(convoy); }

void Province::ClearConvoys() { convoys.RemoveAll(); }

// The controller field must already hold the new country, because UpdateSupplyLink reads the field
// and not the arguments.
void Province::OnControllerChanged(Country* now, Country* before) {
  // Before the game's areas exist there are no links to keep.
  if (!ControlAreasBuilt()) return;
  const int32_t id = static_cast<int32_t>(GetId());
  for (uint32_t other = 1; other < kProvinceCount; ++other) {
    Province* p = GetProvince(other);
    // Provinces linked to this one search again, which can include this province itself.
    if (p && p->IsLand() && p->controller && p->supply_link == id) p->UpdateSupplyLink();
  }
  OnProvinceControllerChanged(this, now, before);
  // The province's own link is found last, after the call above has dealt with the change.
  if (IsLand() && controller) UpdateSupplyLink();
}

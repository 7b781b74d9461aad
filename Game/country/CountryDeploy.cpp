// Where a country may place a production order or deploy a division of its pool.
#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Unit.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

constexpr int32_t kLoneBrigade = 31;  // a pool entry that is a brigade waiting for a division

// The ranges meet without a gap: 12 to 20 is air, 21 to 30 naval, 31 the lone brigade. A type
// below 12 passes neither test and falls under the land rules.
bool IsNavalType(int32_t type) { return type > 20 && type < kLoneBrigade; }
bool IsAirType(int32_t type) { return type >= 12 && type <= 20; }

// The coast rule and the infrastructure an IC needs.
bool SuitsBuilding(int32_t kind, const Province& p) {
  if (!p.coastal && (kind == kCoastalFort || kind == kNavalBase)) return false;
  // Industry alone has an infrastructure floor: at 0.30 it is refused, at 0.40 it passes.
  return kind != kIndustry || p.GetInfrastructure() >= 0.33f;
}

}  // namespace

bool Country::CanBuildInProvince(const Development* item, uint32_t provinceId, const Unit* unit) const {
  if (!item || provinceId < 1) return false;
  const Province* p = GetProvince(provinceId);
  if (!p || p->controller != this) return false;
  if (item->IsDivisionDevelopment()) {
    if (p->owner != this) return false;
    if (IsNavalType(item->type)) {
      if (!p->GetNavalBase()) return false;
    } else if (p->IsSea() || (IsAirType(item->type) && !p->GetAirBase())) {
      return false;
    }
  }
  if (item->IsBrigadeDevelopment() && !unit) return false;
  const auto* building = dynamic_cast<const ProvinceDevelopment*>(item);
  // An item that is no building has met its conditions by now; the rest concerns buildings.
  if (!building) return true;
  const auto kind = static_cast<int32_t>(building->kind);
  if (kind < 1 || kind >= kBuildingKinds || !p->CanBeSupplied(this) || !SuitsBuilding(kind, *p)) return false;
  const ProvinceImprovement* here = p->GetImprovement(kind);
  const float base = here ? here->baseLevel : 0.0f;
  if (kind == kNuclearReactor || kind == kRocketTest) {
    // Once the country-wide level of such a site is above 0, a province whose own base level is
    // below 1 is refused, so further levels go where a site already stands.
    const int32_t existing = kind == kNuclearReactor ? GetNuclearReactorLevel() : GetRocketTestSiteLevel();
    if (existing > 0 && base < 1.0f) return false;
  }
  if (here && here->GetKind() == kind) {
    // The smaller of one step and the room left decides. With a maximum of 10 and a step of 1,
    // level 9.5 leaves 0.5 and passes, while level 10 leaves 0 and is refused.
    const float room = GetImprovementMaxLevel(kind) - base;
    const float size = GetBuildingSize(kind);
    if ((size < room ? size : room) < 0.0001f) return false;
  }
  return allowed_buildings[kind] != 0;
}

bool Country::CanDeployInProvince(Division* entry, uint32_t provinceId, const Unit* unit) const {
  const Province* p = GetProvince(provinceId);
  if (!entry || !p || entry->dormant) return false;
  if ((p->controller && p->controller->IsAtWarWith(GetIndex())) || p->IsSea() || !CanEnterProvince(p)) return false;
  // A place chosen earlier that is no longer open is forgotten.
  const Province* chosen = entry->location > 0 ? GetProvince(static_cast<uint32_t>(entry->location)) : nullptr;
  if (chosen && !CanEnterProvince(chosen)) {
    // Although the method is const, it changes the pool entry here; the entry then follows the
    // rule for a first placement below.
    entry->location = 0;
    chosen = nullptr;
  }
  if (!chosen) {
    const Area* capitalArea = GetCapitalArea();
    // A first placement needs an owned province in the capital's area. After that the area of the
    // chosen place counts, and ownership is not asked.
    if (!capitalArea || p->area_object != capitalArea || p->owner != this) return false;
  } else if (p->area_object != chosen->area_object) {
    return false;
  }
  if (IsNavalType(entry->type)) {
    if (!p->GetPort()) return false;
    if (!chosen && !p->GetNavalBase()) return false;
    // A chosen place with a port binds the ship to that very province; if it has none, another
    // port of the same area will do.
    if (chosen && chosen != p && chosen->GetPort()) return false;
  } else if (IsAirType(entry->type)) {
    if (!p->GetAirBase()) return false;
  } else if (entry->type == kLoneBrigade) {
    if (!unit) return false;
    for (const ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value && !d->value->HasBrigade() &&
          IsBrigadeAllowedForDivision(entry->brigadeType, d->value->type))
        return true;
    return false;
  }
  return true;
}

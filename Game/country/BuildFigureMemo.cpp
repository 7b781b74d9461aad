/*
 * Gives the build days and cost of an order's item, reusing kept figures while the inputs behind
 * them are unchanged. BuildFigurePass holds what is settled for one pass, such as the cost factor,
 * and stores division and convoy figures with their inputs in a DivisionFigureMemo. GetFirst sends
 * divisions through GetDivision and convoys through GetConvoyDays, and other kinds straight to the
 * country's tables. Prefetch works from the hints that GetDivision leaves in the memo.
 */
#include "country/BuildFigureMemo.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/Identity.h"
#include "core/Prefetch.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "military/DivisionModel.h"
#include "rules/CostTables.h"
#include "rules/ProvinceImprovement.h"

// CheckKept compares and copies the minister ids by the size of the memo's own array, so both
// counts of posts must agree.
static_assert(kMemoCabinetPositions == kCabinetPositions);

namespace {

// A country seldom builds more models at once: others are worked out every hour.
constexpr size_t kKeptDivisions = 32;

// Inputs are compared by their bits, so the smallest change shows and a NaN still matches itself,
// which a float comparison would deny.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The build days and cost of one item of an order as the country's tables give them today.
void CurrentBuildFigures(const Country& c, BuildKind kind, int32_t type, int32_t model, float& days,
                         float& cost) {
  switch (kind) {
    case BuildKind::kDivision: {
      int32_t whole = 0;
      c.GetUnitBuildFigures(type, model, whole, cost);
      days = static_cast<float>(whole);
      return;
    }
    case BuildKind::kBrigade:
      days = static_cast<float>(c.GetBrigadeBuildDays(type, model, 1));
      cost = c.GetBrigadeBuildCost(type, model);
      return;
    case BuildKind::kBuilding:
      days = static_cast<float>(c.GetBuildingBuildDays(type, 1));
      cost = GetBuildingCost(type);
      return;
    case BuildKind::kConvoy:
      days = static_cast<float>(c.GetConvoyBuildDays(type, 1));
      cost = GetConvoyCost(type);
      return;
    case BuildKind::kNone:
      break;
  }
  // An item of no known kind gets very large figures, so both outputs are set on every path.
  days = 999999.0f;
  cost = 99999.0f;
}

}  // namespace

void DivisionFigureMemo::Prefetch(const Country& country) const {
  if (!divisions_.empty()) {
    AskForLine(divisions_.data());
    // The list is not empty here, so taking 1 off cannot wrap round. This asks for the last entry
    // of the stretch, which may be the first again.
    AskForLine(divisions_.data() + (std::min(divisions_.size(), kPrefetchedEntries) - 1));
  }
  // A table that no longer stands is only asked for, never read.
  for (const Hint& h : hints_) {
    // The type indexes division_values below, so a hint outside the table is passed over.
    if (h.type < 0 || h.type >= kDivisionTypes) continue;
    AskForLine(&country.division_values[h.type]);
    for (const DivisionModel* table : {h.values, h.record})
      if (table) {
        AskForLine(&table->cost);
        AskForLine(&table->supplyconsumption);
      }
  }
}

uint32_t BuildFigurePass::Factor() const {
  if (!factorKnown_) {
    // Asked of the policy once; later items of the pass compare against the same bits.
    factor_ = Bits(country_.policy->GetProductionCostFactor());
    factorKnown_ = true;
  }
  return factor_;
}

ProductionPassIndex::ConvoyInputs BuildFigurePass::GetConvoyInputs() const {
  ProductionPassIndex::ConvoyInputs in;
  in.factor = Factor();
  in.modifiers[0] = Bits(country_.convoy_prod_mod);
  in.modifiers[1] = Bits(country_.escort_prod_mod);
  for (int32_t kind = 0; kind < 2; ++kind) {
    const CostEntry& entry = GetConvoyCostEntry(kind);
    in.buildtimes[kind] = entry.buildtime;
    in.costs[kind] = Bits(entry.cost);
  }
  return in;
}

std::vector<ProductionPassIndex::Entry>& BuildFigurePass::SettledEntries(
    ProductionPassIndex& index, std::vector<ProductionPassIndex::Entry>& all, uint8_t writer) {
  convoyInputs_ = GetConvoyInputs();
  // An index settled under the same inputs gives its own entries; otherwise the full list is
  // returned and settleAfter_ records that.
  if (index.IsSettled(writer, convoyInputs_)) return index.ReadEntries();
  settleAfter_ = true;
  return all;
}

void BuildFigurePass::GetFirst(BuildKind kind, int32_t type, int32_t model, float& days, float& cost) {
  if (kind == BuildKind::kDivision) {
    GetDivision(type, model, days, cost);
  } else if (kind == BuildKind::kConvoy && (type == 0 || type == 1)) {
    days = GetConvoyDays(type);
    cost = GetConvoyCost(type);
  } else {
    CurrentBuildFigures(country_, kind, type, model, days, cost);
  }
  // Once kEntries are noted, further items still get their figures but are not added.
  if (count_ < kEntries) entries_[count_++] = {kind, type, model, days, cost};
}

float BuildFigurePass::GetConvoyDays(int32_t kind) {
  // One ship's days are the factor times the kind's modifier times its build time, rounded.
  const uint32_t factor = Factor();
  const uint32_t modifier = Bits(kind == 0 ? country_.convoy_prod_mod : country_.escort_prod_mod);
  const uint16_t buildtime = GetConvoyCostEntry(kind).buildtime;
  DivisionFigureMemo::ConvoyEntry& k = kept_.convoys_[kind];
  // A change in the factor, the kind's modifier or the build time renews the whole entry. The cost
  // is not kept here, as GetFirst reads it from the cost table.
  if (!k.known || k.factor != factor || k.modifier != modifier || k.buildtime != buildtime)
    k = {true, buildtime, factor, modifier, static_cast<float>(country_.GetConvoyBuildDays(kind, 1))};
  return k.days;
}

bool BuildFigurePass::CheckKept() {
  // A negative state means not yet checked, so the cabinet is compared once however many divisions
  // the pass asks for.
  if (keptState_ >= 0) return keptState_ != 0;
  // A post's minister, and so the personality the modifiers read, stays the same while its
  // id and the registry's entries of its type do; a minister's personality never changes.
  // The posts' ids share one type: a cabinet of mixed types is not kept.
  const TypedId* ids = country_.ministers;
  const uint32_t factor = Factor();
  if (kept_.usable_ && factor == kept_.factor_ &&
      std::memcmp(ids, kept_.cabinetIds_, sizeof kept_.cabinetIds_) == 0 &&
      (kept_.cabinetType_ == 0 || ObjectRegistryTypeStamp(kept_.cabinetType_) == kept_.cabinetStamp_)) {
    keptState_ = 1;
    return true;
  }
  uint16_t type = 0;
  bool mixed = false;
  for (int32_t i = 0; i < kCabinetPositions; ++i)
    if (!ids[i].IsNull()) {
      // Types 4, 4, 5 set mixed at the third post; empty posts are left out of the comparison.
      mixed = mixed || (type != 0 && ids[i].type != type);
      type = ids[i].type;
    }
  const uint64_t stamp = type != 0 ? ObjectRegistryTypeStamp(type) : 0;
  std::memcpy(kept_.cabinetIds_, ids, sizeof kept_.cabinetIds_);
  kept_.cabinetType_ = type;
  kept_.cabinetStamp_ = stamp;
  kept_.factor_ = factor;
  // An empty cabinet can be kept without a stamp; a cabinet with ministers needs one that is not
  // 0.
  kept_.usable_ = !mixed && (type == 0 || stamp != 0);
  // The kept figures were worked out under the old factor or cabinet, so all of them go, not just
  // the ones asked for next.
  kept_.divisions_.clear();
  keptState_ = kept_.usable_ ? 1 : 0;
  return kept_.usable_;
}

void BuildFigurePass::GetDivision(int32_t type, int32_t model, float& days, float& cost) {
  const DivisionModel* m = type >= 0 && type < kDivisionTypes ? country_.GetUnitModel(type, model) : nullptr;
  const DivisionModel* values = m ? country_.division_values[type] : nullptr;
  if (hinted_ < DivisionFigureMemo::kHintedDivisions) {
    // The pass's first division wipes the old hints, so they describe one pass. They are noted
    // before the kept figures are tried, and so also when nothing can be kept.
    if (hinted_ == 0)
      for (DivisionFigureMemo::Hint& h : kept_.hints_) h = {};
    kept_.hints_[hinted_++] = {type, values, m};
  }
  if (!values || !CheckKept()) {
    CurrentBuildFigures(country_, BuildKind::kDivision, type, model, days, cost);
    return;
  }
  // The sums catch a table changed in place, where the pointers stay the same: 100 + 20 days give
  // 120, and raising the model's 20 to 25 gives 125 and a fresh calculation.
  const int32_t buildtime = values->buildtime + m->buildtime;
  const uint32_t basecost = Bits(values->cost + m->cost);
  std::vector<DivisionFigureMemo::DivisionEntry>& kept = kept_.divisions_;
  const auto at = std::find_if(kept.begin(), kept.end(), [&](const DivisionFigureMemo::DivisionEntry& e) {
    return e.type == type && e.model == model;
  });
  if (at != kept.end() && at->values == values && at->record == m && at->buildtime == buildtime &&
      at->basecost == basecost) {
    days = at->days;
    cost = at->cost;
    return;
  }
  CurrentBuildFigures(country_, BuildKind::kDivision, type, model, days, cost);
  const DivisionFigureMemo::DivisionEntry fresh{type, model, values, m, buildtime, basecost, days, cost};
  // Overwriting the stale entry keeps one entry for each type and model. With 32 others held, a
  // new pair's figures are returned but not kept.
  if (at != kept.end())
    *at = fresh;
  else if (kept.size() < kKeptDivisions)
    kept.push_back(fresh);
}

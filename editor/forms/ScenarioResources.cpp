// The resource overview: every defined country's provinces, manpower, resources and IC, and
// the IC its resources can feed.
#include <algorithm>

#include "NumberText.h"
#include "forms/ScenarioViewer.h"

namespace forms {

// One unit of IC uses two of energy, one of metal and half of rares, and the scarcest sets icAct.
// With rares 3000, energy 10000, metal 8000 and ic 5000, icAct is 5000, leaving 3000 metal, 0
// energy and 500 rares.
void TResourceFigures::Balance() {
  icAct = std::min({2 * rares, energy / 2, metal, ic});
  sSteel = metal - icAct;
  sCoal = energy - 2 * icAct;
  sRare = rares - icAct / 2;
}

// Returns false, with out reset to its defaults, for a country with neither owned provinces nor a
// "free" object. Resources and IC are in thousandths, manpower in whole men.
bool CountryResources(const TScenario& scenario, const TWorld& world, const TTxtObject& country, bool honorNonCore,
                      bool honorPeace, TResourceFigures& out) {
  out = TResourceFigures();
  const TTxtList* owned = country.FindListKey("ownedprovinces", 0);
  const TTxtList* national = country.FindListKey("nationalprovinces", 0);
  const TTxtObject* free = country.FindObjectKey("free", 0);
  // A percentage: 75 means three quarters, and a value that reads as 0 counts as 100.
  int peace = honorPeace ? country.GetFpIntValue("peacetime_ic_mod", 2) : 100;
  if (peace == 0) peace = 100;
  if (!owned && !free) return false;
  if (free) {
    // Whole units times percent times 10 gives thousandths: 20 units at 75 percent become 15000.
    out.ic = free->GetIntValue("ic") * peace * 10;
    out.metal = free->GetIntValue("metal") * peace * 10;
    out.energy = free->GetIntValue("energy") * peace * 10;
    out.oil = free->GetIntValue("oil") * peace * 10;
    out.rares = free->GetIntValue("rare_materials") * peace * 10;
    // Free manpower in whole men as the provinces' term, without the peace-time share.
    out.manpower = free->GetIntValue("manpower");
  }
  for (int i = 0; owned && i < owned->Values->Count(); ++i) {
    const std::string& entry = (*owned->Values)[i];
    const int id = !entry.empty() && entry.find_first_not_of("0123456789") == std::string::npos ? ParseInt(entry) : -1;
    if (!world.IsLand(id)) continue;
    // The factor counts tenths, so a province off the national list yields a fifth. A size of 5000
    // there, at 75 percent peace, adds 5000 * 2 * 75 / 1000 = 750.
    const int factor = honorNonCore && !(national && national->HasValue(entry)) ? 2 : 10;
    auto share = [&](int size) { return size * factor * peace / 1000; };
    out.ic += share(scenario.BuildingSize(&world, id, bdIC, bsMaximum));
    out.metal += share(scenario.ResourceSize(&world, id, rrMetal, bsMaximum));
    out.energy += share(scenario.ResourceSize(&world, id, rrEnergy, bsMaximum));
    out.oil += share(scenario.ResourceSize(&world, id, rrOil, bsMaximum));
    out.rares += share(scenario.ResourceSize(&world, id, rrRareMaterials, bsMaximum));
    // Reduced provinces give no manpower at all.
    if (factor == 10) out.manpower += scenario.ResourceSize(&world, id, rrManpower, bsMaximum) / 1000;
    ++out.provinces;
  }
  out.Balance();
  return true;
}

// Does nothing unless resourcesStale is set. With refreshOnly the existing rows are found by
// caption and rewritten; otherwise they are built anew. Leaving early for want of a world keeps
// the flag set, so a later call tries again.
void TScenarioViewer::FillResourceOverview(bool refreshOnly) {
  if (!resourcesStale) return;
  TLvUpdater lv(&lvResources, !refreshOnly, !refreshOnly, resourcesShown);
  if (activePage == tpResOverview) resourcesShown = true;
  if (!world || !world->GetProvinces()) return;
  const bool honorNonCore = checks[scHonorNonCore].Checked;
  const bool honorPeace = checks[scHonorPeaceMod].Checked;
  // Without reductions whole numbers show without a decimal point.
  const bool trim = !honorNonCore && !honorPeace;
  auto columns = [&](TListItem* row, const TResourceFigures& f, bool withProvinces) {
    const int figures[] = {f.oil, f.metal, f.energy, f.rares, f.ic, f.icAct, f.sSteel, f.sCoal, f.sRare};
    if (withProvinces) lv.SetColumn(row, 1, f.provinces, 0, true, false);
    lv.SetColumn(row, 2, f.manpower, 0, true, false);
    for (int c = 0; c < 9; ++c) lv.SetColumn(row, 3 + c, FormatFixedPoint(RescaleFpInt(figures[c], 3, 1), 1, true, trim, false));
  };
  auto newRow = [&](const std::string& caption) {
    TListItem* row = lv.Add(caption, nullptr);
    for (int c = 1; c <= 11; ++c) lv.AddColumn("");
    return row;
  };
  TResourceFigures total;
  for (int i = 0; i < scenario->GetInt(0); ++i) {
    const TTxtObject* country = scenario->GetCountry(i);
    if (!country) continue;
    TListItem* row = refreshOnly ? lv.FindCaption(scenario->GetTag(i)) : newRow(scenario->GetTag(i));
    TResourceFigures f;
    // Such a country keeps its row but adds nothing to the total.
    if (!CountryResources(*scenario, *world, *country, honorNonCore, honorPeace, f)) continue;
    if (row) columns(row, f, !refreshOnly);
    total.provinces += f.provinces;
    total.manpower += f.manpower;
    total.oil += f.oil;
    total.metal += f.metal;
    total.energy += f.energy;
    total.rares += f.rares;
    total.ic += f.ic;
    // Summed per country rather than balanced again, because one country's surplus does not feed
    // another's IC.
    total.icAct += f.icAct;
    total.sSteel += f.sSteel;
    total.sCoal += f.sCoal;
    total.sRare += f.sRare;
  }
  TListItem* row = refreshOnly ? lv.FindCaption("Total") : newRow("Total");
  if (row) columns(row, total, !refreshOnly);
  resourcesStale = false;
}

void TScenarioViewer::cbHonorNonCoreClick() {
  // Without this the fill would return at once, since the scenario itself has not changed.
  resourcesStale = true;
  FillResourceOverview(true);
}

}  // namespace forms

// The country's economical and political page and the combat-event modifiers of its
// military page: stockpiles, free production, policy, build and starting modifiers.
#include <algorithm>
#include <cstdio>

#include "EditorDates.h"
#include "NumberText.h"
#include "forms/ScenarioViewer.h"

namespace forms {

namespace {

// How a field is written and shown.
enum TFieldKind { fkStock, fkFree, fkBuilding, fkConvoy, fkSigned, fkPlain, fkInteger };

// One row ties an edit box to the entry it shows. The kind picks both the formatting in
// UpdateCountryPage and the write path in CountryChange, so a new kind needs a case in each switch
// or its box will not make the round trip.
struct TCountryField {
  TScenEdit edit;
  const char* key;
  TFieldKind kind;
  // In fkBuilding rows this is a building id instead of bits, so BaseOf and DecimalsOf must not be
  // applied to those rows.
  int tag;  // the key filter's bits; for modifiers also the base (bit 8) and the decimals (bit 16)
};

// Building rows have no key because the tag alone addresses the building. A key may occur twice:
// "energy" is read from the country itself for fkStock and from its "free" object for fkFree. Each
// edit may occur only once, since FieldOf stops at the first match.
constexpr TCountryField kCountryFields[] = {
    {seEnergy, "energy", fkStock, 0},
    {seMetal, "metal", fkStock, 0},
    {seRares, "rare_materials", fkStock, 0},
    {seOil, "oil", fkStock, 0},
    {seMoney, "money", fkStock, 0},
    {seSupplies, "supplies", fkStock, 0},
    {seManpower, "manpower", fkStock, 0},
    {seTransports, "transports", fkStock, 0},
    {seEscorts, "escorts", fkStock, 0},
    {seNukes, "nuke", fkStock, 0},
    {seExtraTC, "extra_tc", fkStock, 0},
    {seDissent, "dissent", fkStock, 0},
    {seBelligerence, "belligerence", fkStock, 0},
    {seFreeEnergy, "energy", fkFree, 0},
    {seFreeMetal, "metal", fkFree, 0},
    {seFreeRares, "rare_materials", fkFree, 0},
    {seFreeOil, "oil", fkFree, 0},
    {seFreeMoney, "money", fkFree, 0},
    {seFreeManpower, "manpower", fkFree, 0},
    {seFreeIC, "ic", fkFree, 0},
    {seFreeTransports, "transports", fkFree, 0},
    {seFreeEscorts, "escorts", fkFree, 0},
    {sePeaceMod, "peacetime_ic_mod", fkPlain, 0},
    {seIcBuildMod, nullptr, fkBuilding, bdIC},
    {seRadarBuildMod, nullptr, fkBuilding, bdRadarStation},
    {seAaBuildMod, nullptr, fkBuilding, bdAntiAir},
    {seAirbaseBuildMod, nullptr, fkBuilding, bdAirBase},
    {seNuclearBuildMod, nullptr, fkBuilding, bdNuclearReactor},
    {seInfraBuildMod, nullptr, fkBuilding, bdInfra},
    {seLandBuildMod, nullptr, fkBuilding, bdLandFort},
    {seCoastalBuildMod, nullptr, fkBuilding, bdCoastalFort},
    {seNavalbaseBuildMod, nullptr, fkBuilding, bdNavalBase},
    {seRocketBuildMod, nullptr, fkBuilding, bdRocketTest},
    {seEscortBuildMod, "escorts", fkConvoy, 0},
    {seTransportBuildMod, "transports", fkConvoy, 0},
    {seTcMod, "tc_mod", fkSigned, 5},
    {seOccupiedTcMod, "tc_occupied_mod", fkSigned, 5},
    {seAttritionMod, "attrition_mod", fkSigned, 5},
    {seSupplyDistMod, "supply_dist_mod", fkSigned, 5},
    {seRepairMod, "repair_mod", fkSigned, 5},
    {seResearchMod, "research_mod", fkSigned, 5},
    {seRadarMod, "radar_eff", fkSigned, 5},
    {seManpowerMod, "relative_manpower", fkSigned, 5},
    {seIcToSuppliesMod, "supply_modifier", fkSigned, 29},
    {seIcMod, "industrial_modifier", fkSigned, 5},
    {seEnergyToOil, "energy_to_oil", fkPlain, 8},
    {seOilToRares, "oil_to_rare_materials", fkPlain, 8},
    {seAaMod, "AA_efficiency", fkSigned, 5},
    {seLandfortDef, "land_fort_eff", fkSigned, 5},
    {seCoastalFortDef, "coast_fort_eff", fkSigned, 5},
    {seGroundDef, "ground_def_eff", fkSigned, 0},
    {seConvoyDef, "convoy_def_eff", fkSigned, 5},
    {seIntel, "intelligence", fkInteger, 24},
    {seCounterIntel, "enemy_intelligence", fkInteger, 24},
    {seMilIntel, "army_detection", fkInteger, 24},
    {seMilCounterIntel, "enemy_army_detection", fkInteger, 24},
    {seArmySurprise, "land_surprise", fkSigned, 5},
    {seNavySurprise, "naval_surprise", fkSigned, 5},
    {seAirSurprise, "air_surprise", fkSigned, 5},
    {seCounterAttack, "counterattack", fkPlain, 8},
    {seAssault, "assault", fkPlain, 8},
    {seEncirclement, "encirclement", fkPlain, 8},
    {seAmbush, "ambush", fkPlain, 8},
    {seDelay, "delay", fkPlain, 8},
    {seHqSupply, "hq_supply_eff", fkSigned, 13},
    {seCombatEvent, "sce_frequency", fkPlain, 8},
    {seWithdrawal, "tactical_withdrawal", fkPlain, 8},
    {seBreakthrough, "breakthrough", fkPlain, 8},
};

// The index is the slider's number: CountryChange takes it from the sender token and uses it for
// both this table and the policy array, so the order here must follow the sliders.
constexpr const char* kPolicyKeys[kPolicyCount] = {"democratic",   "political_left",    "freedom",        "free_market",
                                                   "professional_army", "defense_lobby", "interventionism"};

// Searches by control token and gives null for a control without a row, such as the sliders and
// the date boxes, which CountryChange handles before it asks here.
const TCountryField* FieldOf(int token) {
  for (const TCountryField& f : kCountryFields)
    if (TScenarioViewer::Token(f.edit) == token) return &f;
  return nullptr;
}

// Tag 5 has bit 8 clear and gives base 100; tag 13 (8 + 4 + 1) has it set and gives base 0.
int BaseOf(int tag) { return (tag & 8) ? 0 : 100; }
// Tag 29 (16 + 8 + 4 + 1) gives whole numbers on base 0, while tag 5 gives two decimals.
int DecimalsOf(int tag) { return (tag & 16) ? 0 : 2; }

}  // namespace

// Returns -1 for an edit outside the table and 0 for a building row, so that a building id is
// never taken for filter bits.
int CountryFieldTag(TScenEdit e) {
  const TCountryField* f = FieldOf(TScenarioViewer::Token(e));
  return f && f->kind != fkBuilding ? f->tag : (f ? 0 : -1);
}

// Keeps only values that differ from the base: writing the base deletes the key. The value and the
// base are in the units that GetFpIntValue returns for the same number of decimals, so reading and
// writing must use the same count.
void TScenarioViewer::SetModifierValue(TTxtObject* object, const char* subObjectKey, const char* key, int base,
                                       int decimals, int value) {
  if (!object) return;
  TTxtObject* target = subObjectKey ? object->FindObjectKey(subObjectKey, 0) : object;
  if (value != base) {
    // Reached only with a subObjectKey, because without one the target is the object itself. The
    // sub-object is created as late as this so that writing a base value never adds an empty one.
    if (!target) target = object->GetObjectKey(subObjectKey);
    target->ReplaceValue(key, value, decimals);
    return;
  }
  // With no sub-object there is no key to remove, and the value already counts as the base.
  if (!target) return;
  target->DeleteKey(key, -1);
  // The count is taken after the deletion, so removing the last key also removes the sub-object.
  // The object itself is never dropped when no subObjectKey is given.
  if (subObjectKey && target->GetInt(0) == 0) object->DeleteItem(target);
}

// Shows the distance from the base with its sign: 110 on base 100 gives "+10", 90 gives "-10" and
// exactly 100 gives "+0".
std::string TScenarioViewer::FormatSignedValue(const TTxtObject* object, const char* key, int base, int decimals) {
  if (!object) return "0";
  const int v = object->GetFpIntValue(key, decimals);
  // A value that reads as zero is shown as a bare "0"; on base 100 the subtraction would turn it
  // into "-100".
  if (v == 0) return "0";
  // The longest 32-bit result has a sign and ten digits, which with the terminator takes 12 of the
  // 16 bytes.
  char text[16];
  std::snprintf(text, sizeof text, "%+d", v - base);
  return text;
}

// Follows the zero rule of FormatSignedValue, but leaves the printing of the difference to
// FormatFixedPoint, which is given the decimals.
std::string TScenarioViewer::FormatSignedFixed(const TTxtObject* object, const char* key, int base, int decimals) {
  if (!object) return "0";
  const int v = object->GetFpIntValue(key, decimals);
  if (v == 0) return "0";
  return FormatFixedPoint(v - base, decimals, false, true, true);
}

// Asks for the key first, so a stored zero shows as "0" and only a missing key shows the fallback.
// The fallback is printed as given and must be in the same units as the stored value.
std::string TScenarioViewer::FormatValueOrDefault(const TTxtObject* object, const char* key, int fallback,
                                                  int decimals) {
  if (!object || !object->HasKey(key)) return std::to_string(fallback);
  return std::to_string(object->GetFpIntValue(key, decimals));
}

// Loads the page from the country named by currentTag, or empties and locks it when the scenario
// has no such country.
void TScenarioViewer::UpdateCountryPage() {
  TTxtObject* country = scenario->FindCountryTag(currentTag);
  const int index = scenario->IndexOfCountryTag(currentTag);
  // CountryChange returns at once while this is set, so no change event raised by the fill can
  // write half-loaded values back. There is no early return before the reset at the end, and none
  // may be added without resetting the flag.
  updating = true;
  if (country) {
    const TTxtObject* free = country->FindObjectKey("free", 0);
    const TTxtObject* convoy = country->FindObjectKey("convoy_prod_mod", 0);
    for (const TCountryField& f : kCountryFields) {
      std::string text;
      switch (f.kind) {
        case fkStock: text = country->GetValue(f.key, 0); break;
        case fkFree: text = free ? free->GetValue(f.key, 0) : std::string(); break;
        case fkBuilding: text = std::to_string(scenario->BuildingProdEff(f.tag, country)); break;
        // The fallback of 100 matches the base that CountryChange uses for this kind, where
        // entering 100 deletes the key.
        case fkConvoy: text = FormatValueOrDefault(convoy, f.key, 100, 2); break;
        case fkSigned: text = FormatSignedValue(country, f.key, BaseOf(f.tag), DecimalsOf(f.tag)); break;
        case fkInteger: text = std::to_string(country->GetIntValue(f.key)); break;
        case fkPlain: {
          const int v = country->GetFpIntValue(f.key, 2);
          // The row's tag of 0 means base 100, and a value equal to the base is not stored, so a
          // zero reading is shown as 100.
          text = f.edit == sePeaceMod && v == 0 ? "100" : std::to_string(v);
          break;
        }
      }
      edits[f.edit].Text = text;
      edits[f.edit].ReadOnly = false;
    }
    const TTxtObject* policyObject = country->FindObjectKey("policy", 0);
    for (int t = 0; t < kPolicyCount; ++t)
      policy[t] = policyObject ? std::clamp(11 - policyObject->GetIntValue(kPolicyKeys[t]), 1, 10) : 5;
    policyEnabled = true;
    // The next policy change, as the date object holds it; empty without one.
    const TTxtObject* date = policyObject ? policyObject->FindObjectKey("date", 0) : nullptr;
    if (date) {
      ShowDate(seDipDay, ccDipMonth, seDipYear, date, kNoControl);
      edits[seDipHour].Text = std::to_string(date->GetIntValue("hour"));
    } else {
      ClearDate(seDipDay, ccDipMonth, seDipYear, kNoControl);
      edits[seDipHour].Text.clear();
    }
  } else {
    // Walks the same table as the fill, so no text of the previously shown country is left in a
    // box.
    for (const TCountryField& f : kCountryFields) {
      edits[f.edit].Text.clear();
      edits[f.edit].ReadOnly = true;
    }
    policy.fill(5);
    policyEnabled = false;
    ClearDate(seDipDay, ccDipMonth, seDipYear, kNoControl);
    edits[seDipHour].Text.clear();
  }
  // The date boxes have no rows in the field table, so the loops above do not lock or unlock them.
  for (TScenEdit e : {seDipDay, seDipYear, seDipHour}) edits[e].ReadOnly = !country;
  combos[ccDipMonth].Enabled = country != nullptr;
  // The include file name of the country and the sums of its trade deals.
  edits[seTagFilename].Text = index >= 0 ? scenario->GetInclude(index) : std::string();
  EnableEdit(seTagFilename, index >= 0);
  // The sums stay zero when the tag is not found, so the six boxes are still rewritten and show no
  // old totals.
  int energy = 0, metal = 0, oil = 0, rares = 0, supplies = 0, money = 0;
  if (index >= 0) scenario->AggregateTrades(currentTag, energy, metal, oil, rares, supplies, money);
  const std::pair<TScenEdit, int> sums[] = {{seCumEnergy, energy}, {seCumMetal, metal},       {seCumOil, oil},
                                            {seCumRares, rares},   {seCumSupplies, supplies}, {seCumMoney, money}};
  for (const auto& [edit, value] : sums) edits[edit].Text = FormatFixedPoint(value, 1, true, false, false);
  updating = false;
}

void TScenarioViewer::SliderChange(TPolicySlider slider, int position) {
  // Must be stored before the call, because CountryChange reads the policy array and not the
  // position. Position 0 becomes 1 and is then written as 10.
  policy[slider] = std::clamp(position, 1, 10);
  CountryChange(Token(slider));
}

// Writes one changed control to the current country. Sliders and date boxes are told apart by
// their tokens first, and everything else goes through the field table.
void TScenarioViewer::CountryChange(int sender) {
  if (currentTag.empty() || updating) return;
  TTxtObject* country = scenario->FindCountryTag(currentTag);
  if (!country) return;
  if (sender >= kSliderToken && sender < kSliderToken + kPolicyCount) {
    const int t = sender - kSliderToken;
    // The same mirroring as in UpdateCountryPage undoes itself: position 8 is written as 3 and
    // read back as 8.
    country->GetObjectKey("policy")->ReplaceValue(kPolicyKeys[t], 11 - policy[t]);
    return;
  }
  if (sender == Token(seDipDay) || sender == Token(ccDipMonth) || sender == Token(seDipYear) ||
      sender == Token(seDipHour)) {
    TTxtObject* policyObject = country->GetObjectKey("policy");
    // A change in one box rewrites the whole date, with 1 and 1936 in place of a day or year that
    // is no number, and the first month when none is selected.
    TTxtObject* date = TScenario::SetDate(policyObject, NumberOr(edits[seDipDay].Text, 1),
                                          std::max(combos[ccDipMonth].ItemIndex, 0),
                                          NumberOr(edits[seDipYear].Text, 1936), "date");
    if (date) {
      // The hour is limited to 0 to 23, and midnight is stored by leaving the key out.
      const int hour = std::clamp(NumberOr(edits[seDipHour].Text, 0), 0, 23);
      if (hour == 0)
        date->DeleteKey("hour", -1);
      else
        date->ReplaceValue("hour", hour);
    }
    return;
  }
  const TCountryField* f = FieldOf(sender);
  if (!f) return;
  const std::string& text = edits[f->edit].Text;
  switch (f->kind) {
    case fkStock:
      country->ReplaceValue(f->key, text, false);
      break;
    case fkFree:
      // Base 0 means that entering 0 removes the key, and the "free" object goes with its last
      // key.
      SetModifierValue(country, "free", f->key, 0, 0, ParseInt(text));
      resourcesStale = true;
      break;
    case fkBuilding:
      scenario->UpdateBuildingProdEff(ParseInt(text), f->tag, country);
      break;
    case fkConvoy:
      SetModifierValue(country, "convoy_prod_mod", f->key, 100, 2, ParseInt(text));
      break;
    case fkSigned:
    case fkPlain:
    case fkInteger: {
      const int base = BaseOf(f->tag);
      // An unsigned entry is absolute, so "110" and "+10" store the same value on base 100. "+0"
      // gives the base itself and so deletes the key. On base 0 the sign changes nothing: "-5"
      // stays -5.
      int value = ParseInt(text);
      // A signed number is relative to the base: "+10" on base 100 stores 110.
      if (!text.empty() && (text[0] == '+' || text[0] == '-')) value += base;
      SetModifierValue(country, nullptr, f->key, base, DecimalsOf(f->tag), value);
      if (f->edit == sePeaceMod) resourcesStale = true;
      break;
    }
  }
}

}  // namespace forms

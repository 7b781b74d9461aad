// The costs and chances of diplomatic and espionage actions, from the two cost files.
#include <cstring>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "rules/DiplomaticCostMemo.h"
#include "rules/Relation.h"

List<float> DiplomaticActionCosts;
List<float> SpyActionCosts;

namespace {

// The one "diplomacy" block of a cost file, into the list (emptied first, so a reload never
// appends to the previous game's values).
bool LoadCostFile(const char* path, const char* name, List<float>& list) {
  // Emptied before the open, so a file that cannot be opened leaves an empty list and ListValue
  // answers 0 for every index.
  list.RemoveAll();
  ScriptFile file(path, "r");
  if (!file.IsOpen()) return false;
  ScriptReader reader(&file);
  char unknown[64];
  std::snprintf(unknown, sizeof unknown, "Unknown Type in '%s'", name);
  reader.ReadFile([&] {
    // The parse-error report ends the program, so the value below is read under the right key
    // alone.
    if (reader.key.id != KW_diplomacy) reader.ReportParseError(unknown);
    // The brace is tested first: ReadFloatList runs only once a block has been opened, and a
    // nonzero answer from it counts as a bad list.
    if (reader.value.id != TOK_OPEN_BRACE || reader.ReadFloatList(list) != 0) reader.ReportParseError(name);
  });
  return true;
}

// The bounds test lets a short or unloaded list act as zeros instead of being read past its end.
float ListValue(const List<float>& list, uint32_t index) {
  return index < list.GetCount() ? list.GetAt(index) : 0.0f;
}

// 1 leaves the listed cost as it is when there is no country or it has no policy.
float InterventionismFactor(const Country* country) {
  return country && country->policy ? country->policy->GetInterventionismCostFactor() : 1.0f;
}

// Position is the espionage action code, 0 to 12, so the order must not change; codes 13 and up
// are answered in GetSpyActionText.
const char* const kSpyKeys[] = {
    "SPY_STEAL_TECH",        "SPY_MINISTER_ASSASSINATION", "SPY_INCREASE_INTELLIGENCE_FOUNDING",
    "SPY_SMEAR_CAMPAIGN",    "SPY_COUP",                   "SPY_SABOTAGE_INDUSTRY",
    "SPY_NUCLEAR_SABOTAGE",  "SPY_FOUND_PARTISANS",        "SPY_DESTROY_AA",
    "SPY_DESTROY_FLEET_BASE", "SPY_DESTROY_AIR_BASE",      "SPY_MASSMEDIA",
    "SPY_DISRUPT_TECHTEAM",
};

}  // namespace

bool LoadDiplomaticActionCosts() {
  return LoadCostFile("db\\diplo_costs.txt", "diplo_costs.txt", DiplomaticActionCosts);
}

bool LoadSpyActionCosts() { return LoadCostFile("db\\spy_costs.txt", "spy_costs.txt", SpyActionCosts); }

void ClearActionCosts() {
  DiplomaticActionCosts.RemoveAll();
  SpyActionCosts.RemoveAll();
}

float GetDiplomaticActionBaseCost(uint32_t action) { return ListValue(DiplomaticActionCosts, action); }

float GetSpyActionBaseCost(uint32_t index) { return ListValue(SpyActionCosts, index); }

const char* GetSpyActionText(uint32_t action, uint32_t flag) {
  if (action < std::size(kSpyKeys)) return GetText(kSpyKeys[action]);
  if (action == 13) return GetText(flag == 0 ? "SPY_CHANGE_MODE_SLEEP" : "SPY_CHANGE_MODE");
  return GetText("SPY_COUNTER_ESPIONAGE");
}

namespace {

// What of the target the cost depends on: the same ideology group as the owner's, and small,
// holding at most half the owner's provinces.
int32_t IdeologyGroupOf(const Country& c) {
  // A country without a policy is grouped by the fallback ideology, so two such countries count as
  // the same group.
  return GetIdeologyGroup(c.policy ? c.policy->GetIdeology() : kFallbackIdeology);
}

// Whole-number division: an owner with 7 provinces has a limit of 3, and one with a single
// province a limit of 0.
uint32_t SmallTargetLimit(const Country& self) { return self.owned_provinces.GetCount() / 2; }

bool SameIdeologyGroup(const Country& self, const Country& target) {
  return IdeologyGroupOf(self) == IdeologyGroupOf(target);
}

bool IsSmallTarget(const Country& self, const Country& target) {
  return target.owned_provinces.GetCount() <= SmallTargetLimit(self);
}

}  // namespace

// The target affects the cost through two yes/no answers only, so four kept costs cover every
// target. They hold for one table, action and variant, and go stale if the owner's provinces,
// policy or controller or the cost list changes.
int32_t DiplomaticCostMemo::CostAgainst(const Country* target) {
  if (!target) return 0;
  if (!ownerKnown) {
    owner = GetCountryByIndex(static_cast<int32_t>(table.owner));
    if (owner) {
      ownerGroup = IdeologyGroupOf(*owner);
      smallLimit = SmallTargetLimit(*owner);
    }
    // Set even when no owner was found, so the lookup is not repeated for each target.
    ownerKnown = true;
  }
  // 2 for the same ideology group plus 1 for a small target, so both give key 3. Without an owner
  // the modifier is 0 whatever the target, and one key is enough.
  const int key = owner ? (IdeologyGroupOf(*target) == ownerGroup ? 2 : 0) +
                              (target->owned_provinces.GetCount() <= smallLimit ? 1 : 0)
                        : 0;
  if (!known[key]) {
    costs[key] = table.GetDiplomaticActionCost(action, variant, target);
    known[key] = true;
  }
  return costs[key];
}

// The listed sign is turned round: a listed -10 with modifier 0.5 and factor 1 gives 15, and a
// computer-run owner pays 7.5, cut to 7.
int32_t RelationTable::GetDiplomaticActionCost(uint32_t action, uint32_t variant, const Country* target) const {
  if (!target) return 0;
  const Country* self = GetCountryByIndex(static_cast<int32_t>(owner));
  const float listed = GetDiplomaticActionBaseCost(action);
  float m = 0.0f;
  if (self)
    m = self->GetDiplomaticModifier(static_cast<int32_t>(action), SameIdeologyGroup(*self, *target),
                                    IsSmallTarget(*self, *target));
  float cost = -listed * (1.0f + m) * InterventionismFactor(self);
  // The range test comes first because it guards the index into the controller table.
  if (owner < RelationTable::kCount && CountryControllerTable[owner] == 0) {
    cost *= 0.5f;
    if (variant == 17 || variant == 21) cost = 0.0f;
  }
  return static_cast<int32_t>(cost);
}

// Unlike the diplomatic cost, the listed sign and the fraction are kept; the target matters only
// by being there.
float RelationTable::GetSpyActionCost(uint32_t action, uint32_t, const Country* target) const {
  if (!target) return 0.0f;
  return GetSpyActionBaseCost(action) * InterventionismFactor(GetCountryByIndex(static_cast<int32_t>(owner)));
}

float GetSpyActionChance(uint32_t action, const Country* country) {
  // The chances follow the 15 costs in the same list: action 2 reads element 17.
  float chance = ListValue(SpyActionCosts, 15 + action);
  const Minister* spymaster = country ? country->GetMinister(5) : nullptr;
  if (!spymaster) return chance;
  struct Bonus {
    int32_t personality;
    std::initializer_list<uint32_t> actions;
  };
  // No personality has two rows and no row repeats an action, so a minister adds 5 at most once:
  // personality 27 turns a listed 40 for action 6 into 45.
  static const Bonus kBonuses[] = {{27, {0, 6, 12}}, {29, {1, 3, 7, 11}}, {30, {2, 14}}, {31, {0, 5}}, {32, {0, 12}}};
  for (const Bonus& b : kBonuses)
    if (b.personality == spymaster->personality)
      for (uint32_t a : b.actions)
        if (a == action) chance += 5.0f;
  return chance;
}

void SetShieldBitmap(Drawable* sprite, const Country* country) {
  if (!sprite || !country) return;
  sprite->SetImage(country->GetShieldFile().c_str());
  sprite->SetFrameCount(4);
  sprite->SetFrame(0);
  // PENDING(map sprites): the sprite draws into the off-screen image once sprites exist.
  sprite->SetImagePalette(GetPalette("shield palette.bmp"));
}

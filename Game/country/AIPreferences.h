#pragma once
// The computer opponent's preferences of one country, read from its file in the ai folder
// or inline from a country block, and written whole into every saved game.
#include <cstdint>
#include <vector>

#include "core/NamedCounter.h"
#include "core/ScriptBlockStream.h"
#include "core/TypedId.h"
#include "country/AdmiralPrefs.h"
#include "country/AirMarshalPrefs.h"
#include "country/ConstructionPrefs.h"
#include "country/FrontPrefs.h"
#include "country/GarrisonPrefs.h"
#include "country/InvasionPrefs.h"
#include "country/LeaderRatioPrefs.h"
#include "country/MilitaryPrefs.h"
#include "country/PrefsBlock.h"
#include "country/SpyPrefs.h"
#include "country/TradePrefs.h"

class ScriptBlockNode;
class ScriptReader;

// The preferences' values, which copy as a whole: everything but the local flags.
struct AIPreferenceValues {
  static constexpr int kTechCategories = 9;

  float technology[kTechCategories] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<uint32_t> liberate;
  float reinforcement = 0.1f;
  float upgrading = 0.1f;
  float desperation = 0.3f;
  std::vector<TypedId> endgoals, preferred_techs, ignored_techs;
  uint8_t ferocity = 0;
  std::vector<uint32_t> no_exp_forces_to;
  uint8_t switch_ = 0;  // the key is `switch`
  int32_t war = 50;
  int32_t strat_redeploy_threshold = 5;
  float max_redeploying = 0.25f;
  float max_fuel_offensive = 100.0f;
  float neutrality = 0.0f;
  float max_front_ratio = 4.0f;
  float max_garrison_prop = 0.2f;
  float min_garrison_prop = 0.1f;
  uint8_t evac_islands = 1;
  uint8_t use_offensive_supply = 1;
  InvasionPrefs invasion;
  AdmiralPrefs admiral;
  TradePrefs trade;
  TechSharingPrefs tech_sharing;
  AirMarshalPrefs air_marshal;
  GarrisonPrefs garrison;
  MilitaryPrefs military;
  UpgradePrefs upgrade;
  FrontPrefs front;
  ConstructionPrefs construction;
  LeaderRatioPrefs leader_ratio;
  SpyPrefs spyprefs;
  std::vector<ProvinceTarget> target;
  std::vector<CountryValue> combat, resistance, befriend, protect;
  std::vector<uint32_t> demand_claims;
  int32_t claim_acceptance = 0;
  float exp_force_ratio = 0.66f;
  std::vector<CountryRatio> exp_force_ratios;
  std::vector<CountryRatio> max_front_ratios;
};

class AIPreferences : public PrefsBlock, public AIPreferenceValues {
 public:
  AIPreferences() = default;
  AIPreferences(const AIPreferences&) = delete;
  AIPreferences& operator=(const AIPreferences&) = delete;

  // Becomes what `other` holds, its local flags too; the next save writes the block anew.
  void AssignValues(const AIPreferences& other);

  // The keys of one block, from the reader's position up to and including its closing
  // brace, or to the end of a file. Only the keys given change. 0.
  int32_t Read(ScriptReader& reader);
  // The whole block in its fixed order; the caller holds it.
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  // key = { the whole block }: the preferences mostly stay as they were read, so a saved
  // game writes their last text again while the block's record stays the same.
  void WriteKeptRecord(ScriptChildSink& parent, uint32_t key) const;
  // The technology block after its opening brace; 0.
  int32_t ReadTechnology(ScriptReader& reader);
  ScriptBlockNode* WriteTechnology() const;
  // One entry of a country-keyed list (TAG, or TAG = value): false once the list ended.
  bool ReadCountryList(ScriptReader& reader, std::vector<CountryValue>& list);

  // The first entry's value for the country; 0 when the list has none.
  int32_t GetCombatValue(uint32_t country) const { return prefs::FirstValue(combat, country); }
  int32_t GetResistanceValue(uint32_t country) const { return prefs::FirstValue(resistance, country); }
  int32_t GetBefriendValue(uint32_t country) const { return prefs::FirstValue(befriend, country); }
  int32_t GetProtectValue(uint32_t country) const { return prefs::FirstValue(protect, country); }
  // The ratio of the first max_front_ratios entry for the country, else max_front_ratio.
  float GetMaxFrontRatio(uint32_t country) const;
  const std::vector<TypedId>& GetPreferredTechs() const { return preferred_techs; }
  const std::vector<TypedId>& GetIgnoredTechs() const { return ignored_techs; }

  // Whether the files let the country upgrade divisions or brigades of a type; yes for a
  // number that is no type.
  uint8_t CanUpgradeDivision(int32_t type) const {
    return type >= 0 && type < kDivisionTypeCount ? upgrade.divisions[type] : 1;
  }
  uint8_t CanUpgradeBrigade(int32_t type) const {
    return type >= 0 && type < kBrigadeTypeCount ? upgrade.brigades[type] : 1;
  }
  // The admiral's sea areas to leave alone; the naval path costs read them.
  bool ContainsSeaArea(int32_t area) const { return admiral.IgnoresArea(area); }
  // The country's local flags: the local_flag condition reads them.
  NamedCounterDictionary* GetFlags() { return &localFlags; }

  NamedCounterDictionary localFlags;

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
  mutable ScriptKeptBlock written_;
};

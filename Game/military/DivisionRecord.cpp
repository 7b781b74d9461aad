// The division block of scenarios and saved games.
#include <cstdlib>
#include <iterator>

#include "core/Date.h"
#include "core/GameDate.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "military/Division.h"
#include "military/RecordProvince.h"

namespace {

// The position in these two arrays is the slot number, so extra1 and brigade_model1 both mean slot
// 0. Keep them in step.
constexpr uint32_t kExtraKeys[kMaxShipBrigades] = {KW_extra1, KW_extra2, KW_extra3, KW_extra4, KW_extra5};
constexpr uint32_t kBrigadeModelKeys[kMaxShipBrigades] = {KW_brigade_model1, KW_brigade_model2, KW_brigade_model3,
                                                          KW_brigade_model4, KW_brigade_model5};
// These four belong to entries 1 to 4 of brigadeUpgradeProgress; entry 0 has the unnumbered key
// brig_upgr_progress.
constexpr uint32_t kBrigadeProgressKeys[4] = {KW_brig_upgr_progress1, KW_brig_upgr_progress2,
                                              KW_brig_upgr_progress3, KW_brig_upgr_progress4};
// One past the last brigade number, 26. Load adds no brigade when a keyword maps to this.
constexpr int32_t kUnknownBrigade = 27;

// Returns the position of the keyword, or -1 if it is not in the list; callers use the position
// directly as a slot number.
int32_t IndexOf(const uint32_t* keys, size_t count, uint32_t keyword) {
  for (size_t i = 0; i < count; ++i)
    if (keys[i] == keyword) return static_cast<int32_t>(i);
  return -1;
}

// With no scenario header loaded the answer is false, so a division is then read by the scenario
// rules.
bool IsSavedGameFile() { return TheScenarioHeader && TheScenarioHeader->IsSavedGame(); }

// Gives null when the division has no type yet, so callers test the result before applying it.
const DivisionModel* ModelEntry(int32_t type, int32_t model) {
  return type < kNoDivisionType ? Globals::GetUnitTypeListEntry(type, model) : nullptr;
}

float Float(const Token& v) { return static_cast<float>(ParseFloat(v.text)); }

// WriteRecord writes the stats in this order and dereferences what StatField returns for each one.
// A keyword added here therefore needs a case in ArmyDivision::StatField or in the base version.
constexpr uint32_t kArmyStats[] = {KW_maxspeed,      KW_supplyconsumption, KW_fuelconsumption, KW_defensiveness,
                                   KW_toughness,     KW_softness,          KW_suppression,     KW_airdefence,
                                   KW_softattack,    KW_hardattack,        KW_transportweight, KW_airattack,
                                   KW_speed_cap_art, KW_speed_cap_eng,     KW_speed_cap_aa,    KW_speed_cap_at};
// The same rule holds between this list and Ship::StatField. The travelled entry has no
// counterpart among the naval model's keys, so it comes from the division's own record.
constexpr uint32_t kShipStats[] = {KW_maxspeed,        KW_supplyconsumption,          KW_fuelconsumption,
                                   KW_surfacedetectioncapability, KW_airdetectioncapability,
                                   KW_subdetectioncapability,     KW_visibility,      KW_seadefence,
                                   KW_airdefence,      KW_seaattack,                  KW_subattack,
                                   KW_convoyattack,    KW_shorebombardment,           KW_airattack,
                                   KW_transportcapability,        KW_range,           KW_distance,
                                   KW_travelled};
// The same rule holds between this list and AirWing::StatField.
constexpr uint32_t kAirStats[] = {KW_maxspeed,        KW_supplyconsumption,          KW_fuelconsumption,
                                  KW_surfacedetectioncapability, KW_airdetectioncapability,
                                  KW_surfacedefence,  KW_airdefence,                 KW_airattack,
                                  KW_strategicattack, KW_softattack,                 KW_hardattack,
                                  KW_transportcapability,        KW_navalattack,     KW_range};

}  // namespace

// Holds the five stats that all three classes list. Null means the keyword is not a stat, and Load
// then goes on to its other keys; the derived versions try their own fields first and end here.
float* Division::StatField(uint32_t keyword) {
  switch (keyword) {
    case KW_maxspeed: return &maxspeed;
    case KW_supplyconsumption: return &supplyconsumption;
    case KW_fuelconsumption: return &fuelconsumption;
    case KW_airdefence: return &airdefence;
    case KW_airattack: return &airattack;
    default: return nullptr;
  }
}

const uint32_t* ArmyDivision::GetStatKeywords(size_t& count) const {
  count = std::size(kArmyStats);
  return kArmyStats;
}

// A stat of another class, such as visibility, falls through to the base and comes back null, so
// Load ends up reporting it as unknown for an army.
float* ArmyDivision::StatField(uint32_t keyword) {
  switch (keyword) {
    case KW_defensiveness: return &defensiveness;
    case KW_toughness: return &toughness;
    case KW_softness: return &softness;
    case KW_suppression: return &suppression;
    case KW_softattack: return &softattack;
    case KW_hardattack: return &hardattack;
    case KW_transportweight: return &transportweight;
    case KW_speed_cap_art: return &speed_cap_art;
    case KW_speed_cap_eng: return &speed_cap_eng;
    case KW_speed_cap_aa: return &speed_cap_aa;
    case KW_speed_cap_at: return &speed_cap_at;
    default: return Division::StatField(keyword);
  }
}

// Load asks this only about keys that not every class may have. The numbered brigade keys are
// shared with ships, while locked and offensive are accepted for armies but not for ships.
bool ArmyDivision::TakesRecordKey(uint32_t keyword) const {
  return keyword == KW_locked || keyword == KW_offensive || IndexOf(kExtraKeys, 5, keyword) >= 0 ||
         IndexOf(kBrigadeModelKeys, 5, keyword) >= 0 || IndexOf(kBrigadeProgressKeys, 4, keyword) >= 0;
}

const uint32_t* Ship::GetStatKeywords(size_t& count) const {
  count = std::size(kShipStats);
  return kShipStats;
}

float* Ship::StatField(uint32_t keyword) {
  switch (keyword) {
    case KW_surfacedetectioncapability: return &surfacedetectioncapability;
    case KW_airdetectioncapability: return &airdetectioncapability;
    case KW_subdetectioncapability: return &subdetectioncapability;
    case KW_visibility: return &visibility;
    case KW_seadefence: return &seadefence;
    case KW_seaattack: return &seaattack;
    case KW_subattack: return &subattack;
    case KW_convoyattack: return &convoyattack;
    case KW_shorebombardment: return &shorebombardment;
    case KW_transportcapability: return &transportcapability;
    case KW_range: return &range;
    case KW_distance: return &distance;
    case KW_travelled: return &travelled;
    default: return Division::StatField(keyword);
  }
}

// WriteRecord has to agree with this: a restricted key written for a class that does not take it
// would be a parse error when the file is loaded.
bool Ship::TakesRecordKey(uint32_t keyword) const {
  return keyword == KW_sunk_by_country || keyword == KW_aircraft_capacity || keyword == KW_aircraftcapacity ||
         IndexOf(kExtraKeys, 5, keyword) >= 0 || IndexOf(kBrigadeModelKeys, 5, keyword) >= 0 ||
         IndexOf(kBrigadeProgressKeys, 4, keyword) >= 0;
}

const uint32_t* AirWing::GetStatKeywords(size_t& count) const {
  count = std::size(kAirStats);
  return kAirStats;
}

float* AirWing::StatField(uint32_t keyword) {
  switch (keyword) {
    case KW_surfacedetectioncapability: return &surfacedetectioncapability;
    case KW_airdetectioncapability: return &airdetectioncapability;
    case KW_surfacedefence: return &surfacedefence;
    case KW_strategicattack: return &strategicattack;
    case KW_softattack: return &softattack;
    case KW_hardattack: return &hardattack;
    case KW_transportcapability: return &transportcapability;
    case KW_navalattack: return &navalattack;
    case KW_range: return &range;
    default: return Division::StatField(keyword);
  }
}

bool AirWing::TakesRecordKey(uint32_t keyword) const { return keyword == KW_nuke; }

// Reads one division block, then finishes what depends on several keys at once. A saved game
// carries its own stats and brigades, so brigades are added as their keys arrive. A scenario names
// a model and perhaps a brigade, and these are applied after the block, when type, model and extra
// are all known whatever their order. The result is 0 even if a nested block fails; the steps
// after the block still run.
int Division::Load(ScriptReader& reader) {
  const bool saved = IsSavedGameFile();
  bool strengthRead = false;
  bool experienceRead = false;
  bool modelRead = false;
  // Holds the brigade from the latest extra or numbered extra key. It is used after the block for
  // scenarios only, so if several are given the last one wins.
  int32_t pendingBrigade = -1;  // none
  reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    const Token& v = reader.value;
    const uint32_t key = reader.key.id;
    // Stats are tried first, so a keyword that StatField knows never reaches the switch below.
    // What counts as a stat depends on the class of this object.
    if (float* stat = StatField(key)) {
      *stat = Float(v);
      return kReadOn;
    }
    // The keys listed here need the class's consent through TakesRecordKey: locked in a ship's
    // block is reported, in an army's it is read. Any other key skips that check and is left to
    // the switch, whose default reports it.
    const bool common = key != KW_sunk_by_country && key != KW_locked && key != KW_offensive &&
                        IndexOf(kExtraKeys, 5, key) < 0 && IndexOf(kBrigadeModelKeys, 5, key) < 0 &&
                        IndexOf(kBrigadeProgressKeys, 4, key) < 0;
    if (!common && !TakesRecordKey(key)) reader.ReportParseError("Unknown ");
    if (const int32_t n = IndexOf(kExtraKeys, 5, key); n >= 0) {
      const int32_t brigade = BrigadeTypeFromKeyword(v.id);
      pendingBrigade = brigade;
      // Only a saved game fills numbered slots at once; a scenario keeps just the pending brigade.
      // For extra2, n is 1 and the brigade goes to slot 1.
      if (saved && brigade != kUnknownBrigade) {
        if (IsShip()) {
          static_cast<Ship*>(this)->PutBrigadeInSlot(n, brigade);
        } else {
          // The model is taken as it stands now, so for a division that is not a ship
          // brigade_model2 must come before extra2 to count in this call.
          AddBrigade(brigade, extraBrigadeModels[n]);
          extraBrigadeTypes[n] = brigade;
        }
      }
      return kReadOn;
    }
    if (const int32_t n = IndexOf(kBrigadeModelKeys, 5, key); n >= 0) {
      if (IsShip()) {
        auto* ship = static_cast<Ship*>(this);
        // A ship's model is stored straight into its slot, so it may follow the extra keys, which
        // is the order WriteRecord uses.
        ship->brigadeModels[n] = std::atoi(v.text);
        // Ships are saved without the plain brigade_model key, so the first slot's model also
        // supplies the single-brigade field.
        if (n == 0) brigadeModel = ship->brigadeModels[0];
      } else
        extraBrigadeModels[n] = std::atoi(v.text);
      return kReadOn;
    }
    if (const int32_t n = IndexOf(kBrigadeProgressKeys, 4, key); n >= 0) {
      // Shifted by one because entry 0 belongs to the unnumbered key: brig_upgr_progress1 goes to
      // entry 1 and brig_upgr_progress4 to entry 4.
      brigadeUpgradeProgress[n + 1] = Float(v);
      return kReadOn;
    }
    switch (key) {
      case KW_id:
        // Only a braced id is read. If the nested read fails, the handler returns 0 instead of
        // kReadOn, as the other nested blocks below do.
        if (v.id == TOK_OPEN_BRACE) {
          TypedId id;
          if (id.Read(reader) != 0) return 0;
          SetId(id);
        }
        break;
      case KW_name:
        if (v.id == TOK_NAME) SetName(v.text);
        break;
      case KW_model:
        model = std::atoi(v.text);
        if (IsAirWing()) {
          modelRead = true;
          // Air wings get their model during the read, in saved games too. WriteRecord puts model
          // and type ahead of the stats, so the saved stats are read later and overwrite the
          // model's.
          if (const DivisionModel* m = ModelEntry(type, model)) ApplyModel(*m);
        }
        break;
      case KW_brigade_model: brigadeModel = std::atoi(v.text); break;
      case KW_type:
        type = DivisionTypeFromKeyword(v.id);
        // The model was looked up under the type held at that time. When type comes second, as
        // WriteRecord writes it, the lookup is repeated with the right one.
        if (IsAirWing() && modelRead)
          if (const DivisionModel* m = ModelEntry(type, model)) ApplyModel(*m);
        break;
      case KW_extra:
        pendingBrigade = BrigadeTypeFromKeyword(v.id);
        if (saved && pendingBrigade != kUnknownBrigade) {
          // Uses the brigade model read so far, so brigade_model has to stand before extra in a
          // saved game; WriteRecord keeps that order.
          AddBrigade(pendingBrigade, brigadeModel);
          if (!IsShip()) brigadeType = pendingBrigade;
        }
        break;
      case KW_location: location = static_cast<int32_t>(ProvinceIdFrom(v.text)); break;
      case KW_reinforcing: reinforcing = std::atoi(v.text); break;
      case KW_date:
        if (v.id == TOK_OPEN_BRACE && Date::Load(date, reader) != 0) return 0;
        break;
      case KW_offensive:
        if (v.id == TOK_OPEN_BRACE && Date::Load(offensiveDate, reader) != 0) return 0;
        break;
      case KW_strength:
        // A land division's strength is held to its maximum once the block is read, so a
        // saved maximum above 100 written after the strength still counts.
        strength = Float(v);
        strengthRead = true;
        break;
      case KW_max_strength:
        max_strength = Float(v);
        // Without an earlier strength key the division starts at full strength: a lone maximum of
        // 80 gives 80. Strength 120 followed by maximum 110 is cut to 110, while 120 followed by
        // 150 stays 120.
        if (strength > max_strength || !strengthRead) strength = max_strength;
        break;
      case KW_target:
        if (v.id == TOK_OPEN_BRACE && target.Read(reader) != 0) return 0;
        break;
      case KW_sunk:
        if (v.id == TOK_OPEN_BRACE && sunkBy.Read(reader) != 0) return 0;
        break;
      // The key holds just a number; type 3 is put in front to make the same kind of id that
      // WriteRecord tests for. A value of 42 becomes the id 3, 42.
      case KW_sunk_by_country: sunkBy = TypedId(3, static_cast<uint32_t>(std::atoi(v.text))); break;
      case KW_country: country = FindCountryByTag(v.text); break;
      case KW_dormant: dormant = v.id == KW_yes ? 1 : 0; break;
      case KW_locked: locked = v.id == KW_yes ? 1 : 0; break;
      case KW_organisation: organisation = Float(v); break;
      case KW_morale: morale = Float(v); break;
      case KW_experience:
        experience = Float(v);
        // Written as a negated test so that a NaN, for which every comparison is false, becomes 0
        // along with the negative numbers.
        if (!(experience >= 0.0f)) experience = 0.0f;
        experienceRead = true;
        break;
      case KW_defaultorganisation: defaultorganisation = Float(v); break;
      case KW_div_upgr_progress: divisionUpgradeProgress = Float(v); break;
      case KW_brig_upgr_progress: brigadeUpgradeProgress[0] = Float(v); break;
      case KW_redep_target: redeployTarget = static_cast<int32_t>(ProvinceIdFrom(v.text)); break;
      case KW_redep_unit_leader:
        if (v.id == TOK_OPEN_BRACE && redeployUnitLeader.Read(reader) != 0) return 0;
        break;
      case KW_redep_unit_name:
        if (v.id == TOK_NAME) SetRedeployUnitName(v.text);
        break;
      case KW_nuke: static_cast<AirWing*>(this)->nuke = v.id == KW_yes ? 1 : 0; break;
      // Accepted and dropped, so files that contain either spelling still load; WriteRecord writes
      // neither.
      case KW_aircraft_capacity:
      case KW_aircraftcapacity: break;
      default: reader.ReportParseError("Unknown ");
    }
    return kReadOn;
  });
  // Catches a strength that came after its maximum, where the check at that key could not see it:
  // maximum 90, then strength 95, ends as 90. Ships and air wings keep 95 in that order.
  if (IsArmy() && strength > max_strength) strength = max_strength;
  if (!saved) {
    if (const DivisionModel* m = ModelEntry(type, model)) ApplyModel(*m);
    // Both -1, no key read, and 0, the value WriteRecord treats as no brigade, are passed over
    // here.
    if (pendingBrigade > 0 && pendingBrigade != kUnknownBrigade) {
      AddBrigade(pendingBrigade, brigadeModel);
      if (!IsShip()) brigadeType = pendingBrigade;
    }
    // Policy sets a floor only when the scenario gave no experience, so a written value stands
    // even if it is lower. A factor of 1.25 gives at least 25; a factor of 0.9 would give -10 and
    // is raised to 0.
    if (!experienceRead && owner && owner->policy) {
      const float f = owner->policy->GetExperienceFactor();
      const float fromPolicy = (f - 1.0f) * 100.0f;
      const float least = fromPolicy > 0.0f ? fromPolicy : 0.0f;
      if (experience < least) experience = least;
    }
  }
  // A block without a usable id still gets one: a fresh number under the first runtime type. Doing
  // this last lets an id from the file take precedence.
  if (GetTypedId()->IsNull()) SetId(TypedId(kFirstRuntimeIdType, NewTypedId().id));
  return 0;
}

ScriptBlockNode* Division::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

// The order of keys here is part of the format, because Load uses some values the moment it meets
// a later key.
void Division::WriteRecord(ScriptChildSink& block) const {
  block.WillHoldMany();
  block.AddId(KW_id, *GetTypedId());
  block.AddString(KW_name, GetName());
  block.AddInt(KW_model, model);
  // Must come before extra, since Load passes the current brigadeModel to AddBrigade when it
  // reaches that key. Ships use the numbered model keys instead.
  if (!IsShip()) block.AddInt(KW_brigade_model, brigadeModel);
  if (type != kNoDivisionType) block.AddWord(KW_type, DivisionTypeKeywordId(type));
  // A ship's slots are written whenever it has brigades, so one whose first slot is empty
  // keeps the others.
  if (IsShip() && GetBrigadeCount() != 0) {
    // All five slots are written, empty ones included, so each brigade returns to the slot it had.
    for (int32_t i = 0; i < kMaxShipBrigades; ++i)
      block.AddWord(kExtraKeys[i], BrigadeTypeKeywordId(GetBrigadeTypeAt(i)));
    for (int32_t i = 0; i < kMaxShipBrigades; ++i) block.AddInt(kBrigadeModelKeys[i], GetBrigadeModelAt(i));
  } else if (GetBrigadeType() != 0) {
    block.AddWord(KW_extra, BrigadeTypeKeywordId(GetBrigadeType()));
  }
  if (location > 0) block.AddInt(KW_location, location);
  if (reinforcing > 0) block.AddInt(KW_reinforcing, reinforcing);
  // The date is folded into one day count, with 30-day months, merely to see whether it is set; an
  // all-zero date gives 0 and is left out.
  if ((date.year * 12 + date.month) * 30 + date.day > 0) Date::Write(block, KW_date, date);
  block.AddFloat(KW_strength, strength);
  // The maximum follows the strength, and Load compares the two at this key. Exactly 100 is not
  // written.
  if (max_strength != 100.0f) block.AddFloat(KW_max_strength, max_strength);
  if (GetTarget()) block.AddId(KW_target, target);
  if (GetSunkBy()) block.AddId(KW_sunk, sunkBy);
  // Only the classes whose reader takes these keys write them, so the game's own save loads.
  if (IsShip() && sunkBy.type == 3 && GetSunkByCountry())
    block.AddInt(KW_sunk_by_country, static_cast<int32_t>(sunkBy.id));
  if (country != 0) block.AddString(KW_country, GetCountryTagRecord(country).tag);
  if (dormant) block.AddWord(KW_dormant, KW_yes);
  if (IsArmy() && locked) block.AddWord(KW_locked, KW_yes);
  if (IsArmy() && IsOnOffensive()) Date::Write(block, KW_offensive, offensiveDate);
  block.AddFloat(KW_organisation, organisation);
  block.AddFloat(KW_morale, morale);
  block.AddFloat(KW_experience, experience);
  block.AddFloat(KW_defaultorganisation, defaultorganisation);
  // Written with four decimals: a progress that shows as 0.0000 reads back as none, so it is
  // left out as none is, and a game loaded and saved again is its file again.
  const auto shows = [](float progress) { return progress >= 0.00005f; };
  if (shows(divisionUpgradeProgress)) block.AddFloat(KW_div_upgr_progress, divisionUpgradeProgress);
  if (shows(brigadeUpgradeProgress[0])) block.AddFloat(KW_brig_upgr_progress, brigadeUpgradeProgress[0]);
  // Air wings are left out because their reader does not accept the numbered progress keys and
  // would report them.
  if (!IsAirWing())
    for (int32_t i = 0; i < 4; ++i)
      if (shows(brigadeUpgradeProgress[i + 1]))
        block.AddFloat(kBrigadeProgressKeys[i], brigadeUpgradeProgress[i + 1]);
  if (redeployTarget > 0) block.AddInt(KW_redep_target, redeployTarget);
  if (!redeployUnitLeader.IsNull()) block.AddId(KW_redep_unit_leader, redeployUnitLeader);
  block.AddString(KW_redep_unit_name, redeployUnitName.c_str());
  size_t count = 0;
  const uint32_t* stats = GetStatKeywords(count);
  // StatField is not const because Load writes through its pointer; here the pointer is only read.
  auto* self = const_cast<Division*>(this);
  // Stats are written even when they are 0, unlike a model's keys, and come after model and type
  // so that an air wing's own values outlast the model applied on loading.
  for (size_t i = 0; i < count; ++i) block.AddFloat(stats[i], *self->StatField(stats[i]));
  if (CarriesNuke()) block.AddWord(KW_nuke, KW_yes);
}

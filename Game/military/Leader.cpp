/*
 * Holds the rules for a leader's rank, skill, experience and traits, and moves that state to and
 * from script blocks. Skill and experience are tied through one threshold table: the methods that
 * change the skill lift experience to the new level's floor, and enough experience raises the
 * skill in turn. Changes of skill, rank by promotion and traits are reported to the battle history
 * when one exists, and the tooltip text reads it back. Loading may redirect a block's keys to a
 * leader already registered under its id, so callers must look at the result before keeping the
 * object they read into. The table class owns its leaders and stores them as a run of such blocks.
 */
#include "military/Leader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/Token.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/BattleHistory.h"
#include "military/RecordProvince.h"
#include "military/Unit.h"

namespace {

std::atomic<int32_t> g_liveLeaders{0};

// Into the program's history log, when there is one.
void RecordInHistory(void (BattleHistory::*record)(const Leader&, int32_t), const Leader& leader, int32_t value) {
  // Without a history the event is dropped silently, so callers need no check of their own.
  if (TheBattleHistory) (TheBattleHistory->*record)(leader, value);
}

// Indexed by skill level: level 3 starts at 40 experience and level 4 at 80. The values must keep
// rising, since progress is measured across the gap between neighbours.
constexpr float kSkillThresholds[kLeaderMaxSkill + 1] = {0, 10, 20, 40, 80, 120, 180, 250, 330, 430, 600};

struct TraitEntry {
  const char* textKey;
  uint32_t keyword;
};
// A row's position is the trait index and its bit in Leader::traits, so moving a row changes what
// bits already set mean. Script blocks store the keyword instead and do not depend on the order.
constexpr TraitEntry kTraits[kLeaderTraitCount] = {
    {"TRAIT_LOGWIZ", KW_logistics_wizard},
    {"TRAIT_DEFDOC", KW_defensive_doctrine},
    {"TRAIT_OFFDOC", KW_offensive_doctrine},
    {"TRAIT_WINSPE", KW_winter_specialist},
    {"TRAIT_TRICKS", KW_trickster},
    {"TRAIT_ENGINE", KW_engineer},
    {"TRAIT_FORBUS", KW_fortress_buster},
    {"TRAIT_PNZLED", KW_panzer_leader},
    {"TRAIT_COMMAN", KW_commando},
    {"TRAIT_OLDGRD", KW_old_guard},
    {"TRAIT_SEAWOL", KW_seawolf},
    {"TRAIT_BLKRUN", KW_blockade_runner},
    {"TRAIT_SUPTAC", KW_superior_tactician},
    {"TRAIT_SPOTTE", KW_spotter},
    {"TRAIT_TNKBUS", KW_tank_buster},
    {"TRAIT_CRPBOM", KW_carpet_bomber},
    {"TRAIT_NGHTFL", KW_night_flyer},
    {"TRAIT_FLTDES", KW_fleet_destroyer},
    {"TRAIT_DSRFOX", KW_desert_fox},
    {"TRAIT_JUNGLE", KW_jungle_expert},
    {"TRAIT_URBAN", KW_urban_fighter},
    {"TRAIT_FOREST", KW_forest_fighter},
    {"TRAIT_MOUNTAIN", KW_mountain_expert},
    {"TRAIT_HILLS", KW_hills_fighter},
    {"TRAIT_COUNTER", KW_counterattack_expert},
    {"TRAIT_ASSAULT", KW_assault_expert},
    {"TRAIT_ENCIRCL", KW_encirclement_expert},
    {"TRAIT_AMBUSH", KW_ambush_expert},
    {"TRAIT_DELAY", KW_delay_expert},
    {"TRAIT_TATICAL", KW_tactical_withdrawal_expert},
    {"TRAIT_BREAK", KW_breakthrough_expert},
};
constexpr int32_t kUnknownTrait = 13;
// Row of KW_engineer in kTraits; it has to follow that row if the table is rearranged.
constexpr int32_t kEngineerTrait = 5;

constexpr uint32_t kCategoryKeywords[kLeaderCategoryCount] = {KW_general, KW_admiral, KW_commander};

Leader::DefaultNameBuilder g_defaultName = nullptr;

// Ranks above 3 do occur, since SetDefaultRank stores 25, so a rank is capped here before it
// indexes a table. Negative ranks pass through unchanged and callers handle them first.
int32_t EffectiveRank(int32_t rank) { return rank > kLeaderLowestRank ? kLeaderLowestRank : rank; }

}  // namespace

Leader::Leader(const TypedId& id) {
  SetId(id);
  ++g_liveLeaders;
}

// The back pointer is cleared just when the unit still names this leader; a unit that has since
// taken another keeps that one. The unit is dereferenced here, so one destroyed earlier must have
// reset this pointer.
Leader::~Leader() {
  // The unit it commands must not keep pointing at it.
  if (unit && unit->leader == this) unit->SetLeader(nullptr);
  SetName("deleted");
  --g_liveLeaders;
}

int32_t Leader::GetLiveCount() { return g_liveLeaders.load(); }

void Leader::InstallDefaultNameBuilder(DefaultNameBuilder builder) { g_defaultName = builder; }

std::string Leader::BuildDefaultName(uint32_t countryIndex, const TypedId& unitId) {
  return g_defaultName ? g_defaultName(countryIndex, unitId) : std::string();
}

int32_t Leader::GetMaxDivisions() const {
  // First misc index of ranks 0..3 by category: land 26, naval 34, air 30.
  static constexpr int32_t kFirstIndex[kLeaderCategoryCount] = {26, 34, 30};
  if (category < 0 || category >= kLeaderCategoryCount) return 1;
  // A naval leader of rank 2 reads index 34 + 2 = 36; rank 25 counts as 3 and reads 37, and a
  // negative rank reads as 0.
  const int32_t index = kFirstIndex[category] + EffectiveRank(rank < 0 ? 0 : rank);
  const float value = TheGlobals ? TheGlobals->GetMiscCombat(index) : 0.0f;
  return static_cast<int32_t>(value);
}

float Leader::GetSkillThreshold(int32_t level) {
  if (level < 0) return 0.0f;
  // The huge value past the last level keeps GainExperience from finding an eleventh one.
  return level <= kLeaderMaxSkill ? kSkillThresholds[level] : 100000000.0f;
}

bool Leader::IsActive() const {
  // Holding a unit outweighs both dormancy and a start year still to come. The end year plays no
  // part.
  if (unit) return true;
  return startYear <= GetGameDate().year && !dormant;
}

bool Leader::CanCommand(const Unit* u) const {
  if (!u) return false;
  switch (category) {
    case 0:
      return u->IsLand();
    case 1:
      return u->IsNaval();
    case 2:
      return u->IsAir();
    default:
      return false;
  }
}

void Leader::SetSkill(int32_t newSkill) {
  if (newSkill < 0) newSkill = 0;
  if (newSkill > kLeaderMaxSkill) newSkill = kLeaderMaxSkill;
  // Runs before the store, so the history still sees the old skill in the leader and the new one
  // as the value. A leader at skill 0 is getting a first value, which is not recorded.
  if (skill != 0) RecordInHistory(&BattleHistory::RecordSkillChange, *this, newSkill);
  skill = newSkill;
  // Experience is raised but never lowered here: going from skill 5 with 130 points to skill 2
  // keeps the 130.
  if (experience < GetSkillThreshold(skill)) experience = GetSkillThreshold(skill);
}

// A skill already above the new cap stays as it is until Promote trims it.
void Leader::SetMaxSkill(int32_t value) { maxSkill = std::clamp(value, 0, kLeaderMaxSkill); }

void Leader::GainExperience(float amount) {
  // The further the skill is below its cap, the faster the leader learns. With skill 2, cap 5 and
  // rank 3, the gap of 3 gives 9 * 0.2 + 1 = 2.8, so an amount of 10 adds 28 points.
  const float gap = static_cast<float>(maxSkill - skill);
  float base = gap * gap * 0.2f + 1.0f;
  // At the cap experience still grows, at a third of the rate.
  if (skill >= maxSkill) base *= 0.33333334f;
  static constexpr float kRankFactor[kLeaderLowestRank + 1] = {0.1f, 0.33f, 0.66f, 1.0f};
  // High ranks learn slowest: rank 0 gets a tenth of what rank 3 gets.
  base *= rank < 0 ? 1.0f : kRankFactor[EffectiveRank(rank)];
  experience += base * amount;
  // One call raises the skill by at most one level, however large the amount; the surplus stays in
  // experience and can count at the next call. Landing exactly on the threshold is not enough.
  if (experience > GetSkillThreshold(skill + 1) && skill < maxSkill) {
    const int32_t old = skill;
    ++skill;
    if (old != 0) RecordInHistory(&BattleHistory::RecordSkillChange, *this, skill);
    if (experience < GetSkillThreshold(skill)) experience = GetSkillThreshold(skill);
  }
}

float Leader::GetExperienceProgress() {
  const float t0 = GetSkillThreshold(skill);
  // This correction writes to the leader, which is why neither this method nor GetDescription is
  // const.
  if (experience < t0) experience = t0;
  const float next = GetSkillThreshold(skill + 1);
  // Skill 3 with 60 points gives (60 - 40) / (80 - 40) = 0.5. The test also keeps a zero gap out
  // of the division.
  if (next - t0 >= 1.0f) return (experience - t0) / (next - t0);
  return 1.0f;
}

void Leader::Promote(bool keepSkill) {
  if (rank == 0) return;
  // The cap comes first so that a default leader's rank 25 becomes 2 and not 24.
  rank = EffectiveRank(rank) - 1;
  RecordInHistory(&BattleHistory::RecordPromotion, *this, rank);
  if (keepSkill) return;
  if (skill > 0) {
    RecordInHistory(&BattleHistory::RecordSkillChange, *this, skill - 1);
    --skill;
    if (experience < GetSkillThreshold(skill)) experience = GetSkillThreshold(skill);
  }
  // The cap may lie more than one level below the skill, so losing one level is not always enough.
  if (skill > maxSkill) {
    const int32_t capped = std::clamp(maxSkill, 0, kLeaderMaxSkill);
    if (skill != 0) RecordInHistory(&BattleHistory::RecordSkillChange, *this, capped);
    skill = capped;
  }
  // Progress within the level is lost too: skill 4 with 100 points ends as skill 3 with exactly
  // 40.
  experience = GetSkillThreshold(skill);
}

void Leader::UpdateRankFromYears() { UpdateRankFromYears(GetGameDate().year); }

void Leader::UpdateRankFromYears(int32_t year) {
  // Scans from the highest rank, so the best one already due wins: with years 1945, 1942, 1939,
  // 1930 the year 1943 gives rank 1. The result replaces the current rank, even one gained by
  // Promote, and is not recorded in the history.
  for (int32_t i = 0; i <= kLeaderLowestRank; ++i) {
    if (rankYear[i] <= year) {
      rank = i;
      return;
    }
  }
}

void Leader::SetCountry(Country* newCountry) {
  country = newCountry;
  // A null country leaves the last index in place.
  if (newCountry) countryIndex = newCountry->GetIndex();
}

void Leader::HandOver(const Country* from, Country* to) {
  if (!from || !to) return;
  // Pointer and index are tested separately, because the index can outlive the pointer. Neither
  // country's leader list is touched here; moving the entry is left to the caller.
  if (country == from) country = to;
  if (countryIndex == from->GetIndex()) countryIndex = to->GetIndex();
}

void Leader::SetCategory(int32_t newCategory) {
  category = (newCategory >= 0 && newCategory < kLeaderCategoryCount) ? newCategory : 0;
}

void Leader::SetDefaultRank(int32_t /*countryIndex*/) { rank = 25; }

void Leader::AddTrait(int32_t index) {
  if (index < 0 || index >= kLeaderTraitCount) return;
  const uint32_t bit = 1u << index;
  // A trait already held returns early, so it enters the history once.
  if (traits & bit) return;
  traits |= bit;
  RecordInHistory(&BattleHistory::RecordTrait, *this, index);
}

const char* Leader::GetRankName() const { return ::GetRankName(category, rank); }

std::string Leader::GetDescription() {
  std::string out = std::string(GetRankName()) + " " + GetName() + "\n";
  // The wording follows the unit commanded, not the category, so a leader without a unit gets the
  // land text.
  const char* commandKey = "CANCOMMAND";
  if (unit && unit->IsNaval())
    commandKey = "CANCOMMANDN";
  else if (unit && unit->IsAir())
    commandKey = "CANCOMMANDA";
  out += FormatChecked(GetText(commandKey), static_cast<long>(GetMaxDivisions()));
  out += "\n";
  out += FormatChecked(GetText("LEADER_SKILL"), static_cast<long>(skill));
  out += FormatChecked(GetText("LEADER_EXP"), static_cast<double>(100.0f * GetExperienceProgress()));
  for (int32_t i = 0; i < kLeaderTraitCount; ++i)
    if (HasTrait(i)) out += std::string(GetTraitName(i)) + "\n";
  if (!TheBattleHistory) return out;
  std::vector<const BattleHistoryEntry*> entries;
  TheBattleHistory->CollectLeaderEntries(*this, entries);
  // Only the five most important battles are shown; the first of the least goes each time.
  auto battles = [&entries] {
    return std::count_if(entries.begin(), entries.end(), [](const BattleHistoryEntry* e) { return e->battle != nullptr; });
  };
  while (battles() > 5) {
    auto least = entries.end();
    float importance = 10000000.0f;
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if ((*it)->battle && (*it)->battle->importance < importance) {
        importance = (*it)->battle->importance;
        least = it;
      }
    // Nothing is picked if no remaining battle has an importance below the starting 10000000;
    // stopping here avoids erasing the end iterator.
    if (least == entries.end()) break;
    entries.erase(least);
  }
  for (const BattleHistoryEntry* e : entries) out += "---\n" + TheBattleHistory->GetEntryText(*this, *e, false);
  return out;
}

int Leader::Load(ScriptReader& reader) {
  Leader* named = nullptr;
  return LoadNamed(reader, named);
}

int Leader::LoadNamed(ScriptReader& reader, Leader*& named) {
  named = nullptr;
  // Keys that come before the id still land in this object, so the id should lead the block, as
  // WriteTo puts it.
  Leader* target = this;  // an id naming a registered leader sends the keys there
  bool existing = false;  // the id named an object that already exists
  int32_t rankYears = 0;
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    const bool number = v.id == TOK_NUMBER || v.id == TOK_FLOAT;
    switch (reader.key.id) {
      case KW_id:
        if (v.id == TOK_OPEN_BRACE) {
          TypedId id;
          if (id.Read(reader) != 0) return -1;
          if (FindObject(id) || FindReceiver(id)) {
            existing = true;
            // An id taken by something other than a leader leaves named null while existing is
            // true; ReadLeaderBlock then returns null.
            if (Leader* found = id.type == kLeaderIdType ? FindLeaderById(id) : nullptr) target = named = found;
          } else {
            SetId(id);
          }
        }
        break;
      case KW_name:
        if (v.id == TOK_NAME) target->SetName(v.text);
        break;
      case KW_picture:
        target->SetPicture(v.text);
        break;
      case KW_category:
      case KW_type: {
        int32_t found = -1;
        for (int32_t i = 0; i < kLeaderCategoryCount; ++i)
          if (v.id == kCategoryKeywords[i]) found = i;
        if (found < 0) reader.ReportParseError("unknown leader type");
        // An unknown word arrives as -1, which SetCategory turns into land, and reading goes on
        // after the report.
        target->SetCategory(found);
        break;
      }
      case KW_location:
        if (number) target->location = static_cast<uint16_t>(ProvinceIdFrom(v.text));
        break;
      case KW_rank:
        if (number) target->rank = std::clamp(TextToInt(v.text), 0, kLeaderLowestRank);
        break;
      case KW_rank_year:
        // Written from the lowest rank's year up; a fifth and later are dropped. They go to
        // the leader the block names, like every other key.
        if (rankYears < 4) target->rankYear[kLeaderLowestRank - rankYears++] = TextToInt(v.text);
        break;
      case KW_max_skill:
        target->SetMaxSkill(TextToInt(v.text));
        break;
      case KW_dormant:
        target->dormant = v.id == KW_yes ? 1 : 0;
        break;
      case KW_startyear:
        target->startYear = TextToInt(v.text);
        break;
      case KW_endyear:
        target->endYear = TextToInt(v.text);
        break;
      case KW_skill:
        target->SetSkill(TextToInt(v.text));
        break;
      case KW_experience:
        target->experience = static_cast<float>(ParseFloat(v.text));
        // Written as a negation so that a NaN is reset to zero along with negative values.
        if (!(target->experience >= 0.0f)) target->experience = 0.0f;
        break;
      case KW_trait:
        target->AddTrait(TraitFromKeyword(v.id));
        break;
      case KW_loyalty:
      case KW_ideal_rank:
        target->loyalty = TextToInt(v.text);
        break;
      case KW_special:
      // Accepted without a report, but the value is dropped.
      case KW_remark:
        break;
      default:
        reader.ReportParseError("Leader : unexpected field");
    }
    return kReadOn;
  });
  if (read != 0) return read;
  // An experience key read after the skill may have set a value below that level's threshold.
  if (experience < GetSkillThreshold(skill)) experience = GetSkillThreshold(skill);
  // Must come before the id is assigned, so that a spare object keeps its null id and takes no new
  // one.
  if (existing) return kLeaderNamedExisting;
  if (GetTypedId()->IsNull()) SetId(TypedId(kFirstRuntimeIdType, NewTypedId().id));
  return 0;
}

ScriptBlockNode* Leader::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

template <class Sink>
void Leader::WriteTo(Sink& block) const {
  block.WillHoldMany();
  block.AddId(KW_id, *GetTypedId());
  block.AddString(KW_name, GetName());
  if (!picture.empty()) block.AddString(KW_picture, picture.c_str());
  // The field is public and may hold a value that never went through SetCategory, so it is checked
  // again before indexing.
  const int32_t cat = (category >= 0 && category < kLeaderCategoryCount) ? category : 0;
  block.AddWord(KW_category, kCategoryKeywords[cat]);
  if (location) block.AddInt(KW_location, location);
  block.AddInt(KW_rank, rank);
  // Lowest rank first, the order in which LoadNamed fills the years back in.
  for (int32_t i = kLeaderLowestRank; i >= 0; --i) block.AddInt(KW_rank_year, rankYear[i]);
  block.AddInt(KW_max_skill, maxSkill);
  if (dormant) block.AddWord(KW_dormant, KW_yes);
  block.AddInt(KW_startyear, startYear);
  block.AddInt(KW_endyear, endYear);
  block.AddInt(KW_skill, skill);
  if (experience != 0.0f) block.AddFloat(KW_experience, experience);
  for (int32_t i = 0; i < kLeaderTraitCount; ++i)
    if (HasTrait(i)) block.AddWord(KW_trait, TraitToKeyword(i));
}

void Leader::WriteRecord(ScriptChildSink& block) const { WriteTo(block); }

void Leader::WriteKeptRecord(ScriptChildSink& parent, uint32_t key) const {
  // Kept for the next save: a leader seldom changes between two.
  parent.AddKeptRecord(key, written_, [this](auto& sink) { WriteTo(sink); });
}

const char* GetRankName(int32_t category, int32_t rank) {
  static const char* const kLand[4] = {"RANKNAME_1", "RANKNAME_2", "RANKNAME_3", "RANKNAME_4"};
  static const char* const kNaval[4] = {"RANKNAME_N1", "RANKNAME_N2", "RANKNAME_N3", "RANKNAME_N4"};
  static const char* const kAir[4] = {"RANKNAME_A1", "RANKNAME_A2", "RANKNAME_A3", "RANKNAME_A4"};
  const char* const* titles = category == 1 ? kNaval : (category == 2 ? kAir : kLand);
  // Ranks outside 0..2, negative ones included, take the fourth title: a naval leader of rank 25
  // gets RANKNAME_N4.
  const int32_t i = (rank < 0 || rank > 2) ? 3 : rank;
  return GetText(titles[i]);
}

const char* GetTraitName(int32_t index) {
  if (index < 0 || index >= kLeaderTraitCount) return "";
  return GetText(kTraits[index].textKey);
}

uint32_t TraitToKeyword(int32_t index) {
  if (index < 0 || index >= kLeaderTraitCount) return kTraits[kEngineerTrait].keyword;
  return kTraits[index].keyword;
}

int32_t TraitFromKeyword(uint32_t keyword) {
  for (int32_t i = 0; i < kLeaderTraitCount; ++i)
    if (kTraits[i].keyword == keyword) return i;
  return kUnknownTrait;
}

// The cast gives null when the id belongs to an object of another kind.
Leader* FindLeaderById(const TypedId& id) { return dynamic_cast<Leader*>(FindObject(id)); }

LeaderTable::~LeaderTable() {
  for (Node* n = GetHead(); n; n = n->next)
    if (!n->deleted) delete n->value;
  RemoveAll();
}

int32_t LeaderTable::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    if (reader.key.id != KW_leader && reader.key.id != KW_historicalleader)
      reader.ReportParseError("LeaderTable : unexpected field");
    if (reader.value.id != TOK_OPEN_BRACE) return kReadOn;
    auto* leader = new Leader(kNullId);
    const int32_t result = leader->Load(reader);
    if (result == kLeaderNamedExisting) {
      // The block updated the leader its id names, wherever that one is kept.
      delete leader;
      return kReadOn;
    }
    // Appended before the result is tested, so a leader whose block was cut short still has an
    // owner that frees it.
    AddTail(leader);
    if (result != 0) return -1;
    return kReadOn;
  });
}

ScriptBlockNode* LeaderTable::Write() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void LeaderTable::WriteRecord(ScriptChildSink& block) const {
  // Every leader is written under the one key, whichever of the two it was read from; Read accepts
  // both.
  for (const Node* n = GetHead(); n; n = n->next)
    if (!n->deleted && n->value) n->value->WriteKeptRecord(block, KW_historicalleader);
}

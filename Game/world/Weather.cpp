#include "world/Weather.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/KeywordIds.h"
#include "core/SavedRecordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/Token.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "platform/GameRandom.h"
#include "world/Map.h"
#include "world/Province.h"

// Holds the patterns by owning pointer; ClearWeatherPatterns deletes them. The order matters
// beyond display: it settles which draws a pattern gets in UpdateWeather.
List<WeatherPattern*> WeatherPatterns;
bool WeatherStatic = false;

namespace {

// The provinces weather patterns live on; record 0 is none.
constexpr int32_t kLastPatternProvince = static_cast<int32_t>(kProvinceCount) - 1;
// More than two full rounds of the pattern provinces, so the search in Seed reaches every id from
// any start before it gives up.
constexpr int32_t kSeedTries = 2 * kLastPatternProvince + 3;

struct WeatherWord {
  uint32_t keyword;
  const char* textKey;
};
// Indexed by weather value, so the rows must stay in the order of WeatherKind.
constexpr WeatherWord kWeatherWords[kWeatherCount] = {
    {KW_clear, "WEATHER_CLEAR"},     {KW_winter, "WEATHER_FROZEN"}, {KW_raining, "WEATHER_RAINING"},
    {KW_snowing, "WEATHER_SNOWING"}, {KW_storm, "WEATHER_STORM"},   {KW_blizzard, "WEATHER_BLIZZARD"},
    {KW_muddy, "WEATHER_MUDDY"},
};

// Indexed by heading, clockwise from north. Load and ToScriptNode use the index as the heading,
// and GetProvinceDirection yields the same codes.
constexpr uint32_t kHeadingWords[8] = {KW_north, KW_northeast, KW_east,      KW_southeast,
                                       KW_south, KW_southwest, KW_west,      KW_northwest};

bool IsPatternProvince(int32_t id) { return id >= 1 && id <= kLastPatternProvince; }
bool IsWeatherValue(int32_t weather) { return weather >= 0 && weather < kWeatherCount; }

Province* PatternProvince(int32_t id) { return IsPatternProvince(id) ? GetProvince(static_cast<uint32_t>(id)) : nullptr; }

int32_t CurrentMonth() { return TheGameTimer ? TheGameTimer->date.month : 0; }

// Keeps the last draw: a new natural pattern is seeded with it.
struct Draws {
  // Starts as the seed of the update. In an update that takes no draw, the new pattern is
  // therefore seeded with that number, which may be negative; Seed copes with it.
  int32_t last;
  int32_t Next() { return last = platform::GameRand(); }
};

bool Northern(const Province& p) { return p.IsNorthernHemisphere(); }
bool InRange(int32_t month, int32_t first, int32_t last) { return month >= first && month <= last; }

bool IsMuddyClimate(const Province& p) { return p.climate == kClimateMuddy; }

// What a province clears to when a pattern lets it go.
int32_t ClearedWeather(int32_t month, const Province& p) {
  if (p.IsWinterWeather()) return kWeatherFrozen;
  if (IsMuddyClimate(p) && IsThawOnset(month, p)) return kWeatherMuddy;
  return kWeatherClear;
}

int32_t StormFor(const Province& p) { return p.IsWinterWeather() ? kWeatherBlizzard : kWeatherStorm; }
int32_t FallFor(const Province& p) { return p.IsWinterWeather() ? kWeatherSnowing : kWeatherRaining; }
bool IsStorm(int32_t weather) { return weather == kWeatherStorm || weather == kWeatherBlizzard; }

// The usable neighbour ids of the pattern provinces, in their entries' order, with 0 for an id
// that is no pattern province: the update reads these few lines instead of every record's graph
// fields and entry array. Taken again whenever the neighbours or the array change.
class NeighbourIds {
 public:
  // Lays the lists end to end in ids_, with start_ telling where a province's part begins; it ends
  // where the next one begins. If province 1 has three entries and province 2 has two, start_
  // holds 0 for id 1, 3 for id 2 and 5 for id 3. Must have run before Begin, End or Has, since
  // start_ is empty until then.
  void Refresh() {
    if (epoch_ == Province::GetNeighbourEpoch() && array_ == ProvinceArray && size_ == ProvinceArraySize)
      return;
    epoch_ = Province::GetNeighbourEpoch();
    array_ = ProvinceArray;
    size_ = ProvinceArraySize;
    // One entry more than there are provinces, so that End of the last id has a following start to
    // read.
    start_.assign(kProvinceCount + 1, 0);
    ids_.clear();
    for (int32_t id = 0; id < static_cast<int32_t>(kProvinceCount); ++id) {
      start_[static_cast<size_t>(id)] = static_cast<uint32_t>(ids_.size());
      const Province* p = PatternProvince(id);
      // An unusable neighbour is stored as 0 and not left out; readers must pass over it, as
      // PatternProvince(0) gives null. The order of entries is kept because spreading appends
      // provinces in that order, and the order of a pattern's list settles who gets which draw.
      for (int32_t i = 0; p && p->neighbours && i < p->neighbour_count; ++i)
        ids_.push_back(
            static_cast<uint16_t>(IsPatternProvince(p->neighbours[i].id) ? p->neighbours[i].id : 0));
    }
    start_[kProvinceCount] = static_cast<uint32_t>(ids_.size());
  }
  // Of a pattern province.
  const uint16_t* Begin(int32_t id) const { return ids_.data() + start_[static_cast<size_t>(id)]; }
  const uint16_t* End(int32_t id) const { return ids_.data() + start_[static_cast<size_t>(id) + 1]; }
  // A pattern province lists the other one, a pattern province too.
  bool Has(int32_t id, int32_t other) const {
    for (const uint16_t* n = Begin(id); n != End(id); ++n)
      if (*n == other) return true;
    return false;
  }

 private:
  uint32_t epoch_ = 0;
  const Province* array_ = nullptr;
  uint32_t size_ = 0;
  std::vector<uint32_t> start_;
  std::vector<uint16_t> ids_;
};

// The records not hidden; hiding one moves the sea layout on, so the count is kept until then.
int32_t ProvincesInPlay() {
  // The cached count holds for one epoch, array and size together. Code that changes a province's
  // hidden flag has to move the sea layout epoch, or the old count stays in use here.
  static uint32_t epoch = 0;
  static const Province* array = nullptr;
  static uint32_t size = 0;
  static int32_t count = 0;
  if (epoch == Province::GetSeaLayoutEpoch() && array == ProvinceArray && size == ProvinceArraySize)
    return count;
  epoch = Province::GetSeaLayoutEpoch();
  array = ProvinceArray;
  size = ProvinceArraySize;
  count = 0;
  for (uint32_t i = 0; i < kProvinceCount; ++i)
    if (const Province* p = GetProvince(i); p && !p->hidden) ++count;
  return count;
}

NeighbourIds& TheNeighbourIds() {
  static NeighbourIds ids;
  return ids;
}

// Of a pattern province and a pattern province's centre.
int32_t RingDistance(const NeighbourIds& graph, int32_t id, int32_t centre) {
  // 0 is the centre, 1 a province that lists it, 2 one with a neighbour that lists it, and 3
  // everything farther away. Adjacency is read from the lists on the side of id, not from the
  // centre's own.
  if (id == centre) return 0;
  if (graph.Has(id, centre)) return 1;
  for (const uint16_t* q = graph.Begin(id); q != graph.End(id); ++q)
    if (*q != 0 && PatternProvince(*q) && graph.Has(*q, centre)) return 2;
  return 3;
}

// The ring distances of one centre, each province's worked out once: a pattern's update asks
// them of its provinces and of all their neighbours.
class RingDistances {
 public:
  explicit RingDistances(const NeighbourIds& graph) : graph_(graph) {}
  // Of a pattern province.
  int32_t Of(int32_t id, int32_t centre) {
    // A new centre makes all stored distances stale by raising the generation, without clearing
    // the arrays. The first centre asked for raises it from 0 to 1, so the zeros the stamps start
    // with don't pass for worked-out entries. A pattern that moves in the middle of its step gets
    // fresh distances the same way.
    if (centre != centre_) {
      centre_ = centre;
      ++generation_;
    }
    const auto i = static_cast<size_t>(id);
    if (stamp_[i] != generation_) {
      stamp_[i] = generation_;
      ring_[i] = static_cast<int8_t>(RingDistance(graph_, id, centre));
    }
    return ring_[i];
  }

 private:
  const NeighbourIds& graph_;
  int32_t centre_ = -1;
  uint32_t generation_ = 0;
  std::vector<uint32_t> stamp_ = std::vector<uint32_t>(kProvinceCount, 0u);
  std::vector<int8_t> ring_ = std::vector<int8_t>(kProvinceCount, 0);
};

void SetCentreFlag(int32_t id, uint8_t on) {
  if (Province* p = PatternProvince(id)) p->weather_mark = on;
}

WeatherPattern* FindPattern(const TypedId& id) {
  for (auto* n = WeatherPatterns.GetHead(); n; n = n->next)
    if (*n->value->GetTypedId() == id) return n->value;
  return nullptr;
}

// The seasons of step one: what the climate does to a province this update.
void ApplySeason(int32_t month, Province& p, bool tick, bool covered, Draws& draws) {
  int32_t& w = p.weather;
  // At freeze and thaw onset only a ticking province changes, so the turn of the season spreads
  // over many updates; in full winter or the warm season the tick is not asked for. The freeze
  // test has to stand before the warm one: month 8 of the northern arctic passes both, and a
  // ticking province must take the freeze.
  if (IsWinter(month, p) || (IsFreezeOnset(month, p) && tick)) {
    if (w == kWeatherClear) w = kWeatherFrozen;
    else if (w == kWeatherRaining) w = kWeatherSnowing;
    else if (w == kWeatherStorm) w = kWeatherBlizzard;
  } else if (IsThawOnset(month, p) && tick) {
    if (w == kWeatherSnowing) w = kWeatherRaining;
    else if (w == kWeatherBlizzard) w = kWeatherStorm;
    else if (w != kWeatherRaining && w != kWeatherStorm) w = IsMuddyClimate(p) ? kWeatherMuddy : kWeatherClear;
  } else if (IsWarmSeason(month, p)) {
    // Only a muddy province takes a draw here, so the number of muddy provinces shifts what the
    // patterns draw afterwards. Testing the draw before the weather would change the whole update.
    if (w == kWeatherSnowing) w = kWeatherRaining;
    else if (w == kWeatherBlizzard) w = kWeatherStorm;
    else if (w == kWeatherFrozen) w = kWeatherClear;
    else if (w == kWeatherMuddy && draws.Next() % 12 == 0) w = kWeatherClear;
  }
  // Rain, snow and storm last only under a pattern. A northern temperate province raining in month
  // 0 without one first turns to snow above and then to frozen here, in the same call.
  if (covered) return;
  if (w == kWeatherRaining || w == kWeatherStorm)
    w = IsMuddyClimate(p) && IsThawOnset(month, p) ? kWeatherMuddy : kWeatherClear;
  else if (w == kWeatherSnowing || w == kWeatherBlizzard)
    w = kWeatherFrozen;
}

// True for the heading itself and the two codes beside it, wrapping at the ends: heading 0 accepts
// 7, 0 and 1. Adding 7 stands for going back by one without a negative remainder.
bool Turns(int32_t d, int32_t heading) { return d == heading || d == (heading + 1) % 8 || d == (heading + 7) % 8; }

// One pattern's step of the update.
void UpdatePattern(WeatherPattern& pattern, int32_t month, Draws& draws, const NeighbourIds& graph,
                   RingDistances& rings) {
  // This draw is taken in every state of the pattern, and it serves both the reseeding and the
  // decision to dissolve.
  int32_t r = draws.Next();
  const Province* centre = PatternProvince(pattern.centre);
  const int32_t divisor = centre && IsWetSeason(month, *centre) ? 20 : 10;
  // A pattern that has lost all its provinces is not deleted but set down somewhere else. If Seed
  // finds no place, the list stays empty and the next update tries again.
  if (pattern.provinces.IsEmpty()) {
    pattern.Seed(r, month);
  } else if (pattern.centre != 0) {
    // A centre dissolves on one draw in ten, in its wet season one in twenty, and in its dry
    // season at once. Centre 0 then marks the pattern as dissolving, and the loop below lets the
    // remaining provinces go.
    if (r % divisor == 0 || (centre && IsDrySeason(month, *centre))) {
      if (Province* c = PatternProvince(pattern.centre)) {
        c->weather = c->IsWinterWeather() ? kWeatherFrozen : kWeatherClear;
        c->weather_mark = 0;
      }
      pattern.provinces.Remove(pattern.centre);
      pattern.centre = 0;
    }
  }

  bool moved = false;
  // Provinces added during this step wait for the next update: the walk stops at the first of
  // them. Without this a pattern could run across the map in one update, and the added provinces
  // would take draws too.
  ListNode<int32_t>* firstAppended = nullptr;
  for (ListNode<int32_t>* node = pattern.provinces.GetHead(); node && node != firstAppended;) {
    // Read before anything else because the node may be removed below. For the last old node it is
    // null even if provinces are appended afterwards, which ends the walk as well.
    ListNode<int32_t>* next = node->next;
    // One draw per listed province, also for an id that has no record. The same number then
    // decides about moving, storm, leaving and spreading, so those outcomes are tied together; a
    // separate draw for one of them would shift all later ones.
    r = draws.Next();
    const int32_t id = node->value;
    Province* p = PatternProvince(id);
    if (!p) {
      node = next;
      continue;
    }
    if (pattern.centre == 0) {
      // While dissolving, a province leaves on an even draw, or at once in its dry season. It
      // neither storms nor spreads any more.
      const int32_t m = IsDrySeason(month, *p) ? 1 : 2;
      if (r % m == 0) {
        p->weather = ClearedWeather(month, *p);
        pattern.provinces.RemoveNode(node);
      }
      node = next;
      continue;
    }
    switch (rings.Of(id, pattern.centre)) {
      case 1: {
        // At most one move per update. After it the centre is this province, and the rest of the
        // list is measured from there.
        if (!moved) {
          const int32_t d = GetProvinceDirection(pattern.centre, id);
          // Wide sums: a loaded speed may be any number.
          const int64_t age = pattern.age;
          const int64_t speed = pattern.speed;
          // The longer a pattern has waited, the more directions it accepts. With speed 3, a
          // neighbour exactly on the heading will do from age 3, one a step to either side from
          // age 7, and any neighbour from age 10. The middle stage matters for headings 2 and 6,
          // which GetProvinceDirection doesn't return: heading 2 gets on through a neighbour at 1
          // or 3.
          bool move = (d == pattern.heading && age >= speed) || (age > speed + 3 && Turns(d, pattern.heading));
          if (!move && age > speed + 6) {
            // Turns one step up on an even draw and one step down on an odd one; from heading 0 an
            // odd draw gives 7. Only this last stage changes the heading.
            pattern.heading = (pattern.heading + (r % 2 == 0 ? 1 : 7)) % 8;
            move = true;
          }
          if (move) {
            // The mark goes from the old centre to the new one, so the old flag must be cleared
            // while pattern.centre still names it.
            SetCentreFlag(pattern.centre, 0);
            p->weather_mark = 1;
            pattern.centre = id;
            pattern.age = 0;
            moved = true;
          }
        }
        // Next to the centre storms start more readily and end less often than one ring out. In
        // the tropics a draw of 72 starts one here, as 72 is a multiple of 24, but not in ring 2,
        // where 48 is asked for. The else keeps a storm from ending in the step that began it.
        if (!IsStorm(p->weather) && (r % 73 == 0 || (p->climate == kClimateTropical && r % 24 == 0)))
          p->weather = StormFor(*p);
        else if (IsStorm(p->weather) && r % 100 == 0)
          p->weather = FallFor(*p);
        break;
      }
      case 2:
        if (!IsStorm(p->weather) && (r % 100 == 0 || (p->climate == kClimateTropical && r % 48 == 0)))
          p->weather = StormFor(*p);
        else if (IsStorm(p->weather) && r % 48 == 0)
          p->weather = FallFor(*p);
        break;
      case 3: {
        // Out here a province leaves the pattern on one draw in six, or one in twelve in its wet
        // season. Once removed, the node must not be used again; the spreading below works with
        // the copied id, so a province still spreads in the step in which it leaves.
        const int32_t m = IsWetSeason(month, *p) ? 12 : 6;
        if (r % m == 0) {
          p->weather = ClearedWeather(month, *p);
          pattern.provinces.RemoveNode(node);
        }
        break;
      }
      default:
        break;
    }
    // Spread from p with the same draw.
    for (const uint16_t* n = graph.Begin(id); n != graph.End(id); ++n) {
      Province* q = PatternProvince(*n);
      // A neighbour that already has wet weather is passed over, whichever pattern brought it, and
      // a dry season keeps the pattern out.
      if (!q || q->IsWetWeather() || IsDrySeason(month, *q)) continue;
      const int32_t k = IsWetSeason(month, *q) ? 3 : 5;
      // Spreading gets rarer with distance from the centre. Outside a wet season the moduli are 5,
      // 10 and 15 for rings 1 to 3, so a draw of 10 takes neighbours in rings 1 and 2 but not in
      // ring 3. The centre itself has distance 0, and the floor of 1 avoids a remainder by zero
      // and lets it join on any draw.
      int32_t m = rings.Of(*n, pattern.centre) * k;
      if (m < 1) m = 1;
      if (r % m != 0) continue;
      q->weather = FallFor(*q);
      pattern.provinces.AddTail(*n);
      if (!firstAppended) firstAppended = pattern.provinces.GetTail();
    }
    node = next;
  }
  // Age counts the updates since the last move; after a move it stays at the 0 set above.
  if (!moved) ++pattern.age;
}

ScriptBlockNode* IntListNode(const List<int32_t>& list) {
  auto* block = new ScriptBlockNode;
  for (auto* n = list.GetHead(); n; n = n->next) block->AddChild(new ScriptIntNode(n->value));
  return block;
}

bool IsNumber(const Token& t) { return t.id == TOK_NUMBER; }

}  // namespace

// ---- Names and keywords.

const char* GetWeatherName(int32_t weather) {
  return IsWeatherValue(weather) ? GetText(kWeatherWords[weather].textKey) : "";
}

// The result for an unknown word is refused by IsWeatherValue, so it can be passed on without an
// index running past the table.
int32_t WeatherFromKeyword(uint32_t token) {
  for (int32_t w = 0; w < kWeatherCount; ++w)
    if (kWeatherWords[w].keyword == token) return w;
  return kWeatherCount;
}

uint32_t WeatherToKeyword(int32_t weather) {
  return weather >= 1 && weather < kWeatherCount ? kWeatherWords[weather].keyword : KW_clear;
}

// ---- Seasons.

bool IsFreezeOnset(int32_t month, const Province& p) {
  // The four cold climates go through freeze onset, winter, thaw onset and warm season; for a
  // northern temperate province these are month 10, months 11 to 1, month 2 and months 3 to 9. A
  // change to one table has to be matched in the others, or a month may fall into no season or
  // two. The remaining climates have no freeze and count as warm all year.
  const bool n = Northern(p);
  switch (p.climate) {
    case kClimateArctic: return month == (n ? 8 : 2);
    case kClimateSubarctic:
    case kClimateMuddy: return month == (n ? 9 : 4);
    case kClimateTemperate: return month == (n ? 10 : 5);
    default: return false;
  }
}

bool IsWinter(int32_t month, const Province& p) {
  // Ranges that run over the end of the year are written with "or", since InRange needs first not
  // to exceed last.
  const bool n = Northern(p);
  switch (p.climate) {
    case kClimateArctic: return n ? month >= 9 || month <= 3 : InRange(month, 3, 9);
    case kClimateSubarctic:
    case kClimateMuddy: return n ? month >= 10 || month <= 2 : InRange(month, 5, 8);
    case kClimateTemperate: return n ? month == 11 || month <= 1 : month == 6;
    default: return false;
  }
}

bool IsThawOnset(int32_t month, const Province& p) {
  const bool n = Northern(p);
  switch (p.climate) {
    case kClimateArctic: return month == (n ? 4 : 10);
    case kClimateSubarctic:
    case kClimateMuddy: return month == (n ? 3 : 9);
    case kClimateTemperate: return month == (n ? 2 : 7);
    default: return false;
  }
}

bool IsWarmSeason(int32_t month, const Province& p) {
  const bool n = Northern(p);
  switch (p.climate) {
    case kClimateArctic: return n ? InRange(month, 5, 8) : month == 11 || month <= 2;
    case kClimateSubarctic:
    case kClimateMuddy: return n ? InRange(month, 4, 8) : month <= 3 || month >= 10;
    case kClimateTemperate: return n ? InRange(month, 3, 9) : month <= 4 || month >= 8;
    default: return true;
  }
}

// Only three warm climates have a wet season. It makes a centre last longer, keeps outlying
// provinces in the pattern and eases spreading.
bool IsWetSeason(int32_t month, const Province& p) {
  const bool n = Northern(p);
  switch (p.climate) {
    case kClimateMediterranean: return n ? month >= 9 || month <= 1 : InRange(month, 4, 7);
    case kClimateSubtropical: return n ? month == 11 || month == 0 : month == 5 || month == 6;
    case kClimateTropical: return n ? InRange(month, 4, 10) : month <= 3 || month >= 9;
    default: return false;
  }
}

// A dry season bars seeding and spreading and dissolves a pattern whose centre is in it. In an
// arid province that holds all year.
bool IsDrySeason(int32_t month, const Province& p) {
  switch (p.climate) {
    case kClimateMediterranean: return Northern(p) ? InRange(month, 5, 8) : month == 11 || month <= 2;
    case kClimateArid: return true;
    default: return false;
  }
}

bool IsMudSeason(int32_t month, const Province& p) { return IsMuddyClimate(p) && IsThawOnset(month, p); }

int32_t GetProvinceDirection(int32_t from, int32_t to) {
  const MapPoint a = GetProvinceCenter(from);
  const MapPoint b = GetProvinceCenter(to);
  const int32_t dx = b.x - a.x;
  const int32_t dy = b.y - a.y;
  // Handled first to avoid dividing by zero. Two centres at the same point give 4.
  if (dx == 0) return dy > 0 ? 0 : 4;
  // The slope alone can't tell opposite directions apart, so the sign of dx picks the half. A step
  // of 10 in x and 5 in y has slope 0.5 and gives 1; the reverse step has the same slope and gives
  // 5. A level step gives 3 for growing x and 7 for falling x.
  const float s = static_cast<float>(dy) / static_cast<float>(dx);
  if (dx > 0) {
    if (s > 2.0f) return 0;
    if (s > 0.0f) return 1;
    if (s >= -2.0f) return 3;
    return 4;
  }
  if (s > 2.0f) return 4;
  if (s > 0.0f) return 5;
  if (s >= -2.0f) return 7;
  return 0;
}

// ---- The pattern record.

WeatherPattern::WeatherPattern() {
  if (!SavedRecordIdsPending()) AssignNewId();
}

bool WeatherPattern::Seed(int32_t draw, int32_t month) {
  // Draws are never negative; only a seed handed on without a draw may be.
  const int32_t r = draw < 0 ? -(draw + 1) : draw;
  // One number sets everything: 27 gives heading 3 and speed 3, and its remainder picks the first
  // id to try. From there the search goes upwards and wraps from the last id to 1. Nothing is
  // written until a province has passed the tests, so a failed search leaves the pattern as it
  // was.
  int32_t id = r % kLastPatternProvince + 1;
  for (int32_t tries = 0; tries < kSeedTries; ++tries, id = id == kLastPatternProvince ? 1 : id + 1) {
    Province* p = PatternProvince(id);
    if (!p || p->IsWetWeather() || p->terrain == kTerrainRiver || p->hidden || IsDrySeason(month, *p)) continue;
    centre = id;
    p->weather_mark = 1;
    provinces.AddTail(id);
    heading = r % 8;
    speed = r % 5 + 1;
    p->weather = FallFor(*p);
    return true;
  }
  return false;
}

int WeatherPattern::Load(ScriptReader& reader) {
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_id:
        if (v.id == TOK_OPEN_BRACE) {
          TypedId id;
          if (id.Read(reader) != 0) return -1;
          SetId(id);
        }
        break;
      case KW_provinces:
        if (v.id == TOK_OPEN_BRACE) {
          List<int32_t> read;
          const int32_t result = reader.ReadIntList(read);
          // The ids are taken over before the result is checked, so those read ahead of a cut-off
          // input are kept.
          for (auto* n = read.GetHead(); n; n = n->next)
            if (IsPatternProvince(n->value)) provinces.AddTail(n->value);
          if (result != 0) return -1;
        }
        break;
      case KW_centre:
        if (IsNumber(v)) {
          const int32_t id = std::atoi(v.text);
          // 0 is accepted because it is the saved form of a dissolving pattern; another number out
          // of range leaves the centre as it was.
          if (id == 0 || IsPatternProvince(id)) centre = id;
        }
        break;
      case KW_heading:
        for (int32_t h = 0; h < 8; ++h)
          if (kHeadingWords[h] == v.id) heading = h;
        break;
      case KW_special:
        special = v.id == KW_yes ? 1 : 0;
        break;
      case KW_speed:
        if (IsNumber(v)) speed = std::atoi(v.text);
        break;
      default:
        reader.ReportParseError("unknown lhs in scenario file (weather pattern)");
    }
    return kReadOn;
  });
  if (read != 0) return read;
  if (GetTypedId()->IsNull()) SetId(TypedId(kWeatherPatternIdType, NewTypedId().id));
  return 0;
}

// Age is not written, so a loaded pattern starts counting from 0 again. A heading outside 0 to 7
// has no keyword and is left out.
ScriptBlockNode* WeatherPattern::ToScriptNode() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_id, GetTypedId()->ToScriptNode()));
  block->AddChild(new ScriptAssignmentNode(KW_provinces, IntListNode(provinces)));
  block->AddChild(new ScriptAssignmentNode(KW_centre, new ScriptIntNode(centre)));
  block->AddChild(new ScriptAssignmentNode(KW_speed, new ScriptIntNode(speed)));
  if (special == 1) block->AddChild(new ScriptAssignmentNode(KW_special, new ScriptKeywordNode(KW_yes)));
  if (heading >= 0 && heading < 8)
    block->AddChild(new ScriptAssignmentNode(KW_heading, new ScriptKeywordNode(kHeadingWords[heading])));
  return block;
}

// ---- The update.

int32_t NaturalPatternTarget(int32_t inPlay) {
  // Single precision, in this order: the machines must agree on the truncation.
  const float perProvince = 1.0f / 2608.0f;
  const float scaled = static_cast<float>(inPlay) * perProvince;
  const float target = scaled * 24.0f;
  // Cut, not rounded, with a floor of one: 1000 provinces give about 9.2 and so 9 patterns, while
  // 100 give about 0.9 and still 1.
  const auto n = static_cast<int32_t>(target);
  return n < 1 ? 1 : n;
}

void UpdateWeather(int32_t seed) {
  // Leaves before the reseeding, so static weather doesn't touch the generator either.
  if (WeatherStatic) return;
  platform::GameSrand(static_cast<uint32_t>(seed));
  Draws draws{seed};
  const int32_t month = CurrentMonth();

  const int32_t inPlay = ProvincesInPlay();
  // Taken before the seasons run, so ApplySeason sees the patterns as the last update and the
  // events since left them. A province held by several patterns is simply marked again.
  bool covered[kProvinceCount] = {};
  for (auto* n = WeatherPatterns.GetHead(); n; n = n->next)
    for (auto* q = n->value->provinces.GetHead(); q; q = q->next)
      if (q->value >= 0 && q->value < static_cast<int32_t>(kProvinceCount)) covered[q->value] = true;

  for (uint32_t i = 0; i < kProvinceCount; ++i) {
    Province* p = GetProvince(i);
    if (!p) continue;
    // The season reads one line of each record: asked for a few records ahead.
    if (const Province* ahead = GetProvince(i + 8)) AskForLine(&ahead->climate);
    // Unsigned sum: the seed may be any number; the remainder is taken of the signed value.
    const auto sum = static_cast<int32_t>(i + static_cast<uint32_t>(seed));
    // With seed 100 the ticking provinces are 20, 80, 140 and so on, every sixtieth one.
    ApplySeason(month, *p, sum % 60 == 0, covered[i], draws);
  }

  int32_t natural = 0;
  NeighbourIds& graph = TheNeighbourIds();
  // Has to come before the first distance is asked for, because the rings read this graph by
  // reference.
  graph.Refresh();
  RingDistances rings(graph);
  for (auto* n = WeatherPatterns.GetHead(); n; n = n->next) {
    UpdatePattern(*n->value, month, draws, graph, rings);
    if (n->value->special == 0) ++natural;
  }

  // At most one pattern is added per update, so a shortage is made up gradually. It is listed
  // after the loop and takes its first step in the next update. It stays listed even when Seed
  // finds no place, and then counts as natural from there on.
  if (natural < NaturalPatternTarget(inPlay)) {
    auto* pattern = new WeatherPattern;
    WeatherPatterns.AddTail(pattern);
    pattern->Seed(draws.last, month);
  }
}

// ---- The globaldata block.

int32_t ReadWeatherBlock(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    switch (reader.key.id) {
      case KW_static:
        WeatherStatic = reader.value.id == KW_yes;
        break;
      case KW_pattern: {
        if (reader.value.id != TOK_OPEN_BRACE) break;
        // Held until listed: a parse error may unwind through the load.
        auto pattern = std::make_unique<WeatherPattern>();
        const int result = pattern->Load(reader);
        // Listed before the result is checked, so a pattern cut short by the end of the input is
        // kept with what it had read.
        WeatherPatterns.AddTail(pattern.release());
        if (result != 0) return -1;
        break;
      }
      default:
        reader.ReportParseError("unknown lhs in scenario file (weather )");
    }
    return kReadOn;
  });
}

// Patterns are written in list order, and reading appends them in the same order, so the order in
// which they draw survives saving and loading.
ScriptBlockNode* WeatherBlockToScriptNode() {
  auto* block = new ScriptBlockNode;
  if (WeatherStatic) block->AddChild(new ScriptAssignmentNode(KW_static, new ScriptKeywordNode(KW_yes)));
  for (auto* n = WeatherPatterns.GetHead(); n; n = n->next)
    block->AddChild(new ScriptAssignmentNode(KW_pattern, n->value->ToScriptNode()));
  return block;
}

// Only the patterns go; the weather and marks of the provinces are not reset here.
void ClearWeatherPatterns() {
  while (ListNode<WeatherPattern*>* n = WeatherPatterns.GetHead()) {
    WeatherPattern* pattern = n->value;
    WeatherPatterns.RemoveNode(n);
    delete pattern;
  }
}

// ---- Scripted-event patterns.

void StartWeatherPattern(const TypedId& id, int32_t province, int32_t weather) {
  Province* p = PatternProvince(province);
  // An id already in the list is refused, so a repeated event doesn't make a second pattern. The
  // dry season is not tested: a pattern started in one dissolves at the next update.
  if (!p || !IsWeatherValue(weather) || p->IsWetWeather() || p->terrain == kTerrainRiver || FindPattern(id)) return;
  auto* pattern = new WeatherPattern;
  pattern->SetId(id);
  pattern->centre = province;
  pattern->provinces.AddTail(province);
  pattern->speed = kScriptedPatternSpeed;
  pattern->special = 1;
  p->weather = weather;
  WeatherPatterns.AddTail(pattern);
}

void AddToWeatherPattern(const TypedId& id, int32_t province, int32_t weather) {
  Province* p = PatternProvince(province);
  if (!p || !IsWeatherValue(weather) || p->terrain == kTerrainRiver) return;
  WeatherPattern* pattern = FindPattern(id);
  if (!pattern) return;
  // A province already in the pattern is not listed twice, as it would then take two draws per
  // update, but its weather is still set. Unlike at the start of a pattern, wet weather is no
  // obstacle.
  if (!pattern->provinces.Contains(province)) pattern->provinces.AddTail(province);
  p->weather = weather;
}

void EndWeatherPattern() {}

int HandleWeatherEvent(CKQEvent* event) {
  if (!event) return 0;
  const uint16_t type = event->GetType();
  if (type != CKQEVT_START_PATTERN && type != CKQEVT_ADD_TO_PATTERN && type != CKQEVT_END_PATTERN) return 0;
  // An event of these types counts as handled even without a record.
  const auto* record = RecordOf<StartPatternPayload>(event);
  if (!record) return 3;
  // Ids from the network: anything beyond the signed range is out of range anyway.
  const auto province = static_cast<int32_t>(record->province > 0x7FFFFFFFu ? 0 : record->province);
  // Too large a number becomes a value the functions below refuse: 0 is no pattern province, and
  // kWeatherCount is no weather.
  const auto weather = static_cast<int32_t>(record->weather > 0x7FFFFFFFu ? kWeatherCount : record->weather);
  if (type == CKQEVT_START_PATTERN)
    StartWeatherPattern(record->pattern, province, weather);
  else if (type == CKQEVT_ADD_TO_PATTERN)
    AddToWeatherPattern(record->pattern, province, weather);
  else
    EndWeatherPattern();
  return 3;
}

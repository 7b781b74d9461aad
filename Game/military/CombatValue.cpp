#include "military/CombatValue.h"

#include <span>
#include <vector>

#include "core/Prefetch.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One group of averages weighed by its count; with no members on either side the averages
// stay as they are.
template <size_t N>
void Merge(float* const (&mine)[N], const float (&theirs)[N], int32_t& count, int32_t otherCount) {
  const int32_t n = count + otherCount;
  if (n != 0) {
    const float w = static_cast<float>(count) / static_cast<float>(n);
    for (size_t i = 0; i < N; ++i) *mine[i] = (1.0f - w) * theirs[i] + w * *mine[i];
  }
  count = n;
}

}  // namespace

CombatValue::CombatValue(const DivisionEvaluation& e)
    : province(e.header1),
      // A division's record names no country.
      country(kNoCountry),
      airKillPower(e.airAttack),
      softKillPower(e.softAttack),
      hardKillPower(e.hardAttack),
      strategicKillPower(e.strategicAttack),
      navalKillPower(e.navalAttack),
      antiAirKillPower(e.antiAir),
      airVulnerability(e.airTarget),
      surfaceVulnerability(e.surfaceTarget),
      landHardVulnerability(e.hardGroundTarget),
      landSoftVulnerability(e.softGroundTarget),
      navalVulnerability(e.navalTarget),
      transportCapacity(e.transport),
      airWingCount(static_cast<int32_t>(e.isAirWing)),
      landDivisionCount(static_cast<int32_t>(e.isArmy)),
      shipCount(static_cast<int32_t>(e.isShip)),
      date(e.date) {}

CombatValue& CombatValue::Add(const CombatValue& o) {
  if (country == kNoCountry) country = o.country;
  airKillPower += o.airKillPower;
  softKillPower += o.softKillPower;
  hardKillPower += o.hardKillPower;
  strategicKillPower += o.strategicKillPower;
  navalKillPower += o.navalKillPower;
  antiAirKillPower += o.antiAirKillPower;
  transportCapacity += o.transportCapacity;
  Merge({&airVulnerability, &surfaceVulnerability}, {o.airVulnerability, o.surfaceVulnerability}, airWingCount,
        o.airWingCount);
  Merge({&landHardVulnerability, &landSoftVulnerability}, {o.landHardVulnerability, o.landSoftVulnerability},
        landDivisionCount, o.landDivisionCount);
  Merge({&navalVulnerability}, {o.navalVulnerability}, shipCount, o.shipCount);
  return *this;
}

void CombatValue::Clear() {
  airKillPower = softKillPower = hardKillPower = strategicKillPower = navalKillPower = antiAirKillPower = 0.0f;
  airVulnerability = surfaceVulnerability = landHardVulnerability = landSoftVulnerability = 0.0f;
  navalVulnerability = transportCapacity = 0.0f;
  airWingCount = landDivisionCount = shipCount = 0;
}

void CombatValuePair::AddByRelation(const CombatValue& value) {
  if (!viewer) return;
  if (viewer->IsAlliedWith(value.country))
    friendly.Add(value);
  else if (viewer->IsAtWarWith(value.country))
    enemy.Add(value);
}

CombatValueList::~CombatValueList() {
  while (GetHead()) PopFront();
}

CombatValue* CombatValueList::GetHeadValue() const {
  const ListNode<CombatValue*>* head = GetHead();
  return head ? head->value : nullptr;
}

void CombatValueList::PopFront() {
  ListNode<CombatValue*>* head = GetHead();
  if (!head) return;
  CombatValue* value = head->value;
  RemoveNode(head);
  delete value;
}

void ProvinceCombatRecord::Age() {
  GameDate cutoff = GetGameDate();
  cutoff.AddHours(-100);
  AgeTo(cutoff);
}

void ProvinceCombatRecord::AgeTo(const GameDate& cutoff) {
  landValue = CombatValue();
  while (const CombatValue* oldest = snapshots.GetHeadValue()) {
    if (oldest->date.IsNotBefore(cutoff)) break;
    snapshots.PopFront();
  }
}

namespace {

// A snapshot is picked when its draw r has r / 32767 < 0.01 in float arithmetic. That holds
// for the draws below one bound, found once by the same expression, so the test is exact.
int PickBound() {
  static const int bound = [] {
    int r = 0;
    while (r <= 0x7FFF && static_cast<float>(r) * (1.0f / 32767.0f) < 0.01f) ++r;
    return r;
  }();
  return bound;
}

// The generator's step taken k times at once: state * mul + add.
struct Jump {
  uint32_t mul = 1;
  uint32_t add = 0;
};

constexpr Jump JumpOf(int k) {
  using G = platform::RandomGenerator;
  Jump j;
  for (int i = 0; i < k; ++i) {
    j.mul *= G::kMultiplier;
    j.add = j.add * G::kMultiplier + G::kIncrement;
  }
  return j;
}

constexpr uint32_t DrawOf(uint32_t state) {
  return static_cast<uint32_t>(platform::RandomGenerator::DrawOf(state));
}

// One draw per snapshot, in list order, then the land value. A province's record may hold
// hundreds of snapshots of which about one in a hundred is picked: four draws are made at a
// time from the state before them, so the steps do not wait on each other, and the generator
// is left where the draws one by one leave it.
template <class Values>
CombatValuePair SampleSnapshots(const Values& values, const CombatValue& landValue, Country* viewer) {
  static constexpr Jump kJ1 = JumpOf(1), kJ2 = JumpOf(2), kJ3 = JumpOf(3), kJ4 = JumpOf(4);
  CombatValuePair pair(viewer);
  platform::RandomGenerator& random = platform::AuthorityRandom();
  const uint32_t bound = static_cast<uint32_t>(PickBound());
  uint32_t state = random.State();
  const auto pick = [&](uint32_t s, const CombatValue* value) {
    if (DrawOf(s) < bound && value) pair.AddByRelation(*value);
  };
  auto it = values.begin();
  const auto end = values.end();
#if defined(__SSE2__)
  {
    // Eight draws at a time, four to a vector: a draw is picked when the state's bits 16..30
    // lie below the bound, so the test needs no shift. The products are taken two lanes at a
    // time (the 32-bit halves of 64-bit products), as plain SSE2 has no 32-bit lane multiply.
    static constexpr Jump kJ5 = JumpOf(5), kJ6 = JumpOf(6), kJ7 = JumpOf(7), kJ8 = JumpOf(8);
    const auto lanes = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
      return _mm_set_epi32(static_cast<int>(d), static_cast<int>(c), static_cast<int>(b),
                           static_cast<int>(a));
    };
    const __m128i mulLo = lanes(kJ1.mul, kJ2.mul, kJ3.mul, kJ4.mul);
    const __m128i mulHi = lanes(kJ5.mul, kJ6.mul, kJ7.mul, kJ8.mul);
    const __m128i mulLoOdd = _mm_srli_epi64(mulLo, 32), mulHiOdd = _mm_srli_epi64(mulHi, 32);
    const __m128i addLo = lanes(kJ1.add, kJ2.add, kJ3.add, kJ4.add);
    const __m128i addHi = lanes(kJ5.add, kJ6.add, kJ7.add, kJ8.add);
    const __m128i drawBits = _mm_set1_epi32(0x7FFF0000);
    const __m128i limit = _mm_set1_epi32(static_cast<int>(bound << 16));
    const auto below = [&](__m128i s, __m128i mul, __m128i mulOdd, __m128i add) {
      const __m128i even = _mm_mul_epu32(s, mul);
      const __m128i odd = _mm_mul_epu32(s, mulOdd);
      const __m128i product = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                                 _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
      const __m128i next = _mm_add_epi32(product, add);
      return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(_mm_and_si128(next, drawBits), limit)));
    };
    for (size_t left = static_cast<size_t>(end - it); left >= 8; left -= 8, it += 8) {
      const __m128i s = _mm_set1_epi32(static_cast<int>(state));
      if (below(s, mulLo, mulLoOdd, addLo) | below(s, mulHi, mulHiOdd, addHi)) {
        pick(state * kJ1.mul + kJ1.add, it[0]);
        pick(state * kJ2.mul + kJ2.add, it[1]);
        pick(state * kJ3.mul + kJ3.add, it[2]);
        pick(state * kJ4.mul + kJ4.add, it[3]);
        pick(state * kJ5.mul + kJ5.add, it[4]);
        pick(state * kJ6.mul + kJ6.add, it[5]);
        pick(state * kJ7.mul + kJ7.add, it[6]);
        pick(state * kJ8.mul + kJ8.add, it[7]);
      }
      state = state * kJ8.mul + kJ8.add;
    }
  }
#endif
  for (size_t left = static_cast<size_t>(end - it); left >= 4; left -= 4, it += 4) {
    const uint32_t s1 = state * kJ1.mul + kJ1.add;
    const uint32_t s2 = state * kJ2.mul + kJ2.add;
    const uint32_t s3 = state * kJ3.mul + kJ3.add;
    const uint32_t s4 = state * kJ4.mul + kJ4.add;
    state = s4;
    if ((DrawOf(s1) < bound) | (DrawOf(s2) < bound) | (DrawOf(s3) < bound) | (DrawOf(s4) < bound)) {
      pick(s1, it[0]);
      pick(s2, it[1]);
      pick(s3, it[2]);
      pick(s4, it[3]);
    }
  }
  for (; it != end; ++it) {
    state = state * kJ1.mul + kJ1.add;
    pick(state, *it);
  }
  random.Seed(state);
  pair.AddByRelation(landValue);
  return pair;
}

std::vector<const CombatValue*> ValuesOf(const CombatValueList& snapshots) {
  std::vector<const CombatValue*> values;
  values.reserve(snapshots.GetCount());
  for (const ListNode<CombatValue*>* n = snapshots.GetHead(); n; n = n->next) values.push_back(n->value);
  return values;
}

// A province's snapshots in a row, taken again when its list changed: the planners sample a
// record many times an hour, and walking the list node by node was what sampling cost. Every
// node is kept, marked ones too, so each draws as in the walk. The generation moves on with
// every table made, so a row never outlives the table it was taken from. The table's own
// hourly appends and ageing carry a current row along, as most rows are sampled only once or
// twice between two changes.
struct SnapshotRow {
  const ProvinceCombatStats* stats = nullptr;
  uint32_t generation = 0;
  uint64_t version = 0;
  std::vector<const CombatValue*> values;
  // The entries before it are aged out; they go in one move once they are half the row.
  size_t first = 0;
};

uint32_t g_statsGeneration = 0;

// Asked on every sample: a table of the file's own rather than a guarded local.
std::vector<SnapshotRow> g_snapshotRows(ProvinceCombatStats::kProvinceCount);

std::vector<SnapshotRow>& SnapshotRows() { return g_snapshotRows; }

// The province's row when it matches the record's list as it stands, else null.
SnapshotRow* CurrentRow(const ProvinceCombatStats* stats, uint32_t province, const ProvinceCombatRecord& record) {
  SnapshotRow& row = SnapshotRows()[province];
  const bool current = row.stats == stats && row.generation == g_statsGeneration &&
                       row.version == record.snapshots.GetVersion();
  return current ? &row : nullptr;
}

}  // namespace

CombatValuePair ProvinceCombatRecord::Sample(Country* viewer) const {
  return SampleSnapshots(ValuesOf(snapshots), landValue, viewer);
}

ProvinceCombatStats::ProvinceCombatStats()
    : records(std::make_unique<ProvinceCombatRecord[]>(kProvinceCount)), isHeld(kProvinceCount, false) {
  ++g_statsGeneration;
}

void ProvinceCombatStats::AgeAll() {
  // A record left with no snapshot is empty (its land value goes with every hour) and is
  // no longer aged until something is added to it again.
  GameDate cutoff = GetGameDate();
  cutoff.AddHours(-100);
  size_t kept = 0;
  for (const uint32_t province : held) {
    ProvinceCombatRecord& record = records[province];
    const uint32_t before = record.snapshots.GetCount();
    const uint64_t versionBefore = record.snapshots.GetVersion();
    record.AgeTo(cutoff);
    // Ageing takes from the head only; a list it left alone leaves its row current, which is
    // then not read.
    const uint32_t gone = before - record.snapshots.GetCount();
    SnapshotRow* row = gone ? &SnapshotRows()[province] : nullptr;
    if (row && row->stats == this && row->generation == g_statsGeneration && row->version == versionBefore) {
      row->first += gone;
      if (row->first * 2 > row->values.size()) {
        row->values.erase(row->values.begin(), row->values.begin() + static_cast<std::ptrdiff_t>(row->first));
        row->first = 0;
      }
      row->version = record.snapshots.GetVersion();
    }
    if (record.snapshots.IsEmpty())
      isHeld[province] = false;
    else
      held[kept++] = province;
  }
  held.resize(kept);
}

ProvinceCombatRecord* ProvinceCombatStats::Hold(uint32_t province) {
  if (province >= kProvinceCount) return nullptr;
  if (!isHeld[province]) {
    isHeld[province] = true;
    held.push_back(province);
  }
  return &records[province];
}

void ProvinceCombatStats::Rebuild() {
  for (Country* c : CountryTable) {
    if (!c) continue;
    for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next) {
      // Every unit of the world every hour, each cold since the last: the next one is asked
      // for while this one is weighed.
      // A marked node's unit may be gone: it is not read.
      if (const ListNode<Unit*>* ahead = n->next; ahead && !ahead->deleted && ahead->value)
        ahead->value->PrefetchCombatStats();
      Unit* unit = n->deleted ? nullptr : n->value;
      if (!unit) continue;
      if (unit->AsAirUnit()) {
        if (unit->location == unit->base && unit->mission.type == MISSION_NONE && !unit->IsMoving()) continue;
        AddAirSnapshot(unit->GetCombatStats());
      } else if (unit->IsLand()) {
        AddLandValue(unit->GetCombatStats());
      }
    }
  }
}

CombatValuePair ProvinceCombatStats::Sample(int province, Country* viewer) const {
  ++samplesDrawn;
  if (province < 0 || static_cast<uint32_t>(province) >= kProvinceCount) return CombatValuePair(viewer);
  const ProvinceCombatRecord& record = records[static_cast<uint32_t>(province)];
  SnapshotRow& row = SnapshotRows()[static_cast<uint32_t>(province)];
  const uint64_t version = record.snapshots.GetVersion();
  if (row.stats != this || row.generation != g_statsGeneration || row.version != version) {
    row.values = ValuesOf(record.snapshots);
    row.first = 0;
    row.stats = this;
    row.generation = g_statsGeneration;
    row.version = version;
  }
  return SampleSnapshots(std::span(row.values).subspan(row.first), record.landValue, viewer);
}

void ProvinceCombatStats::AddAirSnapshot(const CombatValue& value) {
  ProvinceCombatRecord* record = Hold(value.province);
  if (!record) return;
  SnapshotRow* row = CurrentRow(this, value.province, *record);
  auto* snapshot = new CombatValue(value);
  record->snapshots.Append(snapshot);
  if (row) {
    row->values.push_back(snapshot);
    row->version = record->snapshots.GetVersion();
  }
}

void ProvinceCombatStats::AddLandValue(const CombatValue& value) {
  if (ProvinceCombatRecord* record = Hold(value.province)) record->AddLandValue(value);
}

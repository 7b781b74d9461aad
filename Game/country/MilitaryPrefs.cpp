#include "country/MilitaryPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

using namespace prefs;

namespace {

struct TypeWeight {
  int32_t type;
  float weight;
};

// Infantry starts at 31, not 30: the weights a block leaves are brought to 100, so a country
// that never read one would otherwise save 30 and read its own save back as 31.
constexpr TypeWeight kDivisionDefaults[] = {{0, 31.0f}, {1, 5.0f},  {2, 10.0f},  {3, 5.0f},  {5, 10.0f}, {12, 7.0f},
                                            {13, 10.0f}, {15, 2.0f}, {22, 2.0f}, {25, 5.0f}, {28, 5.0f}, {30, 8.0f}};
constexpr TypeWeight kBrigadeDefaults[] = {{1, 15.0f},  {2, 5.0f},   {4, 2.0f},   {5, 3.0f},   {6, 5.0f},
                                           {11, 5.0f},  {13, 5.0f},  {14, 100.0f}, {15, 100.0f}, {16, 20.0f},
                                           {17, 20.0f}, {18, 20.0f}, {19, 20.0f}, {20, 10.0f}, {21, 10.0f}};

// The type a key names: a division type first, else a brigade type; false for neither.
bool TypeOfKey(uint32_t key, bool& division, int32_t& type) {
  type = DivisionTypeFromKeyword(key);
  division = type != kNoDivisionType;
  if (division) return true;
  type = BrigadeTypeFromKeyword(key);
  return type != kNoBrigadeType;
}

// A key that names nothing is passed over, its block with it.
void PassOver(ScriptReader& reader) {
  if (OpensBlock(reader.value)) reader.SkipBlock();
}

}  // namespace

MilitaryPrefs::MilitaryPrefs() {
  for (const TypeWeight& w : kDivisionDefaults) division_weights[w.type] = w.weight;
  for (const TypeWeight& w : kBrigadeDefaults) brigade_weights[w.type] = w.weight;
}

void MilitaryPrefs::NormaliseDivisionWeights() {
  // A weight is a share of the force in per cent: each is held within -100..100 before the
  // sum (a number that is none counts as 0), so that a weight of 1e22, whose steps a float
  // sum cannot count, still leaves the weights summing to 100.
  for (float& w : division_weights) w = std::isnan(w) ? 0.0f : std::clamp(w, -kWeightBound, kWeightBound);
  float sum = 0.0f;
  for (float w : division_weights) sum += w;
  if (sum > 100.0f) {
    // The steps of 1.0 the excess takes, taken at once: each weight of 1.0 or more gives as
    // many whole steps as it holds, the first types first; steps no weight can give still
    // lower the sum.
    const double steps = std::ceil(static_cast<double>(sum) - 100.0);
    double left = steps;
    for (float& w : division_weights) {
      if (!(left > 0.0)) break;
      if (!(w >= 1.0f)) continue;
      const double taken = std::min(left, std::floor(static_cast<double>(w)));
      w = static_cast<float>(static_cast<double>(w) - taken);
      left -= taken;
    }
    sum = static_cast<float>(static_cast<double>(sum) - steps);
  }
  if (sum < 100.0f) division_weights[kInfantry] += 100.0f - sum;
}

int32_t MilitaryPrefs::Read(ScriptReader& reader) {
  const int32_t result = reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_relative_build_scheme: relative_build_scheme = YesNo(value); return;
      case KW_max_batch_peace: max_batch_peace = Int(value); return;
      case KW_max_batch_war: max_batch_war = Int(value); return;
      case KW_max_batch_home_front: max_batch_home_front = Int(value); return;
      case KW_extra_convoys_war: extra_convoys_war = Float(value); return;
      case KW_extra_convoys_peace: extra_convoys_peace = Float(value); return;
      default: break;
    }
    bool division = false;
    int32_t type = 0;
    if (!TypeOfKey(reader.key.id, division, type)) return PassOver(reader);
    (division ? division_weights : brigade_weights)[type] = Float(value);
  });
  NormaliseDivisionWeights();
  return result;
}

template <class Sink>
void MilitaryPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  AddYesNo(block, KW_relative_build_scheme, relative_build_scheme);
  AddInt(block, KW_max_batch_peace, max_batch_peace);
  AddInt(block, KW_max_batch_war, max_batch_war);
  AddInt(block, KW_max_batch_home_front, max_batch_home_front);
  AddFloat(block, KW_extra_convoys_war, extra_convoys_war);
  AddFloat(block, KW_extra_convoys_peace, extra_convoys_peace);
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) AddFloat(block, DivisionTypeKeywordId(t), division_weights[t]);
  for (int32_t t = 1; t < kBrigadeTypeCount; ++t) AddFloat(block, BrigadeTypeKeywordId(t), brigade_weights[t]);
}

void MilitaryPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void MilitaryPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }

UpgradePrefs::UpgradePrefs() {
  std::memset(brigades, 1, sizeof brigades);
  std::memset(divisions, 1, sizeof divisions);
}

int32_t UpgradePrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    bool division = false;
    int32_t type = 0;
    if (!TypeOfKey(reader.key.id, division, type)) return PassOver(reader);
    (division ? divisions : brigades)[type] = YesNo(reader.value);
  });
}

template <class Sink>
void UpgradePrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) AddYesNo(block, DivisionTypeKeywordId(t), divisions[t]);
  for (int32_t t = 1; t < kBrigadeTypeCount; ++t) AddYesNo(block, BrigadeTypeKeywordId(t), brigades[t]);
}

void UpgradePrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void UpgradePrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }

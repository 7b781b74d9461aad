/*
 * Reads and writes unit model records through one keyword table per class, so loading and saving
 * work from the same list. Load looks up each keyword in the table that the virtual Keys returns
 * and stores the number through the entry's member pointer, while WriteKeys walks that table from
 * the top and hands each nonzero value to the block. Two factories pick the class from a division
 * or brigade type number. Apart from that, a file-local flag table records which brigades a
 * division type may take; it is cleared by division, filled pair by pair, and consulted only after
 * the fixed class rules.
 */
#include "military/DivisionModel.h"

#include <cstdlib>
#include <type_traits>

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "military/DivisionTypes.h"

namespace {

using M = DivisionModel;

// The Part's writing order first; the keys after it were read but once not written, so an
// upgrade template lost them in every saved game.
#define QOR_KEY(name) {KW_##name, &M::name}
// The null field marks the whole-number entry, which both reading and writing send to buildtime.
#define QOR_BUILDTIME {KW_buildtime, nullptr}
#define QOR_COMMON_HEAD                                                                           \
  QOR_BUILDTIME, QOR_KEY(cost), QOR_KEY(manpower), QOR_KEY(upgrade_time_factor), QOR_KEY(upgrade_cost_factor), \
      QOR_KEY(maxspeed), QOR_KEY(supplyconsumption), QOR_KEY(fuelconsumption)

// Row order is the order in the written block. A new row is read and written with no other change
// here, but its field must be a float.
const M::Key kLandKeys[] = {
    QOR_COMMON_HEAD,           QOR_KEY(defensiveness), QOR_KEY(toughness),       QOR_KEY(softness),
    QOR_KEY(suppression),      QOR_KEY(airdefence),    QOR_KEY(airattack),       QOR_KEY(softattack),
    QOR_KEY(hardattack),       QOR_KEY(transportweight), QOR_KEY(defaultorganisation), QOR_KEY(morale),
    QOR_KEY(speed_cap_art),    QOR_KEY(speed_cap_eng), QOR_KEY(speed_cap_aa),    QOR_KEY(speed_cap_at),
};

const M::Key kAirKeys[] = {
    QOR_COMMON_HEAD,
    QOR_KEY(surfacedetectioncapability),
    QOR_KEY(airdetectioncapability),
    QOR_KEY(surfacedefence),
    QOR_KEY(airdefence),
    QOR_KEY(airattack),
    QOR_KEY(strategicattack),
    QOR_KEY(softattack),
    QOR_KEY(hardattack),
    QOR_KEY(navalattack),
    QOR_KEY(range),
    QOR_KEY(transportcapability),
    QOR_KEY(defaultorganisation),
    QOR_KEY(morale),
};

// There is no softattack, hardattack or navalattack row, so those keys are unknown in a naval
// block although the base record has the fields.
const M::Key kNavalKeys[] = {
    QOR_COMMON_HEAD,
    QOR_KEY(surfacedetectioncapability),
    QOR_KEY(airdetectioncapability),
    QOR_KEY(subdetectioncapability),
    QOR_KEY(visibility),
    QOR_KEY(seadefence),
    QOR_KEY(airdefence),
    QOR_KEY(seaattack),
    QOR_KEY(subattack),
    QOR_KEY(convoyattack),
    QOR_KEY(shorebombardment),
    QOR_KEY(airattack),
    QOR_KEY(transportcapability),
    QOR_KEY(range),
    QOR_KEY(distance),
    QOR_KEY(defaultorganisation),
    QOR_KEY(morale),
};

#undef QOR_COMMON_HEAD
#undef QOR_BUILDTIME
#undef QOR_KEY

// N comes from the array's own type, so the count follows the table when rows are added.
template <size_t N>
const M::Key* AsKeys(const M::Key (&table)[N], int32_t& count) {
  count = static_cast<int32_t>(N);
  return table;
}

// The allowed-brigades table.
uint8_t g_allowedBrigades[kDivisionTypeCount][kBrigadeTypeCount] = {};

}  // namespace

// Keys may come in any order and a repeated key overwrites the earlier value. Text that is not a
// number becomes 0, and a build time of 90.5 is cut to 90 by atoi.
int32_t DivisionModel::Load(ScriptReader& reader) {
  int32_t count = 0;
  const Key* keys = Keys(count);
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Key* found = nullptr;
    for (int32_t i = 0; i < count && !found; ++i)
      if (keys[i].keyword == reader.key.id) found = &keys[i];
    if (!found) reader.ReportParseError(UnknownKeyMessage());
    if (found->field)
      this->*(found->field) = static_cast<float>(std::atof(reader.value.text));
    else
      buildtime = std::atoi(reader.value.text);
  });
}

int32_t AirDivision::Load(ScriptReader& reader) {
  const int32_t r = DivisionModel::Load(reader);
  // Copied after the whole block, since range may stand anywhere in it. No table has a key for
  // airRangeLimit, so it is not saved and is made again here on each load.
  airRangeLimit = range;
  return r;
}

ScriptBlockNode* DivisionModel::SaveKeys() const {
  return BlockOf([this](ScriptChildSink& block) { WriteKeys(block); });
}

void DivisionModel::WriteKeys(ScriptChildSink& block) const {
  ForEachWrittenKey([&block](uint32_t keyword, auto value) {
    // The lambda is instantiated for int32_t and for float; the test is made at compile time, so
    // the build time stays a whole number in the file.
    if constexpr (std::is_same_v<decltype(value), int32_t>)
      block.AddInt(keyword, value);
    else
      block.AddFloat(keyword, value);
  });
}

const DivisionModel::Key* LandDivision::Keys(int32_t& count) const { return AsKeys(kLandKeys, count); }
const DivisionModel::Key* AirDivision::Keys(int32_t& count) const { return AsKeys(kAirKeys, count); }
const DivisionModel::Key* NavalDivision::Keys(int32_t& count) const { return AsKeys(kNavalKeys, count); }

// The caller owns the record. Its type field is still 0, whatever number was passed in.
DivisionModel* NewDivisionModelForType(int32_t divisionType) {
  if (IsLandDivisionType(divisionType)) return new LandDivision;
  if (IsAirDivisionType(divisionType)) return new AirDivision;
  return new NavalDivision;
}

// Brigade numbers are a separate scale from division numbers: 14 fails both tests and gets a naval
// record, 15 gets an air record.
DivisionModel* NewBrigadeModelForType(int32_t brigadeType) {
  if (IsLandOrFighterDivisionType(brigadeType)) return new LandDivision;
  if (IsTacticalBomberType(brigadeType)) return new AirDivision;
  return new NavalDivision;
}

// SetBrigadeAllowed can only switch flags on, so this is the way to take a permission back.
void ClearAllowedBrigades(int32_t divisionType) {
  if (divisionType < 0 || divisionType >= kDivisionTypeCount) return;
  for (uint8_t& flag : g_allowedBrigades[divisionType]) flag = 0;
}

void SetBrigadeAllowed(int32_t brigadeType, int32_t divisionType) {
  if (divisionType < 0 || divisionType >= kDivisionTypeCount) return;
  if (brigadeType < 0 || brigadeType >= kBrigadeTypeCount) return;
  g_allowedBrigades[divisionType][brigadeType] = 1;
}

bool IsBrigadeAllowedForDivision(int32_t brigadeType, int32_t divisionType) {
  if (divisionType < 0 || divisionType >= kDivisionTypeCount) return false;
  if (brigadeType < 0 || brigadeType >= kBrigadeTypeCount) return false;
  // The class rule beats the table: a land division is refused brigade 15 even if its flag was
  // set.
  if (IsLandDivisionType(divisionType) && brigadeType >= kCagBrigade) return false;
  if (IsAirDivisionType(divisionType) && brigadeType != kEscortBrigade) return false;
  if (IsNavalDivisionType(divisionType) && brigadeType < kCagBrigade) return false;
  return g_allowedBrigades[divisionType][brigadeType] != 0;
}

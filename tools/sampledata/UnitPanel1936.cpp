#include "UnitPanel1936.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "world/Map.h"
#include "world/Province.h"

namespace sample {

namespace {

// Each slot combines with the country into the id type; the corps and its divisions take different
// slots, so their numbers are counted apart.
constexpr uint32_t kLandUnitSlot = 1, kLandDivisionSlot = 4;
// Numbers of their own in Germany's blocks: the other corps use 1, 2 and 1..7.
constexpr uint32_t kCorpsNumber = 9, kFirstDivision = 61;
constexpr int kDivisions = 5;

// The provinces the country holds that its land reaches from the start, over the map's
// province graph (map\adjacent.tbl of the data folder).
std::vector<bool> JoinedByLand(const World1936& world, uint32_t country, uint32_t start) {
  Map graph;
  if (!graph.ReadAdjacency("map\\adjacent.tbl"))
    throw std::runtime_error("no province graph for the guard corps");
  // A flood fill from the start, which is marked without an ownership test.
  std::vector<bool> joined(world.owner.size(), false);
  std::vector<uint32_t> open{start};
  joined[start] = true;
  while (!open.empty()) {
    const Province* p = GetProvince(open.back());
    open.pop_back();
    for (int32_t i = 0; p && i < p->neighbour_count; ++i) {
      const auto n = static_cast<uint32_t>(p->neighbours[i].id);
      // A negative neighbour id becomes a huge unsigned number and fails the size test, which must
      // stand before the lookups. Land must be both owned and controlled to be crossed.
      if (n >= joined.size() || joined[n] || world.owner[n] != country || world.controller[n] != country)
        continue;
      // Marking on entry to the list, not on leaving it, lets a province in only once and so ends
      // the loop.
      joined[n] = true;
      open.push_back(n);
    }
  }
  return joined;
}

}  // namespace

void AddOverLimitCorps1936(const World1936& world) {
  const uint32_t germany = FindCountryByTag("GER");
  Country* c = CountryTable[germany];
  if (!c || !world.capital.count(germany)) throw std::runtime_error("no Germany for the guard corps");
  const uint32_t capital = static_cast<uint32_t>(world.capital.at(germany));
  // A German land province where no other unit of Germany stands, the farthest from the capital
  // among those joined to it by German land: an exclave would leave the corps without supply.
  const std::vector<bool> joined = JoinedByLand(world, germany, capital);
  // Province ids start at 1 here, so 0 can mean that nothing was found.
  uint32_t place = 0;
  double farthest = -1;
  for (uint32_t id = 1; id < world.owner.size(); ++id) {
    if (world.owner[id] != germany || world.controller[id] != germany || id == capital || !joined[id])
      continue;
    bool taken = false;
    for (ListNode<Unit*>* n = c->units.GetHead(); n && !taken; n = n->next) taken = n->value->location == id;
    if (taken) continue;
    const double dx = GetProvince(id)->city_point.x - GetProvince(capital)->city_point.x;
    const double dy = GetProvince(id)->city_point.y - GetProvince(capital)->city_point.y;
    // Squared distances order the same way as real ones, so no root is needed. On a tie the lower
    // id stays.
    if (dx * dx + dy * dy > farthest) {
      farthest = dx * dx + dy * dy;
      place = id;
    }
  }
  if (!place) throw std::runtime_error("no free German province for the guard corps");
  auto* unit = new LandUnit(TypedId(CountryIdType(germany, kLandUnitSlot), kCorpsNumber), c);
  unit->SetOwner(c);
  unit->SetName(kOverLimitCorps);
  unit->location = place;
  c->units.AddTail(unit);
  for (int d = 0; d < kDivisions; ++d) {
    // The divisions are numbered 61 to 65 and share the corps' province.
    auto* division = new ArmyDivision(
        TypedId(CountryIdType(germany, kLandDivisionSlot), kFirstDivision + static_cast<uint32_t>(d)), c);
    division->type = kInfantry;
    division->SetName((std::string(Ordinal(d)) + " Guard Division").c_str());
    division->country = germany;
    division->location = static_cast<int32_t>(place);
    division->organisation = 30.0f;
    division->experience = 0.0f;
    unit->divisions.AddTail(division);
  }
}

// Does nothing for other countries or a null section, but throws when Germany's section lacks the
// corps.
void LeadOverLimitCorps1936(uint32_t country, ScriptBlockNode* section) {
  if (!section || country != FindCountryByTag("GER")) return;
  for (ListNode<ScriptNode*>* n = section->children.GetHead(); n; n = n->next) {
    ScriptAssignmentNode* unit = n->value ? n->value->AsAssignment() : nullptr;
    if (!unit || unit->GetKeyword() != KW_landunit || !unit->value) continue;
    auto* block = dynamic_cast<ScriptBlockNode*>(unit->value);
    if (!block) continue;
    for (ListNode<ScriptNode*>* m = block->children.GetHead(); m; m = m->next) {
      ScriptAssignmentNode* field = m->value ? m->value->AsAssignment() : nullptr;
      if (!field || field->GetKeyword() != KW_name || !field->value || !field->value->GetString()) continue;
      if (std::strcmp(field->value->GetString(), kOverLimitCorps) == 0) {
        // The search ends right after the append, since the list being walked has just changed.
        block->AddChild(new ScriptAssignmentNode(KW_leader, new ScriptIntNode(kOverLimitGeneral)));
        return;
      }
    }
  }
  throw std::runtime_error("the guard corps is not in Germany's section");
}

// The id comes from the same constant as the corps' leader entry, so the two cannot drift apart.
std::string OverLimitGeneralRow(const std::string& tag) {
  if (tag != "GER") return {};
  // A land general of rank 2 in 1936 (four divisions at most), no traits.
  return "Edvin Torvash;" + std::to_string(kOverLimitGeneral) +
         ";GER;1930;1936;1939;1942;2;4;0;3;0;5;0;l_ger_1;1930;1964;x\r\n";
}

}  // namespace sample

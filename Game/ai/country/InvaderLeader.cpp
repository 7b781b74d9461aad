// The invader: unlimited stocks, bases and technologies, fresh divisions while its forces are
// small, its wars kept alive and every peace refused.
#include <algorithm>
#include <vector>

#include "ai/ComputerLeader.h"
#include "core/Identity.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "platform/GameRandom.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

constexpr float kStockTopUp = 99999.0f;
constexpr uint32_t kSpawnWeightLimit = 1000;
constexpr int kStartingDivisions = 32;
constexpr int kRandomConsiderChance = 20;

// A base of the kind at full level (capped at 10), in the province.
void PlaceBase(Province& province, int32_t kind) {
  ProvinceImprovement* base = NewImprovement(kind);
  base->SetKind(kind);
  const float level = std::min(GetImprovementMaxLevel(kind), 10.0f);
  base->baseLevel = base->currentLevel = level;
  base->province = province.GetId();
  province.SetImprovement(kind, base);
}

}  // namespace

int32_t InvaderLeader::DivisionTypeOfDraw(uint32_t draw, bool naval) {
  switch (draw % 20) {
    case 0: return naval ? kTransport : kInfantry;
    case 1: return naval ? kCarrier : kInfantry;
    case 2: return naval ? kDestroyer : kInfantry;
    case 3:
    case 4: return 13;  // interceptor
    case 5:
    case 6: return 14;  // strategic bomber
    case 7:
    case 8: return kArmor;
    default: return kInfantry;
  }
}

uint32_t InvaderLeader::FindFleetPort() const {
  const Country& self = GetCountry();
  const CountryArea* area = self.GetCapitalArea();
  if (!area) return 0;
  const int32_t id = area->FindNearestProvinceWithPort(&self, self.GetSupplyCapital());
  // The search falls back on the area's hub, which may have no port.
  const Province* port = id > 0 ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
  return port && port->GetPort() ? port->GetId() : 0;
}

void InvaderLeader::SpawnRandomDivisions(int count) {
  Country& country = GetCountry();
  const TypedId& self = *country.GetTypedId();
  for (int i = 0; i < count; ++i) {
    const TypedId divisionId = NewTypedId();
    // A fleet needs a port to be put in: without one the draw gives infantry.
    const uint32_t port = country.naval_base_count != 0 ? FindFleetPort() : 0;
    const int32_t type = DivisionTypeOfDraw(platform::AuthorityRand(), port != 0);
    const int16_t model = country.GetBestDivisionModel(type);
    PostCreateDivision(self, divisionId, static_cast<uint8_t>(type), 0, static_cast<uint8_t>(std::max<int16_t>(model, 0)),
                       "");
    // The division's own kind decides the unit it goes into.
    Division* division = FindDivision(divisionId);
    if (!division || division->owner != &country) continue;
    const TypedId unitId = NewTypedId();
    if (division->IsShip()) {
      if (!port) continue;
      country.PostCreateFleet(unitId, port, kNullId, "");
    } else if (division->IsAirWing()) {
      country.PostCreateAir(unitId, country.GetSupplyCapital(), kNullId, "");
    } else if (division->IsArmy()) {
      country.PostCreateArmy(unitId, country.GetSupplyCapital(), kNullId, "");
    } else {
      continue;
    }
    if (dynamic_cast<Unit*>(FindObject(unitId))) PostAddDivision(self, unitId, division);
  }
}

int InvaderLeader::Start() {
  if (IsAuthority()) SpawnRandomDivisions(kStartingDivisions);
  return ComputerLeader::Start();
}

int InvaderLeader::AnswerPeace(CKQEvent* event, int) {
  if (const auto* r = RecordOf<OfferPeacePayload>(event)) GetCountry().PostDeclinePeaceRequest(r->requester, r->offer);
  return 3;
}

void InvaderLeader::BeforeDay(CKQEvent*) {
  Country& self = GetCountry();
  if (self.GetStockpile(5) < kStockTopUp) self.AddSupplies(kStockTopUp);
  if (self.GetStockpile(0) < kStockTopUp) self.AddOil(kStockTopUp);
  if (self.nuke < 1) self.nuke = 1;
  // The air base is looked for and built in one province, so it is built once.
  if (Province* home = GetProvince(self.GetSupplyCapital()); home && !home->GetAirBase()) PlaceBase(*home, kAirBase);
  if (const uint32_t port = FindFleetPort())
    if (Province* p = GetProvince(port); p && p->GetPort() && !p->GetNavalBase()) PlaceBase(*p, kNavalBase);
  for (int32_t a = 0; a < kTechAreaCount; ++a) {
    const Technology* area = GetTechnologyArea(a);
    if (!area) continue;
    // Taken as the area stands today: what they open is learnt tomorrow.
    std::vector<TechApplication*> open;
    for (const ListNode<TechApplication*>* n = area->applications.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->CheckResearchable(&self) == kResearchable) open.push_back(n->value);
    for (TechApplication* technology : open) {
      if (IsAuthority()) technology->effects.commands.Execute(&self, nullptr, nullptr);
      self.known_techs.AddTail(*technology->GetTypedId());
    }
  }
  if (IsAuthority()) {
    UnitList own;
    for (ListNode<Unit*>* n = self.units.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) own.AddTail(n->value);
    if (own.GetTotalTransportWeight() < kSpawnWeightLimit) SpawnRandomDivisions(1 + static_cast<int>(platform::AuthorityRand() % 2));
    for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c) {
      const Country* other = CountryTable[c];
      if (!other) continue;
      const bool considered = other->neighbours[self.GetIndex()] != 0 ||
                              platform::AuthorityRand() % 100 < kRandomConsiderChance || other->alliance != nullptr;
      if (considered && self.relations.Get(c).war) self.PostSetupWarRequest(c);
    }
  }
}

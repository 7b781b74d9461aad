// Fleets: where they may sail and fall back to, their speed, whom they spot and engage, their
// balance, and the armies they carry ashore.
#include <cmath>
#include <vector>

#include "country/Country.h"
#include "data/Difficulty.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitKindRules.h"
#include "military/UnitMarker.h"
#include "platform/GameRandom.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

// Supplies the fleet's answers to movement, spotting and combat questions from its live ships and
// its carried list. Armies leave that list through LandAll, which runs when the fleet arrives or
// stops in a port. CanMoveTo judges a single step to a neighbour, and GetRetreatProvince builds on
// it to pick a way towards a home port. GetCompositionType reduces the fleet to one representative
// ship type, on which CanEngage bases the odds it accepts, while TrySpot rolls for each pair of
// ships until one succeeds.
constexpr int32_t kDifficultySpeed = 6;
constexpr int32_t kLightCruiserType = 22;
constexpr int32_t kHeavyCruiser = 23;
constexpr int32_t kBattlecruiser = 24;
constexpr int32_t kNavyPosition = 5;
constexpr int32_t kSharpEyedPersonality = 32;

bool IsCapital(int32_t t) { return t == kBattleship || t == kBattlecruiser; }
bool IsCruiser(int32_t t) { return t == kHeavyCruiser || t == kLightCruiserType; }
bool IsCarrierType(int32_t t) { return t == kCarrier || t == kEscortCarrier; }
bool IsSubmarineType(int32_t t) { return t == kSubmarine || t == kNuclearSubmarine; }

int32_t CountShips(const Unit& unit) {
  int32_t n = 0;
  ForEachLiveDivision(unit, [&](const Division& d) { n += d.IsShip() ? 1 : 0; });
  return n;
}

// A unit without ships gives false, so an empty target does not pass for a submarine pack.
bool IsOnlySubmarines(const Unit& unit) {
  bool any = false, others = false;
  ForEachLiveDivision(unit, [&](const Division& d) {
    if (!d.IsShip()) return;
    any = true;
    if (!d.IsSubmarine()) others = true;
  });
  return any && !others;
}

// Coordinates are widened before the subtraction so that the products are formed in 64 bits. The
// root is not needed to compare distances.
int64_t SquaredDistance(const GamePoint& a, const GamePoint& b) {
  const int64_t dx = static_cast<int64_t>(a.x) - b.x;
  const int64_t dy = static_cast<int64_t>(a.y) - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

NavalUnit::NavalUnit(const TypedId& id, Country* unitOwner) : Unit(id, unitOwner) {
  SetFigureKind(*this, 24);
  symbolPicture = "gfx\\navy.bmp";
}

// One transport carries one division. The difference is taken signed and clamped, because 3
// transports with 4 divisions aboard would otherwise wrap to a huge unsigned number.
uint32_t NavalUnit::GetFreeTransportRoom() const {
  const int32_t room = CountTransports() - GetCarriedDivisionCount();
  return room > 0 ? static_cast<uint32_t>(room) : 0;
}

int32_t NavalUnit::CountTransports() const { return CountDivisionsOfType(kTransport); }

// Only land divisions use transport room; carried air units are left out.
int32_t NavalUnit::GetCarriedDivisionCount() const {
  int32_t n = 0;
  for (const ListNode<Unit*>* c = carried.GetHead(); c; c = c->next)
    if (!c->deleted && c->value && c->value->IsLand()) n += static_cast<int32_t>(c->value->divisions.GetCount());
  return n;
}

int32_t NavalUnit::GetCarriedUnitCount() const {
  int32_t n = 0;
  for (const ListNode<Unit*>* c = carried.GetHead(); c; c = c->next)
    if (!c->deleted && c->value && c->value->IsLand()) ++n;
  return n;
}

bool NavalUnit::HasCarriedAirUnits() const {
  for (const ListNode<Unit*>* c = carried.GetHead(); c; c = c->next)
    if (!c->deleted && c->value && c->value->IsAir()) return true;
  return false;
}

void NavalUnit::UnboardUnit(Unit* unit) {
  if (!unit) return;
  carried.Remove(unit);
  // The back pointer is cleared only if it still names this fleet's list, so a unit already aboard
  // another carrier keeps its link.
  if (unit->aboard == &carried) unit->aboard = nullptr;
  unit->prevprov = 0;
}

void NavalUnit::LandAll(uint32_t provinceId) {
  // Each landing leaves the list: the next army is taken before the current one goes.
  ListNode<Unit*>* n = carried.GetHead();
  while (n) {
    ListNode<Unit*>* next = n->next;
    if (!n->deleted && n->value && n->value->IsLand()) static_cast<LandUnit*>(n->value)->EnterProvince(provinceId, this);
    n = next;
  }
}

// Needs a fleet at rest with at least one neighbouring land province that CanUnloadInto accepts.
bool NavalUnit::CanUnloadAnywhere() const {
  if (IsMoving()) return false;
  const Province* here = GetProvince();
  if (!here || !here->neighbours) return false;
  for (int32_t i = 0; i < here->neighbour_count; ++i)
    if (const Province* p = ::GetProvince(static_cast<uint32_t>(here->neighbours[i].id)); p && p->IsLand() && CanUnloadInto(p))
      return true;
  return false;
}

void NavalUnit::ArriveInProvince(uint32_t provinceId) {
  const Province* there = ::GetProvince(provinceId);
  if (!there || (!there->IsSea() && !there->GetPort())) return;
  for (const ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsAir()) n->value->SetBase(provinceId);
  // The flag stands at the harbour while the fleet lies in port, as its figure does.
  if (const Province* left = ::GetProvince(prevprov); left && left->GetPort()) GetPictures().flagInPort = 0;
  if (there->GetPort()) {
    GetPictures().flagInPort = 1;
    if (figure) figure->SetPosition(there->port_point.x, there->port_point.y);
  }
  if (there->GetPort() && provinceId != prevprov && !IsMoving()) LandAll(provinceId);
  Unit::ArriveInProvince(provinceId);
}

void NavalUnit::Stop() {
  // Unlike an arrival, stopping lands the armies without comparing prevprov.
  if (const Province* here = GetProvince(); here && here->GetPort()) LandAll(location);
  Unit::Stop();
}

// Open ocean needs no permission beyond the canal and entry checks. For a port, its controller is
// asked about access for the fleet's owner, not the other way round.
bool NavalUnit::CanMoveTo(uint32_t provinceId) const {
  const Province* here = GetProvince();
  const Province* there = ::GetProvince(provinceId);
  if (!here || !there || !owner || !here->IsAdjacentTo(static_cast<int32_t>(provinceId))) return false;
  if (there->IsCanalClosedTo(owner) || !CanEnterProvince(there)) return false;
  if (there->terrain == kTerrainOcean) return true;
  return there->GetPort() && there->controller && there->controller->HasMilitaryAccessTo(owner->GetIndex());
}

uint32_t NavalUnit::GetRetreatProvince(bool) const {
  if (!IsAuthority() || !owner) return 0;
  const Province* here = GetProvince();
  if (!here || !here->neighbours) return 0;
  uint32_t allowed[kMaxRetreatNeighbours];
  int32_t count = 0;
  for (int32_t i = 0; i < here->neighbour_count && count < kMaxRetreatNeighbours; ++i) {
    const auto id = static_cast<uint32_t>(here->neighbours[i].id);
    if (CanMoveTo(id)) allowed[count++] = id;
  }
  if (count == 0) return 0;
  // The nearest port of the owner's, a naval base drawing the fleet in by its level.
  const Province* home = nullptr;
  double homeDistance = 0.0;
  for (const ListNode<uint32_t>* n = owner->controlled_provinces.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : ::GetProvince(n->value);
    if (!p || !p->GetPort()) continue;
    double d = static_cast<double>(SquaredDistance(p->port_point, here->army_point));
    if (const ProvinceImprovement* base = p->GetNavalBase()) d /= static_cast<double>(base->currentLevel) + 2.0;
    if (!home || d < homeDistance) {
      home = p;
      homeDistance = d;
    }
  }
  if (!home) return allowed[platform::AuthorityRand() % count];
  uint32_t best = allowed[0];
  int64_t bestDistance = -1;
  for (int32_t i = 0; i < count; ++i) {
    const Province* p = ::GetProvince(allowed[i]);
    const int64_t d = SquaredDistance(p->army_point, home->port_point);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = allowed[i];
    }
  }
  return best;
}

// The slowest ship sets the pace, with 200 as the ceiling before the difficulty modifier. A ship
// past its range loses about a tenth: 22 becomes 20, which then holds back a companion making 30.
float NavalUnit::GetSpeed(Province*) const {
  float speed = 200.0f;
  ForEachLiveDivision(*this, [&](const Division& d) {
    if (!d.IsShip()) return;
    const auto& ship = static_cast<const Ship&>(d);
    float s = ship.GetMaxSpeed();
    if (ship.GetDistance() > ship.GetRange()) s *= 0.9090909f;
    speed = std::min(speed, s);
  });
  speed *= 1.0f + GetDifficultyModifier(owner, kDifficultySpeed);
  // A step with no speed at all would never arrive.
  return speed > 0.0f ? speed : 1.0f;
}

bool NavalUnit::TrySpot(const Unit* target) const {
  if (!target) return false;
  if (target->IsVisibleToAlly(owner) || !target->currentCombat.IsNull()) return true;
  if (!IsAuthority() || !owner || !target->owner) return false;
  const int32_t targetShips = CountShips(*target);
  const int32_t ownShips = CountShips(*this);
  if (targetShips == 0 || ownShips == 0) return false;
  const uint32_t kind = mission.type;
  if (kind > MISSION_ATTACK && mission.IsBelowThreshold(this)) return false;
  if (kind == MISSION_SEA_TRANSPORT || kind == MISSION_REBASE || kind == MISSION_AMPHIBIOUS_ASSAULT ||
      kind == MISSION_CONVOY_RAIDING)
    return false;
  const bool hunting = target->mission.type == MISSION_CONVOY_RAIDING;
  if (kind == MISSION_ASW && !(hunting && IsOnlySubmarines(*target))) return false;
  if (const Province* here = GetProvince()) {
    const bool daylight = here->IsDaylightNow();
    if ((mission.day == 0 && daylight) || (mission.night == 0 && !daylight)) return false;
  }
  float a = 1.0f, b = 0.0f, c = 1.0f;
  if (kind == MISSION_ASW && hunting) {
    a = 1.0f + owner->GetMissionEfficiency(MISSION_ASW);
    const int h = GetGameDate().ToHours() - target->lastActivity.ToHours();
    if (h < 6) b = 50.0f * static_cast<float>(6 - h);
    c = std::min(static_cast<float>(targetShips) / static_cast<float>(ownShips), 1.0f);
  }
  float e = 1.0f;
  const float t = target->owner->enemy_army_detection + owner->army_detection - 120.0f;
  if (t > 0.0f) e = 1.0f + t * 0.01f;
  const float pace = target->IsMoving() ? 0.33333334f : 0.5f;
  float hide = 1.0f;
  if (target->mission.type == MISSION_SEA_TRANSPORT || target->mission.type == MISSION_REBASE) {
    // An efficiency of 0 would divide by zero: such a fleet hides no better than any other.
    const float eff = target->owner->GetMissionEfficiency(target->mission.type);
    if (eff > 0.0f) hide = eff;
  }
  const Country* home = GetController();
  const bool sharpEyed = home && home->GetCabinetPersonality(kNavyPosition) == kSharpEyedPersonality;
  bool seen = false;
  ForEachLiveDivision(*target, [&](const Division& td) {
    if (seen || !td.IsShip()) return;
    const auto& prey = static_cast<const Ship&>(td);
    ForEachLiveDivision(*this, [&](const Division& sd) {
      if (seen || !sd.IsShip()) return;
      const auto& hunter = static_cast<const Ship&>(sd);
      float detection;
      if (prey.IsSubmarine())
        detection = hunter.GetSubDetection() * (kind == MISSION_ASW ? e : 1.0f);
      else
        detection = hunter.GetSurfaceDetection() * (hunter.IsSubmarine() ? 1.0f : e);
      float x = std::round(detection * prey.GetVisibility());
      x = x * c * pace / hide;
      if (sharpEyed) x = std::round(x * 1.2f);
      x = std::max(x * 0.5f * a + b, 1.0f);
      if (static_cast<float>(platform::AuthorityRand() % 10000) < x) seen = true;
    });
  });
  return seen;
}

// Compares numbers of ships, not their strength, with odds that depend on both compositions.
// Transport and carrier fleets never choose to engage, and the others attack those two kinds
// whatever their number, except a fleet of no clear type, which needs parity.
bool NavalUnit::CanEngage(const Unit* other) const {
  if (!other || !owner || !other->owner || !other->owner->IsAtWarWith(owner->GetIndex())) return false;
  const int32_t own = CountShips(*this);
  const int32_t theirs = CountShips(*other);
  const int32_t mine = GetCompositionType();
  const int32_t their = other->GetCompositionType();
  const bool soft = their == kTransport || their == kCarrier;
  switch (mine) {
    case kTransport:
    case kCarrier:
      return false;
    case kBattleship:
      if (soft) return true;
      // Against destroyers half the number is enough, so 5 take on 10; against the rest it needs
      // parity.
      return their == kDestroyer ? 2 * own >= theirs : own >= theirs;
    case kDestroyer:
      if (soft || their == kSubmarine) return true;
      // Destroyers need parity with their own kind and double the number against heavier or mixed
      // fleets.
      return their == kDestroyer ? own >= theirs : own >= 2 * theirs;
    case kSubmarine:
      if (soft) return true;
      // Against surface warships or a mixed fleet submarines want four to one, so 8 engage 2 but
      // not 3.
      return their == kSubmarine ? own >= theirs : own >= 4 * theirs;
    default:
      return own >= theirs;
  }
}

// Tests the fleet as it would be after the change: removed may be null and type may be
// kNoDivisionType, for nothing taken out or added. Every ship counts towards the leader's limit,
// but the shares are taken among capital ships, cruisers and carriers alone.
bool NavalUnit::CanAcceptDivision(int32_t type, const Division* removed) const {
  int32_t n = CountShips(*this) - (removed ? 1 : 0) + (type != kNoDivisionType ? 1 : 0);
  if (n == 0 || n > GetLeader()->GetMaxDivisions()) return false;
  int32_t capital = 0, cruisers = 0, carriers = 0;
  auto count = [&](int32_t t, int32_t delta) {
    capital += IsCapital(t) ? delta : 0;
    cruisers += IsCruiser(t) ? delta : 0;
    carriers += IsCarrierType(t) ? delta : 0;
  };
  ForEachLiveDivision(*this, [&](const Division& d) {
    if (d.IsShip()) count(d.type, 1);
  });
  if (removed) count(removed->type, -1);
  if (type != kNoDivisionType) count(type, 1);
  const int32_t t = capital + cruisers + carriers;
  if (t <= 0) return false;
  const float total = static_cast<float>(t);
  const float carrierShare = static_cast<float>(carriers) / total;
  const float cruiserShare = static_cast<float>(cruisers) / total;
  const float capitalShare = static_cast<float>(capital) / total;
  // One ship of each group passes, as a third lies just above 0.332. Two carriers, two cruisers
  // and one capital ship also pass at 0.4, 0.4 and 0.2. With fewer than three such ships the
  // carrier share cannot fall within its bounds.
  return carrierShare >= 0.2f && carrierShare <= 0.4f && cruiserShare > 0.332f && cruiserShare <= 0.6f &&
         capitalShare >= 0.2f && capitalShare <= 0.4f;
}

// The order of the tests decides overlaps: two destroyers and two cruisers are each half the fleet
// and give kDestroyer. kBattleship stands for cruisers as well as capital ships, and a fleet that
// meets no share gives kNoDivisionType.
int32_t NavalUnit::GetCompositionType() const {
  int32_t n = 0, transports = 0, carriers = 0, subs = 0, destroyers = 0, heavy = 0;
  ForEachLiveDivision(*this, [&](const Division& d) {
    if (!d.IsShip()) return;
    ++n;
    transports += d.type == kTransport;
    carriers += IsCarrierType(d.type);
    subs += IsSubmarineType(d.type);
    destroyers += d.type == kDestroyer;
    heavy += IsCapital(d.type) || IsCruiser(d.type);
  });
  if (n == 0) return kNoDivisionType;
  const float total = static_cast<float>(n);
  if (static_cast<float>(transports) / total >= 0.75f) return kTransport;
  if (carriers == n) return kCarrier;
  if (subs == n) return kSubmarine;
  if (static_cast<float>(destroyers) / total >= 0.5f) return kDestroyer;
  if (static_cast<float>(heavy) / total >= 0.5f) return kBattleship;
  return kNoDivisionType;
}

void NavalUnit::RebaseIfBaseLost() {
  if (!owner) return;
  const auto isBase = [](const Province& p) { return p.GetNavalBase() && p.port_sea_zone > 0; };
  if (const Province* home = ::GetProvince(base);
      home && isBase(*home) && !(home->controller && home->controller->IsAtWarWith(owner->GetIndex())))
    return;
  const Province* here = GetProvince();
  uint32_t best = 0;
  float bestDistance = 99999.0f;
  bool found = false;
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* p = ::GetProvince(id);
    if (!p || !isBase(*p) || !owner->CanEnterProvince(p)) continue;
    const float distance = id == location ? 0.0f : (here ? here->GetNavalDistance(id) : bestDistance);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = id;
      found = true;
    }
  }
  if (found) SetBase(best);
}

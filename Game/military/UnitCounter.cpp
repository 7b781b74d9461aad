// A unit on the map: where its figure and counter stand in the province, which way they
// face, which figure and strip frame its divisions choose, and its marker bar.
#include <algorithm>

#include "core/UserSettings.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitMarker.h"
#include "rules/Combat.h"
#include "world/Province.h"
#include "world/Sprite.h"
#include "world/UnitSprite.h"

namespace {

constexpr int32_t kMapWidthPixels = 29952;
constexpr int32_t kNoCountrySprite = 164;
// The sets whose names give no country: any country's last resort.
constexpr int32_t kAnyCountrySprite = 0;

// The province the unit is drawn in: a carried army or air unit is drawn with its carrier.
const Province* DrawnProvince(const Unit& unit) {
  // A unit taken aboard has location 0, so the carrier's location stands in for its own.
  const Unit* carrier = unit.GetCarrier();
  return ::GetProvince(carrier ? carrier->location : unit.location);
}

// The eight-way direction from one map point to another, across the map's seam.
int32_t DirectionBetween(GamePoint from, GamePoint to) {
  // A gap of more than 15000 pixels is taken the other way round: from x 29000 to x 500, the
  // target moves to 30452 and lies 1452 ahead instead of 28500 behind.
  if (from.x - to.x >= 15001) to.x += kMapWidthPixels;
  else if (from.x - to.x < -15000) to.x -= kMapWidthPixels;
  return GetDirectionBetween(from.x, from.y, to.x, to.y);
}

template <typename F>
void ForEachDivision(const Unit& unit, F&& f) {
  for (auto* n = unit.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

int32_t HighestModel(const Unit& unit, int32_t type) {
  // -1 means no division of the type: the land branch of UpdateCounter turns it into level 0, the
  // naval branch goes on to the next class.
  int32_t best = -1;
  ForEachDivision(unit, [&](const Division& d) {
    if (d.type == type) best = std::max(best, d.model);
  });
  return best;
}

// The key when the sprite sets show it; false otherwise.
bool TryKey(UnitSprite& figure, int32_t country, int32_t type, int32_t level) {
  // A key without frames stays set after the failure, so in a chain of tries the figure keeps the
  // last one. Action and direction carry over from the key before.
  const SpriteKey& k = figure.GetKey();
  figure.SetKey(country, type, k.action, k.direction, level);
  return figure.FindFrameSet() != nullptr;
}

// The most numerous type, the later number winning a tie; armour classes counted together.
int32_t LandCounterType(const Unit& unit) {
  int32_t counts[kDivisionTypeCount] = {};
  ForEachDivision(unit, [&](const Division& d) {
    if (d.type >= 0 && d.type < kDivisionTypeCount) ++counts[d.type];
  });
  int32_t shown = kInfantry;
  for (int32_t t = 0; t < kDivisionTypeCount; ++t)
    if (counts[t] > 0 && counts[t] >= counts[shown]) shown = t;
  // The three classes can win together where none does alone. With 3 infantry and one each of type
  // 3, type 4 and kArmor, the sum ties at 3, which is enough. Type 3 is then shown only if it
  // outnumbers the other two together, and an even split between those goes to 4.
  const int32_t mech = counts[3], light = counts[4], armour = counts[kArmor];
  if (mech + light + armour > 0 && mech + light + armour >= counts[shown])
    shown = mech > light + armour ? 3 : (armour > light ? kArmor : 4);
  return shown;
}

struct NavalClass {
  int32_t type, sprite;
};
// The order is a ranking: UpdateCounter stops at the first class present, so one carrier decides
// the picture over several destroyers.
constexpr NavalClass kNavalClasses[] = {{kCarrier, 25},      {kBattleship, 20}, {kEscortCarrier, 30},
                                        {24, 22},            {23, 21},          {kLightCruiser, 23},
                                        {kDestroyer, 24},    {kNuclearSubmarine, 29}, {kSubmarine, 26}};

}  // namespace

UnitPictures& Unit::GetPictures() {
  if (!pictures) pictures = std::make_unique<UnitPictures>(this);
  return *pictures;
}

// The mode is stored first, so it is kept even when no province is found and nothing moves. Modes
// 1 and 2 shift only fleets and air units, while mode 4 shifts armies too. A fleet in a land
// province stands at the port: with the port at 500, 300, mode 1 puts it at 468, 316.
void Unit::PlaceCounter(uint32_t mode) {
  counterPlacement = mode;
  Sprite& strip = GetPictures().counterStrip;
  if (mode == 3) {
    figure->SetPosition(0, 0);
    strip.SetPosition(0, 0);
    return;
  }
  const Province* p = IsAir() && GetCarrier() ? DrawnProvince(*this) : (IsLand() ? DrawnProvince(*this) : GetProvince());
  if (!p) return;
  GamePoint centre = p->army_point, army = p->army_point;
  if (IsNaval() && p->IsLand()) centre = army = p->port_point;
  int32_t dx = 0, dy = 0;
  if (!IsLand()) {
    const bool naval = IsNaval();
    if (mode == 1) dx = naval ? -32 : -24, dy = 16;
    else if (mode == 2) dx = naval ? 32 : 24, dy = -16;
  }
  if (mode == 4) dx = -16, dy = IsLand() ? 16 : -16;
  figure->SetPosition(centre.x + dx, centre.y + dy);
  strip.SetPosition(army.x + dx, army.y + dy);
}

// Movement decides the facing before battle does; a unit that only fights turns towards the
// province of the first unit on the attacker's side. An idle one leaves the direction sprites'
// frames as they were.
void Unit::UpdateFacing() {
  UnitPictures& pics = GetPictures();
  const Combat* battle = battles.IsEmpty() ? nullptr : FindCombat(battles.GetHead()->value);
  if (!IsMoving() && battles.IsEmpty()) {
    if (currentCombat.IsNull()) {
      const SpriteKey& k = figure->GetKey();
      figure->SetKey(k.country, k.type, kActionStand, kSpriteDirectionNone, k.level);
    }
    UpdateCounter();
    return;
  }
  const Province* from = DrawnProvince(*this);
  if (!from) return;
  const Province* to = from;
  if (IsMoving()) {
    to = ::GetProvince(GetNextPathProvince());
  } else if (battle && battle->attacker && !battle->attacker->GetUnits().IsEmpty()) {
    const Unit* first = battle->attacker->GetUnits().GetHead()->value;
    to = first ? first->GetProvince() : nullptr;
  }
  if (!to) to = from;
  const SpriteKey& k = figure->GetKey();
  // This must come before UpdateCounter, whose tries reuse the action and direction set here.
  figure->SetKey(k.country, k.type, kActionWalk, DirectionBetween(from->army_point, to->army_point), k.level);
  // The frames are turned by two directions: direction 2 takes frame 0, and direction 0 takes
  // frame 6.
  static constexpr int32_t kCounterFrame[8] = {6, 7, 0, 1, 2, 3, 4, 5};
  const int32_t d = DirectionBetween(from->army_point, to->army_point);
  pics.directionSprite.SetFrame(kCounterFrame[d & 7]);
  pics.battleDirectionSprite.SetFrame(kCounterFrame[d & 7]);
  UpdateCounter();
}

void Unit::UpdateCounter() {
  UnitPictures& pics = GetPictures();
  const Country* shown = IsLand() ? GetController() : owner;
  const int32_t country = shown ? static_cast<int32_t>(shown->GetIndex()) : kNoCountrySprite;
  int32_t frame = kInfantry;
  if (IsLand()) {
    const int32_t type = LandCounterType(*this);
    frame = type;
    const int32_t level = HighestModel(*this, type) + 1;
    // Paratroopers in battle get one picture without a country. Other armies try the best model's
    // level, level 1, kArmor for type 4, then infantry, before they give up the country.
    if (paratrooper && !battles.IsEmpty()) {
      figure->SetKey(kNoCountrySprite, 6, kActionFire, kSpriteDirectionNone, level);
    } else if (!TryKey(*figure, country, Division::GetCounterSpriteType(type), level) &&
               !TryKey(*figure, country, Division::GetCounterSpriteType(type), 1) &&
               !(type == 4 && TryKey(*figure, country, Division::GetCounterSpriteType(kArmor), 1)) &&
               !TryKey(*figure, country, Division::GetCounterSpriteType(kInfantry), 1)) {
      if (!TryKey(*figure, kNoCountrySprite, Division::GetCounterSpriteType(type), level))
        TryKey(*figure, kAnyCountrySprite, Division::GetCounterSpriteType(type), 1);
    }
  } else if (IsAir()) {
    const Division* first = divisions.IsEmpty() ? nullptr : divisions.GetHead()->value;
    frame = first ? first->type : 13;
    bool rocket = false;
    ForEachDivision(*this, [&](const Division& d) { rocket = rocket || d.IsRocket(); });
    int32_t type = first ? Division::GetCounterSpriteType(first->type) : 12;
    int32_t level = first ? first->model + 1 : 1;
    // One rocket anywhere in the unit overrides the first division's figure, but the strip frame
    // keeps that division's type.
    if (rocket) type = 28, level = 0;
    if (type == 16 || type == 18 || type == 19) type = 15;
    if (!TryKey(*figure, country, type, level) && !((type == 14 || type == 17) && TryKey(*figure, country, 12, level)) &&
        !TryKey(*figure, kNoCountrySprite, type, level) && !TryKey(*figure, kNoCountrySprite, 12, level) &&
        !TryKey(*figure, country, type, 1) && !TryKey(*figure, kNoCountrySprite, type, 1))
      TryKey(*figure, kAnyCountrySprite, type, 1);
  } else {
    int32_t sprite = 27, level = 1;
    frame = kTransport;
    // With no listed class the transport picture stands. Destroyers of models 0 and 2, and nothing
    // ranked higher, give sprite 24 at level 3.
    for (const NavalClass& c : kNavalClasses)
      if (const int32_t model = HighestModel(*this, c.type); model >= 0) {
        sprite = c.sprite, level = model + 1, frame = c.type;
        break;
      }
    if (!TryKey(*figure, country, sprite, level) && !TryKey(*figure, country, sprite, 1))
      TryKey(*figure, kAnyCountrySprite, sprite, 1);
  }
  pics.counterStrip.SetFrame(std::clamp(frame, 0, kDivisionTypeCount - 1));
}

void Unit::RecomputeValues() {
  UpdateCounter();
  RefreshInterface();
}

// Organisation is the mean of each division's share of its own maximum: 60 of 100 and 20 of 40
// give 0.55, hence level 2. Without divisions the bar shows strength 0 at level 4.
void Unit::RefreshInterface() {
  float strength = 0.0f, ratio = 0.0f;
  int32_t n = 0;
  ForEachDivision(*this, [&](const Division& d) {
    strength += d.strength;
    const float most = d.GetMaxOrganisation();
    ratio += most > 0.0f ? d.GetOrganisation() / most : 0.0f;
    ++n;
  });
  if (n > 0) strength = std::min(strength / static_cast<float>(n), 100.0f), ratio /= static_cast<float>(n);
  const int32_t level = ratio >= 0.8f ? 0 : ratio >= 0.6f ? 1 : ratio >= 0.4f ? 2 : ratio >= 0.2f ? 3 : 4;
  GetPictures().hqMarker.SetValueWithStatusColour(static_cast<int32_t>(strength), level);
}

// The offset moves only the figure; a counter is drawn where it stands.
void Unit::DrawOnMap(int32_t dx, int32_t dy, bool counters, uint32_t mode) {
  if (counters) {
    GetPictures().counterStrip.Draw(mode);
    return;
  }
  figure->GetSprite()->MoveBy(dx, dy);
  figure->Draw(mode);
}

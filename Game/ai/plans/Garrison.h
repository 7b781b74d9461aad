#pragma once
// The land defence of a computer-run country: it holds the armies no front holds and every
// one or two days spreads them over the country's areas and provinces by need, sends the
// surplus where divisions lack, lends spare armies to an ally that asks for help, and puts
// every idle army on anti-partisan duty where it stands. Its orders are events.
#include <cstdint>
#include <vector>

#include "ai/agents/CAIPlan.h"
#include "ai/plans/GarrisonSketch.h"
#include "core/List.h"
#include "world/Province.h"

class Area;
class Country;
class Division;
class GarrisonPrefs;
class King;
class KingMapMemory;
class LandUnit;
class Unit;

namespace garrison {

// The neighbours reached by a connection that is not impassable (river, sea and canal count),
// in the order of the province's entries, read from its sketch (here one at hand).
template <class F>
void ForEachPassableNeighbour(const ProvinceSketch& sketch, const Province* province, F&& f) {
  if (sketch.complete) {
    for (int i = 0; i < sketch.count; ++i) f(ProvinceArray[sketch.neighbours[i]]);
    return;
  }
  if (!province->neighbours) return;
  for (int32_t i = 0; i < province->neighbour_count; ++i)
    if (province->neighbours[i].kind != kNeighbourImpassable)
      if (Province* next = GetProvince(static_cast<uint32_t>(province->neighbours[i].id))) f(*next);
}
template <class F>
void ForEachPassableNeighbour(const Province* province, F&& f) {
  if (province) ForEachPassableNeighbour(SketchOf(province), province, f);
}
// Whether a neighbour reached that way passes the test; the walk stops at the first that does.
template <class F>
bool AnyPassableNeighbour(const Province* province, F&& test) {
  if (!province) return false;
  const ProvinceSketch& sketch = SketchOf(province);
  if (sketch.complete) {
    for (int i = 0; i < sketch.count; ++i)
      if (test(static_cast<const Province&>(ProvinceArray[sketch.neighbours[i]]))) return true;
    return false;
  }
  if (!province->neighbours) return false;
  for (int32_t i = 0; i < province->neighbour_count; ++i)
    if (province->neighbours[i].kind != kNeighbourImpassable)
      if (const Province* next = GetProvince(static_cast<uint32_t>(province->neighbours[i].id));
          next && test(*next))
        return true;
  return false;
}
bool HasPassableNeighbour(const Province* province);
// Every value of a list that is neither marked removed nor null, in order.
template <class T, class F>
void ForEachLive(const List<T>& list, F&& f) {
  for (const ListNode<T>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(n->value);
}
int CountDivisions(const Unit* unit);

}  // namespace garrison

class Garrison : public CAIPlan {
 public:
  // Province flags: why a province matters.
  static constexpr uint32_t kRevoltRisk = 0x01;
  static constexpr uint32_t kForeignBorder = 0x02;
  static constexpr uint32_t kListedBorder = 0x04;
  static constexpr uint32_t kPriority = 0x08;
  static constexpr uint32_t kBeach = 0x10;
  static constexpr uint32_t kCapital = 0x20;
  static constexpr uint32_t kBattle = 0x40;
  static constexpr uint32_t kNearFront = 0x80;

  struct NeighbourThreat {
    uint32_t countryIndex = 0;
    float threat = 0.0f;
    int32_t borderCount = 0;
    int32_t hitCount = 0;
  };

  explicit Garrison(CAIAgent* owner) : CAIPlan(owner) {}

  int GetPlanType() const override { return 12; }
  bool IsMilitaryPlan() const override { return true; }
  bool IsGarrison() const override { return true; }
  // A request that ranks above it may take its armies, each area's surplus only.
  bool AllowsRelease() const override { return true; }
  void Activate() override;
  void NotifyTick(int param) override;
  void OnChildFinished(CAIAgent*) override {}
  void OnChildCanceled(CAIAgent*) override {}

  bool HasArmyWork() const override { return true; }
  bool HasAirWork() const override { return true; }
  bool HasFleetWork() const override { return true; }
  List<LandUnit*>* GetArmies() override { return &armies; }
  List<AirUnit*>* GetAirUnits() override { return &airUnits; }
  List<NavalUnit*>* GetFleets() override { return &fleets; }
  // Refused, changing nothing, while a division of the army is locked.
  bool ReceiveArmy(LandUnit* army) override;
  void ReleaseArmy(LandUnit* army) override;
  bool ReceiveAir(AirUnit* air) override;
  void ReleaseAir(AirUnit* air) override { airUnits.Remove(air); }
  bool ReceiveFleet(NavalUnit* fleet) override;
  void ReleaseFleet(NavalUnit* fleet) override { fleets.Remove(fleet); }

  // Armies go to the owner; with keepHomeGuards those in the supply capital and on beaches
  // stay. Air units always go; fleets stay.
  void ReleaseUnits(bool keepHomeGuards);
  // About the given divisions for the province, splitting the last army chosen when it is
  // larger than what is still wanted.
  void PickArmies(int divisions, int provinceId, List<LandUnit*>* out);
  // The best army to send to the province; null when the best one cannot get there overland.
  LandUnit* FindArmyFor(int provinceId, const List<LandUnit*>* exclude);
  // Whether our borders with the country are held: three in four bordering provinces manned,
  // and no area outnumbered by the listed enemy's divisions next to it. Never while at war, nor
  // against a country we share no border with.
  bool IsSecureAgainst(uint32_t countryIndex);

  // Threats and province needs.
  void RebuildNeighbourThreats();
  float GetThreatOf(const Country* other) const;
  float EvaluateProvince(Province* province);
  const std::vector<NeighbourThreat>& GetNeighbourThreats() const { return neighbourThreats; }

  // One distribution pass over every area of the country.
  void Distribute();
  LandUnit* ChooseArmyToRelease(const Area* area, const std::vector<LandUnit*>* exclude);
  void CollectArmiesIn(List<LandUnit*>& out, const List<LandUnit*>& from, int provinceId, bool includeMoving,
                       bool fromProvince);
  // A new army of the country in the province, adopted here; the controller lends it when it
  // is another country. Null when it could not be made.
  LandUnit* CreateArmy(int provinceId, Country* controller);
  // The army keeps `keep` divisions (at least one); its first divisions beyond them stay where
  // it stands in a new army of this garrison, lent as the army is.
  void SplitKeeping(LandUnit* army, int keep);

  King* GetKing() const;
  // The King's memory of the provinces; one of its own for a garrison no King owns.
  static KingMapMemory& MapMemory(King* king);
  const GarrisonPrefs& Prefs() const;

 private:
  friend class GarrisonPass;

  // Moves the first divisions of the army into the other one until the army keeps `keep`.
  void MoveDivisions(LandUnit* from, LandUnit* into, int keep);
  // Moves divisions of `from` into `into` until `into` holds `want` (from keeps at least one).
  void FillTo(LandUnit* from, LandUnit* into, int want);
  void GiveAntiPartisanOrders();
  // What weighing a province reads of the country and its King beside the province and its
  // neighbours. Weighing changes none of it, so a pass takes it once for the provinces of an
  // area, and judges each neighbouring country the first time one of them meets it.
  struct Weighing {
    Weighing(const Garrison& plan, King* king);
    // A neighbour's controller: kOwnSide for ours, an ally or our puppet; else kForeign, with
    // kListed when the King lists it, and from kRecordShift up the place of its threat record
    // plus one (0 for none that threatens). 0 for not judged yet.
    static constexpr uint16_t kOwnSide = 1;
    static constexpr uint16_t kForeign = 2;
    static constexpr uint16_t kListed = 4;
    static constexpr int kRecordShift = 3;

    // The side of a neighbouring country judged before, or 0. Found by the record itself, so
    // that its own lines are read only at the first meeting.
    uint16_t SideOf(const Country* other) const {
      for (int i = 0; i < judged; ++i)
        if (sides[i].country == other) return sides[i].side;
      return 0;
    }

    King* const king;
    const bool fronts;  // the King has a front: without one no province is on a front
    const bool atWar;   // asked only with a front, which it decides with
    const uint32_t supplyCapital;
    const Area* capitalArea;
    const GarrisonPrefs& prefs;
    // Weighing moves neither epoch on.
    uint32_t battleEpoch;
    uint32_t revoltEpoch;
    // The same weighing for the next area of a pass: what the pass moves on is read again. Nothing a
    // pass does changes the King's fronts and lists, the wars, alliances and puppets, the capital
    // or the threats, so the countries judged stay judged; an army raised where it stands may start
    // a battle.
    void Renew() {
      battleEpoch = GetBattleEpoch();
      revoltEpoch = GetRevoltRiskEpoch();
    }
    // The countries judged, as met; an area borders few. Those met beyond are judged each time.
    struct Judged {
      const Country* country;
      uint16_t side;
    };
    static constexpr int kJudgedKept = 16;
    Judged sides[kJudgedKept];
    int judged = 0;
  };
  // The need with the King already at hand, and with what a pass takes once.
  float EvaluateProvince(Province* province, King* king);
  float EvaluateProvince(Province* province, Weighing& with);
  // The same for a province whose place among the sketches was found a little earlier.
  float EvaluateProvince(Province* province, Weighing& with, const garrison::ProvinceSketch* slot);
  // Judges a country met as a neighbour's controller for the first time in this weighing.
  uint16_t JudgeNeighbour(const Country& other, Weighing& with) const;

  List<LandUnit*> armies;   // not owned
  List<NavalUnit*> fleets;  // not owned
  List<AirUnit*> airUnits;  // not owned
  std::vector<NeighbourThreat> neighbourThreats;
  // The shared borders by neighbour, in the order first met, as counted at a border epoch
  // (every change of a province's owner or neighbours moves it on) and a version of the
  // owned provinces' list: counting walks every neighbour of every province, each pass.
  struct BorderCount {
    const Country* neighbour;
    int32_t count;
  };
  std::vector<BorderCount> borderCounts;
  // The working lists of a distribution's areas, kept with their room from area to area and pass
  // to pass: each is emptied before it is used.
  struct PassLists {
    std::vector<LandUnit*> units;
    std::vector<Division*> placed;
    std::vector<Province*> needList;
    std::vector<LandUnit*> moved;
    std::vector<int> present;
  };
  PassLists passLists;
  uint32_t borderCountEpoch = 0;
  uint64_t borderCountVersion = 0;
  bool bordersCounted = false;
};

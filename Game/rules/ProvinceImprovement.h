#pragma once
// A building of a province: industry, forts, anti-aircraft guns, infrastructure, bases,
// radar, reactor or rocket site, by kind 1..10. A province's empty slots all hold the one
// shared empty improvement (kind 0, level 0), so a slot is read without a null test.
#include <cstdint>
#include <vector>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class AIObject;
class Province;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

inline constexpr int32_t kImprovementKindCount = 11;

class ProvinceImprovement : public NamedObject {
 public:
  ProvinceImprovement() = default;
  ~ProvinceImprovement() override = default;
  ProvinceImprovement(const ProvinceImprovement&) = delete;
  ProvinceImprovement& operator=(const ProvinceImprovement&) = delete;

  int HandleEvent(CKQEvent*) override { return 0; }
  // The record's block: type, location, size, current_size; an id block is passed over and
  // other keys are skipped. A working level above the built one raises the built one.
  int Load(ScriptReader& reader) override;
  // The kind's name text; empty for kind 0.
  const char* GetName() const override;
  virtual bool IsAirBase() const { return false; }
  virtual bool IsNavalBase() const { return false; }
  // The block Load reads. Owned by the caller.
  virtual ScriptBlockNode* Save() const;
  // The children of its block, as Save has them.
  void WriteRecord(ScriptChildSink& block) const;

  // A reactor or rocket site never works below 0.001.
  void SetKind(int32_t newKind);
  int32_t GetKind() const { return kind; }
  // The name, a line break and "current/built"; for anti-air also the "AA_POWER" text with
  // the province controller's anti-air efficiency. One buffer, overwritten by the next call.
  const char* Describe() const;
  // The daily repair at infrastructure factor q: the working level gains built x q / 30,
  // never past the built level or the kind's maximum.
  void Repair(float q);

  // The one empty improvement of every empty slot; never deleted.
  static ProvinceImprovement* GetEmpty();

  uint32_t province = 0;
  float baseLevel = 0.0f;     // the level it was built to, or the table's
  float currentLevel = 0.0f;  // lowered by bombing and capture, repaired daily

 private:
  int32_t kind = 0;
};

// Kind 6: the air units based here.
class AirBase : public ProvinceImprovement {
 public:
  bool IsAirBase() const override { return true; }
  // The division count of the stationed units that still exist; called every game hour.
  void UpdateStationedWings();
  void AddPlan(AIObject* plan);
  void RemovePlan(AIObject* plan) { assignedPlans.Remove(plan); }
  // The wings of the plans registered here per level of the base.
  double GetPlanLoad() const;
  // The province ids within the range, nearest to the base first (ties by id), count of them:
  // ordered once per base as far as the longest range asked so far. The array stays in place
  // for the base's life.
  const uint16_t* GetProvincesInRange(float range, int32_t& count);

  List<TypedId> stationedUnits;
  float stationedWings = 0.0f;
  List<AIObject*> assignedPlans;  // not owned
  // Set by the air marshal while a battle, an approaching enemy or a failing supply source
  // endangers the base.
  uint8_t threatened = 0;

 private:
  struct Measured {
    float distance;
    uint16_t id;
  };
  std::vector<uint16_t> byDistance;
  std::vector<float> distances;
  // The map's provinces beyond sortedReach, not yet in order.
  std::vector<Measured> unordered;
  float sortedReach = 0.0f;
  bool measured = false;
};

// Kind 7: the fleets based here.
class NavalBase : public ProvinceImprovement {
 public:
  bool IsNavalBase() const override { return true; }

  List<TypedId> stationedUnits;
};

// The maximum level: 10 for kinds 2..4 and 6..10, 1 for infrastructure, 100 otherwise.
float GetImprovementMaxLevel(int32_t kind);
// The name text of kinds 1..10; none for others.
const char* GetImprovementName(int32_t kind);
// The block key's keyword id of kinds 1..10 (0 for others), and back (0 for other words).
uint32_t ImprovementKindToBlockKey(int32_t kind);
int32_t ImprovementKindFromBlockKey(uint32_t keywordId);
// The record's type word: kinds outside 1..10 write "ic"; unknown words read as 0.
uint32_t ImprovementKindToTypeWord(int32_t kind);
int32_t ImprovementKindFromTypeWord(uint32_t keywordId);

// A new record for a kind: an air base for 6, a naval base for 7, else a plain one.
ProvinceImprovement* NewImprovement(int32_t kind);
// A country's building amount (infrastructure in hundredths): creates the record of an
// empty slot, changes both levels within 0 and the maximum, and returns a record other than
// infrastructure to the empty one when its built level falls to 0 or below.
void AddImprovementAmount(Province& province, int32_t kind, float amount);
// A finished building: the built level grows by the kind's building size, up to the maximum.
void AddFinishedBuilding(Province& province, int32_t kind);

// db\building_costs.txt, read at every game load. Kinds outside 0..10 give 0.
void ReadBuildingCosts();
float GetBuildingCost(int32_t kind);
float GetBuildingManpower(int32_t kind);
uint16_t GetBuildingTime(int32_t kind);
float GetBuildingSize(int32_t kind);

#pragma once
// The computer's economy of one country: every one or two days it splits the IC among its
// five uses, puts ready ships and air wings of the force pool on the map, has improvements
// and convoys built and orders divisions until the production share is spent. It only posts
// requests; the economy server and the country change the state.
#include <cstdint>

#include "ai/agents/CAIAgent.h"
#include "ai/agents/KeptListValues.h"
#include "core/GameDate.h"
#include "country/ProductionPassIndex.h"
#include "military/DivisionTypes.h"

class King;
class Division;

class ProductionAgent : public CAIAgent {
 public:
  explicit ProductionAgent(King* creator);

  CAIAgent* GetOwner() override;
  const char* GetName() const override { return "ProductionAgent"; }
  void Activate() override;
  void NotifyTick(int param) override;

  // The IC split, asked of the economy server.
  void Evaluate();
  // Deploys the pool, plans construction and orders divisions while the budget lasts.
  void BuildUnits();
  void DeployForcePool();
  void CountUnits();
  int32_t ChooseDivisionType();
  static int32_t GetSubstituteType(int32_t type);
  // For each type, the first type of its substitution chain that can be built (bit s of
  // buildableTypes set), or -1 when the chain ends in a type that maps to itself.
  static void FindStandIns(uint32_t buildableTypes, int8_t (&standIns)[kDivisionTypeCount]);
  // The type a country losing its homeland builds at once for a roll of 0..99, or -1 when it
  // chooses as usual.
  static int32_t GetDesperateType(float occupation, float desperation, int32_t roll, bool infantry);
  void PlanConstruction();
  // The levels one order of industry, AA, reactor or test site may have: IC / 50 within 1..10.
  static int32_t GetMaxLevelsPerOrder(int32_t ic);
  // The levels one order of a kind may have by its build time: 360 / days, at least 1 (a
  // database without a build time gives 1).
  static int32_t GetLevelsByBuildTime(int32_t days);

  // The five shares of the last split, in the order consumer, production, supplies,
  // reinforcement, upgrade.
  struct Split {
    float consumer = 0.0f, production = 0.0f, supplies = 0.0f, reinforcement = 0.0f, upgrade = 0.0f;
  };
  // The split the country's state asks for; Evaluate posts it.
  Split ComputeSplit() const;
  // At most five brigade types for a division of the type, drawn as the preferences weigh
  // them; 0 where none.
  void ChooseBrigades(int32_t type, int32_t (&brigades)[5]) const;
  // The batch of a division order before the manpower limit: the next model's date and the
  // time limit of war or peace cut it.
  int32_t GetBatchSize(int32_t type, int32_t brigade, int32_t model, int32_t brigadeModel) const;

  int32_t unitTotal = 0;
  int32_t unitCount[kDivisionTypeCount] = {};
  float unitWant[kDivisionTypeCount] = {};
  int32_t unitsOrdered[kDivisionTypeCount] = {};

 private:
  King* const king;
  // The country's live orders with what each builds, kept while its list stands.
  ProductionPassIndex liveOrders;
  // The ids on the country's list of the provinces it controls, in its order, kept while the
  // list keeps its version: the construction walks them every day or two, and the list's
  // nodes lie apart.
  KeptListValues<uint32_t> controlledIds;
  // The stand-ins of the last choice and the buildable types they were found for.
  static_assert(kDivisionTypeCount <= 32);
  bool standInsKnown = false;
  uint32_t standInsFor = 0;
  int8_t standIns[kDivisionTypeCount] = {};
};

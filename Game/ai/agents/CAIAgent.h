#pragma once
// The root of every decision maker of the computer opponent: owning country, activity flags,
// the tree of agents it created, pools, unit and province groups, and the life cycle that ends
// with a kill event to itself, which the event processor carries out.
#include <cstdint>
#include <vector>

#include "core/GameDate.h"
#include "core/List.h"
#include "country/AIObject.h"

class CAIMinister;
class CAIPlan;
class PathStrategy;

class CAIAgent : public AIObject {
 public:
  explicit CAIAgent(Country* country);
  // Deletes the children still attached; leaves the router and every unit, province and air
  // base that still names it, so nothing keeps pointing at a deleted agent.
  ~CAIAgent() override;
  CAIAgent(const CAIAgent&) = delete;
  CAIAgent& operator=(const CAIAgent&) = delete;

  // Agents alive in this process: a game that ended leaves none.
  static int32_t GetLiveCount();

  bool AssignNewId() override;
  int HandleEvent(CKQEvent* event) override;
  // Final: the tick reads the flag itself.
  bool IsActive() const final { return active != 0; }

  // Attaching takes a fresh identity: ticks and kills posted under the old one miss.
  virtual void SetParent(CAIAgent* newParent);
  virtual void Deactivate();
  virtual void Dismiss();
  virtual void Abort() { Cancel(); }
  virtual void Activate() { active = 1; }
  virtual void Finish();
  virtual void Cancel();
  virtual int OrderUnitMove(Unit* unit, Province* target, int stopShort);
  virtual LandUnit* FilterArmy(LandUnit* army) { return army; }
  virtual NavalUnit* FilterFleet(NavalUnit* fleet) { return fleet; }
  virtual Unit* FilterUnit(Unit* unit) { return unit; }
  virtual CAIAgent* GetOwner() = 0;
  virtual bool IsKing() const { return false; }
  virtual bool IsPlan() const { return false; }
  virtual CAIPlan* AsPlan() { return nullptr; }
  virtual const char* GetName() const { return "Agent"; }
  virtual CAIMinister* AsMinister() { return nullptr; }
  virtual bool IsMinister() const { return false; }
  virtual bool IsFront() const { return false; }
  virtual bool IsGarrison() const { return false; }
  virtual bool IsTransportMinister() const { return false; }
  virtual void AddChild(CAIAgent* child) { children.AddTail(child); }
  virtual void RemoveChild(CAIAgent* child) { children.Remove(child); }
  virtual void ChildHook(CAIAgent*) {}
  virtual void ReleaseChild(CAIAgent* child);
  bool Review() override { return false; }
  virtual void OnChildFinished(CAIAgent* child) { ReleaseChild(child); }
  virtual void OnChildCanceled(CAIAgent* child) { ReleaseChild(child); }

  // Pools: only the King keeps them; everyone else reads 0 and ignores additions.
  virtual float GetMoney() const { return 0.0f; }
  virtual void AddMoney(float) {}
  virtual void RemoveMoney(float) {}
  virtual float GetManpower() const { return 0.0f; }
  virtual void AddManpower(float) {}
  virtual void RemoveManpower(float) {}
  virtual float GetPool2() const { return 0.0f; }
  virtual void AddPool2(float) {}
  virtual void RemovePool2(float) {}
  virtual float GetPool3() const { return 0.0f; }
  virtual void AddPool3(float) {}
  virtual void RemovePool3(float) {}
  virtual float GetPool4() const { return 0.0f; }
  virtual void AddPool4(float) {}
  virtual void RemovePool4(float) {}

  // Watched units: each also lists its watchers.
  virtual void WatchUnit(Unit* unit);
  virtual void UnwatchAllUnits();
  virtual bool IsWatchingUnit(Unit* unit) const { return watchedUnits.Contains(unit); }
  void UnwatchUnit(Unit* unit) override { watchedUnits.Remove(unit); }
  virtual void AddWatchedUnit(Unit* unit) { watchedUnits.AddHead(unit); }

  // Groups: an agent without a group of a kind answers null and refuses its units.
  virtual bool HasArmyWork() const { return false; }
  virtual List<LandUnit*>* GetArmies() { return nullptr; }
  virtual bool HasAirWork() const { return false; }
  virtual List<AirUnit*>* GetAirUnits() { return nullptr; }
  virtual bool HasFleetWork() const { return false; }
  virtual List<NavalUnit*>* GetFleets() { return nullptr; }
  virtual List<Province*>* GetLandProvinces() { return nullptr; }
  virtual void AssignLandProvince(Province*) {}
  virtual bool IsResponsibleForLand(Province*) const { return false; }
  virtual List<Province*>* GetPortProvinces() { return nullptr; }
  virtual void AssignPortProvince(Province*) {}
  virtual bool IsResponsibleForPort(Province*) const { return false; }

  // What the King keeps for its plans: the plans holding a kind of resource (a transfer to a
  // plan makes it one), and every request of a plan dropped when the plan ends. Nothing for
  // any other agent.
  virtual void AddHolder(int kind, CAIPlan*) { (void)kind; }
  virtual void ReleaseRequests(CAIPlan*) {}
  // The unit is commanded by this agent or kept in one of its groups.
  bool HoldsUnit(Unit* unit);

  Country* GetCountry() const { return country; }
  int GetCountryIndex() const;
  CAIAgent* GetParent() const { return parent; }
  const List<CAIAgent*>& GetChildren() const { return children; }
  const List<Unit*>& GetWatchedUnits() const { return watchedUnits; }
  bool IsCanceled() const { return canceled != 0; }
  bool IsFinished() const { return finished != 0; }

  // Ticks: a dated tick event to this agent's identity, the given days (same hour) or hours on
  // from the current date. Every call posts one more: an earlier tick is never moved or merged.
  void ScheduleTick(int days, int param);
  void ScheduleTickHours(int hours, int param);
  // The debug log's tick line, " tick for '<kind>' in <country>.", only under the debug flag.
  void TraceTick(const char* kindWord) const;

  // The router: plans go to the front of a kind's list, other agents to the back.
  void Subscribe(int kind, bool atFront);
  void Unsubscribe(int kind);
  // Plans at the front, anyone else at the back.
  void SubscribeKind(int kind) { Subscribe(kind, IsPlan()); }

  // Unit actions (ai/actions/UnitActions.cpp): orders go out as the player's own events, run at
  // once, so the unit's orders, agent and groups have changed when a call returns.
  template <class T>
  bool MergeSimilarUnits(Unit* unit, List<T*>* group);
  void MergeWithSimilar(Unit* unit);
  void MergeArmyWithSimilar(LandUnit* army);
  void MergeFleetWithSimilar(NavalUnit* fleet);
  template <class T>
  bool MergeUnitsInto(Unit* unit, List<T*>* units);
  // 0 plan started, 1 already there, 2 no transport possible, 3 army not usable.
  int ShipArmyTo(LandUnit* army, Province* target);
  // 0 orders given, 1 already there or nothing to do, 2 no path, 3 unit not usable.
  int MoveAlongPath(Unit* unit, Province* target, PathStrategy& strategy, int stopShort);
  int MoveArmySafely(LandUnit* army, Province* target, int stopShort);
  int MoveFleetSafely(NavalUnit* fleet, Province* target, int stopShort);
  int MoveUnitSafely(Unit* unit, Province* target, int stopShort);
  void HaltUnit(Unit* unit);
  // The unit breaks off what it does, attacks included, and holds where it stands: no
  // mission, the task of holding its province and a move order to it.
  void StopAndHold(Unit* unit);
  // A new army of the country in the province (the creation runs at once), offered to this
  // agent and lent to the controller when that is another country. Null when none was made.
  LandUnit* RaiseArmy(uint32_t provinceId, Country* controller);
  int CountEnemyDivisionsIn(Province* province);
  int CountEnemyDivisionsAround(Province* province);
  bool ShouldRedeploy(LandUnit* army, int targetProvince);

  void AddUnit(Unit* unit);
  bool HandOverUnit(CAIAgent* receiver, Unit* unit);
  bool HandOverUnits(CAIAgent* receiver, List<Unit*>* units);
  void HandOverLandProvince(CAIAgent* receiver, Province* province);
  void HandOverPortProvince(CAIAgent* receiver, Province* province);
  void TransferMoney(CAIAgent* receiver, float amount);
  void TransferManpower(CAIAgent* receiver, float amount);
  void TransferPool2(CAIAgent* receiver, float amount);
  void TransferPool3(CAIAgent* receiver, float amount);
  void TransferPool4(CAIAgent* receiver, float amount);

 protected:
  // Called wherever a province or its air base is made to name this agent: an agent's end
  // visits the provinces so marked, not every province of the map.
  void MarkNamedByProvince(uint32_t provinceId);
  // When the province is not known: the agent's end then walks every province.
  void MarkNamedByAnyProvince() { namedByAnyProvince = true; }

  Country* const country;
  uint8_t active = 0;
  uint8_t canceled = 0;
  uint8_t finished = 0;
  CAIAgent* parent = nullptr;
  List<CAIAgent*> children;   // owned
  List<Unit*> watchedUnits;   // not owned

 private:
  void ForgetReferences();

  // The provinces marked as naming this agent (some may have let go of it since); kept
  // sorted and without repeats up to the last tidying, new marks appended behind.
  std::vector<uint32_t> namingProvinces;
  size_t tidyNamingProvincesAt = 64;
  bool namedByAnyProvince = false;
};

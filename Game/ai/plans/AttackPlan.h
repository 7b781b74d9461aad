#pragma once
// The plan that takes one enemy province by force: it wants the target's enemy divisions plus
// one, asks the King for them, gathers what it gets in a gathering province, waits for their
// organisation, sends them in and finishes once the target is secure. Power is counted in
// divisions. The sea-borne variant (AIInvasion) supplies the units and the requests.
#include <cstdint>
#include <vector>

#include "ai/plans/MilitaryPlan.h"
#include "core/Identity.h"
#include "core/List.h"

class Combat;
class Country;
class LandUnit;
class Province;
class Unit;

class AIAttack : public MilitaryPlan {
 public:
  static constexpr uint32_t kGathering = 0;
  static constexpr uint32_t kAttacking = 1;
  // The tick parameter of a subclass that has already scheduled its next tick.
  static constexpr int kTickRescheduled = -74;

  explicit AIAttack(CAIAgent* owner) : MilitaryPlan(owner) {}

  void NotifyTick(int param) override;
  void NotifyCombatOutcome(Unit*, Combat*, int) override {}
  void NotifyPeace(Country* a, Country* b) override;
  void Deactivate() override;
  void Activate() override;
  // The losing-battle test: true while the plan's side is clearly losing at the target.
  bool Review() override;
  void OnChildFinished(CAIAgent* child) override { ReleaseChild(child); }
  // A failed child does not end the attack.
  void OnChildCanceled(CAIAgent* child) override { ReleaseChild(child); }

  // While it gathers, the power beyond what it wants is not needed for the attack and may go
  // to another plan; once sent in, or short of power, it keeps every unit.
  bool AllowsRelease() const override { return state == kGathering && !engaged && currentPower > wantedPower; }

  // Enemy divisions in the target + 1.
  virtual float GetRequiredPower();
  // The divisions of the plan's units and of its children's armies.
  virtual float UpdatePower();
  virtual float GetOwnPower();
  virtual float ComputeWantedPower();
  // Where the units assemble; the unit given (or, without one, the capital) is the reference.
  virtual Province* ChooseGatheringProvince(Unit* unit);
  // Attacking: every land division at 98 % of its maximum organisation. Gathering: always.
  virtual bool IsReady();
  virtual bool IsTargetSecured();
  virtual bool CanAdvanceInto(Province* province) {
    (void)province;
    return false;
  }
  virtual bool ContinuesAfterSuccess() { return false; }
  // Orders the plan's units forward: to the gathering province while gathering, else into the
  // target. Units that cannot be moved go back to the King.
  virtual void Engage();
  virtual void RequestPower() = 0;
  virtual List<LandUnit*>* GetUnits() = 0;

  // Gathering turns to attacking once enough power stands ready; a bled-out attack gathers again.
  void UpdateState();

  bool IsEngaged() const { return engaged != 0; }
  float GetWantedPower() const { return wantedPower; }
  float GetCurrentPower() const { return currentPower; }
  Province* GetGatheringProvince() const { return gatheringProvince; }
  uint32_t GetState() const { return state; }

 protected:
  // Both in one alliance (ids equal and not 0).
  static bool SameAlliance(const Country* a, const Country* b);
  // Enemy divisions of the plan's country in the province.
  int CountEnemyDivisions(const Province* province) const;
  // The province the gathering is measured from: the given unit's (preferred by 1000), else
  // the plan's unit nearest the target when it beats the fallback's score.
  Province* FindGatheringReference(Unit* unit, Province* fallback, float fallbackScore);
  // The candidate with the lowest score below 100000, the first on ties; else the fallback.
  Province* PickGatheringProvince(const Province* reference, const List<Province*>& candidates,
                                  Province* fallback) const;
  // The plan's units by identity: orders run at once and may merge, ship or end a unit, so
  // each is looked up again (and must still be the plan's) before it is used.
  std::vector<TypedId> SnapshotUnits();
  LandUnit* FindOwnUnit(const TypedId& id);

  uint8_t engaged = 0;
  float wantedPower = 0.0f;
  float currentPower = 0.0f;
  Province* gatheringProvince = nullptr;  // not owned
  uint32_t state = kGathering;
};

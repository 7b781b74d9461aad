#pragma once
// The top agent of a computer-run country: it holds the pools, the country's armies, fleets,
// air units and provinces, and ticks for as long as it exists. Its ministers and planners
// come with their own classes.
#include "ai/agents/CAIAgent.h"

class ForeignMinister;

class King : public CAIAgent {
 public:
  explicit King(Country* country) : CAIAgent(country) {}
  ~King() override;

  CAIAgent* GetOwner() override { return this; }
  bool IsKing() const override { return true; }
  const char* GetName() const override { return "King"; }

  void Activate() override;
  void Deactivate() override;
  void NotifyTick(int param) override;
  void NotifyProvinceOwnerChanged(Country* previousOwner, Province* province) override;

  float GetMoney() const override { return pools[0]; }
  void AddMoney(float amount) override { pools[0] += amount; }
  void RemoveMoney(float amount) override { pools[0] -= amount; }
  float GetManpower() const override { return pools[1]; }
  // Clamped to the country's manpower stock.
  void AddManpower(float amount) override;
  void RemoveManpower(float amount) override { pools[1] -= amount; }
  float GetPool2() const override { return pools[2]; }
  void AddPool2(float amount) override { pools[2] += amount; }
  void RemovePool2(float amount) override { pools[2] -= amount; }
  float GetPool3() const override { return pools[3]; }
  void AddPool3(float amount) override { pools[3] += amount; }
  void RemovePool3(float amount) override { pools[3] -= amount; }
  float GetPool4() const override { return pools[4]; }
  void AddPool4(float amount) override { pools[4] += amount; }
  void RemovePool4(float amount) override { pools[4] -= amount; }

  List<LandUnit*>* GetArmies() override { return &armies; }
  List<AirUnit*>* GetAirUnits() override { return &airUnits; }
  List<NavalUnit*>* GetFleets() override { return &fleets; }
  List<Province*>* GetLandProvinces() override { return &provinces; }
  bool ReceiveArmy(LandUnit* army) override;
  void ReleaseArmy(LandUnit* army) override { armies.Remove(army); }
  bool ReceiveAir(AirUnit* air) override;
  void ReleaseAir(AirUnit* air) override { airUnits.Remove(air); }
  bool ReceiveFleet(NavalUnit* fleet) override;
  void ReleaseFleet(NavalUnit* fleet) override { fleets.Remove(fleet); }

  // The plan's open requests are withdrawn and its slots cleared.
  void RemovePlan(CAIPlan* plan) override;
  // The foreign minister; none yet, so trade and peace offers are declined.
  ForeignMinister* GetForeignMinister() const { return nullptr; }

 private:
  // Units of the country that no agent commands come to the King.
  void AdoptOrphanUnits();

  float pools[5] = {};
  List<LandUnit*> armies;
  List<AirUnit*> airUnits;
  List<NavalUnit*> fleets;
  List<Province*> provinces;
};

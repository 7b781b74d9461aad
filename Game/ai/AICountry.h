#pragma once
// The countries the computer leads, and the two special classes of controller kinds 4 and 5.
#include <vector>

#include "country/Country.h"

class AirMarshal;
class King;
class Province;

// Controller kind 0 on the machine with authority: the King behind the record answers the
// proposals of other countries and keeps its agents told of units and manpower.
class AICountry : public Country {
 public:
  explicit AICountry(uint32_t index);
  ~AICountry() override;
  bool IsComputerControlled() const override { return true; }

  King* GetKing() const { return king; }
  // The King's air marshal; null without an active one.
  ::AirMarshal* GetAirMarshal() const;
  AIObject* GetKingAgent() const override;
  bool IsKingPresent() const override { return king != nullptr; }
  void NoteCivilWar() override { civilWarPending = 1; }

  void DetachAI() override;
  int StartAI() override;
  void DestroyAI() override;
  void AddManpower(float amount) override;
  // The King gets a General for each area that joins and cancels those of an area that leaves.
  void AddTrackedObject(const void* object) override;
  void RemoveTrackedObject(const void* object) override;
  int DeleteUnit(const TypedId& unit) override;
  int OnDiplomaticEvent(CKQEvent* event) override;
  int OnExecOfferMilitaryAccess(CKQEvent* event) override;
  int OnOfferPeace(CKQEvent* event) override;
  int OnExecInviteAlliance(CKQEvent* event) override;
  int OnExecAskJoinAlliance(CKQEvent* event) override;
  // A series entered the force pool: the production agent splits the IC and orders anew,
  // only while the computer leads the country.
  void OnSeriesFinished() override;
  // A division joined a unit: once the base handler has run, the air marshal regroups.
  int OnAddDivision(CKQEvent* event) override;
  void UpdateAirOob() override;
  // The air marshal bends four mission values: interdiction doubled at its priority
  // provinces and halved elsewhere, logistical strikes ten times at them, and air supremacy
  // and (at sea) naval strikes through its per-province factor and addend.
  float GetAirSuperiorityValue(CombatValue& own, CombatValue& enemy, uint32_t province) final;
  float AddAirSuperiorityValues(float sum, const CombatValue& own, const CombatValue& enemy,
                                uint32_t province, int32_t count) final;
  float GetInterdictionValue(CombatValue& own, CombatValue& enemy, uint32_t province) override;
  float GetLogisticalStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province) override;
  float GetNavalStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province) override;

  // Set by a civil war here; the King's war reaction reads and clears it.
  uint8_t civilWarPending = 0;

  // The declined deals, one entry per partner: a refusal puts the partner's value back to 0.
  struct DeclinedDeal {
    uint32_t country = 0;
    int32_t value = 0;
  };
  std::vector<DeclinedDeal> declinedDeals;
  void NoteDeclinedDeal(uint32_t partner) override {
    for (DeclinedDeal& deal : declinedDeals)
      if (deal.country == partner) {
        deal.value = 0;
        return;
      }
    declinedDeals.push_back({partner, 0});
  }

  // r mod 100 < chance, r from the authority's generator.
  static bool Accepts(int32_t chance);

 private:
  bool HasActiveKing() const;

  King* king = nullptr;  // owned
};

// Controller kind 4: the rebels (index 283). No agents: once a month, on the machine with
// authority, stacked units merge and each lone unit marches on a province of the owner of the
// province it stands in that the rebels do not hold yet.
class CountryVariant4 : public Country {
 public:
  using Country::Country;
  int StartAI() override { return 0; }
  int OnProvChangeControl(CKQEvent* event) override;
  int OnTimerMonth(CKQEvent* event) override;
  void ManageUnits();
  // Where a lone unit standing in the province goes; 0 for nowhere.
  uint32_t ChooseDestination(const Province& from) const;
};

// Controller kind 5: the invader (index 163), built on every machine. Its stocks and
// technologies are topped up everywhere alike; its divisions and war requests come from the
// machine with authority only, where its King runs too.
class AICountryVariant5 : public AICountry {
 public:
  using AICountry::AICountry;
  int StartAI() override;
  // Refused even while the King is inactive.
  int OnOfferPeace(CKQEvent* event) override;
  int OnTimerDay(CKQEvent* event) override;
  // Each division in a new unit of its kind; nothing for a count of 0 or less.
  void SpawnRandomDivisions(int count);
  // The division type a draw gives; a naval type only with a naval base and a port to put
  // the fleet in.
  static int32_t DivisionTypeOfDraw(uint32_t draw, bool naval);
  // The province with a port of the capital's area nearest to the supply capital; 0 when
  // none has a port.
  uint32_t FindFleetPort() const;
};

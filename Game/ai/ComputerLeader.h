#pragma once
// The computer opponent's controllers (CountryController.h): kind 0 leads a country through
// its King; kinds 4 (the rebels) and 5 (the invader) are special.
#include <vector>

#include "country/Country.h"
#include "country/CountryController.h"

class AirMarshal;
class King;
class Province;

// Controller kind 0, made only on the machine with authority: the King beside the record
// answers the proposals of other countries and keeps its agents told of units and manpower.
class ComputerLeader : public CountryController {
 public:
  explicit ComputerLeader(Country& country);
  ~ComputerLeader() override;

  // The computer's controller of the country; null when the computer does not lead it here.
  static ComputerLeader* Of(const Country* country);

  bool IsComputer() const override { return true; }
  King* GetKing() const { return king; }
  // The King's air marshal; null without an active one.
  ::AirMarshal* GetAirMarshal() const;
  AIObject* GetKingAgent() const override;
  bool IsKingPresent() const override { return king != nullptr; }
  void NoteCivilWar() override { civilWarPending = 1; }

  void Detach() override;
  int Start() override;
  void Destroy() override;
  void OnManpowerAdded(float added) override;
  // The King gets a General for each area that joins and cancels those of an area that leaves.
  void OnTrackedObjectAdded(const void* object) override;
  void OnTrackedObjectRemoved(const void* object) override;
  void OnUnitDeleted(const TypedId& unit) override;
  int AnswerDiplomaticMessage(CKQEvent* event, int result) override;
  void AnswerMilitaryAccess(CKQEvent* event) override;
  int AnswerPeace(CKQEvent* event, int result) override;
  void AnswerAllianceInvitation(CKQEvent* event) override;
  void AnswerJoinRequest(CKQEvent* event) override;
  // A series entered the force pool: the production agent splits the IC and orders anew,
  // only while the computer leads the country.
  void OnSeriesFinished() override;
  // A division joined a unit: the air marshal regroups.
  void OnDivisionAdded() override;
  void UpdateAirOob() override;
  // The air marshal's own weights (ai/plans/AirMissionWeights.h).
  float WeighAirMission(WeighedMission mission, float value, uint32_t province) const override;
  bool GetAirSupremacyBonus(uint32_t province, AirValueBonus& bonus) const override;

  // Set by a civil war here; the King's war reaction reads and clears it.
  uint8_t civilWarPending = 0;

  // The declined deals, one entry per partner: a refusal puts the partner's value back to 0.
  struct DeclinedDeal {
    uint32_t country = 0;
    int32_t value = 0;
  };
  std::vector<DeclinedDeal> declinedDeals;
  void OnDealDeclined(uint32_t partner) override {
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
class RebelLeader : public CountryController {
 public:
  using CountryController::CountryController;
  int AfterControlChange(CKQEvent* event, int result) override;
  void BeforeMonth(CKQEvent* event) override;
  void ManageUnits();
  // Where a lone unit standing in the province goes; 0 for nowhere.
  uint32_t ChooseDestination(const Province& from) const;
};

// Controller kind 5: the invader (index 163), made on every machine. Its stocks and
// technologies are topped up everywhere alike; its divisions and war requests come from the
// machine with authority only, where its King runs too.
class InvaderLeader : public ComputerLeader {
 public:
  using ComputerLeader::ComputerLeader;
  int Start() override;
  // Refused even while the King is inactive.
  int AnswerPeace(CKQEvent* event, int result) override;
  void BeforeDay(CKQEvent* event) override;
  // Each division in a new unit of its kind; nothing for a count of 0 or less.
  void SpawnRandomDivisions(int count);
  // The division type a draw gives; a naval type only with a naval base and a port to put
  // the fleet in.
  static int32_t DivisionTypeOfDraw(uint32_t draw, bool naval);
  // The province with a port of the capital's area nearest to the supply capital; 0 when
  // none has a port.
  uint32_t FindFleetPort() const;
};

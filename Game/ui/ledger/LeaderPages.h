#pragma once
// The ledger's leader pages: the army, navy or air leaders of the player's country, those in
// command of a unit first, then the free ones who may serve; a double click on a commander
// shows him in the leader panel.
#include <cstdint>

#include "ui/ledger/LedgerTablePage.h"

class Leader;

class LeadersPage : public LedgerTablePage {
 public:
  LeadersPage(const char* titleKey, int32_t index, int32_t category);
  void FillRows() override;
  void OnRowClicked(LedgerRow* row) override;
  void AddLeaderRow(const Leader& leader);

  const int32_t category;
};

class ArmyLeadersPage : public LeadersPage {
 public:
  ArmyLeadersPage() : LeadersPage("EYRARMYLEADERS", 11, 0) {}
};

class NavyLeadersPage : public LeadersPage {
 public:
  NavyLeadersPage() : LeadersPage("EYRNAVYLEADERS", 12, 1) {}
};

class AirLeadersPage : public LeadersPage {
 public:
  AirLeadersPage() : LeadersPage("EYRAIRLEADERS", 13, 2) {}
};

#pragma once
// The areas a country's supply capital reaches over land held by its side, kept from one day
// to the next: walked again only from another area, for another alliance, or after a change
// of owner, control or area anywhere (the provinces' border count) or of any alliance.
#include <cstdint>
#include <optional>

#include "world/AreaGroup.h"

class Country;
class CountryGroup;

class CapitalReachMemo {
 public:
  // The reach from the area under the rule, which must read only the areas' first provinces,
  // their owners and controllers and the controllers' alliances.
  const AreaReach& Get(Area* from, const Country& country, const AreaCostRule& rule);

 private:
  std::optional<AreaReach> reach_;
  const Area* from_ = nullptr;
  const CountryGroup* alliance_ = nullptr;
  uint32_t borderEpoch_ = 0;
  uint32_t allianceEpoch_ = 0;
};

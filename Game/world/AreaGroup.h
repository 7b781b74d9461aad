#pragma once
// Area groups: touching country areas of allied countries, a block of land held by one side;
// and the search for a chain of country areas under a caller's cost rule.
#include <cstdint>
#include <vector>

#include "core/List.h"

class Area;
class Country;
class CountryArea;
class Province;

class AreaGroup {
 public:
  // Takes the area out; an emptied group is dropped by every country and deleted.
  void RemoveArea(CountryArea* area);
  uint32_t CountProvinces() const;
  bool BordersWarEnemy() const;
  bool ContainsController(const Country* country) const;
  // Empties the list first.
  void CollectProvinces(List<Province*>& out) const;
  // The country that leads the block for the asker; the asker's own index when none qualifies.
  uint32_t ChooseLeadCountry(const Country* asker) const;

  List<CountryArea*> areas;  // in the order they joined
};

void BuildAreaGroups();
void DestroyAreaGroups();
void RebuildAreaNeighbourLists();

// The cost of entering a country area for the rule's country; negative: may not enter.
class AreaCostRule {
 public:
  explicit AreaCostRule(const Country* forCountry) : country(forCountry) {}
  virtual ~AreaCostRule() = default;
  virtual float GetCost(CountryArea& area) const = 0;

  const Country* country;
};

class AccessibleAreaCost : public AreaCostRule {
 public:
  using AreaCostRule::AreaCostRule;
  float GetCost(CountryArea& area) const override;
};

class OwnOrAccessibleAreaCost : public AreaCostRule {
 public:
  using AreaCostRule::AreaCostRule;
  float GetCost(CountryArea& area) const override;
};

// Adds the path's areas at the front of the result, reading from the first area after the
// start to the target; true when there is a path (also from an area to itself, adding
// nothing). Leaves every area's mark clear.
bool FindAreaPath(Area* from, Area* to, const AreaCostRule& rule, List<Area*>& result);

// Every area FindAreaPath finds a path to from one area under one rule, found in one walk of
// the areas rather than one search per target; the rule's answers must not change between
// the walk and the questions. Leaves every area's mark clear.
class AreaReach {
 public:
  AreaReach(Area* from, const AreaCostRule& rule);
  // What FindAreaPath(from, to, rule, path) answers.
  bool Reaches(const Area* to) const;

 private:
  const Area* from_;
  std::vector<const Area*> reached_;  // sorted: only looked up, never walked
};

#pragma once
// The technology screen's read-only page of what the local player's technologies give: the
// missions and their efficiencies, production, supply and manpower modifiers, the combat
// events' chances, the ships' positioning, intelligence and research, the best model of every
// brigade and division type and a few special abilities, in three columns. Everything is read
// from the country at each draw.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Drawable.h"

class Country;

// One line of the page: a heading, or a row whose value is right-aligned at valueEdge. The
// value may begin with a colour code.
struct TechOverviewLine {
  int32_t x = 0;
  int32_t y = 0;
  bool heading = false;
  std::string label;
  std::string value;
  int32_t valueEdge = 0;
  bool missionValue = false;  // drawn white; the other values light blue
};

class TechOverview : public Drawable {
 public:
  TechOverview() = default;
  ~TechOverview() override = default;

  int Draw(uint32_t arg) override;

  // The page's lines for the country, the first at top + 4.
  static std::vector<TechOverviewLine> Lines(const Country& country, int32_t top);
};

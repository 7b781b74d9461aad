#pragma once
// A convoy: a country's regular shipping between two of its provinces. Each province on the
// route lists it; its country keeps it in its list of convoys.
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "rules/ResourceBundle.h"

class ScriptBlockNode;
class ScriptReader;

class Convoy : public RegisteredObject {
 public:
  Convoy(uint32_t countryIndex, uint32_t start, uint32_t end)
      : country(countryIndex), start_province(start), end_province(end) {}
  // One read from a country block: Load gives it its id and route.
  explicit Convoy(uint32_t countryIndex) : country(countryIndex) {}

  uint32_t GetStartProvince() const { return start_province; }
  uint32_t GetEndProvince() const { return end_province; }

  // The convoy block after its opening brace, up to and including the closing one; other
  // keys are passed over. 0, or -2 when the route has fewer than two provinces (the
  // caller drops the convoy). Without an id it takes a new one.
  int32_t Load(ScriptReader& reader);
  ScriptBlockNode* Save() const;

  uint32_t country = 0;
  uint32_t start_province = 0;
  uint32_t end_province = 0;
  List<uint32_t> route;  // province ids, start to end
  int32_t transports = 0;
  int32_t escorts = 0;
  uint8_t forced = 0;  // sails whatever the danger on its route
  uint8_t oil = 1, rare_materials = 1, metal = 1, supplies = 0, energy = 1;  // the cargo carried
  GameDate attack;  // the last losses
  // What the convoy server works out for the upkeep: the transports and escorts the route
  // needs and the cargo it would carry.
  int32_t neededTransports = 0;
  int32_t neededEscorts = 0;
  ResourceBundle cargo;
};

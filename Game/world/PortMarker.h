#pragma once
// The harbour marker of a province with a port. It also holds the naval units lying in the
// port, own units first.
#include <cstdint>

#include "core/GamePoint.h"
#include "military/UnitStack.h"

class Unit;

// Pictures of the marker.
inline constexpr int32_t kPortOccupied = 1;
inline constexpr int32_t kPortEmpty = 2;

class PortMarker {
 public:
  // PENDING(unit sprites): the marker is drawn as a unit sprite; Draw comes with it.
  PortMarker() = default;
  virtual ~PortMarker() = default;
  PortMarker(const PortMarker&) = delete;
  PortMarker& operator=(const PortMarker&) = delete;

  // Nothing when the unit is already listed; the first unit shows the occupied port.
  void AddUnit(Unit* unit);
  // The last unit out shows the empty port.
  void RemoveUnit(Unit* unit);
  int32_t GetLevel() const { return level; }

  UnitStack units;  // not owned
  uint32_t seaZone = 0;
  GamePoint position;
  uint8_t refresh = 0;    // cleared after every draw
  uint8_t drawFlag = 1;

 private:
  int32_t level = kPortEmpty;
};

#pragma once
// The harbour marker of a province with a port: a unit sprite showing the empty or occupied
// port. It also holds the naval units lying in the port, own units first.
#include <cstdint>

#include "core/GamePoint.h"
#include "military/UnitStack.h"
#include "world/UnitSprite.h"

class Unit;

// Pictures of the marker.
inline constexpr int32_t kPortOccupied = 1;
inline constexpr int32_t kPortEmpty = 2;
// The marker's action, and the shade of its highlighted look.
inline constexpr int32_t kPortAction = 4;
inline constexpr int32_t kPortHighlightShade = 2;

class PortMarker : public UnitSprite {
 public:
  // An empty port: level 2, draw flag set.
  PortMarker();
  ~PortMarker() override;
  PortMarker(const PortMarker&) = delete;
  PortMarker& operator=(const PortMarker&) = delete;

  // Nothing when the unit is already listed; the first unit shows the occupied port.
  void AddUnit(Unit* unit);
  // The last unit out shows the empty port.
  void RemoveUnit(Unit* unit);
  int32_t GetLevel() const { return GetKey().level; }
  // Action 4; a refreshed marker in normal colours takes the highlighted look; drawn as a
  // unit sprite while the draw flag is set; the refresh flag is cleared. 0.
  int Draw(uint32_t pass) override;

  UnitStack units;  // not owned
  uint32_t seaZone = 0;
  GamePoint position;
  uint8_t refresh = 0;    // cleared after every draw
  uint8_t drawFlag = 1;
};

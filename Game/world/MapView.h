#pragma once
// Where the map view looks: the map position of its top-left corner, in map pixels; and the
// screen object that puts the map on the screen and takes the arrow keys.
#include <cstdint>

#include "engine/UIElement.h"

class CKQEvent;

struct MapPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const MapPoint&) const = default;
};

// Safe to read from the timer thread (the sound patterns follow the view).
MapPoint GetMapViewOrigin();
void SetMapViewOrigin(int32_t x, int32_t y);

// Key codes of the input handler that the map view acts on.
inline constexpr int32_t kKeyReloadColours = 82;  // the R key

class MapView : public UIElement {
 public:
  // Named "d"; makes the map's view buffer.
  MapView();

  // Passes key events to OnKey; never consumes anything.
  int HandleEvent(CKQEvent* event) override;
  // The arrow keys set the map's scroll velocity for the next tick loop.
  void OnKey(CKQEvent* event);
  // Passes 0 (render), 2 (copy and markers), 4 (units) and 3 (end of frame); nothing while
  // the local player's sidebar shows a panel that is not a map panel.
  int Draw(uint32_t pass) override;
};

// The one map view, made with the map at start-up; none before or after.
extern MapView* TheMapView;

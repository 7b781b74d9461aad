#pragma once
// The world map object; offered the broadcast events once the game has started.

class CKQEvent;

class Map {
 public:
  virtual ~Map() = default;
  // The result is not used by the broadcast.
  virtual int HandleEvent(CKQEvent* event);
};

// None before the map is created.
extern Map* TheMap;

#pragma once
// The front end: the menus shown before and between games; one global pointer.

class CKQEvent;

class FrontEndManager {
 public:
  virtual ~FrontEndManager() = default;

  // Handles the broadcast events that arrive while no game runs.
  virtual int Update(CKQEvent* event);

  bool active = false;  // the front end is shown
};

extern FrontEndManager* TheFrontEndManager;

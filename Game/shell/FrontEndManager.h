#pragma once
// The front end: the menus shown before and between games; one global pointer.

class FrontEndManager {
 public:
  bool active = false;  // the front end is shown
};

extern FrontEndManager* TheFrontEndManager;

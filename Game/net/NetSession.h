#pragma once
// The network session; one global pointer, none when no session exists.

class NetSession {
 public:
  bool active = false;  // a session is open
  bool host = false;    // this machine hosts it
};

extern NetSession* TheNetSession;

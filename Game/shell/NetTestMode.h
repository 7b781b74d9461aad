#pragma once
// Test-only: lets the two-process smoke test make a headless program host or join a session
// on the loopback address, with no set-up screens. Read once at start-up from the
// environment setting QOR2_TEST_NET:
//   host:<port>            hosts on 127.0.0.1 (port 0: any free port, written to savedebug.txt
//                          as "Test network host on port N")
//   join:127.0.0.1:<port>  joins the session there
// Any other value, or none, leaves the program as it is. Never set outside the tests.
#include <cstdint>
#include <string>

struct NetTestMode {
  enum class Role { None, Host, Join };
  Role role = Role::None;
  uint16_t port = 0;
};

// Only 127.0.0.1 is accepted: the tests never reach another machine.
NetTestMode ParseNetTestMode(const char* setting);

// Reads the setting; call once at start-up.
void ReadNetTestMode();
// After the front end is up: hosts or starts looking for the session.
void StartNetTestMode();
// Each main-loop pass: the host answers joins and sends its chat line; the client joins
// once the session is found and logs what it receives.
void ServiceNetTestMode();
void EndNetTestMode();

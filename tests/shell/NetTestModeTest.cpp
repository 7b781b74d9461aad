// The test-only network setting: only the loopback address and a valid port make a role.
#include <gtest/gtest.h>

#include "shell/NetTestMode.h"

namespace {

TEST(NetTestMode, ParsesOnlyLoopbackHostAndJoin) {
  using Role = NetTestMode::Role;
  // Port 0 is accepted for a host but not for joining. 65536 is one past the 16-bit range, 12x has
  // a trailing letter, and localhost is refused because only the numeric address counts.
  const struct {
    const char* setting;
    Role role;
    uint16_t port;
  } cases[] = {
      {nullptr, Role::None, 0},
      {"", Role::None, 0},
      {"host:0", Role::Host, 0},
      {"host:33945", Role::Host, 33945},
      {"host:", Role::None, 0},
      {"host:65536", Role::None, 0},
      {"host:12x", Role::None, 0},
      {"join:127.0.0.1:4000", Role::Join, 4000},
      {"join:127.0.0.1:0", Role::None, 0},
      {"join:10.0.0.1:4000", Role::None, 0},
      {"join:localhost:4000", Role::None, 0},
      {"serve:4000", Role::None, 0},
  };
  for (const auto& c : cases) {
    // A refused setting must leave the port at 0 too, not at a partly read number.
    const NetTestMode mode = ParseNetTestMode(c.setting);
    EXPECT_EQ(mode.role, c.role) << (c.setting ? c.setting : "(none)");
    EXPECT_EQ(mode.port, c.port) << (c.setting ? c.setting : "(none)");
  }
}

}  // namespace

// The tests of this program reach receivers, sessions and handlers through the event
// system as the game does: with the game's own wiring installed.
#include "support/EventWiring.h"

namespace {
[[maybe_unused]] const bool wired = WireEventsAroundEachTest();
}  // namespace

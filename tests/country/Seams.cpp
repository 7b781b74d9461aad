// The tests of this program reach receivers, sessions and handlers through the seams as the
// game does: with the game's own seams installed around each test.
#include "support/SeamsAroundEachTest.h"

namespace {
[[maybe_unused]] const bool seamsInstalled = InstallSeamsAroundEachTest();
}  // namespace

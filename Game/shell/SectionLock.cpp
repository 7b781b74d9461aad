/*
 * Counts nested Enters under the mutex, so held clears only at the outermost Leave.
 */
#include "shell/SectionLock.h"

void SectionLock::Enter() {
  section.lock();
  ++depth;
  held = 1;
}

void SectionLock::Leave() {
  if (depth > 0 && --depth == 0) held = 0;
  section.unlock();
}

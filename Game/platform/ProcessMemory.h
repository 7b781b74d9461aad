#pragma once
// How the process takes memory from the system.

namespace platform {

// Made first thing at start, before anything big is allocated: big buffers come from the
// heap and freed ones are kept there for the next file, and the heap the start-up fills is
// taken in large pages, so loading does not fault in every 4 KB page on its own. Every thread
// allocates from that one heap, and the small pages the first steps fill are backed at once.
void PrepareProcessMemory();

// Has the system back the memory the window's buffers are about to take (the large-buffer
// room), so that the main thread, when this runs on a worker ahead of it, finds it ready instead
// of waiting for the system to clear each new page at its first touch. The contents are not
// touched: the room may be in use meanwhile.
void PrefaultStartUpMemory();

// Has the system back [begin, end) (whole pages) as if written, leaving the contents alone;
// false where the system cannot do it (then pages are still taken at their first touch).
bool BackPages(void* begin, void* end);

}  // namespace platform

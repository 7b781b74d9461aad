#pragma once
// How the process takes memory from the system.

namespace platform {

// Made first thing at start, before anything big is allocated: big buffers come from the
// heap and freed ones are kept there for the next file, and the heap the start-up fills is
// taken in large pages, so loading does not fault in every 4 KB page on its own.
void PrepareProcessMemory();

}  // namespace platform

#include "engine/FileReadAhead.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "core/DataPath.h"
#include "core/File.h"
#include "core/MessagePump.h"

namespace {

struct Entry {
  std::string name;
  bool done = false;
  bool whole = false;  // read completely; else the step reads it itself
  FileBytes bytes;
};

struct ReadAhead {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Entry> entries;
  size_t next = 0;  // the entry the worker reads next
  bool stop = false;
  std::thread worker;
  // Entries to hand over: most image loads have none to look for.
  std::atomic<bool> active{false};
};

ReadAhead g_readAhead;

// What File and ReadDataFileBytes would read: the same candidates and limits. Anything they
// would refuse is left to them. Touches no program state (no error flags, no message pump).
bool ReadWhole(const std::string& name, FileBytes& bytes) {
  std::FILE* file = OpenDataFile(name, "rb", nullptr, File::kPathSize);
  if (!file) return false;
  bool ok = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    if (end >= 0 && static_cast<unsigned long>(end) < 0xFFFFFFFFu &&
        static_cast<size_t>(end) <= kMaxBitmapBytes + (size_t{64} << 10) && std::fseek(file, 0, SEEK_SET) == 0) {
      try {
        bytes.resize(static_cast<size_t>(end));
        ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
      } catch (const std::bad_alloc&) {
        // Left to the step, which meets the same shortage where it always did.
        ok = false;
      }
    }
  }
  std::fclose(file);
  if (!ok) bytes.clear();
  return ok;
}

void Work() {
  ReadAhead& r = g_readAhead;
  for (;;) {
    std::string name;
    {
      std::lock_guard lock(r.mutex);
      if (r.stop || r.next >= r.entries.size()) break;
      name = r.entries[r.next].name;
    }
    FileBytes bytes;
    const bool whole = ReadWhole(name, bytes);
    std::lock_guard lock(r.mutex);
    Entry& e = r.entries[r.next++];
    e.whole = whole;
    e.bytes = std::move(bytes);
    e.done = true;
    r.changed.notify_all();
  }
  std::lock_guard lock(r.mutex);
  // Whatever the worker will not read is the steps' own to read.
  for (size_t i = r.next; i < r.entries.size(); ++i) r.entries[i].done = true;
  r.next = r.entries.size();
  r.changed.notify_all();
}

}  // namespace

void StartFileReadAhead(std::vector<std::string> names) {
  EndFileReadAhead();
  ReadAhead& r = g_readAhead;
  {
    std::lock_guard lock(r.mutex);
    r.entries.clear();
    for (std::string& n : names) {
      Entry& e = r.entries.emplace_back();
      e.name = std::move(n);
    }
    r.next = 0;
    r.stop = false;
  }
  r.active = true;
  r.worker = std::thread(Work);
}

bool TakeReadAheadFile(const char* name, FileBytes& bytes) {
  ReadAhead& r = g_readAhead;
  if (!name || !r.active) return false;
  std::unique_lock lock(r.mutex);
  for (Entry& e : r.entries) {
    if (e.name != name) continue;
    r.changed.wait(lock, [&e] { return e.done; });
    // Taken already, or left to the step; a later entry of the same name may still hold it.
    if (!e.whole) continue;
    bytes = std::move(e.bytes);
    // Handed over once: a later load of the same name reads the file again.
    e.whole = false;
    e.bytes = {};
    lock.unlock();
    // As closing the file after reading it would.
    PumpPendingMessage();
    return true;
  }
  return false;
}

void EndFileReadAhead() {
  ReadAhead& r = g_readAhead;
  {
    std::lock_guard lock(r.mutex);
    r.stop = true;
  }
  if (r.worker.joinable()) r.worker.join();
  r.active = false;
  std::lock_guard lock(r.mutex);
  r.entries.clear();
  r.next = 0;
}

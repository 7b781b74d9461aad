#pragma once
// Beside each country's index, whether the holder's forces report to that country. The set
// entries are counted as they are written, whoever writes them: whether any is set is asked
// many times an hour of every country, and nearly always none is.
#include <cstddef>
#include <cstdint>

template <size_t N>
class ReportingFlags {
  static_assert(N < 65536);

 public:
  // One entry, read as its byte and written through the count.
  class Entry {
   public:
    operator uint8_t() const { return flags.bytes[index]; }
    Entry& operator=(uint8_t value) {
      flags.Set(index, value);
      return *this;
    }
    Entry& operator=(const Entry& other) { return *this = static_cast<uint8_t>(other); }

   private:
    friend class ReportingFlags;
    Entry(ReportingFlags& owner, size_t i) : flags(owner), index(i) {}
    ReportingFlags& flags;
    size_t index;
  };

  Entry operator[](size_t i) { return Entry(*this, i); }
  uint8_t operator[](size_t i) const { return bytes[i]; }
  bool Any() const { return set != 0; }
  void Clear() {
    for (uint8_t& b : bytes) b = 0;
    set = 0;
  }

 private:
  void Set(size_t i, uint8_t value) {
    set = static_cast<uint16_t>(set + (value != 0) - (bytes[i] != 0));
    bytes[i] = value;
  }

  uint8_t bytes[N] = {};
  uint16_t set = 0;
};

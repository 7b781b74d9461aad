#pragma once
// A relation record's war byte. Every change of any war byte moves one epoch, so an answer
// worked out from the war bytes stays good while the epoch is the one it was made at.
#include <cstdint>

class WarFlag {
 public:
  WarFlag() = default;
  WarFlag(const WarFlag&) = default;
  WarFlag& operator=(uint8_t value) {
    if (value != on) {
      on = value;
      NoteChange();
    }
    return *this;
  }
  WarFlag& operator=(const WarFlag& other) { return *this = other.on; }
  operator uint8_t() const { return on; }

  // Never 0, which marks an answer never worked out.
  static uint32_t GetEpoch() { return epoch; }
  // For a change the bytes cannot see, such as a country coming or going.
  static void NoteChange() {
    if (++epoch == 0) epoch = 1;
  }

 private:
  uint8_t on = 0;
  static inline uint32_t epoch = 1;
};

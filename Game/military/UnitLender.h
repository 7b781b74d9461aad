#pragma once
// The index of the country that lent a unit to its owner (military/Unit.h). Every live value is
// counted by index, so a country can tell at once that no unit names it, without walking the
// other countries' units.
#include <cstdint>

class UnitLender {
 public:
  explicit UnitLender(uint32_t index) : index_(index) { Count(index_, 1); }
  UnitLender(const UnitLender& other) : UnitLender(other.index_) {}
  ~UnitLender() { Count(index_, -1); }
  UnitLender& operator=(const UnitLender& other) { return *this = other.index_; }
  UnitLender& operator=(uint32_t index) {
    Count(index_, -1);
    index_ = index;
    Count(index_, 1);
    return *this;
  }
  operator uint32_t() const { return index_; }

  // How many live units hold the index; 0 for an index outside the country table.
  static uint32_t CountNaming(uint32_t index);

 private:
  static void Count(uint32_t index, int32_t change);

  uint32_t index_;
};

#pragma once
// The game's ministers by owner, in list order, for a walk over every country that changes no
// minister (a saved game's writing): one pass over the list instead of one per country. While
// one lives it is the Current one.
#include <cstdint>
#include <span>
#include <vector>

#include "core/List.h"

class Minister;

class MinistersByOwner {
 public:
  explicit MinistersByOwner(const List<Minister*>& ministers);
  ~MinistersByOwner();
  MinistersByOwner(const MinistersByOwner&) = delete;
  MinistersByOwner& operator=(const MinistersByOwner&) = delete;

  // The owner's ministers, none for an owner outside the country table.
  std::span<Minister* const> Of(int32_t owner) const;

  // The index that lives now, or none.
  static const MinistersByOwner* Current();

 private:
  // Every owner's ministers back to back, owner by owner; an owner's run starts at
  // starts_[owner] and ends where the next owner's starts.
  std::vector<Minister*> ministers_;
  std::vector<uint32_t> starts_;
  const MinistersByOwner* previous_;
};

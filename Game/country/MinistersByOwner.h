#pragma once
// The game's ministers by owner, in list order, for a walk over every country that changes no
// minister (a saved game's writing): one pass over the list instead of one per country. While
// one lives it is the Current one.
#include <cstdint>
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
  const std::vector<Minister*>& Of(int32_t owner) const;

  // The index that lives now, or none.
  static const MinistersByOwner* Current();

 private:
  std::vector<std::vector<Minister*>> byOwner_;
  const MinistersByOwner* previous_;
};

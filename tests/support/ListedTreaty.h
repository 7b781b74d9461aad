#pragma once
// A treaty of a kind between two countries, under a new id, in the game's treaty list: the
// stage of the cases that watch what treaties do.
#include <cstdint>

#include "core/Identity.h"
#include "rules/Treaty.h"

namespace qortest {

inline Treaty* ListedTreaty(uint32_t type, uint32_t first, uint32_t second) {
  auto* t = new Treaty(NewTypedId());
  t->Init(type);
  t->first = first;
  t->second = second;
  AddTreaty(t);
  return t;
}

}  // namespace qortest

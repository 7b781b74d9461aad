#pragma once
// The id registries for one test, unless they exist already.
#include "core/Identity.h"
#include "core/TypedId.h"

namespace qortest {

struct ScopedIdRegistries {
  bool made = !IdRegistriesExist();
  ScopedIdRegistries() {
    if (made) InitIdRegistries(kNullId, 0);
  }
  ~ScopedIdRegistries() {
    if (made) DestroyIdRegistries();
  }
  ScopedIdRegistries(const ScopedIdRegistries&) = delete;
  ScopedIdRegistries& operator=(const ScopedIdRegistries&) = delete;
};

}  // namespace qortest

#pragma once
// A nation. Its identity is the fixed id (3, country index); countries are never registered.
#include <cstdint>

#include "core/Identity.h"

inline constexpr int32_t kCountryCount = 284;

class Country : public FixedIdObject {
 public:
  explicit Country(uint32_t index) { SetId(TypedId(3, index)); }

  uint32_t GetIndex() const { return typedId.id; }
};

// The countries in play, indexed by country index; none where no country exists.
extern Country* CountryTable[kCountryCount];

// The country of an index; none where no country exists or the index lies outside the table.
Country* GetCountryByIndex(int32_t index);

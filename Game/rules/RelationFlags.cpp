#include "rules/RelationFlags.h"

#include "country/Country.h"

// So far only the at-war summary of each table follows from the records.
void RecomputeRelationFlags() {
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (Country* c = GetCountryByIndex(i)) c->relations.UpdateAtWarFlag();
}

#include "rules/RelationFlags.h"

// No relation tables exist yet, so there is nothing to rebuild.
void RecomputeRelationFlags() {}

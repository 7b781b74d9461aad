#pragma once
// Rebuilds the allied, at-war, co-belligerent and separate-peace flags of every country's
// relations from the alliances, wars and peace offers.
void RecomputeRelationFlags();

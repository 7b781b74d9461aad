#pragma once
#include "DataFolder.h"

namespace sample {

// The intro film "avi\kqintro.avi": a few seconds of a globe-blue screen with a sweeping band,
// to three rising notes.
void WriteFilms(DataFolder& out);

}  // namespace sample

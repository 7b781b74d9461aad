#pragma once
#include <cstdint>

#include "DataFolder.h"

namespace sample {

// The 31 division and 27 brigade model files, each model block built by the game's own
// writer, and db\building_costs.txt, all in the editor's layout.
void WriteUnitModels(DataFolder& out);
void WriteBuildingCosts(DataFolder& out);
// config\unit_names.csv (class texts, model names) and config\models.csv (names one
// country uses instead): rows of a tag, ten language columns and the editor's "X".
void WriteUnitNames(DataFolder& out);
// The number of models of a division type.
int ModelGenerations(int32_t divisionType);
// gfx\interface\models: a silhouette of its service for every division model (44 x 44),
// one illustration of every division (192 x 104) and brigade class (96 x 56), and the own
// pictures of two countries, Germany's with a gap in its model numbers.
void WriteModelPictures(DataFolder& out);

}  // namespace sample

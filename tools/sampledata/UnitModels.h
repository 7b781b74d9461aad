#pragma once
#include "DataFolder.h"

namespace sample {

// The 31 division and 27 brigade model files, each model block built by the game's own
// writer, and db\building_costs.txt, all in the editor's layout.
void WriteUnitModels(DataFolder& out);
void WriteBuildingCosts(DataFolder& out);
// config\unit_names.csv (class texts, model names) and config\models.csv (names one
// country uses instead): rows of a tag, ten language columns and the editor's "X".
void WriteUnitNames(DataFolder& out);
// gfx\interface\models: a small picture and an illustration of every model, brigade
// illustrations, and Germany's own armour pictures with a gap in its model numbers.
void WriteModelPictures(DataFolder& out);

}  // namespace sample

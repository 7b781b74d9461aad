#pragma once
#include "DataFolder.h"

namespace sample {

// The tables and technology trees the editor opens beside the world files: country tags
// and names, province names, expansion and technology texts, and the nine trees. Trees
// are written through the editor's own writer, so an unedited save leaves them as they
// are. Runs after the world, whose province table it names.
void WriteEditorTables(DataFolder& out);

}  // namespace sample

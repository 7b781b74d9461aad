#pragma once
// The tutorial: the chapter screen's texts, the scripts of the six chapters with their
// message texts, and the dark screen's pictures.
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> TutorialTexts();
// The dark screen's box band, the Enter button and the tutorial palette.
void WriteTutorialPictures(DataFolder& out);
// db\tutorial.csv (chapter 1, with arrows on the capital province) and db\tutorial2..6.csv.
void WriteTutorialScripts(DataFolder& out, int capitalProvince);
// The script file of a chapter: empty for chapter 1, which reads the default script.
std::string TutorialScriptOf(int chapter);

}  // namespace sample

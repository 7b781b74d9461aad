#pragma once
// The intelligence panel: its background and frame, the espionage action panels' pictures,
// its texts, and the spy networks of the 1936 scenario.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the tests look for: the panel's background and the funding panel's picture.
inline constexpr Rgb kIntelligenceBackgroundColour{46, 58, 66};
inline constexpr Rgb kSpyDefencePanelColour{58, 76, 92};

void WriteIntelligencePanelPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> IntelligencePanelTexts();
// The spies the countries of the 1936 scenario keep abroad and at home.
void AddSpies1936();

}  // namespace sample

#pragma once
// The statistics ledger: its book background, the page-turning buttons, the table frame's
// eleven pieces, and the texts of its titles and columns. The background is one flat
// colour the tests look for.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

inline constexpr Rgb kLedgerPaperColour{222, 210, 178};
inline constexpr Rgb kLedgerFrameColour{70, 52, 30};

void WriteLedgerPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> LedgerTexts();

}  // namespace sample

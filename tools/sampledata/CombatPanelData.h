#pragma once
// The combat panels, their division plates and the battle list: pictures and texts.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The flat colours the tests look for.
inline constexpr Rgb kCombatPlateColour{96, 132, 168};
inline constexpr Rgb kBattlePlateColour{172, 150, 112};
inline constexpr Rgb kCombatUnitBackgroundColour{52, 58, 48};
// The modifier icon of row entry 0..48 of the combat panel's table.
inline constexpr Rgb ModifierIconColour(int entry) {
  return {static_cast<std::uint8_t>(20 + 4 * entry), static_cast<std::uint8_t>(230 - 4 * entry),
          static_cast<std::uint8_t>(100 + (entry * 37) % 120)};
}

// Every picture the panels load, each its own flat colour with its frames side by side.
void WriteCombatPanelPictures(DataFolder& out);
// Their texts; the placeholders take the panels' arguments.
std::vector<std::pair<std::string, std::string>> CombatPanelTexts();

}  // namespace sample

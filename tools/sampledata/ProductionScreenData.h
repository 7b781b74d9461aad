#pragma once
// The production screen: its background and the overlay that covers it when the rules
// switch production off, the create plates, the large resource icons, the queue's lamps and
// priority buttons, the automation window, the unit and installation panes with their
// pictures, the trade-agreement rows, and their texts. Each in a flat colour of its
// own, which the tests look for.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

inline constexpr Rgb kProductionBackgroundColour{58, 66, 60};
inline constexpr Rgb kCreatePlateColour{200, 176, 120};
inline constexpr Rgb kProductionOverlayColour{90, 40, 40};
inline constexpr Rgb kLampGreen{20, 210, 40}, kLampYellow{240, 220, 20}, kLampRed{220, 30, 30};
inline constexpr Rgb kPriorityTopColour{60, 120, 200};
inline constexpr Rgb kAutomationColour{50, 60, 90};
inline constexpr Rgb kUnitPaneColour{64, 80, 92};
inline constexpr Rgb kInstallationPaneColour{96, 84, 70};

// A button's four frames (normal, highlighted, pressed, disabled) in shades of one colour;
// the disabled frame is grey.
Canvas FlatButton(int w, int h, Rgb face);
void WriteProductionScreenPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> ProductionScreenTexts();

}  // namespace sample

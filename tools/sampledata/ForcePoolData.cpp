#include "ForcePoolData.h"

namespace sample {

void WriteForcePoolPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  // Four frames side by side: normal, highlighted, pressed, disabled.
  Canvas cancel(4 * 16, 16, kPoolCancelColour);
  const double shade[] = {1.0, 1.12, 0.8, 0.55};
  for (int f = 0; f < 4; ++f) cancel.FillRect(f * 16, 0, 16, 16, Scale(kPoolCancelColour, shade[f]));
  out.Write(in + "btn_prio_cancel.bmp", EncodeBmp24(cancel));
  // gfx\interface\hr.bmp, the deploy panel's rule, is the group panels' divider.
}

std::vector<std::pair<std::string, std::string>> ForcePoolTexts() {
  return {
      {"FORCEPOOL_TITLE", "Force pool"},
      {"DEPLOY_TITLE", "Deployment"},
      {"DEPLOY_TARGETS", "Targets, or a click on the map:"},
      {"DEPLOY_TO_PROV", "Click a province on the map to place it"},
      {"DEPLOY_TO", "%s goes to:"},
      {"DISBAND_BRIGADE", "Disband this brigade"},
      {"DEV_DEPLOY_IRO", "Click to deploy"},
      {"DEV_REDEPLOY_T_IRO", "On its way to its new base"},
      {"DIV_REDEP", "(to %s)"},
  };
}

}  // namespace sample

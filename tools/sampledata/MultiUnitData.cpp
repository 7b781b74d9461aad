/*
 * Paints the divider and the merge button on canvases, encodes them as 24-bit bitmaps and supplies
 * the panels' texts. With no palette in these pictures, see-through parts are marked by the colour
 * kKey.
 */
#include "MultiUnitData.h"

namespace sample {

void WriteMultiUnitPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  Canvas rule(256, 4, kKey);
  rule.FillRect(0, 1, 256, 2, kDividerColour);
  out.Write(in + "hr.bmp", EncodeBmp24(rule));
  // Four frames side by side: normal, highlighted, pressed, disabled.
  Canvas merge(36 * 4, 36, kMergeButtonColour);
  // Factors on the base colour: 0.55 turns {200, 140, 40} into about {110, 77, 22}. The first must
  // stay 1.0, or no frame shows the exact colour that the tests look for.
  const double shade[] = {1.0, 1.12, 0.8, 0.55};
  for (int f = 0; f < 4; ++f) merge.FillRect(f * 36, 0, 36, 36, Scale(kMergeButtonColour, shade[f]));
  out.Write(in + "button_merge.bmp", EncodeBmp24(merge));
}

std::vector<std::pair<std::string, std::string>> MultiUnitTexts() {
  return {
      {"MUW_LAND", "%d corps, %d divisions"},
      {"MUW_AIR", "%d air groups, %d wings"},
      {"MUW_SEA", "%d fleets, %d ships"},
      {"UIW_REORG_IRO", "Move divisions between the two units"},
      {"UIW_REORG_DIS_IRO", "Reorganising needs exactly two units together that may act"},
      {"UIW_MERGE_IRO", "Merge the units into the first"},
      {"UIW_MERGE_DIS_IRO", "Only units together that may act can merge"},
      {"UIW_MERGE_AIR_DIS_IRO", "Too many wings for one air group"},
      {"REORG_AIR_CAP_SIZE", "An air group holds at most %d wings"},
      {"REORG_TO", "Move to %s"},
  };
}

}  // namespace sample

#pragma once
// A pie chart rendered into its own 16-bit image: one sector per segment, each sector's
// angle proportional to its value, with an optional picture drawn over the pie.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/List.h"
#include "engine/Drawable.h"

#pragma pack(push, 1)
struct PieSegment {
  uint16_t colour;  // in the display's pixel format
  float value;
};
#pragma pack(pop)
static_assert(sizeof(PieSegment) == 6);
static_assert(offsetof(PieSegment, value) == 2);

class PieChart : public Drawable {
 public:
  PieChart(int32_t width, int32_t height, const char* overlayPath);
  ~PieChart() override;

  // Redraws the pie from the segments.
  void Render();
  // Frees the segment records and empties the list.
  void Clear();

  // Users append records made with new; the chart frees them.
  List<PieSegment*> segments;
  std::unique_ptr<Drawable> overlay;
};

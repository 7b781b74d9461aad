#pragma once
// A selected unit's route over the map: a smooth band from the unit through every province
// of its path to an arrowhead, coloured by the kind of order, its travelled part lighter.
// It grows towards the goal when shown and shortens at the front at each arrival.
#include <cstdint>
#include <vector>

#include "engine/UIElement.h"

class CImage;
class CKQEvent;
class Unit;

enum OrderKind : int32_t { kOrderMove = 0, kOrderAttack = 1, kOrderRetreat = 2, kOrderSupport = 3 };
inline constexpr int32_t kOrderKinds = 4;
inline constexpr int32_t kSamplesPerSegment = 12;
inline constexpr int32_t kPathOverlayPriority = 350;

// Fills the dark and light colour tables from the palettes "<kind>_dark.bmp" and
// "<kind>_light.bmp"; run at each game start.
void LoadOrderColours();
void FreeOrderColours();
const uint16_t* GetOrderColours(int32_t kind, bool light);

// Compass code 0..7 of a step along the vector (y grows downwards).
int32_t GetDirectionOfVector(float dx, float dy);
// A horizontal map difference taken the shorter way across the east-west seam.
int32_t WrapMapDx(int32_t dx);

struct PathPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t direction = 0;
  uint8_t visible = 0;
  float tangentX = 0.0f;
  float tangentY = 0.0f;
};

struct CurveSample {
  int32_t leftX, leftY, rightX, rightY, centreX, centreY;
};

class UnitPathOverlay : public UIElement {
 public:
  explicit UnitPathOverlay(Unit* owner);
  ~UnitPathOverlay() override;
  UnitPathOverlay(const UnitPathOverlay&) = delete;
  UnitPathOverlay& operator=(const UnitPathOverlay&) = delete;

  // Animation ticks reveal more of the band; never consumed.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  void AddPoint(int32_t x, int32_t y, bool visible);
  void BuildCurve();
  void RemoveFirstPoint();
  void Show(bool grow);
  void Hide();
  void Clear();
  void UpdateProgress(int32_t ticks);
  // Which colours the band takes now.
  int32_t GetOrderKind() const;
  // Draws the band into the image (the back buffer when none), moved by the shift.
  void DrawBand(int32_t shiftX, int32_t shiftY, CImage* target = nullptr);

  const std::vector<PathPoint>& GetPoints() const { return points; }
  const std::vector<CurveSample>& GetSamples() const { return samples; }
  int32_t GetSampleCount() const { return static_cast<int32_t>(samples.size()); }
  int32_t revealed = 0;
  int32_t travelled = 0;
  int32_t segmentsDone = 0;
  int32_t routeSegments = 0;
  uint8_t shown = 0;

 private:
  std::vector<PathPoint> points;
  std::vector<CurveSample> samples;
  Unit* unit;  // the owner
};

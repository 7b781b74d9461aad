#pragma once
// The image everybody instantiates: CImageBase with a pen for the line and shape
// primitives.
#include <cstdint>

#include "engine/CImageBase.h"

// A circular arc between two points, as the curved order arrows use it.
struct Arc {
  static Arc FromChord(Point start, Point end, double angle);
  void Offset(int32_t dx, int32_t dy);

  double startAngle = 0;
  double endAngle = 0;
  int32_t radius = 0;
  Point startPoint;
  Point endPoint;
  Point centre;
  Rect bounds;
  int32_t diagonalOffset = 0;
};

class CImage : public CImageBase {
 public:
  CImage();
  CImage(const char* path, int32_t kind, int32_t flag = 0);
  CImage(int32_t width, int32_t height, int32_t bits, int32_t kind);

  // Lines.
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void DrawLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t index);
  void DrawThickLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void DrawXorLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t startMode, int32_t endMode);

  // Shapes.
  void FillTriangle8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t index);
  void FillTriangle16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint16_t colour);
  void FillShadedTriangle(Point p1, Point p2, Point p3, int32_t value1, int32_t value2, int32_t value3,
                     const uint16_t* ramp, int32_t offsetX, int32_t offsetY);
  void DrawArc8(const Arc& arc);
  void XorFillColumns(Point topLeft, Point bottomRight);
  void FloodFill16(int32_t x, int32_t y, uint16_t colour);
  void FloodFill8(int32_t x, int32_t y, uint8_t index);

  // Shading of rectangles (16-bit images).
  void DarkenRect(const Rect& rect);
  void ScaleRectColors(const Rect& rect, double redFactor, double greenFactor, double blueFactor);
  void RecolorRect(const Rect& rect, int32_t level);

  uint8_t penIndex = 0;
  uint16_t penColor = 0;

 private:
  template <typename Plot>
  void WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot plot);
  // A line in one pen value, end points clamped into the image.
  template <typename Pixel>
  void DrawClampedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Pixel value);
  void FillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint16_t value,
                    bool wide);
};

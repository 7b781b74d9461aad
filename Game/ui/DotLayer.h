#pragma once
// Small dots on the provinces of the world map: where the player's armies, fleets or air
// units are when asked, otherwise (at war) the player's contested provinces with fighting.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/UIElement.h"

class Country;
class Drawable;
template <class T>
class List;
class Unit;

class DotLayer : public UIElement {
 public:
  static constexpr int32_t kFighting = 0;
  static constexpr int32_t kArmies = 1;
  static constexpr int32_t kFleets = 2;
  static constexpr int32_t kAirUnits = 3;
  static constexpr int32_t kSingleDots = 4;
  static constexpr int32_t kNeighbours = 5;
  static constexpr int32_t kRed = 0;
  static constexpr int32_t kPink = 1;
  // The draw list's place, directly above the local player's first phase.
  static constexpr int32_t kDrawPriority = 2152;

  explicit DotLayer(Country* owner);
  ~DotLayer() override;

  // Takes no events.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  // A new, empty dot list, filled for the unit modes 1 to 3.
  void Show(int32_t newMode);
  void AddDot(int32_t province, int32_t colour);
  // The reset to mode 0, ten game days from now, on this machine only.
  void CancelLater();
  // The locations of the list's units of one kind, in the colour.
  void AddLandUnits(List<Unit*>& units, int32_t colour);
  void AddNavalUnits(List<Unit*>& units, int32_t colour);
  void AddAirUnits(List<Unit*>& units, int32_t colour);
  void AddTransportFleets(List<Unit*>& units, int32_t colour);
  // Every neighbour of the province in red; only in mode 5.
  void AddNeighbours(int32_t province);
  // What Draw draws this frame, as dot entries: nothing unless a map panel is shown; the
  // stored dots outside mode 0; in mode 0 at war, a red dot on each of the owner's contested
  // provinces with a battle under way.
  std::vector<uint32_t> CollectDots() const;
  // The dot of the colour at the screen point of a map point.
  void DrawDotAt(int32_t mapX, int32_t mapY, int32_t colour);

  int32_t mode = kFighting;
  Country* owner = nullptr;  // not owned
  std::unique_ptr<Drawable> redDot;
  std::unique_ptr<Drawable> pinkDot;
  // Province id in the low 16 bits, colour in the high 16; 0 is skipped.
  std::vector<uint32_t> dots;

 private:
  template <class Test>
  void AddUnits(List<Unit*>& units, int32_t colour, Test test);
};

// The layer of the game screen's slot; none outside a game.
DotLayer* GetDotLayer();

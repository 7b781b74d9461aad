#pragma once
// What the map and the provinces ask of the local player's country. The country lives in
// the interface layer, which derives it from this and hands it out through the local
// player's side (world/LocalPlayerSide.h).
#include <cstdint>

#include "core/List.h"
#include "core/TypedId.h"

class Country;
class Development;
class Division;
class Sprite;
class Unit;

class MapPlayer {
 public:
  virtual ~MapPlayer();
  // The shared resource icon the provinces place and draw once per icon; made on first use.
  Sprite* GetResourceIcon();
  // The current sidebar panel is a map panel: edge scrolling works only then.
  virtual bool IsMapPanelActive() const = 0;
  virtual bool CanCommandUnit(const Unit* unit) const = 0;
  // The player's own country record; none in a test's stand-in.
  virtual Country* GetCountry() { return nullptr; }
  // Sets every province's visible flag (fog of war).
  virtual void UpdateVisibility() {}
  // The item chosen for building and the division chosen for deployment, kept by identity:
  // none while not chosen, nor once the object is gone from the registry.
  void SetDeployItem(Development* item);
  Development* GetDeployItem() const;
  void SetCurrentDivision(Division* division);
  Division* GetCurrentDivision() const;
  TypedId deployItemId;
  TypedId currentDivisionId;
  // A box selection is being dragged out.
  virtual bool IsDragSelecting() const { return false; }
  // A unit is being destroyed: nothing of the player may keep pointing at it.
  virtual void ForgetUnit(const Unit* /*unit*/) {}
  // The pictures the unit stacks borrow: the selection marker and the marks of a fleet with
  // armies (air false) or air units (true) aboard; none by default.
  virtual Sprite* GetSelectionMarker() { return nullptr; }
  virtual Sprite* GetCarriedUnitsPicture(bool /*air*/) { return nullptr; }

  uint8_t tutorialScrollLock = 0;  // while set, arrow keys and edge scrolling do nothing
  int32_t tutorialCounter = 0;     // counts the player's scrolling in a tutorial
  int32_t scrollBlocking = 0;      // edge scrolling is off while not 0

  // The player's unit groups: index 0..8 under the keys group1..group9, index 9 under group0.
  static constexpr int kUnitGroups = 10;
  List<TypedId>* GetUnitGroup(int index) { return index >= 0 && index < kUnitGroups ? &unitGroups[index] : nullptr; }
  // The tutorial's step count a saved game keeps, and read back: step n runs next. Only the
  // tutorial has steps.
  virtual void SkipToStep(uint32_t /*step*/) {}
  virtual uint32_t GetTutorialStep() const { return 0; }

 private:
  List<TypedId> unitGroups[kUnitGroups];
  Sprite* resourceIcon = nullptr;  // owned
};

// The local player's country; none without the local player's side or outside a game.
MapPlayer* GetMapPlayer();

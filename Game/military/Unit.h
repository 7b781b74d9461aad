#pragma once
// A land, air or naval unit on the map: a stack of divisions under one owner.
#include <cstdint>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "military/UnitStack.h"

class Country;
class Division;
class Leader;
class Province;
class NavalUnit;
class AirUnit;

class Unit : public NamedObject, public RegisteredObject {
 public:
  // Registers under the given id; the null id takes a new one.
  Unit(const TypedId& id, Country* unitOwner);
  ~Unit() override;

  using NamedObject::HandleEvent;

  virtual bool IsLand() const { return false; }
  virtual bool IsNaval() const { return false; }
  virtual bool IsAir() const { return false; }
  virtual NavalUnit* AsNavalUnit() { return nullptr; }
  virtual AirUnit* AsAirUnit() { return nullptr; }
  // The stack where the unit stands: its province's, or for a land unit aboard a transport
  // the one the transport names.
  virtual UnitStack* GetLocationUnits();
  // The division count; 0 for an empty unit.
  virtual uint32_t GetTransportWeight() const { return divisions.GetCount(); }
  // The units standing in the unit's province; none when the unit is not on the map.
  virtual List<Unit*>* GetProvinceUnits();
  virtual void Deselect() { isSelected = 0; }

  Province* GetProvince() const;
  // The controlling country; the owner when no other country controls the unit.
  Country* GetController() const { return controller ? controller : owner; }

  // Takes the unit out of its old province and into the new one (Province::AddUnit decides
  // where it stands there).
  void PlaceIn(uint32_t provinceId);

  uint32_t location = 0;  // province id; 0 when not on the map
  Country* owner;
  Country* controller = nullptr;
  Leader* leader = nullptr;       // the commander; not owned
  UnitStack* aboard = nullptr;    // the stack a carried unit stands in
  List<uint16_t> movePath;        // empty while the unit is not moving
  List<TypedId> battles;          // empty while the unit is in no battle
  List<Division*> divisions;      // owned
  uint8_t ignoreEvents = 0;       // set while the unit is being removed; no province takes it in
  uint8_t isSelected = 0;         // picked by the local player
};

class LandUnit : public Unit {
 public:
  using Unit::Unit;
  bool IsLand() const override { return true; }
};

class NavalUnit : public Unit {
 public:
  using Unit::Unit;
  bool IsNaval() const override { return true; }
  NavalUnit* AsNavalUnit() override { return this; }
  // The unit stands in the fleet's province or next to it, and the fleet has room for it.
  bool CanEmbark(Unit* unit) const;

  uint32_t transportRoom = 0;  // free room, in divisions
};

class AirUnit : public Unit {
 public:
  using Unit::Unit;
  bool IsAir() const override { return true; }
  AirUnit* AsAirUnit() override { return this; }
  // The wings' transport capacity minus what is already carried covers the unit's weight.
  bool HasRoomFor(Unit* unit) const;

  List<Unit*> carried;  // not owned
};

#pragma once
// A convoy: a country's regular shipping between two of its provinces. Each province on the
// route lists it; its country keeps it in its list of convoys. Once a day it ships the
// resources of an area overseas home, or supplies and oil from home to an area overseas.
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "rules/ResourceBundle.h"

class Area;
class Country;
class Province;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

class Convoy final : public RegisteredObject {
 public:
  Convoy(uint32_t countryIndex, uint32_t start, uint32_t end)
      : country(countryIndex), start_province(start), end_province(end) {}
  // One read from a country block: Load gives it its id and route.
  explicit Convoy(uint32_t countryIndex) : country(countryIndex) {}
  // Leaves the convoy lists of the provinces on its route.
  ~Convoy() override;

  Country* GetOwner() const;
  uint32_t GetStartProvince() const { return start_province; }
  uint32_t GetEndProvince() const { return end_province; }
  Province* GetStartProvinceRecord() const;
  Province* GetEndProvinceRecord() const;

  // Oil and supplies from home; nothing else.
  void MakeSupplyConvoy();
  bool IsSupplyConvoy() const { return supplies != 0; }
  bool HasNoRoute() const { return route.GetCount() < 2; }
  bool RouteContains(uint32_t province) const;

  // The transports the route needs: one per province and one more, half again for each end
  // owned by an enemy, twice that for a supply convoy.
  int32_t GetTransportsNeeded() const;
  // Enough transports on a usable route between two ends held by the owner or its puppets.
  bool HasEnoughTransports() const;
  // A supply convoy, or an oil convoy that starts in the owner's home area.
  bool IsFromHomeArea() const;
  // The same, given the owner's home area (the control area of its capital; none without an
  // owner): a walk over the owner's convoys looks it up once.
  bool IsFromHomeArea(const Area* ownerHome) const;
  bool IsDestinationStocked() const;
  bool NeedsOil() const;
  bool NeedsSupplies() const;
  // A sea province of the route is closed to the owner, or cut off from the start's port.
  bool IsRouteBlocked() const;

  // A supply convoy with a route joins the areas of its two ends for its owner's supply
  // draws: the owner lists it among the objects supplies travel through (tracked_objects2)
  // while it is one. Called whenever the route, the cargo or the owner changes; the list is
  // never saved, so reading the convoys builds it again.
  void UpdateSupplyRoute();
  // Each of the areas is that of one end, both ends lying in an area. The areas are looked
  // up at each question: they change with every change of a province's controller.
  bool JoinsAreas(const Area* first, const Area* second, const Area* third) const;

  // The day's work, when HasEnoughTransports: what the start area produces, then the
  // shipping from the start to the end.
  void UpdateSourceProduction();
  void DailyTransfer();

  // The computer opponent's targets. `fromHome` is IsFromHomeArea, when the caller has it.
  void ComputeWantedTransports() { ComputeWantedTransports(IsFromHomeArea()); }
  void ComputeWantedTransports(bool fromHome);
  void ComputeWantedEscorts();
  // The escort strength a raider meets on one province of the route.
  float GetDefenceValue() const;

  // The convoy's own events: ships added and taken, route, cargo, losses and priority.
  int HandleEvent(CKQEvent* event) override;

  // The convoy block after its opening brace, up to and including the closing one; other
  // keys are passed over. 0, or -2 when the route has fewer than two provinces (the
  // caller drops the convoy). Without an id it takes a new one.
  int32_t Load(ScriptReader& reader);
  ScriptBlockNode* Save() const;
  // The children of Save's block.
  void WriteRecord(ScriptChildSink& block) const;

  uint32_t country = 0;  // the owner's index
  uint32_t start_province = 0;
  uint32_t end_province = 0;
  List<uint32_t> waypoints;  // what the player asked the route to pass; not saved
  List<uint32_t> route;      // province ids, start to end
  int32_t transports = 0;
  int32_t escorts = 0;
  uint8_t oil = 1, rare_materials = 1, metal = 1, supplies = 0, energy = 1;  // the cargo carried
  GameDate attack;  // the last losses
  // The start area's daily oil, energy, rare materials and metal, as last worked out.
  ResourceBundle sourceProduction;
  // The computer opponent's targets.
  int32_t wantedTransports = 0;
  int32_t wantedEscorts = 0;
  // What the last day shipped: oil, rare materials, metal, supplies, energy.
  float lastCargo[5] = {};

 private:
  void OnLosses(CKQEvent* event);
  void OnPath(CKQEvent* event);

  // The country whose tracked_objects2 lists the convoy; none while it is not a supply route.
  Country* supplyRouteOf_ = nullptr;
  // Takes the route's sea checks again unless they are those of the route's version, the sea
  // layout's epoch and the port sea.
  void TakeSeaChecks(uint32_t portSea) const;

  // What IsRouteBlocked must ask of the route's sea provinces, in route order: a convoy waiting
  // for transports asks daily. Open sea away from the straits is closed to nobody, and a
  // passage within one region, or between two regions no strait closes, is open to all: such
  // provinces are not asked. A sea route from a start whose port sea is no sea is blocked
  // whoever sails it.
  mutable std::vector<uint32_t> enterChecks_;  // CanEnterProvince
  mutable std::vector<uint32_t> sailChecks_;   // CanSailBetween from the port sea
  mutable bool blockedByLayout_ = false;
  mutable uint64_t seaRouteVersion_ = 0;
  mutable uint32_t seaRouteEpoch_ = 0;
  mutable uint32_t seaRoutePort_ = 0;
};

// A list entry as a convoy, or none. Nothing derives from Convoy, so the entry's own type is
// compared instead of cast: the daily deliveries look through every country's convoys.
inline Convoy* AsConvoy(RegisteredObject* object) {
  return object && typeid(*object) == typeid(Convoy) ? static_cast<Convoy*>(object) : nullptr;
}
inline const Convoy* AsConvoy(const RegisteredObject* object) {
  return object && typeid(*object) == typeid(Convoy) ? static_cast<const Convoy*>(object) : nullptr;
}
// The objects of a country's tracked_objects2 are its supply convoys.
inline const Convoy* TrackedConvoy(const void* object) { return static_cast<const Convoy*>(object); }

// Convoys are kept by their countries, not by the areas they join: every country's list is
// walked by index, which every machine holds alike. A convoy that starts (or, with `ending`,
// ends) in the area; of `owner` only when one is given; of one kind only when `fromHome` is 0
// or 1 (-1 takes both).
bool HasConvoyIn(const Area& area, bool ending, const Country* owner = nullptr, int fromHome = -1);
// Called by whoever writes a convoy's start or end directly: the answers above keep the ends.
void NoteConvoyEndsMoved();

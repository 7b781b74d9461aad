#pragma once
// A province record of the map. Its identity part is (4, province id); event delivery finds
// it through the province array, not through a registry. Record 0 is no province, 1..2607
// are the provinces of the province table, 2608..2611 the boundary pseudo-provinces.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "core/GamePoint.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/Prefetch.h"
#include "engine/UIElement.h"
#include "rules/Construction.h"
#include "rules/ProvinceImprovement.h"
#include "rules/ResourceBundle.h"
#include "world/PortMarker.h"

class CImage;
class CKQEvent;
struct MapRect;
struct ProvinceMarkers;
class Country;
class Font;
class Unit;
class Division;
struct BombardDamagePayload;
class UnitStack;
class Area;
class CountryArea;
class Combat;
class Development;
class Convoy;
class ExcelFile;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

inline constexpr uint32_t kProvinceRecordCount = 2612;
// The game's loops over all provinces stop here; the pseudo-provinces lie above.
inline constexpr uint32_t kProvinceCount = 2608;

// Building kinds of the improvement slots.
enum ImprovementKind : int32_t {
  kIndustry = 1,
  kCoastalFort = 2,
  kLandFort = 3,
  kAntiAir = 4,
  kInfrastructure = 5,
  kAirBase = 6,
  kNavalBase = 7,
  kRadarStation = 8,
  kNuclearReactor = 9,
  kRocketTest = 10,
};

// Terrain codes; 8 and 9 are the sea codes.
inline constexpr int32_t kTerrainOcean = 8;
inline constexpr int32_t kTerrainRiver = 9;
// Terrain code of a record that is no real province: it cannot be selected.
inline constexpr int32_t TERRAIN_NONE = 10;

// One entry of the province graph (its first 12 bytes as in map\adjacent.tbl).
struct NeighbourEntry {
  int32_t id = 0;
  int32_t kind = 0;  // 0 border, 1 river crossing, 2 sea crossing, 3 canal, 4 impassable
  int32_t through = 0;  // a province the connection passes through; 0 for none
  // The path search's memo of the step's map distance and the squared span it is the root
  // of; never stored.
  mutable int32_t span_squares = -1;
  mutable float span_distance = 0.0f;
  // The path search's memo of the entry's sea facts: (sea layout epoch << 2) | (leads into
  // sea << 1) | (a fleet may pass along it: the sea and port test); 0 until taken. Never stored.
  mutable uint32_t sea_passage = 0;
};
inline constexpr int32_t kNeighbourImpassable = 4;

// Aligned to cache lines, so that the fields a walk over every record reads lie in one line of
// each (see the fields). Nothing derives from it: every record of the array is a Province.
class alignas(64) Province final : public UIElement, public IdentifiedObject {
 public:
  Province();
  ~Province() override;

  // Events addressed to (4, id) reach the record here.
  int HandleEvent(CKQEvent* event) override;
  // Whether HandleEvent does anything with an event of the type: the map offers a province
  // only these, instead of every event to every province.
  static bool TakesEventType(uint16_t type);
  // Draws the unit stack and the weather.
  int Draw(uint32_t arg) override;
  // Empties the record of a finished game's battles, constructions and units.
  virtual void ClearForNewGame();
  // The rest of a province block after its id, up to and including the closing brace;
  // manpower above 100 is the fatal "Out of range Manpower". Maxima never stay below the
  // outputs read.
  int32_t Load(ScriptReader& reader);
  // The province block, id first; the caller holds it. Only for a record HasSavedState.
  ScriptBlockNode* ToScriptNode() const;
  // Its children, written as they are made.
  void WriteRecord(ScriptChildSink& block) const;
  // Has the buildings, which lie apart in memory, fetched ahead of WriteRecord: a writer asks
  // for the next province's while it writes this one.
  void FetchBuildings() const;
  // Whether a saved game writes the record: never out of play or without an area.
  bool HasSavedState() const;

  uint32_t GetId() const { return typedId.id; }

  // Sets the fields a new table row refills; keeps the units, constructions, neighbours,
  // map points and geography.
  void Reset();

  // Fills the record from the row of db\province.csv the table stands at, and files it
  // under its area, region and continent; first is set for row 0 only. A row whose id is
  // not its row number (the record keeps its reset state) or that ends before its 35 fields
  // (the fields read stay) is reported without reading on into the next line. False only
  // at the end of the file.
  bool ReadTableRow(ExcelFile& table, bool first, uint32_t row);

  // The province graph: stores an entry at index of the array and sets the crossing,
  // coastal and shore flags; adds one in front of the river-province entries.
  void SetNeighbour(int32_t index, const NeighbourEntry& entry);
  void AddNeighbour(const NeighbourEntry& entry);
  // Replaces the whole list; the usable entries come first.
  void SetNeighbours(const NeighbourEntry* entries, int32_t stored, int32_t usable);
  // Over the usable neighbours, skipping impassable ones.
  bool BordersOwnedAndControlledBy(const Country* country) const;
  bool BordersControlledBy(const Country* country) const;
  bool BordersOwnedBy(const Country* country) const;
  // A neighbour is controlled by a country at war with this province's controller; with
  // withUnits, only one that holds units counts.
  bool BordersEnemy(bool withUnits) const;
  // Both without a controller counts as the same.
  bool HasSameController(uint32_t id) const;
  // Sea passage through the straits and canals their guard provinces close.
  bool IsCanalClosedTo(const Country* country) const;
  bool CanPassSeaRegion(const Country* country, uint32_t entered) const;
  bool CanSailBetween(const Country* country, uint32_t other) const;
  // The stored naval distance; 0 when either province has no naval index.
  float GetNavalDistance(uint32_t other) const;

  // Ownership and control (ProvinceOwnership.cpp). The plain setters keep only the
  // countries' lists; loading and country set-up use them.
  // `listed`: the country's list holds the province already (a game being read), so it is
  // not searched for there.
  void SetOwner(Country* country, bool listed = false);
  void SetControllerOnLoad(Country* country, bool listed = false);
  // The full change of controller: captured (taken by force) costs the province its
  // resources and most of its buildings and moves belligerence; reactors and rocket sites are
  // lost either way; a supply capital hands over a quarter of five stockpiles.
  void SetController(Country* country, uint8_t captured);
  // The full change of owner; without keepUnits the old owner's own units here are disbanded.
  void ChangeOwner(Country* country, uint8_t keepUnits);
  // The effective revolt risk 0..100 after the garrison's suppression; 0 without owner or
  // controller.
  int32_t UpdateRevoltRisk();
  // "PARTISAN_EXPL" with the risk and the suppression; one buffer, overwritten by the next call.
  const char* GetPartisanText();
  // The province's worth to a country, at least 1; 0 for none.
  float GetWorth(const Country* country) const;
  float GetValueFor(const Country* country) const;
  // The clock's control rules: control returns to an owner at peace, an empty unbuilt
  // province falls to an enemy neighbour (hourly); an empty one without infrastructure
  // changes owner (daily); the base revolt risk decays (monthly).
  void CheckControlHourly();
  void CheckEmptyProvinceDaily();
  void DecayRevoltRisk();
  // The last change of controller; none for the zero date.
  const GameDate& GetControlDate() const { return control; }
  void SetControlDate(const GameDate& date);
  // In hours, at or after the control date of every province the map walks: while the game
  // date is at or past it, the frame tick has no control date to pull back.
  static int32_t GetControlDateBound() { return controlDateBound; }
  // The frame tick's work of the province: a control date after today pulled back to today,
  // the building sites' bars stepped.
  void OnTickLoop(CKQEvent* event);
  // A site was added to the building sites' list: the frame tick steps the list from now on.
  void NoteSiteAdded() { SetHasSites(true); }
  // The ids of the array's records whose sites' list may hold a node, in id order: while no
  // control date is after today, the frame tick has work for these alone.
  static const std::vector<uint32_t>& GetSiteRecords() { return siteRecords; }
  // After a walk of every province the map walks, none has a control date after today.
  static void NoteControlDatesPulledBack(const GameDate& today) {
    controlDateBound = std::min(controlDateBound, today.ToHours());
  }

  // The clock's upkeep (ProvinceUpkeep.cpp).
  void OnHour();
  void OnDay();
  void OnMonth();
  void OnGameStarted();

  // A naval unit goes to the port when there is one; others to the unit stack, the local
  // player's first. Nothing for a unit being removed, one already in the stack, or record 0.
  void AddUnit(Unit* unit);
  void RemoveUnit(Unit* unit);
  bool HasUnits() const;
  UnitStack* GetUnits() { return units; }

  // Map colour (ProvinceDraw.cpp): the colour is a scale 0..25, plus 32 while not visible.
  void SetColour(uint32_t index);
  void SetColourLevel(int32_t level);
  void AddColourLevel(int32_t delta);
  void SetVisible(uint8_t flag);
  // The markers over the coloured map (ProvinceDraw.cpp); the dirty rectangle is not used.
  void DrawMarkers(CImage* target, const MapRect* dirty);
  // The marker sprites, made on the first drawing; the pictures are shared by name.
  ProvinceMarkers* GetMarkers();

  // The harbour marker, which also holds the fleets in port; none without a port.
  PortMarker* GetPort() const { return port_marker; }
  PortMarker* CreatePort();
  // Terrain codes, ports, port sea zones and the provinces the scenario's map leaves out
  // change rarely (map and saved-game loads, a new game): whoever changes one calls this, so the path
  // search's sea memos are taken again. Never 0.
  static void NoteSeaLayoutChanged() {
    if (++seaLayoutEpoch > 0x3fffffffu) seaLayoutEpoch = 1;
    NoteBorderChanged();
  }
  static uint32_t GetSeaLayoutEpoch() { return seaLayoutEpoch; }
  // What the countries' border statistics read changes seldom too: a province's owner, its
  // control area, its port, its naval or air base. Whoever changes one calls this, so that
  // the countries count their borders again.
  static void NoteBorderChanged() { ++borderEpoch; }
  static uint32_t GetBorderEpoch() { return borderEpoch; }
  // The neighbour entries' ids and the usable counts: whoever changes one calls this, so that
  // the copies kept of them are taken again. Never 0.
  static void NoteNeighboursChanged() {
    if (++neighbourEpoch == 0) neighbourEpoch = 1;
  }
  static uint32_t GetNeighbourEpoch() { return neighbourEpoch; }
  // Moves on whenever the array of records is made or freed, so that what is kept beside the
  // records by province id is emptied with them. Never 0.
  static uint32_t GetArrayEpoch() { return arrayEpoch; }
  static void NoteArrayChanged() {
    if (++arrayEpoch == 0) arrayEpoch = 1;
  }

  bool HasCombat() const { return combats && !combats->IsEmpty(); }
  // Counts every battle StartCombat makes: while it stands still, no province lists a battle
  // that was not there before.
  static uint32_t GetBattlesStarted() { return battlesStarted; }
  // Battles (ProvinceBattles.cpp): the creation (29) and deletion (30) events; the battle
  // registered here under the id, none for another; all battles deleted.
  int HandleBattleEvent(CKQEvent* event);
  Combat* FindCombat(const TypedId& id) const;
  void DeleteCombats();
  // A battle of the kind (1..8) under the battle id, appended to the province's battle list,
  // which keeps the second id in it; none for another kind.
  Combat* StartCombat(const TypedId& second, uint32_t kind, const TypedId& battle);
  // Deletes the battle of the id; the list goes with its last battle.
  void RemoveCombat(const TypedId& battle);

  // Bombing (ProvinceBombing.cpp): the damage (266) and fortification damage (41) events.
  int HandleDamageEvent(CKQEvent* event);
  // Resources and the buildings of their own lose the damage, within 0 and each kind's maximum.
  void ApplyBombingDamage(const BombardDamagePayload& damage);
  // The player's account of a raid: the damaged kinds and resources, else "NODAMAGE".
  static std::string BuildBombingReport(const BombardDamagePayload& damage);
  // Tells the local player of a raid by the attacker; nothing for a province nobody holds.
  void ReportBombingDamage(const BombardDamagePayload& damage);
  void ApplyFortressDamage(int32_t landDamage, int32_t coastalDamage);
  // What a nuclear strike here is worth against the controller: half the industry plus the
  // manpower in a national province, else 0.
  float GetNuclearTargetValue() const;

  // Anti-aircraft fire (ProvinceAntiAir.cpp) at attacking divisions: the guns' level times
  // the controller's factor in shots, rounded up, at the first 1024 divisions of the list.
  void FireAntiAir(const List<Division*>& divisions, bool noStrengthLoss);
  void ApplyAntiAircraftHit(Division* division, bool noStrengthLoss);

  // Attrition (Attrition.cpp) of a land division of its unit here: 0 at sea, for fleets,
  // rebels and at home away from the front.
  float GetDivisionAttrition(const Division* division) const;
  // The mean over the unit's divisions; 0 for no land unit or none.
  float GetAverageDivisionModifier(const Unit* unit) const;
  // Why: one buffer for the whole program, refilled by each call.
  const char* GetAttritionText(const Division* division) const;
  static const char* GetNoAttritionText();
  // A land province with an owner and a controller passes to another country: the change is
  // executed on every machine. None, or the controller itself, changes nothing.
  void TakeControl(Country* country);
  // The country that takes control when the country's unit occupies the province.
  Country* DetermineNewController(Country* country) const;

  bool IsSea() const { return terrain == kTerrainOcean || terrain == kTerrainRiver; }
  bool IsLand() const { return !IsSea(); }
  bool IsForest() const { return terrain == 1; }
  bool IsMountain() const { return terrain == 2; }
  bool IsMarsh() const { return terrain == 4; }
  bool IsHills() const { return terrain == 5; }
  bool IsJungle() const { return terrain == 6; }
  bool IsUrban() const { return terrain == 7; }
  // A land province whose usable neighbours are all sea, or that has none.
  bool IsIsland() const;
  // On the continent the diplomacy treats apart (continent 6). The regions said to count as well
  // are named nowhere, so the continent alone decides.
  bool IsSpecialRegion() const { return continent == kSpecialContinent; }
  static constexpr int32_t kSpecialContinent = 6;

  // Over the usable neighbour entries; all false without any.
  bool IsAdjacentTo(int32_t id) const;
  bool IsPassablyAdjacentTo(int32_t id) const;
  bool IsAdjacentAcrossWater(int32_t id) const;
  // Some land neighbour has another owner (none counts as another).
  bool IsBorderProvince() const;
  // A unit here, standing or in port, of a country at war with the country, not retreating.
  bool HasHostileUnit(const Country* country);
  // The hand-made adjacency list the unit code reads.
  bool IsAdjacent(uint32_t other) const { return adjacent.Contains(other); }

  bool IsWinterWeather() const { return weather == 1 || weather == 3 || weather == 5; }
  bool IsWetWeather() const { return weather >= 2 && weather <= 5; }
  bool IsInOutlyingRegion() const;
  bool IsCapital() const;
  bool IsNationalOf(const Country* country) const;
  void UpdateBorderValue();

  // Supply links and pools (SupplyLink.cpp).
  // A land province with a controller links to where the controller supplies it from.
  void UpdateSupplyLink();
  // The link when it lies in this province's control area, else the area's hub.
  int32_t GetSupplyLinkId() const;
  // The province from which the country supplies this one; -1 when none.
  int32_t FindSupplySource(const Country* country) const;
  // The country area this province lies in; null in a sea or lake area, or outside any area.
  CountryArea* GetCountryArea() const;
  bool CanBeSupplied(const Country* country) const;
  // The pools stay within 0..9999. Emptying or refilling the supply pool re-routes links.
  void AddSupplyPool(float amount);
  // The record flag also stores the amount as the material's last addition.
  void AddOilPool(float amount, bool record);
  void AddEnergyPool(float amount, bool record);
  void AddRareMaterialsPool(float amount, bool record);
  void AddMetalPool(float amount, bool record);
  // Every province on a convoy's route lists it.
  void AddConvoy(Convoy* convoy);
  void RemoveConvoy(Convoy* convoy);
  void ClearConvoys();
  // The provinces' convoy countries are filled as a game is read and change with no other
  // step: whoever changes a list calls this (a reset moves the sea layout on instead), so that
  // what is kept of them is taken again.
  static void NoteConvoyCountriesChanged() { ++convoyCountriesEpoch; }
  static uint32_t GetConvoyCountriesEpoch() { return convoyCountriesEpoch; }
  // Likewise for the convoy dates: whoever sets one calls this.
  static void NoteConvoyDateChanged() { ++convoyDateEpoch; }
  static uint32_t GetConvoyDateEpoch() { return convoyDateEpoch; }

  // Production for the controller; asked only of provinces that have one (else 0).
  float GetOilProduction() const { return GetOilProduction(oil); }
  float GetRareMaterialsProduction() const { return GetRareMaterialsProduction(rare_materials); }
  float GetMetalProduction() const { return GetMetalProduction(metal); }
  float GetEnergyProduction() const { return GetEnergyProduction(energy); }
  // The same steps on a given base amount, for forecasts.
  float GetOilProduction(float amount) const;
  float GetRareMaterialsProduction(float amount) const;
  float GetMetalProduction(float amount) const;
  float GetEnergyProduction(float amount) const;

  // Buildings. The province owns an object it is given; an empty slot holds the shared
  // empty improvement. Kinds outside 1..10 are ignored.
  void SetImprovement(int32_t kind, ProvinceImprovement* improvement);
  ProvinceImprovement* GetImprovement(int32_t kind) const;
  // The daily repair of a land province's buildings, faster with more infrastructure.
  void RepairImprovements();
  float GetIndustry() const { return Slot(kIndustry)->currentLevel; }
  float GetBaseIndustry() const { return Slot(kIndustry)->baseLevel; }
  float GetCoastalFortLevel() const { return Slot(kCoastalFort)->currentLevel; }
  float GetBaseCoastalFortLevel() const { return Slot(kCoastalFort)->baseLevel; }
  float GetLandFortLevel() const { return Slot(kLandFort)->currentLevel; }
  float GetBaseLandFortLevel() const { return Slot(kLandFort)->baseLevel; }
  float GetInfrastructure() const { return infrastructureSlot->currentLevel; }
  float GetBaseInfrastructure() const { return infrastructureSlot->baseLevel; }
  bool HasNoInfrastructure() const { return GetInfrastructure() == 0.0f; }
  // The hour reads of each record its infrastructure's level and its air base's kind, which lie
  // in objects of their own: a walk asks for them a few records ahead.
  void AskForHourLines() const {
    AskForLine(&infrastructureSlot->currentLevel);
    AskForLine(airBaseSlot);
  }
  float GetAntiAirLevel() const { return owner ? Slot(kAntiAir)->currentLevel : 0.0f; }
  ProvinceImprovement* GetAirBase() const;
  ProvinceImprovement* GetNavalBase() const;

  // Positions, from the city point (hemisphere, time zone) and the army point (daylight).
  bool IsNorthernHemisphere() const { return city_point.y < 7200; }
  bool IsSouthernHemisphere() const { return city_point.y >= 7200; }
  int32_t GetTimeZone() const;
  bool IsDaylight(const GameDate& date) const;
  bool IsDaylightNow() const;

  // The record's first cache line holds its bases and the search parent; the second holds the
  // fields the path search's rules read at every step and those the clock's hourly walks over
  // every province read (owner, controller, the infrastructure and air base slots, whether there
  // are building sites, the table row): keep them here, and the record aligned to its lines. The
  // parent and the mark are set only while a strategy that reads them searches (the search keeps
  // its own state).
  Province* search_parent = nullptr;
  uint8_t sea_mark = 0;
  uint8_t hidden = 0;
  uint8_t visible = 0;
  uint8_t shore = 0;
  int32_t terrain = 0;
  NeighbourEntry* neighbours = nullptr;  // owned array
  Country* controller = nullptr;
  Country* owner = nullptr;

 private:
  UnitStack* units;  // owned; the units in it are not
  // The building slots: infrastructure and air base here, the other kinds in otherSlots (see
  // Slot); each holds its own object or the shared empty one, slot 0 always the empty one.
  ProvinceImprovement* infrastructureSlot;
  ProvinceImprovement* airBaseSlot;
  // Whether the building sites' list may hold a node: the frame tick reads this byte instead of
  // the list in the third line. Whoever adds a site to the list sets it (NoteSiteAdded).
  uint8_t hasSites = 0;
  // Sets hasSites, keeping the array's records that have it listed.
  void SetHasSites(bool sites);
  // Whether the record is one of ProvinceArray's.
  bool IsArrayRecord() const;
  static inline std::vector<uint32_t> siteRecords;

 public:
  // The province table's row: what IsNationalOf, which the computer asks of many provinces, reads.
  int32_t table_id = 0;

 private:
  // The third line; the frame tick reads the control date only while some province's lies after
  // today.
  GameDate control;  // the last change of controller

 public:
  ConstructionList constructions;  // owned; buildings under way

 private:
  PortMarker* port_marker = nullptr;  // owned; the units in it are not

 public:
  int32_t neighbour_count = 0;  // usable entries
  int32_t port_sea_zone = 0;
  // The fourth: what the hourly weather update reads of every province.
  int32_t climate = 0;
  int32_t weather = 0;  // world/Weather.h
  GamePoint city_point;
  uint8_t weather_mark = 0;  // the centre of a weather pattern
  uint8_t on_map = 0;
  uint8_t battle_mark = 0;
  uint8_t crossing = 0;
  uint8_t coastal = 0;

 private:
  ProvinceImprovement* otherSlots[kImprovementKindCount - 2];  // kinds 0..4 and 7..10
  static inline uint32_t seaLayoutEpoch = 1;
  static inline uint32_t borderEpoch = 1;
  static inline uint32_t neighbourEpoch = 1;
  static inline uint32_t arrayEpoch = 1;
  static inline uint32_t battlesStarted = 0;
  static inline uint32_t convoyCountriesEpoch = 1;
  static inline uint32_t convoyDateEpoch = 1;
  // At or after every control date of the provinces the map walks, in hours (see
  // GetControlDateBound); the records are made with the zero date.
  static inline int32_t controlDateBound = 0;

 public:
  GameDate convoy;       // the last convoy event in this sea province
  GameDate nationalism;  // the last change of owner
  GameDate last_revolt;  // the last rising; none for the zero date
  GamePoint army_point;
  int32_t area = 0;
  // The sixth line: the building orders and the victory points, which the computer's weighing
  // reads of every province beside its own memory of it, and the first of the resources.
  List<Development*> developments;  // the owner's building orders here
  int32_t points = 0;  // victory points
  ResourceBundle resources;
  int32_t neighbour_additions = 0;
  int32_t beach_icon = 0;
  int32_t colour_level = 15;
  uint32_t colour = 0;
  List<uint32_t> convoy_countries;
  List<Convoy*> convoys;
  int32_t naval_index = -1;
  int32_t beaches = 0;
  int32_t port_allowed = 0;
  int32_t supply_link = 0;
  Font* small_font = nullptr;  // shared
  Font* large_font = nullptr;  // shared
  List<Combat*>* combats = nullptr;  // owned with its battles; exists while a battle does
  int32_t manpower = 0;
  int32_t max_manpower = 0;
  int32_t base_oil = 0;
  int32_t base_energy = 0;
  int32_t base_metal = 0;
  int32_t base_rare_materials = 0;
  // One line: the resources and the revolt risk the daily upkeep reads and writes.
  float oil = 0.0f;
  float rare_materials = 0.0f;
  float energy = 0.0f;
  float metal = 0.0f;
  float max_oil = 0.0f;
  float max_rare_materials = 0.0f;
  float max_energy = 0.0f;
  float max_metal = 0.0f;
  int32_t province_revoltrisk = 0;
  int32_t effective_revolt_risk = 0;
  int32_t revolt_risk = 0;
  float garrison_suppression = 0.0f;
  int32_t base_manpower = 0;
  List<uint32_t> revoltCandidates;  // country indices whose revolt claims the province
  int32_t table_field_7 = 0;
  int32_t table_field_8 = 0;
  // Beside the pools the supply and convoy code read them with (reset at the first hour of a day).
  float fuel_delivered_today = 0.0f;
  float supply_delivered_today = 0.0f;
  float supplypool = 0.0f;
  float rarematerialspool = 0.0f;
  float metalpool = 0.0f;
  float energypool = 0.0f;
  float oilpool = 0.0f;
  int32_t continent = 0;
  int32_t region = 0;
  int32_t stored_neighbour_count = 0;
  int32_t border_value = 0;
  int32_t bounding_box[4] = {};  // x1, y1, x2, y2 in map pixels
  GamePoint port_point;
  GamePoint counter_point;
  GamePoint second_army_point;
  GamePoint beach_point;
  GamePoint fort_point;
  GamePoint aa_point;
  Area* area_object = nullptr;  // shared

  List<uint32_t> adjacent;

 private:
  // The slot of a building kind 0..10.
  ProvinceImprovement*& Slot(int32_t kind) {
    if (kind == kInfrastructure) return infrastructureSlot;
    if (kind == kAirBase) return airBaseSlot;
    return otherSlots[kind < kInfrastructure ? kind : kind - 2];
  }
  ProvinceImprovement* Slot(int32_t kind) const { return const_cast<Province*>(this)->Slot(kind); }
  // Keeps the supply links and the control areas in step with a new controller.
  void OnControllerChanged(Country* now, Country* before);
  // Empties the slot, deleting an object of its own.
  void ClearImprovement(int32_t kind);
  // A building entry of the province block: a number adds levels, a block is the record.
  void ReadImprovementEntry(ScriptReader& reader, int32_t kind);
  void DeleteConstructions();

  ProvinceMarkers* markers = nullptr;  // owned
  // Keeps the record an odd number of cache lines long: at a power-of-two stride the walks'
  // lines of all records would fall into a few cache sets and evict one another.
  uint8_t lineSpacing[48] = {};
};

// Province lists (paths, province sets) compare the provinces' ids, not their addresses;
// the type of the identity is not compared. Neither operand may be null. A list of provinces
// is declared where this header is seen.
template <>
struct ListEqual<Province*> {
  static bool IsEqual(const Province* a, const Province* b);
};

// The records of all provinces, indexed by province id; none before the map exists.
extern Province* ProvinceArray;
extern uint32_t ProvinceArraySize;

// Makes the array with records for ids 0 .. size - 1, each carrying its (4, id) identity.
void CreateProvinceArray(uint32_t size = kProvinceRecordCount);
void DestroyProvinceArray();

// The record of a province id; none when there is no array or the id lies outside it (ids
// come from files and the network). Inline: the model looks provinces up in nearly every loop.
inline Province* GetProvince(uint32_t id) {
  return ProvinceArray && id < ProvinceArraySize ? &ProvinceArray[id] : nullptr;
}

// The naval indices handed out by the province table's rows: the check value of
// map\navaldist.tbl. At most kMaxNavalIndices fit the distance table.
inline constexpr int32_t kMaxNavalIndices = 1500;
extern int32_t NavalIndexCount;
// kMaxNavalIndices squared distances, by naval index pairs; none before the first load.
extern float* NavalDistances;

// The land province guarding a strait province (2430, 290, 397, 2453, 2575); 0 for any other.
uint32_t GetStraitGuardProvince(uint32_t province);
// The sea regions the straits close (the Black Sea, the Baltic and the Mediterranean): only a
// sea of these reads the straits when it is left for another region.
bool IsStraitGuardedRegion(int32_t region);

// Terrain code of a province table's terrain name, without regard to case; 0 when unknown.
int32_t GetTerrainCode(const char* name);

// Reads map\adj-defs.csv into the lists: re-kinds existing pairs, adds new ones.
void ReadAdjacencyDefinitions();
// Loads map\navaldist.tbl when it was built for this naval index count; else builds the
// table with the naval path search and writes it.
void LoadNavalDistances();
// Offline: map\adjacent.tbl from map\id.tbl and the provinces' terrain. False on failure.
bool BuildAdjacencyTable(const Province* provinces, int32_t count);

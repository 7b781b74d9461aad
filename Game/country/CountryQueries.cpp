// Who fights whom, who may pass, the capital, files, models and capacities. The relation
// tests run everywhere: plain reads, nothing allocated.
#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/Log.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "country/CountryController.h"
#include "country/UnitWreck.h"
#include "country/CountryMessages.h"
#include "country/CountryTag.h"
#include "country/WarRecord.h"
#include "data/Globals.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Development.h"
#include "world/LocalPlayerSide.h"
#include "world/Province.h"

namespace {

// Answers questions about a country from its own lists and the shared country tables, and also
// takes units out of the game. CountryControllerTable settles who leads a country, and the player
// tests and loss messages build on that. AddModel keeps the model lists that BestModel reads,
// while IC and transport figures are worked out afresh at each call. DeleteUnit is the longest
// path: it deletes what the unit carries, cuts its links to lists, province and leader, and last
// posts the event that ends it.
PlayerSlotLookup g_slotLookup = nullptr;

// Our own shield for a country in god mode.
constexpr const char* kGodModeShieldTag = "GOD";
// The capital of a country without provinces.
constexpr int32_t kNoProvinceCapital = 399;
constexpr int32_t kNoColumn = 45;

std::string TagFile(const char* prefix, const char* tag) {
  std::string file(prefix);
  // Takes at most three characters, so a tag field without a terminator is not overrun; "ABCD"
  // gives "ABC.bmp" after the prefix.
  file.append(tag, strnlen(tag, 3));
  return file + ".bmp";
}

// Gives the highest model not scrapped, or -1 when there is none: 3, 2, 1 with 3 scrapped gives 2.
// It scans the whole list and does not rely on its order.
int16_t BestModel(const List<int32_t>& models, const List<int32_t>& scrapped) {
  int32_t best = -1;
  for (const ListNode<int32_t>* n = models.GetHead(); n; n = n->next)
    if (!n->deleted && n->value > best && !scrapped.Contains(n->value)) best = n->value;
  return static_cast<int16_t>(best);
}

// Inserts before the first smaller model, which keeps the list descending and free of duplicates:
// adding 2 to 3, 1 gives 3, 2, 1.
void AddModel(List<int32_t>& models, int32_t model) {
  if (models.Contains(model)) return;
  for (ListNode<int32_t>* n = models.GetHead(); n; n = n->next)
    if (!n->deleted && n->value < model) {
      models.InsertBefore(model, n);
      return;
    }
  models.AddTail(model);
}

// Gives the first existing country whose controller value is 1, or null when there is none, so
// callers have to test the result.
Country* LocalPlayer() {
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (CountryControllerTable[i] == 1 && CountryTable[i]) return CountryTable[i];
  return nullptr;
}

}  // namespace

void NotifyPlayer(int32_t type, uint32_t country, const char* text, const char* provinceName, uint32_t province) {
  if (LocalPlayerSide* side = GetLocalPlayerSide())
    side->Notify(type, country, text ? text : "", provinceName ? provinceName : "", province);
}

void NotifyPlayerTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts, uint32_t province) {
  LocalPlayerSide* side = GetLocalPlayerSide();
  if (!side) return;
  // Province 0 means no place: the texts still go out, with an empty place name.
  const Province* placed = province ? GetProvince(province) : nullptr;
  side->NotifyTexts(type, country, texts, placed ? placed->GetName() : "", province);
}

void InstallPlayerSlotLookup(PlayerSlotLookup lookup) { g_slotLookup = lookup; }

bool Country::IsComputerLed() const {
  const uint32_t index = GetIndex();
  if (index >= kCountryCount) return false;
  // Controller values 0 and 5 both count as computer-led; an index outside the table gives false.
  return CountryControllerTable[index] == 0 || CountryControllerTable[index] == 5;
}

bool Country::IsLocalPlayer() const {
  const uint32_t i = GetIndex();
  return i < static_cast<uint32_t>(kCountryCount) && CountryControllerTable[i] == 1;
}

bool Country::IsLocalPlayerInControl() const {
  if (!IsLocalPlayer()) return false;
  // Outside a network game, or before a lookup is installed, being the local player is enough.
  // Otherwise the lookup must give a non-zero slot.
  if (!IsNetworkActive() || !g_slotLookup) return true;
  return g_slotLookup(GetIndex()) != 0;
}

bool Country::IsReportingToPlayer() const {
  const Country* player = LocalPlayer();
  // Reads this country's flag for the local player, not the player's flag for this country.
  return player && military_control[player->GetIndex() % kCountryCount] != 0;
}

bool Country::IsAtWarWith(uint32_t country) const { return IsAtWarRecord(*this, country); }

bool Country::HasMilitaryAccessTo(uint32_t country) const {
  if (country == GetIndex()) return true;
  if (country >= static_cast<uint32_t>(kCountryCount)) return false;
  if (relations.Get(country).coBelligerent) return true;
  // A master of 0 means none; without that test, every country lacking a master would gain access
  // to country 0.
  if (relations.master != 0 && relations.master == country) return true;
  const Country* other = CountryTable[country];
  return other && other->relations.master == GetIndex();
}

// Keeps a capital already set and otherwise takes the first owned province. With no provinces it
// stores kNoProvinceCapital, which is not zero, so later calls keep that value instead of
// searching again. Both capital fields leave here equal.
int32_t Country::EnsureCapital() {
  if (capital == 0) {
    for (const ListNode<uint32_t>* n = owned_provinces.GetHead(); n; n = n->next)
      if (!n->deleted) {
        capital = current_capital = n->value;
        return static_cast<int32_t>(capital);
      }
    capital = kNoProvinceCapital;
  }
  current_capital = capital;
  return static_cast<int32_t>(capital);
}

uint32_t Country::FindFirstNavalBase() const {
  for (const ListNode<uint32_t>* n = owned_provinces.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    const Province* p = GetProvince(n->value);
    // Owning the province is not enough: an occupied port is passed over. The result is the first
    // match in list order, or 0 for none.
    if (p && p->GetPort() && p->controller == this) return n->value;
  }
  return 0;
}

std::string Country::GetShieldFile(uint32_t index) {
  const Country* country = index < static_cast<uint32_t>(kCountryCount) ? CountryTable[index] : nullptr;
  // God mode changes only the shield; GetFlagFile keeps the country's own tag.
  const char* tag = country && country->god_mode ? kGodModeShieldTag : GetCountryTagRecord(index).tag;
  return TagFile("gfx\\map\\shields\\shield_", tag);
}

std::string Country::GetFlagFile(uint32_t index) {
  return TagFile("gfx\\map\\flags\\flag_", GetCountryTagRecord(index).tag);
}

void Country::SetTag(const char* text) {
  std::snprintf(tag, sizeof tag, "%s", text ? text : "");
  // The general palette is set first as the fallback and replaced only if the tag's own file
  // exists. The existence test needs the full path, while GetPalette takes the bare name.
  counter_palette = GetPalette("counter.bmp");
  char name[300];
  std::snprintf(name, sizeof name, "counter_%s.bmp", tag);
  char path[320];
  std::snprintf(path, sizeof path, "gfx\\palette\\%s", name);
  if (DataFileExists(path)) counter_palette = GetPalette(name);
}

// A slot outside 0 to 4 is moved to the nearest end: -1 reads slot 0 and 7 reads slot 4.
// SetResearchTeam does the same, so both reach the same entry.
TypedId Country::GetResearchTeam(int32_t slot) const { return team_slots[slot < 0 ? 0 : (slot > 4 ? 4 : slot)]; }

void Country::SetResearchTeam(int32_t slot, const TypedId& id) { team_slots[slot < 0 ? 0 : (slot > 4 ? 4 : slot)] = id; }

double Country::GetTransportRatio(uint32_t extraDemand) const {
  double used = static_cast<double>(tc_used) + extraDemand;
  // Keeps the division below from dividing by zero when nothing is used. With tc 50, 80 used and
  // 20 extra the ratio is 0.5; anything above 1 is cut to 1.
  if (used <= 0.001) used = 0.001;
  const double ratio = static_cast<double>(tc) / used;
  return ratio > 1.0 ? 1.0 : ratio;
}

// An order waiting for manpower uses no IC.
float Country::GetProductionICInUse() const {
  float total = 0.0f;
  for (const ListNode<Development*>* n = developments.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->halted) total += n->value->cost;
  return total;
}

// Adds up what each budget share leaves over; an overdrawn share counts as 0 and does not reduce
// the others. With ic 100, production 0.5 with 30 in use leaves 20, reinforcement 0.2 with a need
// of 5 leaves 15, and upgrading 0.3 with a need of 40 leaves nothing: 35 in all.
int32_t Country::GetFreeIC() const {
  const float capacity = static_cast<float>(ic);
  const float inUse = GetProductionICInUse();
  const float productionLeft = production * capacity - inUse;
  float free = productionLeft > 0.0f ? productionLeft : 0.0f;
  if (reinforcement * capacity > reinforcement_need)
    free = reinforcement * capacity - reinforcement_need + (productionLeft > 0.0f ? productionLeft : 0.0f);
  if (upgrading * capacity > upgrade_need) free += upgrading * capacity - upgrade_need;
  // The sum is never negative here, so adding a half before the cast rounds to the nearest whole
  // number.
  return static_cast<int32_t>(free + 0.5f);
}

// A result of -1 means either a type out of range or no usable model, so test it before using it
// as an index.
int16_t Country::GetBestDivisionModel(int32_t type) const {
  if (type < 0 || type >= kDivisionTypes) return -1;
  return BestModel(division_models[type], scrapped_division_models[type]);
}

int16_t Country::GetBestBrigadeModel(int32_t type) const {
  if (type < 0 || type >= kBrigadeTypes) return -1;
  return BestModel(brigade_models[type], scrapped_brigade_models[type]);
}

void Country::AddDivisionModel(int32_t type, int32_t model) {
  if (type >= 0 && type < kDivisionTypes) AddModel(division_models[type], model);
}

void Country::AddBrigadeModel(int32_t type, int32_t model) {
  if (type >= 0 && type < kBrigadeTypes) AddModel(brigade_models[type], model);
}

DivisionModel* Country::GetDivisionValues(int32_t type) const {
  return type >= 0 && type < kDivisionTypes ? division_values[type] : nullptr;
}

DivisionModel* Country::GetBrigadeValues(int32_t type) const {
  return type >= 0 && type < kBrigadeTypes ? brigade_values[type] : nullptr;
}

// Weather runs from 1 to 6, hence the minus 1: weather 3 gives column 1 with the flag and 18
// without. Each kClear entry is its kSet entry plus 17, here and in GetTerrainColumn, so change
// the two tables together.
int32_t Country::GetWeatherColumn(int32_t weather, bool flag) {
  static constexpr int32_t kSet[] = {2, 3, 1, 4, 0, 5};
  static constexpr int32_t kClear[] = {19, 20, 18, 21, 17, 22};
  if (weather < 1 || weather > 6) return kNoColumn;
  return flag ? kSet[weather - 1] : kClear[weather - 1];
}

int32_t Country::GetTerrainColumn(int32_t terrain, bool flag) {
  static constexpr int32_t kSet[] = {10, 8, 7, 12, 9, 11, 13};
  static constexpr int32_t kClear[] = {27, 25, 24, 29, 26, 28, 30};
  if (terrain < 1 || terrain > 7) return kNoColumn;
  return flag ? kSet[terrain - 1] : kClear[terrain - 1];
}

// These columns lie 31 above the kSet entries of GetTerrainColumn: terrain 4 gives 43 against 12.
// GetWeatherColumn2 stands in the same relation to GetWeatherColumn.
int32_t Country::GetTerrainColumn2(int32_t terrain) {
  static constexpr int32_t kColumns[] = {41, 39, 38, 43, 40, 42, 44};
  return terrain < 1 || terrain > 7 ? kNoColumn : kColumns[terrain - 1];
}

int32_t Country::GetWeatherColumn2(int32_t weather) {
  static constexpr int32_t kColumns[] = {33, 34, 32, 35, 31, 36};
  return weather < 1 || weather > 6 ? kNoColumn : kColumns[weather - 1];
}

namespace {

// The units a unit carries, copied: deleting one changes the carrier's list.
template <class Pick>
void DeleteCarried(Country& country, const List<Unit*>& carried, Pick pick) {
  // Holds ids, not pointers: should an earlier deletion already have removed a unit, DeleteUnit
  // finds no object for its id and returns.
  List<TypedId> ids;
  for (const ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && pick(*n->value)) ids.AddTail(*n->value->GetTypedId());
  for (const ListNode<TypedId>* n = ids.GetHead(); n; n = n->next)
    if (!n->deleted) country.DeleteUnit(n->value);
}

int32_t LossMessageType(const Unit& unit, bool scrapped) {
  if (unit.IsNaval()) return scrapped ? 130 : 129;
  if (unit.IsAir()) return 131;
  return scrapped ? 128 : 127;
}

}  // namespace

int Country::DeleteUnit(const TypedId& id) {
  Unit* unit = dynamic_cast<Unit*>(FindObject(id));
  if (!unit) return 0;
  if (NavalUnit* ship = unit->AsNavalUnit()) {
    DeleteCarried(*this, ship->carried, [](const Unit& u) { return u.IsAir(); });
    DeleteCarried(*this, ship->carried, [](const Unit& u) { return u.IsLand(); });
  } else if (AirUnit* plane = unit->AsAirUnit()) {
    DeleteCarried(*this, plane->carried, [](const Unit&) { return true; });
  }
  if (unit->IsLand())
    AIEventRouter::NotifyArmyDeleted(unit);
  else if (unit->IsNaval())
    AIEventRouter::NotifyFleetDeleted(unit);
  else if (unit->IsAir())
    AIEventRouter::NotifyAirDeleted(unit);
  units.Remove(unit);
  const bool carriedLand = unit->IsLand() && unit->aboard != nullptr;
  Province* province = unit->GetProvince();
  if (unit->aboard) unit->aboard->Remove(unit);
  unit->aboard = nullptr;
  LeaveWreckOf(*unit);
  if ((IsLocalPlayer() || IsReportingToPlayer()) && unit->divisions.IsEmpty()) {
    const bool scrapped = unit->scrapped != 0;
    if (!(carriedLand && !scrapped))
      NotifyPlayer(LossMessageType(*unit, scrapped), GetIndex(), "", province ? province->GetName() : "",
                   province ? province->GetId() : 0);
  }
  if (unit->isSelected)
    if (Country* player = LocalPlayer()) player->OnUnitReleased(unit);
  if (province) province->RemoveUnit(unit);
  if (Leader* leader = unit->leader) {
    if (Country* home = unit->GetController(); home && !home->leaders.Contains(leader)) home->leaders.AddTail(leader);
    if (leader->unit == unit) leader->SetUnit(nullptr);
    unit->SetLeader(nullptr);
  }
  // The battles drop the unit when the KILL event deletes it.
  if (!unit->ignoreEvents) {
    unit->ignoreEvents = 1;
    DebugTrace("Unit #%d (%s) is about to be deleted!", static_cast<int>(id.id), unit->GetName());
    auto* kill = new OrderIdEvent(CKQEVT_KILL, id);
    kill->Record().object = id;
    PostEventLocal(kill);
  }
  if (controller_) controller_->OnUnitDeleted(id);
  return 0;
}

bool Country::IsUnderPlayerMilitaryControl() const {
  // Asked many times an hour by every front and minister, and nearly always nobody has control:
  // the flags' count settles that before the byte-by-byte search.
  if (!military_control.Any()) return false;
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) {
    if (!military_control[i]) continue;
    // The first flag set decides and later ones are not looked at: index 0 counts at once, any
    // other only if its controller value is not 0.
    return i == 0 || CountryControllerTable[i] != 0;
  }
  return false;
}

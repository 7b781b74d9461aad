#include "country/Country.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "country/AIPreferences.h"
#include "core/DataPath.h"
#include "country/CountryController.h"
#include "country/CountryTag.h"
#include "country/ReachEpoch.h"
#include "country/ResearchProjects.h"
#include "data/Globals.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "world/Province.h"
#include "world/Sprite.h"

uint32_t CountryControllerTable[kCountryCount] = {};

Country* CountryTable[kCountryCount] = {};
OwningList<Country>* CountryList = nullptr;

// Indices arrive in events from the network and in files, so they are checked.
Country* GetCountryByIndex(int32_t index) {
  if (index < 0 || index >= kCountryCount) return nullptr;
  return CountryTable[index];
}

namespace {

// Missions a fresh country may order: attack, rebase, support attack and defence, reserves,
// anti-partisan duty, air superiority, naval interdiction, shore bombardment, sea transport
// and naval combat patrol, besides mission 0.
constexpr int kEnabledMissions[] = {0, 1, 2, 4, 5, 6, 7, 8, 23, 24, 26, 27};

// For lists that own their elements. Nodes marked deleted are skipped, and the list is emptied
// afterwards so that no freed pointer stays in it.
template <class T>
void DeleteElements(List<T*>& list) {
  for (ListNode<T*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) delete n->value;
  list.RemoveAll();
}

}  // namespace

Country::Country(uint32_t index)
    : ai_preferences(new AIPreferences),
      policy(new DomesticPolicy(this)),
      relations(index) {
  shield_sprites = new Sprite[2];
  lastpeace = GetGameDate();
  for (int m : kEnabledMissions) enabled_tasks[m] = 1;
  for (int m = 0; m < kMissionIds; ++m) task_efficiency[m] = enabled_tasks[m] ? 1.0f : 0.5f;
  task_efficiency[18] = 0.5f;   // air supply
  task_efficiency[19] = 0.25f;  // airborne assault
  task_efficiency[20] = 1.0f;   // nuke
  task_efficiency[25] = 0.5f;   // amphibious assault
  for (auto& models : division_models) models.AddTail(0);
  for (auto& models : brigade_models) models.AddTail(0);
  for (uint8_t& b : can_upgrade_brigade_type) b = 1;
  for (uint8_t& b : can_upgrade_unit_type) b = 1;
  for (float& f : combat_event_chances) f = 0.01f;
  for (float& f : building_prod_mod) f = 1.0f;
  for (float& f : max_positioning) f = 0.2f;
  for (float& f : min_positioning) f = 0.1f;
  for (float& f : per_country_factor) f = 1.0f;
  NoteReachChanged();
  // The game's table has the country's shape: taken whole.
  static_assert(sizeof unit_values == sizeof TheGlobals->unitModifiers &&
                std::extent_v<decltype(unit_values)> == std::extent_v<decltype(Globals::unitModifiers)>);
  if (TheGlobals) std::memcpy(unit_values, TheGlobals->unitModifiers, sizeof unit_values);
  InitUnitValues();
  RecountDivisions();
  SetId(TypedId(3, index));
}

// May be run again: each new record takes its slot before the old one is deleted, and on the first
// run the old one is null. Pointers to earlier records are dead afterwards, and all type flags are
// reset, leaving only division types 11 and 30 active.
void Country::InitUnitValues() {
  for (int32_t t = 0; t < kBrigadeTypes; ++t) {
    brigade_type_active[t] = 0;
    delete std::exchange(brigade_values[t], NewBrigadeModelForType(t));
  }
  for (int32_t t = 0; t < kDivisionTypes; ++t) {
    division_type_active[t] = 0;
    DivisionModel* values = NewDivisionModelForType(t);
    values->type = t;
    delete std::exchange(division_values[t], values);
  }
  division_type_active[11] = 1;
  division_type_active[30] = 1;
}

Country::~Country() {
  // Whoever led the country goes first: it still reads the record as it lets go.
  controller_.reset();
  delete flag_image;
  delete[] shield_sprites;
  delete ai_preferences;
  // A leader of this country who commands another country's unit, or serves in its leader
  // list, goes over to that country instead of keeping a pointer to this one.
  for (Country* other : CountryTable) {
    if (!other || other == this) continue;
    for (ListNode<Unit*>* u = other->units.GetHead(); u; u = u->next)
      if (!u->deleted && u->value && u->value->leader) u->value->leader->HandOver(this, other);
    for (ListNode<Leader*>* l = other->leaders.GetHead(); l; l = l->next)
      if (!l->deleted && l->value) l->value->HandOver(this, other);
  }
  // Its provinces must not keep pointing at it.
  for (const List<uint32_t>* list : {&owned_provinces, &controlled_provinces})
    for (const ListNode<uint32_t>* n = list->GetHead(); n; n = n->next)
      if (Province* p = n->deleted ? nullptr : GetProvince(n->value)) {
        if (p->owner == this) p->owner = nullptr;
        if (p->controller == this) p->controller = nullptr;
        Province::NoteBorderChanged();
      }
  DeleteElements(minister_pool);
  for (auto& shadows : shadow_ministers) DeleteElements(shadows);
  DeleteElements(division_pool);
  DeleteElements(convoys);
  DeleteElements(developments);
  DeleteElements(research_projects);
  ReleaseResearchTeams(*this);
  for (DivisionModel*& d : division_values) delete std::exchange(d, nullptr);
  for (DivisionModel*& d : brigade_values) delete std::exchange(d, nullptr);
  model_pictures.Clear();
  delete policy;
  // A country still in the table must not be found after it is gone.
  const uint32_t i = GetIndex();
  if (i < static_cast<uint32_t>(kCountryCount) && CountryTable[i] == this) {
    CountryTable[i] = nullptr;
    NoteReachChanged();
  }
}

Country* CreateCountry(uint32_t index) {
  if (index >= static_cast<uint32_t>(kCountryCount)) return nullptr;
  auto* country = new Country(index);
  country->SetCountryController(MakeCountryController(*country));
  CountryTable[index] = country;
  NoteReachChanged();
  std::snprintf(country->tag, sizeof country->tag, "%s", GetCountryTagRecord(index).tag);
  country->counter_palette = GetPalette("counter.bmp");
  char name[300];
  std::snprintf(name, sizeof name, "counter_%s.bmp", country->tag);
  char path[320];
  std::snprintf(path, sizeof path, "gfx\\palette\\%s", name);
  if (DataFileExists(path)) country->counter_palette = GetPalette(name);
  country->SetName(GetCountryName(index));
  country->SetId(TypedId(3, index));
  SetShieldBitmap(country->shield_sprites, index);
  country->OnInterfaceRefresh();
  country->LoadModelPictures();
  if (CountryList) CountryList->AddTail(country);
  char flag[] = "gfx\\map\\flags\\flag_xxx.bmp";
  char* letters = std::strstr(flag, "xxx");
  for (int k = 0; k < 3 && country->tag[k]; ++k) letters[k] = country->tag[k];
  country->flag_image = new Drawable(flag);
  country->flag_image->KeepImageLoaded();
  country->flag_image->SetFrameCount(25);
  country->flag_image->SetImagePalette(GetPalette("flag palette.bmp"));
  return country;
}

// Only the pointers are cleared; no country is deleted. One destroyed afterwards finds no others
// in the table and hands no leaders over.
void ClearCountryTable() {
  for (Country*& c : CountryTable) c = nullptr;
}

void Country::SetMinister(uint32_t position, const TypedId& minister) {
  if (position < static_cast<uint32_t>(kCabinetPositions)) ministers[position] = minister;
}

void Country::AddTrackedObject2(const void* object) {
  // Unlike AddTrackedObject, this lists an object once however often it is added.
  if (!tracked_objects2.Contains(object)) tracked_objects2.AddTail(object);
}

void Country::PostWithSendDate(CKQEvent* event, uint32_t value) {
  GameDate due = GetGameDate();
  due.AddDays(7);
  // Executed ahead of the event itself, so the date is set first; on 1 March it becomes 8 March.
  ExecEventNetLocal(new SetSendDateEvent(CKQEVT_SET_SEND_DATE, *GetTypedId(), value, due));
  ExecEventNetLocal(event);
}

uint32_t Country::GetSupplyCapital() const {
  const Province* p = GetProvince(capital);
  // The replacement is returned unchecked, and is 0 while none has been chosen.
  return p && p->controller == this ? capital : current_capital;
}

void Country::SetAlliance(CountryGroup* group) {
  alliance = group;
  // The count is shared by all countries, so a change in one makes each kept capital reach out of
  // date.
  ++allianceEpoch;
  // Leaving every alliance leaves no ally behind; joining only marks the new members.
  if (!group) return ClearAllyFlags();
  // Going straight from one alliance to another keeps the old members' marks; passing null in
  // between clears them.
  for (ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next)
    if (!n->deleted && n->value < static_cast<uint32_t>(kCountryCount)) allies[n->value] = 1;
}

uint32_t Country::GetAllianceIdValue() const { return alliance ? alliance->GetTypedId()->id : 0; }

float Country::AddVictoryPoints(float amount) { return victory_points += amount; }

float Country::SubtractVictoryPoints(float amount) { return victory_points -= amount; }

bool Country::HasAuthority(uint32_t, uint32_t) const { return IsAuthority(); }

// ---- What the divisions ask of their country.

DivisionModel* Country::GetUnitModel(int32_t type, int32_t modelNumber) const {
  return Globals::GetUnitTypeListEntry(type, modelNumber);
}

DivisionModel* Country::GetBrigadeModelRecord(int32_t brigadeType, int32_t modelNumber) const {
  // 65535 becomes the best model's number, for instance 3, before the lookup; with no model left
  // that number is -1.
  if (modelNumber == 65535) modelNumber = GetBestBrigadeModel(brigadeType);
  return Globals::GetBrigadeTypeListEntry(brigadeType, modelNumber);
}

void SetShieldBitmap(Sprite* sprites, uint32_t index) {
  if (!sprites) return;
  // Only the first sprite of the pair is set up; the second is left untouched.
  Sprite& shield = sprites[0];
  shield.SetImage(Country::GetShieldFile(index).c_str());
  // Read with every country of every game: decoded once for the program's run.
  shield.KeepImageLoaded();
  shield.SetFrameCount(4);
  shield.SetFrame(0);
  shield.PutOnViewLayer();
  shield.SetImagePalette(GetPalette("shield palette.bmp"));
}

// The country block's objects, lists and provinces, and the steps when the block closes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DataPath.h"
#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "country/MinistersByOwner.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "data/ScenarioHeader.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "world/Province.h"

namespace {

// The highest id accepted; valid ids run from 1 to this number inclusive.
constexpr int32_t kLastProvinceId = 2607;

// A "{" value is required; the text of the message differs between keys.
void RequireBrace(ScriptReader& reader, const char* message) {
  if (reader.value.id != TOK_OPEN_BRACE) reader.ReportParseError(message);
}

// Tag = date entries up to the closing brace (consumed) or the end of input.
void ReadDatesPerCountry(ScriptReader& reader, GameDate* dates) {
  reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    // The tag on the left picks the element, and the remainder keeps the index inside the array.
    const uint32_t index = FindCountryByTag(reader.key.text) % kCountryCount;
    // A broken date ends the walk by returning 0 in place of kReadOn; the dates read before it
    // stay.
    if (reader.value.id == TOK_OPEN_BRACE && Date::Load(dates[index], reader) != 0) return 0;
    return kReadOn;
  });
}

// tag = date for each country with one.
void WriteDatesPerCountry(ScriptChildSink& block, const GameDate* dates) {
  // Index 0 is passed over, and a year of 0 or less marks a country without a date.
  for (uint32_t i = 1; i < static_cast<uint32_t>(kCountryCount); ++i)
    if (dates[i].year > 0)
      block.AddIdBlock(TypedId(3, i),
                       [&date = dates[i]](ScriptChildSink& keys) { Date::WriteKeys(keys, date); });
}

// The numbers of three lists, walked side by side: their nodes lie apart in memory, and
// three walks wait for memory together rather than one after another.
template <class T, class Take>
void TakeListsTogether(const List<T>* const (&lists)[3], std::vector<int32_t> (&values)[3], Take take) {
  // Each round takes one node from every list that still has one, so lists of 5, 2 and 3 nodes
  // need five rounds.
  const ListNode<T>* n[3];
  for (int i = 0; i < 3; ++i) {
    // Clearing keeps the memory of the vector, so the caller can hand in the same three for
    // country after country.
    values[i].clear();
    n[i] = lists[i]->GetHead();
  }
  while (n[0] || n[1] || n[2])
    for (int i = 0; i < 3; ++i)
      if (n[i]) {
        // A deleted node gives no number, but its link is still followed to reach the nodes behind
        // it.
        if (!n[i]->deleted) values[i].push_back(take(n[i]->value));
        n[i] = n[i]->next;
      }
}

// The units that a fleet or an air group of the list carries, sorted for look-ups: asked for
// every unit of a country, one walk instead of one per unit.
std::vector<const Unit*> CarriedUnits(const List<Unit*>& units) {
  std::vector<const Unit*> all;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const List<Unit*>* carried = nullptr;
    // A unit that is neither kind leaves the pointer null and is passed over below.
    if (const auto* fleet = dynamic_cast<const NavalUnit*>(n->value)) carried = &fleet->carried;
    if (const auto* group = dynamic_cast<const AirUnit*>(n->value)) carried = &group->carried;
    if (!carried) continue;
    // As List::Contains asks: a node taken out during a walk still counts.
    for (const ListNode<Unit*>* c = carried->GetHead(); c; c = c->next) all.push_back(c->value);
  }
  // Sorted by address, the order that the binary search in SaveRecordLists relies on.
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace

// Returns true when the key belongs here, even if its object was refused; false lets Load try the
// cabinet positions. What can be acted on only after the whole block is known goes into state for
// FinishRecordLoad.
bool Country::LoadRecordListKey(ScriptReader& reader, RecordLoadState& state) {
  const Token& value = reader.value;
  // Copied, because several cases ask for the key again after a nested block was read through the
  // same reader.
  const uint32_t key = reader.key.id;
  switch (key) {
    case KW_leader: {
      RequireBrace(reader, "No left curly");
      auto* leader = new Leader(kNullId);
      // A leader that fails to load is on no list yet, so deleting it here is enough.
      if (leader->Load(reader) != 0) {
        delete leader;
        return true;
      }
      leader->SetCountry(this);
      leader->SetUnit(nullptr);
      leaders.AddTail(leader);
      return true;
    }
    case KW_steal_leader: {
      Leader* leader = FindLeaderById(TypedId(kLeaderIdType, static_cast<uint32_t>(std::atoi(value.text))));
      // An unknown leader, or one who commands a unit, stays where he is; the key still counts as
      // handled.
      if (!leader || leader->unit) return true;
      // Done before SetCountry, which replaces the link to the old country that this line needs.
      if (leader->country) leader->country->leaders.Remove(leader);
      leader->SetCountry(this);
      leader->dormant = 0;
      // He may be on this list already, and a second entry would write him twice.
      if (!leaders.Contains(leader)) leaders.AddTail(leader);
      return true;
    }
    case KW_minister: {
      RequireBrace(reader, "No left curly");
      auto* minister = new Minister;
      minister->Load(reader, static_cast<int32_t>(GetIndex()));
      minister->ownerCountry = static_cast<int32_t>(GetIndex());
      // Comes after Load, since the event carries the minister's position and id.
      ExecEvent(new EventMinister(CKQEVT_ADD_MINISTER, typedId, static_cast<uint32_t>(minister->position),
                                  *minister->GetTypedId(), 0));
      if (TheGlobals)
        TheGlobals->ministers.AddTail(minister);
      else
        delete minister;  // no global list to keep it
      return true;
    }
    case KW_tech_team: {
      RequireBrace(reader, "No left curly");
      auto* team = new TechTeam;
      team->Load(reader, GetIndex());
      team->country = GetIndex();
      // Tested before either list takes the team, so that research_teams cannot keep a pointer to
      // a deleted one.
      if (!TheGlobals) {
        delete team;  // no global team list to own it
        return true;
      }
      TheGlobals->techTeams.AddTail(team);  // the global list owns the teams
      research_teams.AddTail(team);
      return true;
    }
    case KW_team_slots: {
      List<TypedId> ids;
      if (value.id == TOK_OPEN_BRACE) reader.ReadIdList(kTechTeamIdType, ids);
      // Five slots: ids beyond the fifth are dropped.
      int32_t slot = 0;
      // The place in the text is the slot number. An id of 0 becomes the null id and still uses up
      // its slot: 12 0 7 gives 12, none, 7. Slots beyond the end of a shorter list keep what they
      // held.
      for (const ListNode<TypedId>* n = ids.GetHead(); n && slot < kResearchSlotCount; n = n->next)
        if (!n->deleted) team_slots[slot++] = n->value.id == 0 ? kNullId : n->value;
      return true;
    }
    case KW_application: {
      RequireBrace(reader, "No left curly");
      auto* project = new ResearchProject(this);
      // On the list before it is read, so the project stays with the country whatever Load finds.
      research_projects.AddTail(project);
      project->Load(reader);
      return true;
    }
    case KW_leadertable:
      // Set whatever the value is, so even an empty table keeps FinishRecordLoad from looking for
      // the country's leaders file.
      state.hadLeaderTable = true;
      if (value.id == TOK_OPEN_BRACE) {
        leaders.Read(reader);
      } else if (value.id == TOK_NAME || value.id == TOK_QUOTE) {
        // A file of its own: read through this reader, which gets its own file back.
        char path[Token::kMaxText + 1];
        // Copied out of the token, because reading the file goes through the same reader.
        std::snprintf(path, sizeof path, "%s", value.text);
        // Bounded, and kept inside the data folder's tree.
        const bool plain = std::strlen(path) < 256 && !std::strstr(path, "..") && path[0] != '/' && path[0] != '\\';
        if (plain && DataFileExists(path)) {
          ScriptFile file(path, "r");
          ScriptFile* own = std::exchange(reader.file, &file);
          leaders.Read(reader);
          reader.file = own;
        }
      } else {
        reader.ReportParseError("No filename ");
      }
      // Leaders read with a country of their own keep it.
      for (ListNode<Leader*>* n = leaders.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && !n->value->country) n->value->SetCountry(this);
      return true;
    case KW_landunit:
    case KW_navalunit:
    case KW_airunit: {
      RequireBrace(reader, "No Left curly");
      // The keyword alone decides the class. SaveRecordLists makes the same choice the other way
      // round, so a new kind of unit needs a change in both places.
      Unit* unit = key == KW_landunit    ? static_cast<Unit*>(new LandUnit(kNullId, this))
                   : key == KW_navalunit ? static_cast<Unit*>(new NavalUnit(kNullId, this))
                                         : static_cast<Unit*>(new AirUnit(kNullId, this));
      // The owner must be in place before Load, whose last step puts the unit on the map.
      unit->SetOwner(this);
      unit->Load(reader);  // ends by placing the unit at its location
      units.AddTail(unit);
      return true;
    }
    case KW_convoy: {
      RequireBrace(reader, "No Left curly");
      auto* convoy = new Convoy(GetIndex());
      // A nonzero result means the convoy was refused, for instance for want of a route; it has
      // not joined a list and is deleted.
      if (convoy->Load(reader) != 0)
        delete convoy;
      else
        convoys.AddTail(convoy);
      return true;
    }
    case KW_landdivision:
    case KW_navaldivision:
    case KW_airdivision: {
      RequireBrace(reader, "No Left curly");
      Division* division = key == KW_landdivision    ? static_cast<Division*>(new ArmyDivision(kNullId, this))
                           : key == KW_navaldivision ? static_cast<Division*>(new Ship(kNullId, this))
                                                     : static_cast<Division*>(new AirWing(kNullId, this));
      // Joins the pool before it is read, unlike the units above, which join their list
      // afterwards.
      division_pool.AddTail(division);
      division->Load(reader);
      return true;
    }
    case KW_division_development:
    case KW_brigade_development:
    case KW_province_development:
    case KW_convoy_development: {
      RequireBrace(reader, "No Left curly");
      Development* order = key == KW_division_development  ? static_cast<Development*>(new DivisionDevelopment)
                           : key == KW_brigade_development ? static_cast<Development*>(new BrigadeDevelopment)
                           : key == KW_province_development ? static_cast<Development*>(new ProvinceDevelopment)
                                                            : static_cast<Development*>(new ConvoyDevelopment);
      developments.AddTail(order);
      // Owner and list entry are set first; the province can be asked for only after Load, which
      // fills it in.
      order->owner = this;
      order->Load(reader);
      // A province development stands on two lists, the country's and the province's. When the
      // province is not found, the country's list alone holds it.
      if (order->IsProvinceDevelopment() && order->province != 0)
        if (Province* p = GetProvince(order->province)) p->developments.AddTail(order);
      return true;
    }
    case KW_ownedprovinces:
    case KW_controlledprovinces:
    case KW_nationalprovinces: {
      List<uint32_t>& list = key == KW_ownedprovinces        ? owned_provinces
                             : key == KW_controlledprovinces ? controlled_provinces
                                                             : national_provinces;
      const char* broken = key == KW_ownedprovinces        ? "country.ownedprovinces"
                           : key == KW_controlledprovinces ? "country.controlledprovinces"
                                                           : "country.nationalprovinces";
      // Read into a list of its own, so that each id can be checked before it joins the country's
      // list.
      List<int32_t> ids;
      if (value.id != TOK_OPEN_BRACE || reader.ReadIntList(ids) != 0) reader.ReportParseError(broken);
      // Checked before any is stored, so that no bad id reaches the lists.
      for (const ListNode<int32_t>* n = ids.GetHead(); n; n = n->next) {
        if (n->deleted) continue;
        // Both ends are valid: 1 and 2607 pass, 0 and 2608 are reported.
        if (n->value < 1 || n->value > kLastProvinceId) {
          // The fixed text takes 21 characters and an int32_t at most 11, so 64 bytes leave ample
          // room.
          char message[64];
          std::snprintf(message, sizeof message, "Illegal province ID  %d", n->value);
          reader.ReportParseError(message);
        }
        list.AddTail(static_cast<uint32_t>(n->value));
      }
      // National provinces change neither owner nor controller, so their list is complete at this
      // point.
      if (key == KW_nationalprovinces) return true;
      // The whole list, earlier entries included: the last claimant in file order wins.
      std::vector<uint32_t> walk;
      walk.reserve(list.GetCount());
      // The loop below runs over this copy, so it stays valid even if a change of owner or
      // controller touches the list itself.
      for (const ListNode<uint32_t>* n = list.GetHead(); n; n = n->next)
        if (!n->deleted) walk.push_back(n->value);
      // Every id of the walk is on this country's list already, so it is not searched for
      // again there (province by province that would make a long list quadratic).
      for (const uint32_t id : walk) {
        Province* province = GetProvince(id);
        if (!province) continue;  // no map loaded
        if (key == KW_ownedprovinces) {
          if (province->owner && province->owner != this)
            ReportCriticalError("%s (%d) is already owned by %s when %s wants it.", province->GetName(),
                                static_cast<int>(id), province->owner->GetName(), GetName());
          // Control follows the owner that held it, as when a province changes hands.
          if (Country* was = province->owner; was != this) {
            province->SetOwner(this, true);
            // If A owned and controlled the province, this country now gets both; if A owned it
            // while C controlled it, this step leaves C in control. The second argument is left
            // off, since an id from the owned list need not be on the controlled list yet.
            if (was && province->controller == was) province->SetControllerOnLoad(this);
          }
        } else {
          if (province->controller && province->controller != this)
            ReportCriticalError("%s (%d) is already controlled by %s when %s wants it.", province->GetName(),
                                static_cast<int>(id), province->controller->GetName(), GetName());
          if (province->controller != this) province->SetControllerOnLoad(this, true);
        }
      }
      return true;
    }
    case KW_techapps: {
      if (value.id == TOK_OPEN_BRACE) reader.ReadIdList(17, known_techs);
      // From a saved game just the ids are taken. The effects of the techs are posted for any
      // other scenario, or when there is no header.
      if (TheScenarioHeader && TheScenarioHeader->IsSavedGame()) return true;
      // The receivers of the posted events may change the list: it stays locked for the walk,
      // and unknown ids leave it afterwards.
      List<TypedId> unknown;
      // Remembered so that a lock set by a caller is not released here.
      const bool wasLocked = known_techs.IsLocked();
      known_techs.Lock();
      for (ListNode<TypedId>* n = known_techs.GetHead(); n;) {
        // Fetched before the commands go out, so the walk does not depend on the node afterwards.
        ListNode<TypedId>* next = n->next;
        if (!n->deleted) {
          // The cast gives null both for an id that nobody answers to and for an object of another
          // kind; either way the id counts as unknown.
          if (auto* tech = dynamic_cast<TechApplication*>(FindReceiver(n->value)))
            tech->effects.commands.PostCommands(this);
          else
            unknown.AddTail(n->value);
        }
        n = next;
      }
      if (!wasLocked) known_techs.Unlock();
      for (const ListNode<TypedId>* n = unknown.GetHead(); n; n = n->next) known_techs.Remove(n->value);
      return true;
    }
    case KW_inventions:
    case KW_blueprints:
    case KW_deactivate:
    case KW_dormant_ministers:
    case KW_techlevels:
    case KW_dormant_leaders: {
      // Takes the ids of techlevels, which are thrown away; the block must still be consumed for
      // the reading to go on behind it.
      List<TypedId> dropped;
      List<TypedId>& list = key == KW_inventions          ? inventions
                            : key == KW_blueprints        ? blueprints
                            : key == KW_deactivate        ? deactivated_techs
                            : key == KW_dormant_ministers ? dormant_ministers
                            : key == KW_dormant_leaders   ? state.dormantLeaders
                                                          : dropped;
      // The lists hold bare numbers, so the type half of each id has to come from the key: 7 for
      // inventions, 9 for ministers, 6 for leaders and 17 for the rest, as for techapps.
      const uint16_t type = key == KW_inventions ? 7 : key == KW_dormant_ministers ? 9 : key == KW_dormant_leaders ? 6 : 17;
      if (value.id == TOK_OPEN_BRACE) reader.ReadIdList(type, list);
      return true;
    }
    case KW_archivedgameevents:
      if (value.id != TOK_OPEN_BRACE || reader.ReadDatedValues(7, archived_game_events) != 0)
        reader.ReportParseError("country.archivedgameevents");
      return true;
    case KW_diplomaticdates:
    case KW_wardates:
      if (value.id == TOK_OPEN_BRACE) ReadDatesPerCountry(reader, key == KW_diplomaticdates ? diplomatic_dates : war_dates);
      return true;
    case KW_SpyInfo: {
      if (value.id != TOK_OPEN_BRACE) return true;
      // The keys may come in any order, so the values are gathered here first and stored when the
      // block has closed and the country is known. A key that is absent leaves its starting value:
      // no spies, not friendly, a default date.
      uint32_t index = 0;
      int32_t count = 0;
      uint8_t friendly = 0;
      GameDate date;
      reader.ReadBlock(CutBlock::Keep, [&] {
        switch (reader.key.id) {
          case KW_country: index = FindCountryByTag(reader.value.text) % kCountryCount; break;
          case KW_NumberOfSpies: count = std::atoi(reader.value.text); break;
          case KW_spyFriendly: friendly = reader.value.id == KW_yes ? 1 : 0; break;
          case KW_date:
            if (reader.value.id == TOK_OPEN_BRACE) Date::Load(date, reader);
            break;
          default: break;
        }
      });
      // Index 0 means that no country was named, and the block is dropped.
      if (index != 0) {
        // The field is unsigned: a count of -3 is stored as 0 and not as a huge number.
        per_country_value[index] = static_cast<uint32_t>(count < 0 ? 0 : count);
        spy_friendly[index] = friendly;
        spy_report_dates[index] = date;
      }
      return true;
    }
    default: return false;
  }
}

// Runs once the whole block is read. The dormant leaders had to wait for this, as the leaders they
// name may stand further down the block than the list itself.
void Country::FinishRecordLoad(ScriptReader& reader, RecordLoadState& state) {
  if (!state.hadAI) ChooseAIFile();
  for (const ListNode<TypedId>* n = state.dormantLeaders.GetHead(); n; n = n->next) {
    // An id without a leader is passed over, so the event is posted only for one that exists.
    if (n->deleted || !FindLeaderById(n->value)) continue;
    auto* kill = new KillLeaderEvent(CKQEVT_KILL_LEADER, typedId);
    kill->Record().leader = n->value;
    ExecEvent(kill);
  }
  // Both conditions are needed: the block had no leader table, and no leader came in through the
  // leader or steal_leader keys either.
  if (!state.hadLeaderTable && leaders.IsEmpty()) LoadLeadersFile(reader);
  EnsureCapital();
}

void Country::SaveRecordPeople(ScriptChildSink& block) const {
  // Every leader not commanding a unit is in the leader table, written there.
  const auto own = static_cast<int32_t>(GetIndex());
  // Either way the ministers owned by this country are written; the index spares a walk over the
  // ministers of all countries for each one saved. With neither an index nor TheGlobals there are
  // no minister blocks.
  if (const MinistersByOwner* index = MinistersByOwner::Current()) {
    // The ministers lie apart in memory: fetched all at once rather than one after another.
    for (const Minister* minister : index->Of(own))
      for (size_t at = 0; at < sizeof(Minister); at += 64)
        __builtin_prefetch(reinterpret_cast<const char*>(minister) + at);
    for (const Minister* minister : index->Of(own))
      block.AddBlock(KW_minister, [minister](ScriptChildSink& record) { minister->WriteRecord(record); });
  } else if (TheGlobals) {
    for (const ListNode<Minister*>* n = TheGlobals->ministers.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->ownerCountry == own)
        block.AddBlock(KW_minister, [n](ScriptChildSink& record) { n->value->WriteRecord(record); });
  }
  // An empty position gets no key. The ids refer to ministers written in blocks of their own.
  for (int32_t position = 0; position < kCabinetPositions; ++position)
    if (!ministers[position].IsNull()) block.AddId(PositionToKeyword(position), ministers[position]);
  // The list holds registered objects of any kind, so the cast picks out the teams.
  for (const ListNode<RegisteredObject*>* n = research_teams.GetHead(); n; n = n->next)
    if (const auto* team = n->deleted ? nullptr : dynamic_cast<const TechTeam*>(n->value))
      block.AddBlock(KW_tech_team, [team](ScriptChildSink& record) { team->WriteRecord(record); });
  int32_t slots[std::extent_v<decltype(team_slots)>];
  // Every slot is written, empty ones too, because the reader takes the place in the list as the
  // slot number.
  for (size_t i = 0; i < std::size(slots); ++i) slots[i] = static_cast<int32_t>(team_slots[i].id);
  block.AddInts(KW_team_slots, slots, std::size(slots));
}

void Country::SaveRecordLists(ScriptChildSink& block) const {
  // Kept for the next country: a saved game writes hundreds of lists.
  thread_local std::vector<int32_t> provinces[3];
  TakeListsTogether({&owned_provinces, &controlled_provinces, &national_provinces}, provinces,
                    [](uint32_t id) { return static_cast<int32_t>(id); });
  // Must keep the order of the lists handed over above: the index alone ties each key to its
  // numbers.
  const uint32_t provinceKeys[3] = {KW_ownedprovinces, KW_controlledprovinces, KW_nationalprovinces};
  for (int i = 0; i < 3; ++i) block.AddInts(provinceKeys[i], provinces[i].data(), provinces[i].size());
  // Drops the type half of the id; LoadRecordListKey supplies it again from the keyword.
  const auto number = [](const TypedId& id) { return static_cast<int32_t>(id.id); };
  AddListInts(block, KW_techapps, known_techs, number);
  AddListInts(block, KW_inventions, inventions, number);
  AddListInts(block, KW_blueprints, blueprints, number);
  AddListInts(block, KW_deactivate, deactivated_techs, number);
  AddListInts(block, KW_dormant_ministers, dormant_ministers, number);
  for (const ListNode<RegisteredObject*>* n = research_projects.GetHead(); n; n = n->next)
    if (const auto* project = n->deleted ? nullptr : dynamic_cast<const ResearchProject*>(n->value))
      block.AddBlock(KW_application, [project](ScriptChildSink& record) { project->WriteRecord(record); });
  block.AddBlock(KW_leadertable, [this](ScriptChildSink& table) { leaders.WriteRecord(table); });
  // Carried units are written inside their carrier's block.
  const std::vector<const Unit*> carried = CarriedUnits(units);
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    // Without the search a carried unit would be written twice, inside its carrier and on its own,
    // and come back as two units.
    if (n->deleted || !n->value || std::binary_search(carried.begin(), carried.end(), n->value)) continue;
    const Unit* u = n->value;
    block.AddBlock(u->IsNaval() ? KW_navalunit
                   : u->IsAir() ? KW_airunit
                                : KW_landunit,
                   [u](ScriptChildSink& record) { u->WriteRecord(record); });
  }
  // A route of fewer than two entries counts as none: 0 and 1 are left out, 2 is written.
  for (const ListNode<RegisteredObject*>* n = convoys.GetHead(); n; n = n->next)
    // A convoy still waiting for its route is not written: the reader refuses one without a
    // route, and the game read back would no longer save the same.
    if (const auto* convoy = n->deleted ? nullptr : dynamic_cast<const Convoy*>(n->value); convoy && convoy->route.GetCount() >= 2)
      block.AddBlock(KW_convoy, [convoy](ScriptChildSink& record) { convoy->WriteRecord(record); });
  for (const ListNode<Division*>* n = division_pool.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const Division* d = n->value;
    // The counterpart of the choice by keyword in LoadRecordListKey; the two must name the same
    // three kinds.
    block.AddBlock(d->IsArmy()   ? KW_landdivision
                   : d->IsShip() ? KW_navaldivision
                                 : KW_airdivision,
                   [d](ScriptChildSink& record) { d->WriteRecord(record); });
  }
  for (const ListNode<Development*>* n = developments.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const Development* o = n->value;
    // Division development is what remains after the three questions, so a further kind of order
    // would be saved under that key until it gets a question here and a case in the reader.
    const uint32_t key = o->IsProvinceDevelopment()  ? KW_province_development
                         : o->IsBrigadeDevelopment() ? KW_brigade_development
                         : o->IsConvoyDevelopment()  ? KW_convoy_development
                                                     : KW_division_development;
    block.AddBlock(key, [o](ScriptChildSink& record) { o->WriteRecord(record); });
  }
  block.AddBlock(KW_diplomaticdates,
                 [this](ScriptChildSink& dates) { WriteDatesPerCountry(dates, diplomatic_dates); });
  block.AddBlock(KW_wardates, [this](ScriptChildSink& dates) { WriteDatesPerCountry(dates, war_dates); });
  // Taken once, so every country is measured against the same moment.
  const GameDate now = GetGameDate();
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) {
    // A country is written if it has spies or if its report date is still ahead. No spies and a
    // date last month: left out; no spies and a date next month: written; two spies and an old
    // date: written.
    if (per_country_value[i] == 0 && !spy_report_dates[i].IsAfter(now)) continue;
    block.AddBlock(KW_SpyInfo, [&](ScriptChildSink& spy) {
      spy.WillHoldMany();
      spy.AddString(KW_country, GetCountryTagRecord(i).tag);
      spy.AddInt(KW_NumberOfSpies, static_cast<int32_t>(per_country_value[i]));
      spy.AddWord(KW_spyFriendly, spy_friendly[i] != 0 ? KW_yes : KW_no);
      Date::Write(spy, KW_date, spy_report_dates[i]);
    });
  }
}

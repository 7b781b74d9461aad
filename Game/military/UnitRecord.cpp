// The unit block of scenarios and saved games: armies, fleets and air groups, with the
// divisions, leader and carried units inside it.
#include <cstdlib>

#include "core/Date.h"
#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/MachineComparison.h"
#include "military/RecordProvince.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "world/Province.h"

namespace {

constexpr int32_t kAirGroupWingLimit = 41;  // the misc combat value

float Float(const Token& v) { return static_cast<float>(ParseFloat(v.text)); }
bool IsNumber(const Token& v) { return v.id == TOK_NUMBER || v.id == TOK_FLOAT; }

// The country whose section is being read: the unit's owner, set by the section's reader.
Country* CurrentCountry(ScriptReader&, Country* owner) { return owner; }

Division* NewDivisionFor(const Unit& unit) {
  if (unit.IsNaval()) return new Ship(kNullId, unit.owner);
  if (unit.IsAir()) return new AirWing(kNullId, unit.owner);
  return new ArmyDivision(kNullId, unit.owner);
}

}  // namespace

int Unit::Load(ScriptReader& reader) {
  uint32_t pendingLocation = 0;
  uint32_t pendingBase = 0;
  List<uint16_t> path;
  bool retreating = false;
  bool finishes = false;  // "development = yes": the finish event is due at finishAt
  GameDate finishAt;
  development = 0;
  reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& v = reader.value;
    const uint32_t key = reader.key.id;
    switch (key) {
      case KW_id:
        if (v.id == TOK_OPEN_BRACE) {
          TypedId id;
          if (id.Read(reader) != 0) break;
          SetId(id);
        }
        break;
      case KW_name:
        if (v.id == TOK_NAME) SetName(v.text);
        break;
      case KW_location:
        if (IsNumber(v)) {
          pendingLocation = ProvinceIdFrom(v.text);
          const Province* p = ::GetProvince(pendingLocation);
          if (p && p->hidden) {
            Country* current = CurrentCountry(reader, owner);
            pendingLocation = current ? current->GetCapital() : 0;
          }
        }
        break;
      case KW_prevprov: prevprov = ProvinceIdFrom(v.text); break;
      case KW_home: home = ProvinceIdFrom(v.text); break;
      case KW_base:
        if (!IsLand()) pendingBase = ProvinceIdFrom(v.text);
        break;
      case KW_mission:
        if (v.id == TOK_OPEN_BRACE) mission.Load(reader);
        break;
      case KW_date:
        if (v.id == TOK_OPEN_BRACE) Date::Load(developmentDate, reader);
        break;
      case KW_development:
        if (v.id == KW_yes) {
          // The date read so far; the event goes out once the block has settled the id.
          development = 1;
          finishes = true;
          finishAt = developmentDate;
        } else if (v.id != KW_no) {
          reader.ReportParseError("Illegal Argument");
        }
        break;
      case KW_prioritized: prioritized = v.id == KW_yes ? 1 : 0; break;
      case KW_can_upgrade: canUpgrade = v.id == KW_yes ? 1 : 0; break;
      case KW_can_reinforce: canReinforce = v.id == KW_yes ? 1 : 0; break;
      case KW_morale: morale = Float(v); break;
      case KW_control: control = FindCountryByTag(v.text); break;
      case KW_paratrooper:
        if (IsLand()) paratrooper = v.id == KW_yes ? 1 : 0;
        break;
      case KW_owner: pendingOwner = FindCountryByTag(v.text); break;
      case KW_leader:
        if (v.id == TOK_OPEN_BRACE) {
          // The block's leader, or the existing one it named, takes command when free.
          Leader* read = ReadLeaderBlock(reader, CurrentCountry(reader, owner));
          if (read && (!read->unit || read->unit == this)) AssignLeader(*read->GetTypedId());
        } else if (IsNumber(v)) {
          const TypedId id(kLeaderIdType, static_cast<uint32_t>(std::atoi(v.text)));
          if (Leader* found = FindLeaderById(id); found && !found->unit) {
            found->SetCountry(CurrentCountry(reader, owner));
            AssignLeader(id);
          }
        }
        break;
      case KW_movetime:
        if (v.id == TOK_OPEN_BRACE) Date::Load(movetime, reader);
        break;
      case KW_movement:
        if (v.id == TOK_OPEN_BRACE) {
          List<int32_t> ids;
          reader.ReadIntList(ids);
          for (ListNode<int32_t>* n = ids.GetHead(); n; n = n->next)
            if (!n->deleted && n->value > 0 && static_cast<uint32_t>(n->value) < kProvinceCount)
              path.AddTail(static_cast<uint16_t>(n->value));
        }
        break;
      case KW_retreat:
        if (v.id == KW_yes) retreating = true;
        break;
      case KW_division: {
        if (v.id != TOK_OPEN_BRACE) reader.ReportParseError("No left curly");
        Division* division = NewDivisionFor(*this);
        division->unit = this;
        division->Load(reader);
        divisions.AddTail(division);
        break;
      }
      case KW_landunit:
      case KW_airunit: {
        const bool carries = IsNaval() || (IsAir() && key == KW_landunit);
        if (!carries) break;
        if (v.id != TOK_OPEN_BRACE) reader.ReportParseError("No left curly");
        Unit* cargo = key == KW_landunit ? static_cast<Unit*>(new LandUnit(kNullId, owner))
                                          : static_cast<Unit*>(new AirUnit(kNullId, owner));
        cargo->SetOwner(owner);
        cargo->Load(reader);
        // A unit carried for another country goes back to its real owner.
        Country* real = owner;
        const uint32_t named = cargo->pendingOwner;
        if (named != 0 && named < static_cast<uint32_t>(kCountryCount) && CountryTable[named]) real = CountryTable[named];
        if (real != owner) cargo->SetOwner(real);
        if (real) real->units.AddTail(cargo);
        if (NavalUnit* fleet = AsNavalUnit()) {
          fleet->carried.AddTail(cargo);
          cargo->aboard = &fleet->carried;
          // The base the air group was saved with stands; the fleet is its carrier.
          if (AirUnit* air = cargo->AsAirUnit()) air->SetCarrierId(*GetTypedId());
        } else if (AirUnit* group = AsAirUnit()) {
          group->carried.AddTail(cargo);
          cargo->aboard = &group->carried;
        }
        break;
      }
      case KW_dig_in:
        if (auto* land = dynamic_cast<LandUnit*>(this)) land->digIn = Float(v);
        break;
      case KW_attack:
        if (auto* land = dynamic_cast<LandUnit*>(this); land && v.id == TOK_OPEN_BRACE)
          Date::Load(land->lastAttack, reader);
        break;
      case KW_invasion:
        if (auto* land = dynamic_cast<LandUnit*>(this)) land->invasion = v.id == KW_yes ? 1 : 0;
        break;
      case KW_target:
        if (auto* land = dynamic_cast<LandUnit*>(this))
          land->invasionTarget = static_cast<int32_t>(ProvinceIdFrom(v.text));
        break;
      case KW_staging_province:
        if (auto* land = dynamic_cast<LandUnit*>(this))
          land->stagingProvince = static_cast<int32_t>(ProvinceIdFrom(v.text));
        break;
      case KW_infantry:
      case KW_cavalry:
      case KW_artillery:
        if (auto* land = dynamic_cast<LandUnit*>(this); land && IsNumber(v))
          (key == KW_infantry ? land->infantry : key == KW_cavalry ? land->cavalry : land->artillery) = Float(v);
        break;
      case KW_patrol:
        if (NavalUnit* fleet = AsNavalUnit(); fleet && v.id == KW_yes) fleet->patrol = 1;
        break;
      case KW_transports:
        if (NavalUnit* fleet = AsNavalUnit(); fleet && IsNumber(v)) fleet->transports = Float(v);
        break;
      case KW_port:
        if (IsNaval() && v.id == TOK_OPEN_BRACE) {
          GameDate ignored;
          Date::Load(ignored, reader);
        }
        break;
      default: break;  // a key the kind does not know
    }
  });
  if (GetTypedId()->IsNull()) SetId(TypedId(kFirstRuntimeIdType, NewTypedId().id));
  if (finishes && IsAuthority()) {
    auto* finish = new UnitFinishEvent(CKQEVT_UNIT_FINISH, *GetTypedId());
    finish->Record().builtByFactory = 0;
    PostEventNetLocalAt(finish, finishAt);
  }
  if (pendingBase != 0) SetBase(pendingBase);
  PlaceIn(pendingLocation);
  if (!path.IsEmpty()) {
    if (retreating) StartRetreat();
    movePath.RemoveAll();
    for (ListNode<uint16_t>* n = path.GetHead(); n; n = n->next)
      if (!n->deleted) movePath.AddTail(n->value);
    if (IsAuthority()) {
      auto* step = new UnitServerUpdateEvent(CKQEVT_UNITSERVERUPDATE, kUnitServerId);
      step->Record().unit = *GetTypedId();
      step->Record().province = movePath.GetHead()->value;
      pendingStep = step;
      PostEventLocalAt(step, movetime);
    }
  }
  if (AirUnit* group = AsAirUnit(); group && IsAuthority() && TheGlobals && owner) {
    const float limit = TheGlobals->GetMiscCombat(kAirGroupWingLimit);
    // Without the tuning table (0) there is no limit to keep.
    if (limit > 0.0f && static_cast<float>(divisions.GetCount()) > limit) {
      const TypedId newGroup(kFirstRuntimeIdType, NewTypedId().id);
      owner->PostCreateAir(newGroup, location, kNullId, "");
      List<Division*> moved;
      int32_t i = 0;
      for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
        if (!n->deleted && static_cast<float>(i++) >= limit) moved.AddTail(n->value);
      for (ListNode<Division*>* n = moved.GetHead(); n; n = n->next)
        PostAddDivision(*owner->GetTypedId(), newGroup, n->value);
    }
  }
  return 0;
}

ScriptBlockNode* Unit::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void Unit::WriteRecord(ScriptChildSink& block) const {
  block.WillHoldMany();
  block.AddId(KW_id, *GetTypedId());
  block.AddString(KW_name, GetName());
  block.AddInt(KW_location, static_cast<int32_t>(location));
  if (prevprov != 0) block.AddInt(KW_prevprov, static_cast<int32_t>(prevprov));
  if (const uint32_t h = const_cast<Unit*>(this)->GetHome(); h != 0)
    block.AddInt(KW_home, static_cast<int32_t>(h));
  if (!IsLand() && base != 0) block.AddInt(KW_base, static_cast<int32_t>(base));
  block.AddBlock(KW_mission, [this](ScriptChildSink& record) { mission.WriteRecord(record); });
  Date::Write(block, KW_date, developmentDate);
  block.AddWord(KW_development, development ? KW_yes : KW_no);
  if (prioritized) block.AddWord(KW_prioritized, KW_yes);
  if (!canUpgrade) block.AddWord(KW_can_upgrade, KW_no);
  if (!canReinforce) block.AddWord(KW_can_reinforce, KW_no);
  block.AddFloat(KW_morale, morale);
  if (const Country* c = GetController(); c && c != owner)
    block.AddString(KW_control, GetCountryTagRecord(control).tag);
  if (paratrooper) block.AddWord(KW_paratrooper, KW_yes);
  if (pendingOwner != 0) block.AddString(KW_owner, GetCountryTagRecord(pendingOwner).tag);
  if (leader) block.AddBlock(KW_leader, [this](ScriptChildSink& record) { leader->WriteRecord(record); });
  if (!movePath.IsEmpty()) {
    Date::Write(block, KW_movetime, movetime);
    AddListInts(block, KW_movement, movePath,
                [](uint16_t province) { return static_cast<int32_t>(province); });
    if (retreat) block.AddWord(KW_retreat, KW_yes);
  }
  for (const ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value)
      block.AddBlock(KW_division, [n](ScriptChildSink& record) { n->value->WriteRecord(record); });
}

namespace {

// A carried unit of another country than the carrier's names its real owner.
void AddCarried(ScriptChildSink& block, uint32_t key, const Unit& carrier, Unit* cargo) {
  if (cargo->owner && cargo->owner != carrier.owner) cargo->pendingOwner = cargo->owner->GetIndex();
  block.AddBlock(key, [cargo](ScriptChildSink& record) { cargo->WriteRecord(record); });
}

}  // namespace

void LandUnit::WriteRecord(ScriptChildSink& block) const {
  Unit::WriteRecord(block);
  block.AddFloat(KW_dig_in, digIn);
  Date::Write(block, KW_attack, lastAttack);
  if (MachineComparison::Active()) return;
  if (invasion) block.AddWord(KW_invasion, KW_yes);
  if (invasionTarget > 0) block.AddInt(KW_target, invasionTarget);
  if (stagingProvince > 0) block.AddInt(KW_staging_province, stagingProvince);
}

void NavalUnit::WriteRecord(ScriptChildSink& block) const {
  Unit::WriteRecord(block);
  if (patrol) block.AddWord(KW_patrol, KW_yes);
  for (const ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) AddCarried(block, KW_landunit, *this, n->value);
  for (const ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsAir()) AddCarried(block, KW_airunit, *this, n->value);
}

void AirUnit::WriteRecord(ScriptChildSink& block) const {
  Unit::WriteRecord(block);
  for (const ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) AddCarried(block, KW_landunit, *this, n->value);
}

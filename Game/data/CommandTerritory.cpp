// Territory, scripted-event and people commands: provinces and their values, convoys, events
// fired or put to sleep, victory, the songs, a scenario switch, the end of the game, and
// leaders, ministers and research teams woken or put to sleep.
#include <cstdio>

#include "core/FloatConversion.h"
#include "core/Identity.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/CommandHost.h"
#include "data/EventAction.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "events/EventClasses.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "platform/GameRandom.h"

namespace {

constexpr uint16_t kCountryIdType = 3;
constexpr uint16_t kScriptedEventIdType = 7;
constexpr uint16_t kMinisterIdType = 9;
constexpr uint16_t kTeamIdType = 10;
constexpr uint32_t kScriptedVictoryPoints = 5;

// Keeps the bit pattern for the unsigned payload fields; -1 becomes 4294967295, so range tests
// have to come before this call.
uint32_t U32(int32_t v) { return static_cast<uint32_t>(v); }

// Shared by the capital, core, control and owner commands, which differ just in type and receiver.
// The caller must hand the returned event on, since nothing here posts it.
CKQEvent* ProvinceChange(uint16_t type, const TypedId& to, int32_t province) {
  auto* event = new ProvinceEvent(type, to);
  event->Record().provinceId = U32(province);
  event->Record().peaceful = 1;
  return event;
}

// The result says whether the command's number belongs to this group, not whether anything
// happened: a bad province or country still returns true, so that RunTerritoryCommand stops
// looking.
bool Provinces(const EventCommand& c, Country& self) {
  const TypedId& me = *self.GetTypedId();
  switch (c.type) {
    case 0:
      if (IsCommandProvince(c.which)) self.PostProvinceCommands(U32(c.which));
      return true;
    case 14:
    case 15:
    case 26:
      // The receiver is looked up from the province, not taken from the running country; without
      // one the command ends quietly. The three numbers share one event class and differ in the
      // type chosen below.
      if (const TypedId* to = CommandProvinceReceiver(c.which)) {
        const uint16_t type = c.type == 14   ? CKQEVT_CHANGE_MANPOWER_PROVINCE
                              : c.type == 15 ? CKQEVT_CHANGE_MINE_PROVINCE
                                             : CKQEVT_CHANGE_PROVINCE_RRISK;
        auto* event = new ChangeIncomeProvinceEvent(type, *to);
        event->Record().value = PayloadBits(c.value);
        PostEventNetLocal(event);
      }
      return true;
    case 20:
      if (const TypedId* to = CommandProvinceReceiver(c.which)) PostEventNetLocal(ProvinceChange(CKQEVT_SET_CAPITAL, *to, c.which));
      return true;
    case 22:
    case 23:
      // Cores belong to the running country, so the event goes to it and the province travels in
      // the record, unlike the capital above, which goes to the province's receiver.
      if (IsCommandProvince(c.which))
        ExecEventNetLocal(ProvinceChange(c.type == 22 ? CKQEVT_ADD_CORE : CKQEVT_REMOVE_CORE, me, c.which));
      return true;
    case 24:
    case 25: {
      // Here which names the country and value the province, the reverse of what the neighbouring
      // cases might suggest. Both must be valid before either event is made, so a change is not
      // left half done by a bad argument.
      Country* to = CommandCountry(c.which);
      const int32_t province = TruncateToInt32(c.value);
      if (!to || !IsCommandProvince(province)) return true;
      ExecEventNetLocal(ProvinceChange(CKQEVT_PROVCHANGECONTROL, *to->GetTypedId(), province));
      // Number 25 changes control alone; 24 also changes the owner, sent second so that control is
      // handled first.
      if (c.type == 24) ExecEventNetLocal(ProvinceChange(CKQEVT_PROVCHANGEOWNER, *to->GetTypedId(), province));
      return true;
    }
    case 79: {
      auto* event = new ProvinceKeypointsEvent(CKQEVT_PROVINCE_KEYPOINTS, me);
      event->Record().province = U32(c.which);
      event->Record().points = U32(NearestToInt32(c.value));
      PostEventNetLocal(event);
      return true;
    }
    case 208: {
      auto* event = new AddBuildingEvent(CKQEVT_ADD_BUILDING, me);
      // This command uses three arguments: which is the kind of building, value the amount and
      // where the province.
      event->Record().kind = U32(c.which);
      event->Record().amount = PayloadBits(c.value);
      event->Record().province = U32(c.where);
      PostEventNetLocal(event);
      return true;
    }
    case 260:
    case 263:
    case 264:
    case 265:
    case 266: {
      // Shared with a starting technology's effects; during play only the resource and the
      // pattern's start are processed at once.
      CommandEvent built = BuildLoadOnlyEvent(c, self);
      // Replaces whatever posting BuildLoadOnlyEvent chose for 264, 265 and 266; 260 and 263 keep
      // theirs.
      if (c.type != 260 && c.type != 263) built.posting = CommandPosting::Queued;
      PostCommandEvent(built);
      return true;
    }
    case 72: {
      // The id is made before the convoy exists, because the creation and the five toggles that
      // follow must all name the same convoy. The creation is sent first.
      const TypedId convoy = NewTypedId();
      self.PostCreateConvoy(convoy, U32(c.which), U32(TruncateToInt32(c.value)), 0, 0, 0);
      // Oil, metal, energy, rare materials, supplies: each good's bit of `when`.
      static constexpr struct {
        uint16_t type;
        int32_t bit;
      } kToggles[] = {{CKQEVT_CONVOY_TOGGLE_OIL, 1},
                      {CKQEVT_CONVOY_TOGGLE_METAL, 2},
                      {CKQEVT_CONVOY_TOGGLE_ENERGY, 4},
                      {CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS, 8},
                      {CKQEVT_CONVOY_TOGGLE_SUPPLIES, 16}};
      // A toggle is sent for each good, switched off ones included, so the convoy's state does not
      // rest on defaults. With when = 5 (1 + 4), oil and energy get 1 and metal, rare materials
      // and supplies get 0.
      for (const auto& t : kToggles) {
        auto* event = new ConvoyEvent(t.type, kAllServersId);
        event->Record().convoy = convoy;
        event->Record().value = (c.when & t.bit) != 0 ? 1 : 0;
        PostEventByAuthority(event);
      }
      return true;
    }
    default: return false;
  }
}

bool ScriptedEvents(const EventCommand& c, CommandContext& run) {
  Country& self = run.country;
  CommandHost* host = GetCommandHost();
  switch (c.type) {
    case 17: {
      NamedObject* target = c.which >= 0 ? FindScriptedEvent(TypedId(kScriptedEventIdType, U32(c.which))) : nullptr;
      if (!target) return true;
      TypedId country = *self.GetTypedId();
      if (run.provinceOwner) {
        country = *run.provinceOwner->GetTypedId();
      } else if (const int32_t own = host ? host->GetEventCountry(*target) : 0; own != 0) {
        country = TypedId(kCountryIdType, U32(own));
      }
      auto* event = new SetEventselectionEvent(CKQEVT_EXECUTE_EVENT, kScriptedEventReceiverId);
      event->Record().event = TypedId(kScriptedEventIdType, U32(c.which));
      event->Record().country = country;
      event->Record().seedOrChoice = U32(platform::AuthorityRand());
      PostEventByAuthority(event);
      return true;
    }
    case 31: {
      NamedObject* target = c.which >= 0 ? FindScriptedEvent(TypedId(kScriptedEventIdType, U32(c.which))) : nullptr;
      if (target && host) host->SleepEvent(*target);
      return true;
    }
    case 18: {
      auto* event = new AddVpEvent(CKQEVT_ADD_VP, *self.GetTypedId());
      event->Record().amount = PayloadBits(c.value);
      event->Record().category = kScriptedVictoryPoints;
      PostEventNetLocal(event);
      return true;
    }
    case 37:
      // The text is cut to its field with the terminator.
      ExecEventNetLocal(new RenameObjectEvent(CKQEVT_CHANGE_SONGS, *self.GetTypedId(), *self.GetTypedId(), c.GetName()));
      return true;
    case 36:
      if (host) host->SwitchScenario(c.GetName(), c.when, c.value > 0);
      return true;
    case 38:
      if (host) host->DeclareWinner(TruncateToInt32(c.value), run.event ? host->GetEventId(*run.event) : kNullId);
      return true;
    default: return false;
  }
}

// Takes no running country: the receiver is the country that the leader, minister or team itself
// belongs to. If the person or that country is not found, the command is handled without an event.
bool People(const EventCommand& c) {
  switch (c.type) {
    case 9:
    case 27: {
      const Leader* leader = c.which >= 0 ? FindLeaderById(TypedId(kLeaderIdType, U32(c.which))) : nullptr;
      Country* country = leader ? CommandCountry(static_cast<int32_t>(leader->countryIndex)) : nullptr;
      if (!country) return true;
      if (c.type == 9) {
        auto* event = new EventSize26(CKQEVT_ACTIVATE_LEADER, *country->GetTypedId());
        // Activation names the leader but no unit, hence the null id.
        event->Record().unit = kNullId;
        event->Record().leader = *leader->GetTypedId();
        ExecEventNetLocal(event);
      } else {
        auto* event = new KillLeaderEvent(CKQEVT_KILL_LEADER, *country->GetTypedId());
        event->Record().leader = TypedId(kLeaderIdType, U32(c.which));
        // Stamped with the current game date, while the activation above is executed without one.
        PostEventNetLocalAt(event, GetGameDate());
      }
      return true;
    }
    case 28:
    case 29:
    case 30: {
      // Ministers and teams have separate id types, so the same number can mean one of each; 29
      // and 30 both look for a team.
      const uint16_t idType = c.type == 28 ? kMinisterIdType : kTeamIdType;
      const TypedId id(idType, U32(c.which));
      RegisteredObject* found = c.which >= 0 ? FindObject(id) : nullptr;
      // Stays -1 when the lookup fails or the object is of another class.
      int32_t owner = -1;
      if (const auto* minister = c.type == 28 ? dynamic_cast<const Minister*>(found) : nullptr)
        owner = minister->ownerCountry;
      else if (const auto* team = c.type != 28 ? dynamic_cast<const TechTeam*>(found) : nullptr)
        owner = static_cast<int32_t>(team->country);
      Country* country = CommandCountry(owner);
      if (!country) return true;
      const uint16_t type = c.type == 28 ? CKQEVT_KILL_MINISTER : c.type == 29 ? CKQEVT_SLEEP_TEAM : CKQEVT_WAKE_TEAM;
      // One event class serves all three commands; the type tells the receiver whether a minister
      // is removed or a team put to sleep or woken.
      auto* event = new KillMinisterEvent(type, *country->GetTypedId());
      event->Record().person = id;
      if (c.type == 28)
        ExecEventNetLocal(event);
      else
        PostEventNetLocal(event);
      return true;
    }
    default: return false;
  }
}

}  // namespace

// The groups are tried in turn and the first to recognise the number ends the search. Their case
// numbers do not overlap, so a new command must go into one group only. False means that none of
// them knows it.
bool RunTerritoryCommand(const EventCommand& c, CommandContext& run) {
  return Provinces(c, run.country) || ScriptedEvents(c, run) || People(c);
}

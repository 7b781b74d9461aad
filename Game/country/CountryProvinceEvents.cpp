// The country's handlers of the changes of its provinces: control taken, ownership passed or
// given, and a battle won there. They run on every machine; the requests they make are the
// authority's.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "rules/Construction.h"
#include "rules/ProvinceImprovement.h"
#include "rules/War.h"
#include "world/Map.h"
#include "world/PortMarker.h"
#include "world/Province.h"

namespace {

// Applies province events to the receiving country: each handler finds its province or battle from
// the payload and changes the shared world objects directly. Owner changes go through ChangeOwner;
// control changes first clear the airfield and the building sites, then settle who really takes
// the province; won battles raise war scores through NoteWarChange. State changes and player
// messages are worked out on each machine, while follow-up events and fleet departures are issued
// only where IsAuthority() holds. The handlers return 3 on every path, even when the payload is
// unusable.
constexpr uint32_t kProvinceControlChanged = 25;
constexpr int32_t kMessageProvinceTaken = 114;  // PROVOWNOCC
constexpr int32_t kMessageAirLoss = 115, kMessageAirWin = 116, kMessageLandLoss = 117, kMessageLandWin = 118;
constexpr int32_t kMessageNavalLoss = 119, kMessageNavalWin = 120;
constexpr int32_t kMessageLandWinOther = 124, kMessageNavalWinOther = 125, kMessageAirWinOther = 126;
constexpr uint8_t kScoreForBattle = 3;

// The province a country's province event names, when it is a land province of the map.
Province* LandProvinceOf(const CKQEvent* event) {
  const auto* record = RecordOf<ProvincePayload>(event);
  if (!record) return nullptr;
  Province* p = GetProvince(record->provinceId);
  // Province 0, ids from kProvinceCount up and sea provinces are refused here, so callers need
  // only test for null.
  return p && p->GetId() != 0 && p->GetId() < kProvinceCount && p->IsLand() ? p : nullptr;
}

// The war between the country and the other; none when they are not at war.
War* WarBetween(const Country& country, uint32_t other) {
  const TypedId id = country.relations.GetWarIdWith(other);
  // An id that leads to no object, or to one that is not a War, also ends as null.
  return id.IsNull() ? nullptr : dynamic_cast<War*>(FindObject(id));
}

bool IsNavalBattleKind(uint32_t kind) { return kind == 2 || kind == 7 || kind == 8; }

const char* CountryName(const Country* c) { return c ? c->GetName() : ""; }

}  // namespace

// Sets the war's endDate to today and adds to this country's score against the enemy. A gain of 0
// still moves the date, which is how a captured province uses it. Without a war nothing changes.
void Country::NoteWarChange(uint32_t enemy, uint8_t scoreGain) {
  War* war = WarBetween(*this, enemy);
  if (!war) return;
  war->endDate = GetGameDate();
  WarScoreRecord& row = war->GetScoreRecord(GetIndex());
  // Summed in 32 bits and capped before narrowing: as a byte, 254 + 3 would wrap to 1.
  const uint32_t score = row.GetScore(enemy) + scoreGain;
  row.SetScore(enemy, static_cast<uint8_t>(std::min<uint32_t>(score, WarScoreRecord::kMaxScore)));
}

// Clears both the revolt risk and the nationalism date, where OnProvGiven carries them over. A
// province already owned by this country is left alone, so a repeated event does not reset them.
int Country::OnProvChangeOwner(CKQEvent* event) {
  Province* p = LandProvinceOf(event);
  if (!p || p->owner == this) return 3;
  p->ChangeOwner(this, 0);
  p->province_revoltrisk = 0;
  p->nationalism = GameDate();
  return 3;
}

int Country::OnProvGiven(CKQEvent* event) {
  Province* p = LandProvinceOf(event);
  if (!p || p->owner == this) return 3;
  // Both values are read before ChangeOwner and written back after it, so nothing that call does
  // to them survives. The risk is kept only where the province is not a national one of the new
  // owner.
  const int32_t revoltBase = p->province_revoltrisk;
  const GameDate changed = p->nationalism;
  p->ChangeOwner(this, 0);
  p->nationalism = changed;
  p->province_revoltrisk = p->IsNationalOf(this) ? 0 : revoltBase;
  return 3;
}

// The new controller takes the province; a change that is not peaceful is a capture. The
// event comes from the other machines: the id is checked.
int Country::OnProvChangeControl(CKQEvent* event) {
  Province* p = LandProvinceOf(event);
  if (!p) return 3;
  // LandProvinceOf has already returned null for a missing record, so this one can be read without
  // a test.
  const bool conquest = RecordOf<ProvincePayload>(event)->peaceful == 0;
  // Kept because SetController replaces it below; the war, the message and the broadcast all need
  // the previous holder.
  Country* old = p->controller;
  if (auto* airBase = dynamic_cast<AirBase*>(p->GetAirBase())) airBase->stationedUnits.RemoveAll();
  if (IsAuthority()) {
    // The ids are gathered first and the cancellations posted afterwards, so the walk does not
    // depend on what posting does to the constructions list.
    std::vector<TypedId> sites;
    for (const ListNode<Construction*>* n = p->constructions.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) sites.push_back(*n->value->GetTypedId());
    for (const TypedId& site : sites) {
      auto* cancel = new OrderIdEvent(CKQEVT_REQUEST_CANCEL_CONSTRUCTION, kAllServersId);
      cancel->Record().object = site;
      cancel->Record().value = 0;
      PostEventByAuthority(cancel);
    }
  }
  if (old && old != this && WarBetween(*this, old->GetIndex())) {
    NoteWarChange(old->GetIndex(), 0);
    // Addressed to the old controller, and only for a change between enemies that leaves units in
    // the port.
    if (IsAuthority() && p->GetPort() && !p->GetPort()->units.IsEmpty()) {
      auto* takeover = new PortTakeoverEvent(CKQEVT_PORT_TAKEOVER, *old->GetTypedId());
      takeover->Record().province = p->GetId();
      takeover->Record().country = GetIndex();
      takeover->Record().byte22 = 0;
      PostEvent(takeover);
    }
  }
  Country* taker = this;
  // Rebels who drive out an occupier hand the province to its owner: with owner A and controller
  // B, the taker is A. Where the owner still controls it, this branch does not apply.
  if (GetIndex() == kRebelCountry && p->owner && p->owner != p->controller) {
    taker = p->owner;
  } else if (p->owner && p->owner != this && IsAlliedWith(p->owner->GetIndex()) &&
             !IsAtWarWith(p->owner->GetIndex())) {
    // A province owned by an ally is not simply kept; the province itself decides who controls it.
    taker = p->DetermineNewController(this);
  }
  // No message when the decision above leaves the old controller in place.
  if (old && old->IsLocalPlayer() && taker != old)
    NotifyPlayerTexts(kMessageProvinceTaken, old->GetIndex(), {"", p->GetName(), GetName()}, p->GetId());
  p->SetController(taker, conquest ? 1 : 0);
  // Has to follow SetController, so that the map mode is applied with the new controller.
  if (TheMap) {
    TheMap->ApplyMapMode(TheMap->GetMapMode(), TheMap->GetMapModeCountry());
    TheMap->Invalidate();
  }
  if (IsAuthority()) {
    if (PortMarker* port = p->GetPort(); port && !port->units.IsEmpty()) {
      // Collected into one list so that a single order sends everything still in port out to its
      // sea zone, whether or not the change was a capture.
      UnitList leaving;
      for (ListNode<Unit*>* n = port->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value) leaving.AddTail(n->value);
      leaving.AddMoveDestination(port->seaZone, GameDate());
    }
    AIEventRouter::Broadcast2(kProvinceControlChanged, old ? old->GetIndex() : 0, p->GetId());
  }
  return 3;
}

// Builds one line per country, in index order, such as "Name - Ship(Type), Ship(Type)." and sets
// listed once a ship is really found.
static std::string BuildSunkShipReport(const Combat* battle, bool& listed) {
  listed = false;
  std::string report = GetText("MESS_NOSUNK");
  if (!battle) return report;
  std::vector<std::vector<const Division*>> byCountry(kCountryCount);
  for (const TypedId& id : battle->sunkShips) {
    const auto* ship = dynamic_cast<const Division*>(FindObject(id));
    if (!ship) continue;
    byCountry[ship->country % kCountryCount].push_back(ship);
  }
  // The heading depends on the ids, listed on the ships found: if no id leads to a ship, the
  // report is the heading alone and listed stays false.
  if (!battle->sunkShips.empty()) report = GetText("MESS_SUNKLIST");
  for (int32_t c = 0; c < kCountryCount; ++c) {
    const auto& ships = byCountry[static_cast<size_t>(c)];
    if (ships.empty()) continue;
    report += CountryName(GetCountryByIndex(c));
    report += " - ";
    for (size_t i = 0; i < ships.size(); ++i) {
      if (i) report += ", ";
      const char* type = GetDivisionTypeShortName(ships[i]->type);
      report += ships[i]->GetName();
      report += '(';
      report += type ? type : "";
      report += ')';
    }
    report += ".\n";
    listed = true;
  }
  return report;
}

// Credits this country against each loser and picks the messages. Losers are told inside the loop;
// the winner or an onlooker is told once after it.
int Country::OnProvBattleWon(CKQEvent* event) {
  const auto* record = RecordOf<ProvbattlewonPayload>(event);
  if (!record) return 3;
  const Province* p = GetProvince(record->province);
  const std::string place = p ? p->GetName() : "";
  const uint32_t province = p ? p->GetId() : 0;
  const auto* battle = dynamic_cast<const Combat*>(FindObject(record->battle));
  bool listed = false;
  const std::string report = BuildSunkShipReport(battle, listed);
  const uint32_t kind = battle ? battle->kind : 0;
  // Kinds 7 and 8 are announced only with a listed ship, while kind 2 is shown regardless. The
  // scores change either way.
  const bool show = !((kind == 7 || kind == 8) && !listed);
  // The losers are read only as far as the event carries them, never more than there are
  // countries; the report flag follows the list, clear of it.
  const auto* bytes = reinterpret_cast<const uint8_t*>(event->GetPayload());
  const size_t capacity = event->GetPayloadCapacity();
  // Counts whole 4-byte entries: 10 bytes after the offset hold 2 losers, so a loserCount of 5 is
  // cut to 2.
  const size_t room = (capacity - offsetof(ProvbattlewonPayload, losers)) / 4;
  const auto losers = static_cast<uint16_t>(
      std::min<size_t>({record->loserCount, room, static_cast<size_t>(kCountryCount)}));
  const auto loserAt = [bytes](size_t i) {
    uint32_t index = 0;
    // Copied bytewise because the payload need not be aligned for a uint32_t.
    std::memcpy(&index, bytes + offsetof(ProvbattlewonPayload, losers) + 4 * i, sizeof index);
    return index;
  };
  // The flag follows the last loser read: with 2 losers it lies 8 bytes past the start of the
  // list. If the payload ends before it, it counts as unset.
  const size_t flagAt = offsetof(ProvbattlewonPayload, losers) + 4 * static_cast<size_t>(losers);
  const bool reportToOnlookers = flagAt < capacity && bytes[flagAt] != 0;
  const bool toPlayer = IsLocalPlayer() || IsReportingToPlayer();
  for (uint16_t i = 0; i < losers; ++i) {
    const uint32_t index = loserAt(i);
    const Country* loser = GetCountryByIndex(static_cast<int32_t>(index));
    if (!loser) continue;
    if (reportToOnlookers && (loser->IsLocalPlayer() || loser->IsReportingToPlayer()) && battle && show) {
      if (kind == 3)
        NotifyPlayerTexts(kMessageAirLoss, GetIndex(), {"", GetName(), place}, province);
      else if (kind == 1)
        NotifyPlayerTexts(kMessageLandLoss, GetIndex(), {"", GetName(), place}, province);
      else if (IsNavalBattleKind(kind))
        NotifyPlayerTexts(kMessageNavalLoss, GetIndex(), {"", GetName(), place, report}, province);
    }
    // Outside the message test, so the score does not depend on who is playing here.
    NoteWarChange(index, kScoreForBattle);
  }
  // The messages after the loop name only the first loser, however many there were.
  const Country* first = losers > 0 ? GetCountryByIndex(static_cast<int32_t>(loserAt(0))) : nullptr;
  if (!first || !battle || !show) return 3;
  if (toPlayer) {
    if (kind == 3)
      NotifyPlayerTexts(kMessageAirWin, GetIndex(), {"", first->GetName(), place}, province);
    else if (kind == 1)
      NotifyPlayerTexts(kMessageLandWin, GetIndex(), {"", first->GetName(), place}, province);
    else if (IsNavalBattleKind(kind))
      NotifyPlayerTexts(kMessageNavalWin, GetIndex(), {"", first->GetName(), place, report}, province);
  } else if (reportToOnlookers) {
    if (kind == 3)
      NotifyPlayerTexts(kMessageAirWinOther, GetIndex(), {GetName(), GetName(), first->GetName(), place}, province);
    else if (kind == 1)
      NotifyPlayerTexts(kMessageLandWinOther, GetIndex(), {GetName(), GetName(), first->GetName(), place}, province);
    else if (IsNavalBattleKind(kind))
      NotifyPlayerTexts(kMessageNavalWinOther, GetIndex(), {GetName(), GetName(), first->GetName(), place, report},
                        province);
  }
  return 3;
}

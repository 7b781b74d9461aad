// The Admiral's fleet organisation: base fleets in the home ports, the number and size of
// attack fleets, ships moved between base fleets and the other roles, surplus fleets merged
// home, idle fleets recalled.
#include <algorithm>

#include "ai/agents/Admiral.h"
#include "ai/agents/AdmiralShared.h"
#include "core/Log.h"
#include "rules/RequestHelpers.h"

using namespace admiral;

namespace {

// Transport fleets keep these two types as guards; a ship that is neither one of them nor a
// transport is moved out to the base fleet.
bool IsEscortType(int32_t type) { return type == kLightCruiser || type == kDestroyer; }

bool IsIdle(const Unit& unit) { return !unit.IsMoving() && !unit.IsInCombat(); }

}  // namespace

// Base fleets come first, because the later passes look them up by port to give or take ships. The
// spare ships are counted before the ASW pass, which makes new fleets only while that count is
// above zero.
void Admiral::OrganizeFleets() {
  if (!country) return;
  spareShips = 0;
  for (uint32_t port : homePorts) {
    if (FindBaseFleetAt(port)) continue;
    if (NavalUnit* made = CreateFleet(port)) {
      AILog("NAVAL: %s -  Constructing a new BASEFLEET in %s", country->GetName(), GetProvince(port)->GetName());
      ReceiveFleet(made);
    }
  }
  // Only the part of an attack fleet above the maximum is spare: with a maximum of 12, fleets of
  // 15 and 8 ships give 3 and 0. The max keeps a small fleet from lowering the sum.
  for (NavalUnit* fleet : Snapshot(attackFleets)) spareShips += std::max(0, ShipCount(*fleet) - maxFleetSize);
  for (NavalUnit* fleet : Snapshot(baseFleets)) spareShips += ShipCount(*fleet);
  OrganizeTransportFleets();
  OrganizeAswFleets();
  OrganizeSubFleets();
}

void Admiral::OrganizeTransportFleets() {
  for (NavalUnit* t : Snapshot(transportFleets)) {
    // A fleet with land or air units aboard is left as it is, so no ship is moved out from under
    // its cargo.
    if (!Commands(t) || t->HasCarriedLandUnits() || t->HasCarriedAirUnits()) continue;
    int32_t e = 0, transports = 0, others = 0;
    ForShips(*t, [&](Division& ship) {
      if (IsEscortType(ship.type))
        ++e;
      else if (ship.type == kTransport)
        ++transports;
      else
        ++others;
    });
    int32_t kept = transports;
    if (others > 0 || e > transports) {
      NavalUnit* b = FindBaseFleetAt(t->location);
      if (!b) {
        if ((b = CreateFleet(t->location)) != nullptr) {
          AILog("NAVAL: %s -  Constructing a new empty fleet in %s for transport purposes.", country->GetName(),
                t->GetProvince()->GetName());
          ReceiveFleet(b);
        }
      }
      // If no base fleet could be found or made, the surplus ships stay where they are.
      if (b && b != t) {
        // The ships are gathered first and moved afterwards, since a move changes the fleet that
        // ForShips is walking.
        std::vector<Division*> leaving;
        int32_t k = transports;
        ForShips(*t, [&](Division& ship) {
          if (IsEscortType(ship.type)) {
            // One escort may stay for each transport: with 3 transports and 5 escorts, k runs from
            // 3 down to -2 and the last two escorts leave.
            if (--k < 0) leaving.push_back(&ship);
          } else if (ship.type != kTransport) {
            leaving.push_back(&ship);
          }
        });
        for (Division* ship : leaving) {
          AILog("NAVAL: %s transfers %s from transportfleet(%s) to other-fleet(%s).", country->GetName(),
                ship->GetName(), t->GetName(), b->GetName());
          MoveShip(ship, b);
        }
        kept = k;
      }
    }
    // Fewer escorts than half the transports: more join from the base fleet there.
    if (kept > 2 * e) {
      NavalUnit* b = FindBaseFleetAt(t->location);
      if (!b) {
        // With no base fleet here to draw escorts from, the fleet goes to a home port, unless it
        // is already under way.
        if (!t->IsMoving()) Send(t, ResolveHomePort(t->location));
      } else if (b != t) {
        std::vector<Division*> joining;
        ForShips(*b, [&](Division& ship) {
          // Counting e up while choosing ends the intake at the wanted number: 6 transports with 1
          // escort, and nothing cleared out before, take up to five more.
          if (e < kept && IsEscortType(ship.type)) {
            joining.push_back(&ship);
            ++e;
          }
        });
        for (Division* ship : joining) {
          AILog("NAVAL: %s transfers %s from other-fleet(%s) to transportfleet(%s).", country->GetName(),
                ship->GetName(), b->GetName(), t->GetName());
          MoveShip(ship, t);
        }
      }
    }
  }
}

void Admiral::OrganizeAswFleets() {
  // The shortfall is tested once, before the ports are walked, so one fleet is tried in every home
  // port however small the shortfall is.
  if (static_cast<int32_t>(aswFleets.GetCount()) < aswFleetTarget && spareShips > 0)
    for (uint32_t port : homePorts)
      if (NavalUnit* made = CreateFleet(port)) {
        AILog("NAVAL: %s -  Constructing a new ASW_FLEET in %s", country->GetName(), GetProvince(port)->GetName());
        AddUnit(made);
        // AddUnit may already have given the fleet a role; only a registered fleet without one
        // goes on the ASW list, so that it does not serve two roles.
        if (allFleets.Contains(made) && !HasRole(made)) aswFleets.AddTail(made);
      }
  for (NavalUnit* a : Snapshot(aswFleets)) {
    if (!Commands(a)) continue;
    NavalUnit* b = FindBaseFleetAt(NearestHomePort(*a, false));
    if (!b) continue;
    if (a->location != b->location) {
      const int32_t n = ShipCount(*a);
      // Away from its base a fleet is called in only when its size is outside 2 to 4 and it is
      // idle; ships change fleets only once both are in the same port.
      if ((n < 2 || n > 4) && IsIdle(*a)) Send(a, b->location);
      continue;
    }
    // One ship is moved a round until the size is 2 to 4: a fleet of 6 hands over two, a fleet of
    // 1 takes one. The breaks matter, because a failed pick or move leaves the sizes unchanged and
    // the loop would not end.
    while (Commands(a) && (ShipCount(*a) < 2 || ShipCount(*a) > 4) && ShipCount(*b) >= 1) {
      if (ShipCount(*a) > 4) {
        Division* s = PickShip(*a, true, false, false);
        if (!s) break;
        AILog("NAVAL: %s transfers %s from defendfleet(%s) to basefleet(%s).", country->GetName(), s->GetName(),
              a->GetName(), b->GetName());
        if (!MoveShip(s, b)) break;
      } else {
        Division* s = PickShip(*b, false, true, true);
        if (!s) break;
        AILog("NAVAL: %s transfers %s from basefleet(%s) to ASWfleet(%s).", country->GetName(), s->GetName(),
              b->GetName(), a->GetName());
        if (!MoveShip(s, a)) break;
      }
    }
  }
}

void Admiral::OrganizeSubFleets() {
  for (NavalUnit* w : Snapshot(subFleets)) {
    if (!Commands(w)) continue;
    bool mixed = false;
    ForShips(*w, [&](Division& ship) { mixed = mixed || !ship.IsSubmarine(); });
    if (mixed) {
      // Ships that are not submarines need a fleet to go to, so one is made here if the place has
      // no base fleet.
      NavalUnit* b = FindBaseFleetAt(w->location);
      if (!b && (b = CreateFleet(w->location)) != nullptr) {
        AILog("NAVAL: %s -  Constructing a new empty fleet in %s for transport purposes.", country->GetName(),
              w->GetProvince()->GetName());
        ReceiveFleet(b);
      }
      if (b && b != w) {
        std::vector<Division*> leaving;
        ForShips(*w, [&](Division& ship) {
          if (!ship.IsSubmarine()) leaving.push_back(&ship);
        });
        for (Division* ship : leaving) {
          AILog("NAVAL: %s transfers %s from wolfpack (%s) to other-fleet(%s).", country->GetName(), ship->GetName(),
                w->GetName(), b->GetName());
          MoveShip(ship, b);
        }
      }
    }
    // The base fleet is sought again because one may just have been made above. The ships moved
    // out do not come back, as only submarines join.
    NavalUnit* b = FindBaseFleetAt(w->location);
    if (!b || b == w) continue;
    std::vector<Division*> joining;
    int32_t size = ShipCount(*w);
    ForShips(*b, [&](Division& ship) {
      // The size counts ships already chosen but not yet moved: a pack of 7 takes at most three. A
      // pack of 10 or more takes none, but is not cut down either.
      if (size < 10 && ship.IsSubmarine()) {
        joining.push_back(&ship);
        ++size;
      }
    });
    for (Division* ship : joining) {
      AILog("NAVAL: %s transfers %s from other-fleet(%s) to wolfpack (%s).", country->GetName(), ship->GetName(),
            b->GetName(), w->GetName());
      MoveShip(ship, w);
    }
  }
}

void Admiral::OrganizeAttackFleets() {
  if (!country) return;
  if (static_cast<int32_t>(attackFleets.GetCount()) < attackFleetTarget)
    for (uint32_t port : homePorts)
      if (NavalUnit* made = CreateFleet(port)) {
        AILog("NAVAL: %s -  Constructing a new ATTACKFLEET in %s", country->GetName(), GetProvince(port)->GetName());
        ReceiveFleet(made);
      }
  // Surplus attack fleets that suit ASW work fill the ASW roles first.
  while (static_cast<int32_t>(attackFleets.GetCount()) > attackFleetTarget &&
         static_cast<int32_t>(aswFleets.GetCount()) < aswFleetTarget) {
    NavalUnit* chosen = nullptr;
    int32_t fewest = 100;
    // The walk starts at the tail and the comparison is strict, so among equally small fleets the
    // one nearest the tail is taken.
    for (const ListNode<NavalUnit*>* n = attackFleets.GetTail(); n; n = n->prev) {
      NavalUnit* f = n->deleted ? nullptr : n->value;
      if (f && ShipCount(*f) < fewest && IsAswGroup(*f)) {
        fewest = ShipCount(*f);
        chosen = f;
      }
    }
    if (!chosen) break;
    AILog("NAVAL: %s moves (%s - %d ships) from ATTACKFLEET to ASW_FLEET", country->GetName(), chosen->GetName(),
          ShipCount(*chosen));
    // Each round takes one fleet off the attack list and adds one to the ASW list, so the loop
    // ends when either target is met or no suitable fleet is left.
    attackFleets.Remove(chosen);
    aswFleets.AddTail(chosen);
  }
  while (static_cast<int32_t>(attackFleets.GetCount()) > attackFleetTarget) {
    NavalUnit* chosen = nullptr;
    float smallest = 100.0f;
    for (const ListNode<NavalUnit*>* n = attackFleets.GetTail(); n; n = n->prev) {
      NavalUnit* f = n->deleted ? nullptr : n->value;
      if (!f) continue;
      // Size is weighed by balance, so the weakest goes first: 10 ships at a ratio of 0.5 count 5
      // and go before 6 ships at 1.0, which count 6.
      const float value = GetBalanceRatio(*f) * static_cast<float>(ShipCount(*f));
      if (value < smallest) {
        smallest = value;
        chosen = f;
      }
    }
    if (!chosen) break;
    NavalUnit* b = FindBaseFleetAt(NearestHomePort(*chosen, false));
    // Without a base fleet to merge into, the same fleet would be chosen again without end.
    if (!b) break;
    if (chosen->location == b->location) {
      AILog("NAVAL: %s merges (%s - %d ships) from ATTACKFLEET to Base", country->GetName(), chosen->GetName(),
            ShipCount(*chosen));
      MergeIntoBase(chosen, b);
      continue;
    }
    Send(chosen, b->location);
    // The fleet is still on the attack list while it sails, so the loop must stop here or it would
    // choose it again. HuntFleets merges it once it lies with the base fleet, and then clears this
    // field.
    mergingFleet = chosen;
    break;
  }
  for (NavalUnit* f : Snapshot(attackFleets)) {
    if (!Commands(f)) continue;
    NavalUnit* b = FindBaseFleetAt(NearestHomePort(*f, false));
    if (!b || f->owner != f->GetController() || f->location != b->location || b == f) continue;
    BalanceWithBase(f, b, true, true);
    // Counted after the balancing, which may have changed the fleet's ships.
    const int32_t c = CountCapital(*f);
    const int32_t e = CountEscorts(*f);
    const float w = static_cast<float>(ShipCount(*f)) * GetBalanceRatio(*f);
    if (ShipCount(*f) < 30 && static_cast<float>(maxFleetSize) > w && !NeedsRefit(*f)) {
      // A fleet with at least as many capital ships as escorts looks for a base fleet that has an
      // escort to give, otherwise for one with a capital ship.
      NavalUnit* g = FindBaseFleetWithShip(*f, c >= e);
      if (!g) continue;
      const float d = GetProvinceDistance(f->location, g->location);
      // The reach in war shrinks as the fleet fills: with w at 8 and a maximum of 20, r is (0.9 -
      // 0.4) * 6 = 3, and the base must be nearer than 9. In peace the limit is 625.
      const float r = country->IsAtWar() ? (0.9f - w / static_cast<float>(maxFleetSize)) * 6.0f : 25.0f;
      if (d < r * r) Send(f, g->location);
    }
  }
}

// Fleets in a home port with no running mission merge into the base fleet. Idle ones elsewhere, or
// with a mission still running, are sent to the nearest home port, where a later call can merge
// them.
void Admiral::RecallAswFleets() {
  for (NavalUnit* a : Snapshot(aswFleets)) {
    if (!Commands(a)) continue;
    const bool inHomePort = std::find(homePorts.begin(), homePorts.end(), a->location) != homePorts.end();
    if (inHomePort && (a->mission.GetKind() == MISSION_NONE || a->mission.HasExpired())) {
      // The only ASW fleet stays.
      if (aswFleets.GetCount() == 1) continue;
      NavalUnit* b = FindBaseFleetAt(NearestHomePort(*a, false));
      if (b && b != a) {
        AILog("NAVAL: %s merges %s in %s with the basefleet", country->GetName(), a->GetName(),
              a->GetProvince()->GetName());
        MergeIntoBase(a, b);
      }
    } else if (IsIdle(*a)) {
      const uint32_t h = NearestHomePort(*a, false);
      AILog("NAVAL: %s sends %s to base in %s for merging to basefleet", country->GetName(), a->GetName(),
            GetProvince(h) ? GetProvince(h)->GetName() : "");
      Send(a, h);
    } else if (a->divisions.IsEmpty()) {
      PostDisbandUnitRequest(a);
    }
  }
}

// Only idle fleets at sea are called back, and the first reason that fits decides where to. Refit
// comes before weakness, so a fleet in need of it goes to a home port and not just to the nearest
// controlled province. Weak means under 80 strength a ship on average: 5 ships with 390 in total
// fall short of 400.
void Admiral::RecallFleets() {
  if (!country || !HasHomeRegionPort()) return;
  for (NavalUnit* f : Snapshot(allFleets)) {
    if (!Commands(f) || !IsIdle(*f) || !IsSeaProvince(f->GetProvince())) continue;
    if (NeedsRefit(*f))
      Send(f, NearestHomePort(*f, false));
    else if (IsBeyondRange(*f) || f->GetTotalStrength() < 80.0f * static_cast<float>(ShipCount(*f)))
      Send(f, NearestControlledProvince(f->location, false));
    else if (CountShips(*f, kTransport) > 0 || f->HasCarriedLandUnits())
      Send(f, NearestHomePort(*f, false));
  }
}

void Admiral::LeaveClosedPorts() {
  if (homePorts.empty()) return;
  for (NavalUnit* f : scratch.closedPorts.Live(allFleets)) {
    // While the list is as copied, each fleet of the copy is on it: only after a change is it sought.
    if (!(scratch.closedPorts.IsCopyOf(allFleets) || Commands(f)) || f->IsMoving()) continue;
    const Province* p = f->GetProvince();
    // Only a land province with a controller whose port the fleet may no longer enter makes it
    // leave; fleets at sea are passed over.
    if (!p || !p->IsLand() || !p->controller || f->CanEnterProvince(p)) continue;
    Send(f, NearestHomePort(*f, false));
  }
}

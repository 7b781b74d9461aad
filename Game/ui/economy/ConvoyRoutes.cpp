/*
 * Works out where a country may lay new supply and resource convoys by walking its areas and
 * asking which convoys already touch them. GetConvoyCreation tells whether a place is left,
 * ListConvoyPorts names the ports for each pick, and both draw on the same selection of puppet
 * capital areas. Nothing is stored, so an answer holds for the moment of the call.
 */
#include "ui/economy/ConvoyRoutes.h"

#include "country/Country.h"
#include "rules/Convoy.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

template <class Visit>
void ForEachArea(const Country& country, Visit visit) {
  // The list holds untyped pointers, so the cast below is right only while each entry really is a
  // CountryArea.
  for (const ListNode<const void*>* n = country.tracked_objects.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) visit(*static_cast<const CountryArea*>(n->value));
}

// The puppets' capital areas a resource convoy may start from: no convoy starts there yet and
// no neighbouring area is the country's.
std::vector<const Area*> OpenPuppetAreas(const Country& country) {
  std::vector<const Area*> out;
  const CountryArea* home = country.GetCapitalArea();
  for (uint32_t i = 0; i < kCountryCount; ++i) {
    const Country* puppet = CountryTable[i];
    if (!puppet || puppet == &country || puppet->GetMasterIndex() != country.GetIndex()) continue;
    const CountryArea* area = puppet->GetCapitalArea();
    if (!area || HasConvoyIn(*area, false)) continue;
    // Here -1 means that no neighbour held by the country was met. A neighbour with hub 300 sets
    // 300 and rules the area out; the country's capital area sets 0 and ends the search.
    int32_t value = -1;
    for (const ListNode<AreaLink*>* l = area->links.GetHead(); l && value != 0; l = l->next) {
      const Area* neighbour = l->deleted || !l->value ? nullptr : l->value->area;
      if (!neighbour || neighbour->GetController() != &country) continue;
      value = neighbour == home ? 0 : neighbour->hub;
    }
    if (value == -1) out.push_back(area);
  }
  return out;
}

}  // namespace

ConvoyCreation GetConvoyCreation(const Country& country) {
  ConvoyCreation out;
  const CountryArea* home = country.GetCapitalArea();
  ForEachArea(country, [&](const CountryArea& area) {
    if (&area == home || area.provinces.IsEmpty()) return;
    if (!HasConvoyIn(area, true, &country, 1)) out.supply = true;
    if (!HasConvoyIn(area, false, &country, 0)) out.resource = true;
  });
  if (!OpenPuppetAreas(country).empty()) out.resource = true;
  return out;
}

uint32_t GetAreaPortProvince(const Area& area, const Country& country) {
  const Province* hub = GetProvince(static_cast<uint32_t>(area.hub));
  if (!hub) return 0;
  const int32_t link = hub->GetSupplyLinkId();
  // A hub 120 linked to province 340 gives 340 if that has a port; linked to the capital it gives
  // 120 itself.
  const Province* port = link == static_cast<int32_t>(country.GetCapital()) ? hub : GetProvince(static_cast<uint32_t>(link));
  return port && port->GetPort() ? port->GetId() : 0;
}

std::vector<uint32_t> ListConvoyPorts(const Country& country, int32_t kind, int32_t step) {
  std::vector<uint32_t> out;
  const CountryArea* home = country.GetCapitalArea();
  // A supply convoy starts at home and a resource convoy ends there; for these two picks each port
  // of the capital's area is offered, not one per area.
  const bool homePorts = (kind == 0 && step == 0) || (kind == 1 && step == 1);
  ForEachArea(country, [&](const CountryArea& area) {
    const uint32_t port = GetAreaPortProvince(area, country);
    if (port == 0) return;
    if (homePorts) {
      if (&area != home) return;
      for (const ListNode<Province*>* n = area.provinces.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->GetPort()) out.push_back(n->value->GetId());
      return;
    }
    if (&area == home || area.provinces.IsEmpty()) return;
    const bool supply = kind == 0;
    if (HasConvoyIn(area, supply, &country, supply ? 1 : 0)) return;
    out.push_back(port);
  });
  if (kind == 1 && step == 0)
    for (const Area* area : OpenPuppetAreas(country)) out.push_back(static_cast<uint32_t>(area->hub));
  return out;
}

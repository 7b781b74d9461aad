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

// The ports of the puppets' capital areas a resource convoy may start from: no convoy starts
// there yet, no neighbouring area is the country's, and the area has a port to sail from.
std::vector<uint32_t> OpenPuppetPorts(const Country& country) {
  std::vector<uint32_t> out;
  const CountryArea* home = country.GetCapitalArea();
  for (uint32_t i = 0; i < kCountryCount; ++i) {
    const Country* puppet = CountryTable[i];
    if (!puppet || puppet == &country || puppet->GetMasterIndex() != country.GetIndex()) continue;
    const CountryArea* area = puppet->GetCapitalArea();
    if (!area || HasConvoyIn(*area, false)) continue;
    int32_t value = -1;
    for (const ListNode<AreaLink*>* l = area->links.GetHead(); l && value != 0; l = l->next) {
      const Area* neighbour = l->deleted || !l->value ? nullptr : l->value->area;
      if (!neighbour || neighbour->GetController() != &country) continue;
      value = neighbour == home ? 0 : neighbour->hub;
    }
    if (value != -1) continue;
    if (const uint32_t port = GetAreaPortProvince(*area, *puppet)) out.push_back(port);
  }
  return out;
}

}  // namespace

// A button that opens an empty list offers nothing: a convoy can be made exactly when both of
// its picks have a port to offer.
ConvoyCreation GetConvoyCreation(const Country& country) {
  ConvoyCreation out;
  out.supply = !ListConvoyPorts(country, 0, 0).empty() && !ListConvoyPorts(country, 0, 1).empty();
  out.resource = !ListConvoyPorts(country, 1, 0).empty() && !ListConvoyPorts(country, 1, 1).empty();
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
    for (const uint32_t port : OpenPuppetPorts(country)) out.push_back(port);
  return out;
}

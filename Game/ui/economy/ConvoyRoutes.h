#pragma once
// The convoy centre's rules as plain functions: whether a new supply or resource convoy can
// be ordered, the port of an area, and the ports a new convoy may start or end at.
#include <cstdint>
#include <vector>

class Area;
class Country;

struct ConvoyCreation {
  bool supply = false;
  bool resource = false;
};
// Whether the route selector would offer ports for both picks of a supply and of a resource
// convoy (ListConvoyPorts).
ConvoyCreation GetConvoyCreation(const Country& country);
// The area's port: its hub, or the hub's supply link unless that is the capital; 0 without a
// port there.
uint32_t GetAreaPortProvince(const Area& area, const Country& country);
// The ports offered for a supply (kind 0) or resource (kind 1) convoy at the first (step 0)
// or second pick (step 1), in the order of the country's areas: the capital area's ports at
// home; elsewhere the port of each area with one and no such convoy of the country yet, and
// for resources the port of a puppet's capital area with no convoy and no neighbouring area of
// the country's.
std::vector<uint32_t> ListConvoyPorts(const Country& country, int32_t kind, int32_t step);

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
// Over the country's areas beside its capital's: an area without a supply convoy of the
// country ending there allows a supply convoy, one without a resource convoy starting there a
// resource convoy; a puppet's capital area with no convoy and no neighbouring area of the
// country's allows a resource convoy too.
ConvoyCreation GetConvoyCreation(const Country& country);
// The area's port: its hub, or the hub's supply link unless that is the capital; 0 without a
// port there.
uint32_t GetAreaPortProvince(const Area& area, const Country& country);
// The ports offered for a supply (kind 0) or resource (kind 1) convoy at the first (step 0)
// or second pick (step 1), in the order of the country's areas.
std::vector<uint32_t> ListConvoyPorts(const Country& country, int32_t kind, int32_t step);

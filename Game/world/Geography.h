#pragma once
// Areas, regions, continents and climates of the provinces: name lookups, display texts,
// the provinces filed under each index, which areas and regions border each other and the
// colour numbers the map modes paint them with. The lists are rebuilt at every game start.
#include <cstdint>

#include "core/List.h"
#include "world/GeographyNames.h"

class Province;

// The first entry whose name equals the given one without regard to case; 0 when none does.
int32_t FindAreaIndex(const char* name);
int32_t FindRegionIndex(const char* name);
int32_t FindContinentIndex(const char* name);
int32_t FindClimateIndex(const char* name);

// The language text of the entry's key.
const char* GetAreaText(int32_t index);
const char* GetRegionText(int32_t index);
const char* GetContinentText(int32_t index);
const char* GetClimateText(int32_t index);
// The entry's name, for log lines.
const char* GetAreaName(int32_t index);

// The provinces filed under one index. Any change to any of these lists also moves one epoch
// they share, so a reader of many lists asks a single number instead of every list's version.
// Readers take them as const List<Province*>&; only this type writes them.
class ProvinceFiling : public List<Province*> {
 public:
  static uint64_t GetEpoch() { return epoch; }

  void AddTail(Province* p) {
    ++epoch;
    List::AddTail(p);
  }
  void AddHead(Province* p) {
    ++epoch;
    List::AddHead(p);
  }
  void InsertBefore(Province* p, Node* node) {
    ++epoch;
    List::InsertBefore(p, node);
  }
  void InsertAfter(Province* p, Node* node) {
    ++epoch;
    List::InsertAfter(p, node);
  }
  void AddAll(const List& other) {
    for (const Node* n = other.GetHead(); n; n = n->next) AddTail(n->value);
  }
  // Clear, Remove and Unlock come here.
  void RemoveAll() override {
    ++epoch;
    List::RemoveAll();
  }
  bool RemoveNode(Node* node) override {
    if (node) ++epoch;
    return List::RemoveNode(node);
  }

 private:
  static inline uint64_t epoch = 0;
};

// The provinces filed under each index, in the order of the province table.
extern ProvinceFiling AreaProvinces[kAreaCount];
extern ProvinceFiling RegionProvinces[kRegionCount];
extern ProvinceFiling ContinentProvinces[kContinentCount];
// The indices bordering each area and region, each once, in the order found.
extern List<int32_t> AreaNeighbours[kAreaCount];
extern List<int32_t> RegionNeighbours[kRegionCount];
// 0 for index 0, at least 3 otherwise; bordering entries never share a number.
extern int32_t AreaColours[kAreaCount];
extern int32_t RegionColours[kRegionCount];

// Empties the province lists and both neighbour lists.
void ClearGeographyLists();
// Fills the neighbour lists from the provinces' usable neighbours as they stand.
void BuildGeographyNeighbours();
// Greedy colouring in index order, areas and then regions.
void AssignGeographyColours();
bool AreasAreNeighbours(int32_t a, int32_t b);

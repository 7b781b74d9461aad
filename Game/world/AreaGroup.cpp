#include "world/AreaGroup.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/FloatHeap.h"
#include "country/Country.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

template <class T, class F>
void ForEachValue(const List<T>& list, F&& f) {
  // The next node is read before f runs, so the walk does not touch the current node after f may
  // have removed it.
  for (ListNode<T>* n = list.GetHead(); n;) {
    ListNode<T>* next = n->next;
    if (!n->deleted) f(n->value);
    n = next;
  }
}

void JoinGroup(AreaGroup* group, CountryArea* area) {
  // Setting the group also marks the area as visited, which keeps GrowGroup from taking it twice
  // where links form a ring.
  area->group = group;
  if (Country* controller = area->GetController()) controller->AddAreaGroup(group);
  group->areas.AddTail(area);
}

// Depth first in link order, with an explicit stack: the order of the recursion.
void GrowGroup(AreaGroup* group, CountryArea* start) {
  struct Step {
    CountryArea* area;
    ListNode<AreaLink*>* next;
  };
  std::vector<Step> stack;
  JoinGroup(group, start);
  stack.push_back({start, start->links.GetHead()});
  while (!stack.empty()) {
    Step& top = stack.back();
    ListNode<AreaLink*>* node = top.next;
    if (!node) {
      stack.pop_back();
      continue;
    }
    // Stored before the push below, which may move the stack's storage and leave top dangling.
    top.next = node->next;
    if (node->deleted) continue;
    CountryArea* y = node->value->area->AsCountryArea();
    if (!y || y->group) continue;
    const Country* own = top.area->GetController();
    const Country* other = y->GetController();
    // The flag is asked only from the area being left towards its neighbour, so the outcome can
    // depend on which area the group started from.
    if (!own || !other || !own->GetRelationFlag37(other->GetIndex())) continue;
    JoinGroup(group, y);
    stack.push_back({y, y->links.GetHead()});
  }
}

// A copy, so that callers can change groups and countries without walking a live list.
std::vector<CountryArea*> AreasOf(const Country& country) {
  std::vector<CountryArea*> out;
  ForEachValue(country.tracked_objects, [&](const void* o) { out.push_back(TrackedArea(o)); });
  return out;
}

struct SearchNode {
  Area* area;
  float key;  // cost so far
  SearchNode* parent;
};

}  // namespace

void AreaGroup::RemoveArea(CountryArea* area) {
  if (!area) return;
  areas.Remove(area);
  if (area->group == this) area->group = nullptr;
  // Losing its last area ends the group: every country drops it first, then it deletes itself, and
  // the caller must not use it afterwards.
  if (!areas.IsEmpty()) return;
  for (int32_t c = 0; c < kCountryCount; ++c)
    if (Country* country = GetCountryByIndex(c)) country->RemoveAreaGroup(this);
  delete this;
}

uint32_t AreaGroup::CountProvinces() const {
  uint32_t count = 0;
  ForEachValue(areas, [&](CountryArea* a) { count += a->provinces.GetCount(); });
  return count;
}

bool AreaGroup::BordersWarEnemy() const {
  bool found = false;
  ForEachValue(areas, [&](CountryArea* a) { found = found || a->BordersWarEnemy(); });
  return found;
}

// Every division's hourly supply draw asks this of its province's group: the walk ends at the
// first area found, not at the group's last.
bool AreaGroup::ContainsController(const Country* country) const {
  for (const ListNode<CountryArea*>* n = areas.GetHead(); n; n = n->next)
    if (!n->deleted && n->value->GetController() == country) return true;
  return false;
}

void AreaGroup::CollectProvinces(List<Province*>& out) const {
  out.RemoveAll();
  ForEachValue(areas, [&](CountryArea* a) { ForEachValue(a->provinces, [&](Province* p) { out.AddTail(p); }); });
}

uint32_t AreaGroup::ChooseLeadCountry(const Country* asker) const {
  // Stays the answer, 0 without an asker, when no area qualifies.
  uint32_t answer = asker ? asker->GetIndex() : 0;
  int32_t best = 0;
  ForEachValue(areas, [&](CountryArea* x) {
    const Country* controller = x->GetController();
    if (x->provinces.IsEmpty() || !controller || controller->relations.master != 0 ||
        controller->HasAnyReportingFlag() || (asker && asker->IsAtWarWith(controller->GetIndex())))
      return;
    // Scores are per area, not summed over a country's areas. A 12-province capital area bordering
    // a war enemy gets 12 + 5 + 7 = 24, or 29 for a major power.
    int32_t score = static_cast<int32_t>(x->provinces.GetCount());
    if (x->IsCapitalArea()) score += 5;
    if (x->BordersWarEnemy()) score += 7;
    if (controller->IsMajorPower()) score += 5;
    // Equal scores go to the higher country index, so the order of the areas does not matter
    // between two candidates.
    if (score > best || (score == best && controller->GetIndex() > answer)) {
      best = score;
      answer = controller->GetIndex();
    }
  });
  return answer;
}

void BuildAreaGroups() {
  for (int32_t c = 0; c < kCountryCount; ++c) {
    Country* country = GetCountryByIndex(c);
    if (!country) continue;
    // Areas drawn in from an earlier country already have a group and are passed over; an area
    // nobody joins forms a group alone.
    for (CountryArea* area : AreasOf(*country))
      if (!area->group) GrowGroup(new AreaGroup(), area);
  }
}

void DestroyAreaGroups() {
  for (int32_t c = 0; c < kCountryCount; ++c) {
    Country* country = GetCountryByIndex(c);
    if (!country) continue;
    for (CountryArea* area : AreasOf(*country)) {
      AreaGroup* group = area->group;
      if (!group) continue;
      ForEachValue(group->areas, [&](CountryArea* member) {
        // Clearing every member before the delete makes the outer loops skip the group's other
        // areas, which would otherwise reach freed memory.
        member->group = nullptr;
        if (Country* controller = member->GetController()) controller->RemoveAreaGroup(group);
      });
      delete group;
    }
  }
  // The loop above tells only the members' present controllers; this drops pointers to deleted
  // groups that any other country still lists.
  for (int32_t c = 0; c < kCountryCount; ++c)
    if (Country* country = GetCountryByIndex(c)) country->area_groups.RemoveAll();
}

void RebuildAreaNeighbourLists() {
  // Must come first, since building passes over areas that still have a group.
  DestroyAreaGroups();
  BuildAreaGroups();
}

float AccessibleAreaCost::GetCost(CountryArea& area) const {
  // The first province stands for the whole area; an empty area cannot be entered.
  Province* first = area.GetFirstProvince();
  return first && country && country->CanEnterProvince(first, 0) ? 1.0f : -1.0f;
}

float OwnOrAccessibleAreaCost::GetCost(CountryArea& area) const {
  Province* first = area.GetFirstProvince();
  if (!first || !first->owner || !country) return -1.0f;
  // Access is tested before ownership, so own land that can be entered costs 1, and 0 is left for
  // own land that cannot.
  if (country->CanEnterProvince(first, 0)) return 1.0f;
  if (first->owner == country) return 0.0f;
  return -1.0f;
}

// On success the path is put at the head of result, which is not emptied first. It leaves out the
// start, so from equal to to gives true and adds nothing.
bool FindAreaPath(Area* from, Area* to, const AreaCostRule& rule, List<Area*>& result) {
  if (!from || !to) return false;
  // Every node and every mark lives only for this search.
  std::vector<std::unique_ptr<SearchNode>> nodes;
  std::vector<Area*> marked;
  FloatHeap<SearchNode> heap;
  auto mark = [&](Area* a) {
    if (a->mark) return;
    a->mark = 1;
    marked.push_back(a);
  };
  auto push = [&](Area* a, float cost, SearchNode* parent) {
    // The heap and the parent links hold plain pointers; separate allocations keep them valid
    // while the vector grows.
    nodes.push_back(std::make_unique<SearchNode>(SearchNode{a, cost, parent}));
    heap.Insert(nodes.back().get());
  };
  auto finish = [&](bool found) {
    heap.RemoveAll();
    for (Area* a : marked) a->mark = 0;
    return found;
  };

  mark(from);
  if (from == to) return finish(true);
  ForEachValue(from->links, [&](AreaLink* l) {
    CountryArea* x = l->area->AsCountryArea();
    if (!x) return;
    // On the first step the target gets no exemption: if the rule bars it, it is not entered
    // straight from the start.
    const float cost = rule.GetCost(*x);
    if (cost >= 0.0f) push(x, cost, nullptr);
  });
  while (!heap.IsEmpty()) {
    SearchNode* m = heap.Pop();
    // Marked when popped, not when pushed, so an area can wait in the heap several times with
    // different costs.
    mark(m->area);
    if (m->area == to) {
      for (SearchNode* n = m; n; n = n->parent) result.AddHead(n->area);
      return finish(true);
    }
    ForEachValue(m->area->links, [&](AreaLink* l) {
      CountryArea* x = l->area->AsCountryArea();
      if (!x || x->mark) return;
      const float cost = x == to ? 0.0f : rule.GetCost(*x);
      if (cost >= 0.0f) push(x, m->key + cost, m);
    });
  }
  return finish(false);
}

// The search steps from the start only into areas the rule lets it enter, and from any other
// area it entered into every area, the target costing nothing: what it reaches are the areas
// next to the ones it entered.
AreaReach::AreaReach(Area* from, const AreaCostRule& rule) : from_(from) {
  if (!from) return;
  // Entered areas have their links followed; reached ones belong to the answer. An area the rule
  // bars can be reached without being entered.
  constexpr uint8_t kEntered = 1, kReached = 2;
  std::vector<Area*> touched, queue;
  auto set = [&](Area* x, uint8_t bit) {
    if (!x->mark) touched.push_back(x);
    x->mark |= bit;
  };
  auto reach = [&](Area* x) {
    if (x->mark & kReached) return;
    set(x, kReached);
    reached_.push_back(x);
  };
  set(from, kEntered);
  queue.push_back(from);
  // By index, because the queue grows inside the loop and its storage may move.
  for (size_t i = 0; i < queue.size(); ++i) {
    Area* m = queue[i];
    const bool start = m == from;
    ForEachValue(m->links, [&](AreaLink* l) {
      CountryArea* x = l->area->AsCountryArea();
      if (!x) return;
      // Must precede the rule's test. If the start links to A (cost 1) and B (barred), and A links
      // to C (barred), then A and C are reached but B is not.
      if (!start) reach(x);
      if ((x->mark & kEntered) || rule.GetCost(*x) < 0.0f) return;
      if (start) reach(x);
      set(x, kEntered);
      queue.push_back(x);
    });
  }
  for (Area* a : touched) a->mark = 0;
  // Sorted by address for the binary search in Reaches.
  std::sort(reached_.begin(), reached_.end());
}

// Answers from the set found at construction, so later changes to links or access do not show.
bool AreaReach::Reaches(const Area* to) const {
  if (!from_ || !to) return false;
  return to == from_ || std::binary_search(reached_.begin(), reached_.end(), to);
}

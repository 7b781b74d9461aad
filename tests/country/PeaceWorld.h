#pragma once
// The war world with what the peace, alliance and annexation handlers need besides: alliances
// in the global list, provinces owned and controlled, units, and countries that an
// annexation deletes (the fixture lets go of them).
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "country/CountryRemoval.h"
#include "military/Unit.h"
#include "rules/Peace.h"
#include "WarWorld.h"

namespace peacetest {

class PeaceWorld : public wartest::WarWorld {
 protected:
  void TearDown() override {
    for (const auto& [unit, id] : unitIds) delete UnitOf(id);
    for (uint32_t i : kAll)
      if (countries[i]) countries[i]->SetAlliance(nullptr);
    WarWorld::TearDown();
  }

  // An annexed country's object was deleted by the game: the fixture no longer owns it.
  bool Gone(uint32_t index) {
    if (CountryTable[index] || !countries[index]) return CountryTable[index] == nullptr;
    static_cast<void>(countries[index].release());
    return true;
  }

  CountryGroup* Alliance(std::initializer_list<uint32_t> members, CountryGroup* group = nullptr) {
    if (!group) group = new CountryGroup(NewTypedId(), CountryGroup::kAlliance);
    for (uint32_t m : members) group->GetMembers().AddTail(m);
    globals.alliances.AddTail(group);
    for (uint32_t m : members) C(m).SetAlliance(group);
    return group;
  }

  // The province is owned and controlled by the country.
  void Own(uint32_t province, uint32_t owner, uint32_t controller = 0) {
    Province* p = GetProvince(province);
    p->ChangeOwner(&C(owner), 0);
    if (controller) p->SetController(&C(controller), 0);
  }

  template <class Kind = LandUnit>
  Unit* AddUnit(uint32_t owner, uint32_t province) {
    const TypedId id = NewTypedId();
    Unit* unit = new Kind(id, &C(owner));
    C(owner).units.AddTail(unit);
    unit->PlaceIn(province);
    unitIds[unit] = id;
    return unit;
  }
  static Unit* UnitOf(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

  std::map<Unit*, TypedId> unitIds;
};

}  // namespace peacetest

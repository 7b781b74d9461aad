#pragma once
// The map of ThreeCountryMap at war: the player's country 6 fights country 4, whose provinces
// are named P1 to P7 for the fronts' name lists.
#include <string>
#include <vector>

#include "ThreeCountryMap.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"

class FrontFixture : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) GetProvince(id)->SetName(("P" + std::to_string(id)).c_str());
    computer->relations.Get(6).war = player->relations.Get(4).war = 1;
  }
  Front* Open(const std::vector<uint32_t>& ids) { return Front::Open(king, ids); }
};

// The 1936 scenario's German guard corps: more divisions than its general of the leader table
// may command, beside the other German corps as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario1936Fixture.h"
#include "military/Leader.h"
#include "military/Unit.h"

namespace {

using sampletest::Scenario1936;

TEST_F(Scenario1936, TheGuardCorpsHasMoreDivisionsThanItsGeneralCommands) {
  Read("scenarios\\1936.kqg");
  ASSERT_TRUE(prompts.empty()) << prompts.front();
  globals.ReadMiscFile();
  const Country* germany = Tagged("GER");
  ASSERT_NE(germany, nullptr);
  const Unit* corps = nullptr;
  // The land units in their order: the scenario lists the land units before the fleets and
  // air groups.
  std::vector<std::string> names;
  for (auto* n = germany->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) {
      names.push_back(n->value->GetName());
      if (names.back() == "Guard Corps") corps = n->value;
    }
  ASSERT_NE(corps, nullptr);
  EXPECT_EQ(names.back(), "Guard Corps") << "after the corps the other tests know";
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "1st Army Corps");
  EXPECT_EQ(names[1], "2nd Army Corps");
  ASSERT_NE(corps->leader, nullptr) << "a general of the table commands it";
  const Leader& general = *corps->leader;
  EXPECT_EQ(*general.GetTypedId(), TypedId(kLeaderIdType, 16));
  EXPECT_EQ(general.category, 0) << "a land leader";
  EXPECT_EQ(general.unit, corps);
  EXPECT_GT(general.GetMaxDivisions(), 0);
  EXPECT_GT(static_cast<int32_t>(corps->divisions.GetCount()), general.GetMaxDivisions());
}

}  // namespace

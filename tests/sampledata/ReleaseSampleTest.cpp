// A nation not in play in 1936 comes into play on the sample world with the people its own
// files give it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario1936Fixture.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "country/RevoltDefinition.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Leader.h"
#include "scenario/ScenarioReader.h"
#include "world/Province.h"

namespace {

// LoadRevoltDefinitions fills a global table that outlives the fixture object, so each
// definition's two lists are emptied here before the base tear-down runs.
class ReleaseSample : public sampletest::Scenario1936 {
 protected:
  void TearDown() override {
    for (RevoltDefinition& d : RevoltDefinitions) {
      d.minimum.RemoveAll();
      d.extra.RemoveAll();
    }
    Scenario1936::TearDown();
  }
};

TEST_F(ReleaseSample, ReleasedUkraineBringsItsOwnCabinetLeadersAndTeams) {
  Read("scenarios\\1936.kqg");
  ReadGameLoadTables();
  LoadRevoltDefinitions();
  globals.LoadAllTechTeams();
  // The result is an index, and the same one serves CountryTable and RevoltDefinitions. A null
  // slot in CountryTable is how the test tells that the nation is not in play yet.
  const uint32_t ukraine = FindCountryByTag("UKR");
  Country* soviets = Tagged("SOV");
  ASSERT_NE(soviets, nullptr);
  ASSERT_EQ(CountryTable[ukraine], nullptr);
  // Its people wait in the tables, nobody's yet.
  List<Minister*> waiting;
  globals.CollectCountryMinisters(ukraine, waiting);
  ASSERT_EQ(waiting.GetCount(), 10u);

  // The ids are copied out before the event runs, so the checks before and after it go over the
  // same provinces whatever happens to the definition's list.
  std::vector<uint32_t> provinces;
  for (const ListNode<int32_t>* n = RevoltDefinitions[ukraine].minimum.GetHead(); n; n = n->next)
    provinces.push_back(static_cast<uint32_t>(n->value));
  ASSERT_FALSE(provinces.empty());
  // Each province has to be Soviet beforehand, or the owner check after the event would not show a
  // transfer.
  for (uint32_t id : provinces) ASSERT_EQ(GetProvince(id)->owner, soviets) << id;
  auto* release = new CreateCountryEvent(CKQEVT_CREATE_COUNTRY, *soviets->GetTypedId(), provinces);
  // The constructor takes the provinces. The nation to create, its parent and the peaceful flag go
  // into the record, and they must be set before ExecEvent reads it.
  release->Record().newCountry = ukraine;
  release->Record().parent = soviets->GetIndex();
  release->Record().peacefulRelease = 1;
  ExecEvent(release);

  Country* made = CountryTable[ukraine];
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->capital, static_cast<uint32_t>(RevoltDefinitions[ukraine].capital));
  for (uint32_t id : provinces) EXPECT_EQ(GetProvince(id)->owner, made) << id;
  for (int32_t post = 0; post < 10; ++post) {
    // dynamic_cast gives null for a null pointer as well as for an object of another type, so the
    // one assert catches both an empty post and a wrong object. The ten posts match the ten
    // ministers counted above.
    const auto* minister = dynamic_cast<const Minister*>(FindObject(made->ministers[post]));
    ASSERT_NE(minister, nullptr) << post;
    EXPECT_EQ(minister->ownerCountry, static_cast<int32_t>(ukraine)) << post;
  }
  // Without this assert an empty list would pass, as the loop below would then check nothing.
  ASSERT_FALSE(made->leaders.IsEmpty());
  for (const ListNode<Leader*>* n = made->leaders.GetHead(); n; n = n->next)
    EXPECT_EQ(n->value->countryIndex, ukraine) << n->value->GetName();
  ASSERT_FALSE(made->research_teams.IsEmpty());
  // The list holds plain registered objects, so each one is cast to TechTeam before its country
  // can be read.
  for (const ListNode<RegisteredObject*>* n = made->research_teams.GetHead(); n; n = n->next) {
    const auto* team = dynamic_cast<const TechTeam*>(n->value);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->country, ukraine) << team->GetName();
  }
  // Nobody of the parent went over.
  for (const ListNode<Leader*>* n = soviets->leaders.GetHead(); n; n = n->next)
    EXPECT_NE(n->value->country, made);
}

TEST_F(ReleaseSample, JapanMaySetKoreaFreeAndNoOtherNationOutOfPlayIsOffered) {
  Read("scenarios\\1936.kqg");
  ReadGameLoadTables();
  LoadRevoltDefinitions();
  const uint32_t korea = FindCountryByTag("KOR");
  ASSERT_EQ(CountryTable[korea], nullptr) << "not in play in 1936";
  std::vector<std::string> offered;
  for (const Country* c : CountryTable) {
    if (!c) continue;
    List<uint32_t> nations;
    c->GetLiberatableNations(nations);
    for (const ListNode<uint32_t>* n = nations.GetHead(); n; n = n->next)
      offered.push_back(std::string(c->tag) + ">" + GetCountryTagRecord(n->value).tag);
  }
  // Comparing the whole vector also fails on a second offer, or on the same one made twice.
  EXPECT_EQ(offered, std::vector<std::string>{"JAP>KOR"});
  // It lies in provinces Japan holds and does not count among its nation's.
  const Country* japan = Tagged("JAP");
  for (const ListNode<int32_t>* n = RevoltDefinitions[korea].minimum.GetHead(); n; n = n->next) {
    const Province* p = GetProvince(static_cast<uint32_t>(n->value));
    EXPECT_EQ(p->controller, japan) << n->value;
    EXPECT_FALSE(p->IsNationalOf(japan)) << n->value;
  }
}

}  // namespace

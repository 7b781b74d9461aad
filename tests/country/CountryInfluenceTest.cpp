// Influence, coups, puppet regimes and their release, as the diplomacy server's result
// reaches the target country.
#include <gtest/gtest.h>

#include "country/RevoltDefinition.h"
#include "PeaceWorld.h"

namespace {

using peacetest::PeaceWorld;

// The tag change is not this test's: it is only counted, in place of the country's handler.
class TagWatcher : public qortest::EventRecorder {
 public:
  using EventRecorder::EventRecorder;
  int Receive(CKQEvent* event) override {
    if (event->GetType() != CKQEVT_CHANGE_TAG) return EventRecorder::Receive(event);
    Note(*event);
    const uint32_t to = RecordOf<BreakGuaranteePayload>(event)->country;  // packed: copied out
    changedTo.push_back(to);
    return 3;
  }
  std::vector<uint32_t> changedTo;
};

class CountryInfluenceTest : public PeaceWorld {
 protected:
  void SetUp() override {
    PeaceWorld::SetUp();
    // The format puts the slider's number after an equals sign, and each SUCC key stands for
    // itself, so tests can look for "=4" or "SUCC_OK" in a message without real texts.
    InsertText("EE_SET_DOMESTIC", "%s=%d");
    for (const char* key : {"SUCC_HARDLY", "SUCC_BARELY", "SUCC_OK", "SUCC_GOOD", "SUCC_VGOOD", "SUCC_EXTREMELY"})
      InsertText(key, key);
    // Equal sliders give influence nothing to move. A test that wants a step must first make the
    // two countries differ.
    for (int s = 0; s < 7; ++s) C(kA).policy->sliders[s] = C(kD).policy->sliders[s] = 4;
  }
  void Influence(uint32_t result) {
    auto event = Diplomatic(6, 2, kA, kD);
    event->Record().value = result;
    Run(std::move(event));
  }
  int32_t Slider(uint32_t c, int s) { return C(c).policy->sliders[s]; }
};

// Each result raises the relation by 5 * (result + 1), so result 0 still gives 5 and result 5
// gives 30. The slider tried first depends on the result and does not follow its order: 2 picks
// slider 3, while 3 picks slider 2.
TEST_F(CountryInfluenceTest, InfluenceRaisesTheRelationByItsResultAndMovesASliderFromResultTwo) {
  struct Case {
    uint32_t result;
    float relation;
    int moved;  // the slider that moves; -1 none
  };
  for (const Case& k : {Case{0, 5.0f, -1}, Case{1, 10.0f, -1}, Case{2, 15.0f, 3}, Case{3, 20.0f, 2},
                        Case{4, 25.0f, 4}, Case{5, 30.0f, 5}}) {
    // Only D's side is reset between cases, yet both sides must read the same value afterwards.
    C(kD).relations.Get(kA).SetValue(0.0f);
    for (int s = 2; s < 7; ++s) {
      C(kD).policy->sliders[s] = 4;
      // A stands at 7 and D at 4 on each slider tested, so whichever one is picked has room to
      // move a single step towards A, to 5.
      C(kA).policy->sliders[s] = 7;
    }
    Influence(k.result);
    EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), k.relation) << k.result;
    EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), k.relation) << k.result;
    for (int s = 2; s < 7; ++s) EXPECT_EQ(Slider(kD, s), s == k.moved ? 5 : 4) << k.result << " slider " << s;
  }
}

// Result 2 tries slider 3 first, where both countries stand at 4. The step passes on to slider 4,
// where D goes from 4 to 3 because A stands lower, at 1.
TEST_F(CountryInfluenceTest, AnEqualSliderPassesTheStepToTheNext) {
  C(kA).policy->sliders[4] = 1;
  Influence(2);
  EXPECT_EQ(Slider(kD, 3), 4);
  EXPECT_EQ(Slider(kD, 4), 3);
}

TEST_F(CountryInfluenceTest, WithEverySliderEqualNothingMovesButThePolicyTextIsFormed) {
  Influence(2);
  for (int s = 0; s < 7; ++s) EXPECT_EQ(Slider(kD, s), 4);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().type, 16);
  ASSERT_EQ(messages.back().texts.size(), 5u);
  EXPECT_EQ(messages.back().texts[2], "SUCC_OK");
  EXPECT_NE(messages.back().texts[4].find("=4"), std::string::npos);
}

TEST_F(CountryInfluenceTest, ASuccessfulCoupLeavesDissentTwentyAndRelationTwoHundredAndChangesTheTag) {
  slots[kD].reset();
  countries[kD] = std::make_unique<Country>(kD);
  countries[kD]->SetName("Denmark");
  countries[kD]->capital = kD;
  slots[kD].emplace(CountryTable[kD], countries[kD].get());
  TagWatcher& target = Watch<TagWatcher>(kD);
  SetCategory(C(kA), 1);
  C(kD).intrinsic_gov_type = 9;
  C(kD).dissent = 55.0f;
  C(kD).relations.Get(kA).SetValue(-30.0f);
  ScopedValue parent(RevoltDefinitions[40].regularId, kD);
  ScopedValue government(RevoltDefinitions[40].intrinsicGovType, 2u);
  auto event = Diplomatic(7, 2, kA, kD);
  event->Record().value = 1;
  Run(std::move(event));
  EXPECT_FLOAT_EQ(C(kD).dissent, 20.0f);
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), 200.0f);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), 200.0f);
  EXPECT_EQ(target.changedTo, std::vector<uint32_t>{40});
  EXPECT_EQ(messages.back().type, 53);
}

TEST_F(CountryInfluenceTest, AFailedCoupCostsRelationAndFrustration) {
  auto event = Diplomatic(7, 2, kA, kD);
  event->Record().value = 0;
  Run(std::move(event));
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), -50.0f);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetFrustration(), 2.0f);
  EXPECT_EQ(Heard(kD).Count(CKQEVT_CHANGE_TAG), 0u);
  EXPECT_EQ(messages.back().type, 56);
}

TEST_F(CountryInfluenceTest, APuppetKeepsItsCapitalAndGivesBackTheMastersOtherProvinces) {
  Own(kD, kD);  // D's capital
  Own(11, kD);
  Own(12, kD);
  // D's capital and 11 are national provinces of A, and 12 is not. Only 11 changes hands: the
  // capital is exempt, and A has no national claim to 12.
  for (uint32_t p : {static_cast<uint32_t>(kD), 11u}) C(kA).national_provinces.AddTail(p);
  // C's military control and access must both be gone once D is a puppet, while A gains access.
  C(kD).military_control[kC] = 1;
  C(kC).relations.Get(kD).SetAccess(1);
  auto event = Diplomatic(16, 2, kA, kD);
  event->Record().value = 0;
  Run(std::move(event));
  EXPECT_EQ(GetProvince(kD)->owner, &C(kD));
  EXPECT_EQ(GetProvince(11)->owner, &C(kA));
  EXPECT_EQ(GetProvince(12)->owner, &C(kD));
  EXPECT_EQ(C(kD).GetMasterIndex(), kA);
  EXPECT_EQ(C(kA).relations.Get(kD).HasAccess(), 1);
  EXPECT_EQ(C(kC).relations.Get(kD).HasAccess(), 0);
  EXPECT_EQ(C(kD).military_control[kC], 0);
  EXPECT_FLOAT_EQ(C(kA).belligerence, 2.5f);
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), 200.0f);
}

TEST_F(CountryInfluenceTest, APuppetJoinsItsMastersAllianceAndReleaseEndsTheMastery) {
  CountryGroup* g = Alliance({kA, kC});
  CountryGroup* old = Alliance({kD, kE});
  Run(Diplomatic(16, 2, kA, kD));
  EXPECT_EQ(C(kD).alliance, g);
  EXPECT_TRUE(g->GetMembers().Contains(kD));
  EXPECT_FALSE(old->GetMembers().Contains(kD));
  // Set above 0 so that the drop on release can be seen. A master index of 0 afterwards means D
  // has no master.
  C(kA).belligerence = 3.0f;
  Run(Diplomatic(25, 2, kA, kD));
  EXPECT_EQ(C(kD).GetMasterIndex(), 0u);
  EXPECT_FLOAT_EQ(C(kA).belligerence, 0.0f);
  EXPECT_EQ(messages.back().type, 14);
}

TEST_F(CountryInfluenceTest, LeavingAWarMakesPeaceWithTheWholeOtherSide) {
  War* war = MakeWar({kA, kC}, {kD, kE});
  for (uint32_t a : {kA, kC})
    for (uint32_t d : {kD, kE}) C(a).relations.Get(d).war = C(d).relations.Get(a).war = 1;
  // Naming A alone also ends D's war with C. E fights on, so the war stays listed.
  C(kD).LeaveWarWith(kA, false, false);
  ASSERT_TRUE(IsWarListed(war));
  EXPECT_FALSE(war->GetDefenders()->GetMembers().Contains(kD));
  EXPECT_EQ(C(kD).relations.Get(kC).war, 0);
  EXPECT_EQ(C(kC).relations.Get(kD).war, 0);
  EXPECT_EQ(C(kE).relations.Get(kA).war, 1);
  // E is the last defender, so its leaving removes the war from the list. After this the pointer
  // is only looked up, no longer dereferenced.
  C(kE).LeaveWarWith(kC, false, false);
  EXPECT_FALSE(IsWarListed(war));
}

}  // namespace

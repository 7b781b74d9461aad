/*
 * Checks trigger trees from two sides: trees built by hand from leaves of known truth show how
 * and, or and not evaluate and describe, and trees read from script text show which node each
 * keyword makes and which operands it keeps. Script text goes through a root's Read, which expects
 * the inside of a block with its closing brace, and adds the nodes in the order of the text.
 * Country tags and description texts come from global services, so the fixture installs them
 * before each test and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/KeywordIds.h"
#include "core/TextDatabase.h"
#include "military/ScriptTestSupport.h"
#include "scripting/Trigger.h"
#include "scripting/TriggerConditions.h"

namespace {

// The index that the fixture's lookup gives for the tag GER. Every other tag gives 0, which stands
// for no country.
constexpr uint32_t kGer = 3;

// A leaf whose truth the test sets; it describes as its letter.
class FixedTrigger : public Trigger {
 public:
  FixedTrigger(bool holds, char letter) : holds(holds), letter(letter) {}
  bool Evaluate(Country*) override {
    // Counted so that a test can tell a leaf that was skipped from one that was asked and did not
    // matter.
    ++evaluations;
    return holds;
  }
  // Indent, marker and text follow in this order, and the marker gets the negation too, so a true
  // leaf under a not shows red. The line ends in a newline while the database texts end in a bar,
  // which shows in the expected strings who wrote what.
  void Describe(Country* country, std::string& text, bool negated, int32_t depth) override {
    AppendIndent(text, depth);
    AppendStatusMarker(country, text, negated);
    text += negated ? std::string("not ") + letter : std::string(1, letter);
    text += '\n';
  }
  bool holds;
  char letter;
  int evaluations = 0;
};

// Children are added in the order given, which is also the order of evaluation and description.
// The tests hold just the root in a unique_ptr, and nothing here deletes the children separately.
template <class Node>
Node* Tree(std::initializer_list<Trigger*> children) {
  auto* node = new Node;
  for (Trigger* c : children) node->AddTail(c);
  return node;
}

class TriggerTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The comparison is exact, so a tag in small letters would give 0 as well.
    InstallCountryTagLookup(
        {[](const char* tag) -> uint32_t { return std::strcmp(tag, "GER") == 0 ? kGer : 0; }, nullptr});
    // The file must be in place before LoadAll reads it. Negated conditions have texts of their
    // own, such as TCNOT_YEAR and TC_NOT_MAJOR. TC_OIL asks for a string although its condition
    // holds a number, which the test of checked formats relies on.
    Put("config/text.csv",
        "#;English;x\nTC_AND;All of:|;x\nTC_OR;One of:|;x\nTC_YEAR;Year %d or later|;x\n"
        "TCNOT_YEAR;Before %d|;x\nTC_FLAG;Flag %s set|;x\nTC_VP_RANGE;%d to %d VP|;x\n"
        "TC_MAJOR;A major power|;x\nTC_NOT_MAJOR;A minor power|;x\nTC_OIL;Oil %s|;x\n");
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  void TearDown() override {
    InstallCountryTagLookup({});
    TheTextDatabase.ClearAll();
    ScriptTest::TearDown();
  }

  // The root of a trigger block's inside (closing brace included).
  void ReadRoot(Trigger& root, const std::string& inside) {
    // Read gives 0 when it meets the closing brace of the block and -1 when the input ends first,
    // so a text without that brace fails here. A failed ASSERT leaves just this helper; the
    // calling test goes on.
    ASSERT_EQ(root.Read(Reader(inside)), 0) << inside;
  }
  // The cast also accepts classes derived from T, so a match proves that the node can be used as a
  // T, not that it is exactly one.
  template <class T>
  T* Child(Trigger& node, uint32_t index) {
    auto* child = dynamic_cast<T*>(node.GetAt(index));
    EXPECT_NE(child, nullptr) << index;
    return child;
  }
  // Gives the message of a read that throws, or an empty string. The result of Read is dropped, so
  // input that merely ends too early also counts as no error.
  std::string ErrorOf(const std::string& inside) {
    AndTrigger root;
    try {
      root.Read(Reader(inside));
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(TriggerTest, LogicalNodesAndTheirEmptyForms) {
  // With no children nothing fails the and, nothing satisfies the or, and nothing breaks the not.
  AndTrigger emptyAnd;
  OrTrigger emptyOr;
  NotTrigger emptyNot;
  EXPECT_TRUE(emptyAnd.Evaluate(nullptr));
  EXPECT_FALSE(emptyOr.Evaluate(nullptr));
  EXPECT_TRUE(emptyNot.Evaluate(nullptr));

  // The not holds only if no child holds. The rows with one true child settle this: negating the
  // and of the children would give true there.
  const struct {
    bool a, b, andHolds, orHolds, notHolds;
  } cases[] = {{false, false, false, false, true},
               {true, false, false, true, false},
               {false, true, false, true, false},
               {true, true, true, true, false}};
  for (const auto& c : cases) {
    std::unique_ptr<Trigger> a(Tree<AndTrigger>({new FixedTrigger(c.a, 'A'), new FixedTrigger(c.b, 'B')}));
    std::unique_ptr<Trigger> o(Tree<OrTrigger>({new FixedTrigger(c.a, 'A'), new FixedTrigger(c.b, 'B')}));
    std::unique_ptr<Trigger> n(Tree<NotTrigger>({new FixedTrigger(c.a, 'A'), new FixedTrigger(c.b, 'B')}));
    EXPECT_EQ(a->Evaluate(nullptr), c.andHolds) << c.a << c.b;
    EXPECT_EQ(o->Evaluate(nullptr), c.orHolds) << c.a << c.b;
    EXPECT_EQ(n->Evaluate(nullptr), c.notHolds) << c.a << c.b;
  }

  // The false leaf comes first and settles the and. The second is true, so only its counter can
  // show whether it was asked; the pointer stays usable while the tree lives.
  auto* first = new FixedTrigger(false, 'A');
  auto* second = new FixedTrigger(true, 'B');
  std::unique_ptr<Trigger> shortCut(Tree<AndTrigger>({first, second}));
  EXPECT_FALSE(shortCut->Evaluate(nullptr));
  EXPECT_EQ(second->evaluations, 0) << "evaluation stops once the result is known";
}

TEST_F(TriggerTest, DescriptionsIndentNegateAndMark) {
  // not = { A B }: both described negated, green where the condition is false.
  std::unique_ptr<Trigger> notTree(
      Tree<AndTrigger>({Tree<NotTrigger>({new FixedTrigger(true, 'A'), new FixedTrigger(false, 'B')})}));
  std::string text;
  notTree->Describe(nullptr, text, false, 0);
  // A hex escape takes in every hex digit that follows it. R, G and the bracket are none, but a
  // colour letter from A to F would need the literal split after the escape.
  EXPECT_EQ(text, "(\xA7R-\xA7\xA7) not A\n(\xA7G*\xA7\xA7) not B\n");

  // At depth 0 and writes no header, or does; deeper the and writes its header and indents.
  std::unique_ptr<Trigger> mixed(Tree<AndTrigger>(
      {new FixedTrigger(true, 'A'), Tree<OrTrigger>({new FixedTrigger(false, 'B')}), Tree<OrTrigger>({})}));
  text.clear();
  // The root passes its own depth of 0 on, so nothing is indented, and the empty or still writes
  // its header.
  mixed->Describe(nullptr, text, false, 0);
  EXPECT_EQ(text, "(\xA7G*\xA7\xA7) A\nOne of:|(\xA7R-\xA7\xA7) B\nOne of:|");
  text.clear();
  // One level is four spaces. The root's header stands at 4 and its children at 8, but B stands at
  // the same 8 as the header of its or, not one level deeper.
  mixed->Describe(nullptr, text, false, 1);
  EXPECT_EQ(
      text,
      "    All of:|        (\xA7G*\xA7\xA7) A\n        One of:|        (\xA7R-\xA7\xA7) B\n        One of:|");

  // not = { and = { A B } }: each leaf negated, no header at depth 0.
  std::unique_ptr<Trigger> notAnd(
      Tree<NotTrigger>({Tree<AndTrigger>({new FixedTrigger(false, 'A'), new FixedTrigger(false, 'B')})}));
  text.clear();
  notAnd->Describe(nullptr, text, false, 0);
  EXPECT_EQ(text, "(\xA7G*\xA7\xA7) not A\n(\xA7G*\xA7\xA7) not B\n");

  text.clear();
  // The cap bounds the text however deep the caller claims to be: 63 levels of four spaces make
  // 252 characters, not 2000. A negative depth counts as none.
  Trigger::AppendIndent(text, 500);
  EXPECT_EQ(text.size(), 4u * kMaxTriggerIndent) << "indentation stops at 63 levels";
  text.clear();
  Trigger::AppendIndent(text, -3);
  EXPECT_TRUE(text.empty());
}

TEST_F(TriggerTest, TheFactoryMakesANodeOfEachFormThatKeepsItsOperand) {
  AndTrigger root;
  ReadRoot(root,
           "year = 1940 flag = my_flag major = yes atwar = GER ai = no country = GER oil = 100\n"
           "alliance = { country = GER country = XYZ country = GER }\n"
           "owned = { province = 1234 data = -1 } control = { province = 7 data = GER }\n"
           "lost_VP = { country = GER value = 50 }\n"
           "technology = 1010 technology = { country = GER value = 2020 skipped = { a = b } }\n"
           "infantry = 3 armor = { country = GER size = 2 }\n"
           "range = { min = 5 } land_percentage = { country = GER }\n"
           "garrison = { province = 100 type = naval area = yes size = 3 }\n"
           "division_exists = { type = 4713 id = 9 }\n"
           "division_in_province = { id = { type = 4713 id = 10 } province = 55 }\n"
           "domestic = { type = freedom value = 6 } relation = { which = GER value = -50 }\n"
           "province_revoltrisk = { province = 12 value = 2.5 } government = democratic ideology = \"nazi\"\n"
           "continent = Europe random = 20 }");
  // The index walks the children in the order of the script above, one step for each condition. A
  // condition added there needs its check at the same place here; the final count shows that none
  // was left out.
  uint32_t i = 0;
  EXPECT_EQ(Child<ValueTrigger>(root, i++)->value, 1940);
  EXPECT_STREQ(Child<FlagTrigger>(root, i++)->name, "my_flag");
  EXPECT_TRUE(Child<YesTrigger>(root, i++)->flag);
  EXPECT_EQ(Child<YesNoTagTrigger>(root, i++)->country, static_cast<int32_t>(kGer));
  // A yes or no goes into the flag and leaves the country at 0, while a tag such as GER above
  // fills the country.
  const auto* ai = Child<YesNoTagTrigger>(root, i++);
  EXPECT_FALSE(ai->flag);
  EXPECT_EQ(ai->country, 0);
  EXPECT_EQ(Child<TagTrigger>(root, i++)->country, static_cast<int32_t>(kGer));
  EXPECT_EQ(Child<AmountTrigger>(root, i++)->value, 100);
  // The three entries run A = 3, then B = 0 for the unknown tag, then B = 3.
  const auto* pair = Child<CountryPairTrigger>(root, i++);
  EXPECT_EQ(pair->countryA, static_cast<int32_t>(kGer));
  EXPECT_EQ(pair->countryB, static_cast<int32_t>(kGer)) << "a third country overwrites the second";
  const auto* owned = Child<ProvinceTrigger>(root, i++);
  EXPECT_EQ(owned->province, 1234);
  // The -1 is kept as read, and its meaning as the asking country is settled when the condition is
  // evaluated.
  EXPECT_EQ(owned->country, -1);
  EXPECT_EQ(Child<ProvinceTrigger>(root, i++)->country, static_cast<int32_t>(kGer));
  EXPECT_EQ(Child<CountryValueTrigger>(root, i++)->value, 50);
  EXPECT_EQ(Child<TechnologyTrigger>(root, i++)->technology, 1010);
  // The unknown key holds a block of its own. It must be skipped with its braces, or its closing
  // brace would end the technology block and the conditions after it would be read wrongly.
  const auto* tech = Child<TechnologyTrigger>(root, i++);
  EXPECT_EQ(tech->technology, 2020);
  EXPECT_EQ(tech->country, static_cast<int32_t>(kGer));
  // The short form gives the count directly; in the block form the count comes from size.
  const auto* infantry = Child<DivisionTrigger>(root, i++);
  EXPECT_EQ(infantry->divisionType, 0);
  EXPECT_EQ(infantry->count, 3);
  const auto* armor = Child<DivisionTrigger>(root, i++);
  EXPECT_EQ(armor->count, 2);
  EXPECT_EQ(armor->country, static_cast<int32_t>(kGer));
  const auto* range = Child<RangeTrigger>(root, i++);
  EXPECT_EQ(range->min, 5);
  EXPECT_EQ(range->max, 0);
  // No value is given in the block, so the ratio stays at 1, the whole.
  EXPECT_FLOAT_EQ(Child<PercentageTrigger>(root, i++)->ratio, 1.0f);
  const auto* garrison = Child<GarrisonTrigger>(root, i++);
  EXPECT_EQ(garrison->kind, 2);
  EXPECT_TRUE(garrison->wholeArea);
  EXPECT_EQ(garrison->size, 3);
  EXPECT_EQ(Child<DivisionExistsTrigger>(root, i++)->division, TypedId(4713, 9));
  const auto* inProvince = Child<DivisionInProvinceTrigger>(root, i++);
  EXPECT_EQ(inProvince->division, TypedId(4713, 10));
  EXPECT_EQ(inProvince->province, 55);
  const auto* domestic = Child<PolicyTrigger>(root, i++);
  EXPECT_EQ(domestic->slider, 2);
  EXPECT_EQ(domestic->value, 6);
  const auto* relation = Child<RelationTrigger>(root, i++);
  EXPECT_EQ(relation->country, static_cast<int32_t>(kGer));
  EXPECT_EQ(relation->value, -50);
  EXPECT_FLOAT_EQ(Child<RevoltRiskTrigger>(root, i++)->value, 2.5f);
  EXPECT_EQ(Child<GovernmentTrigger>(root, i++)->government, 2);
  EXPECT_EQ(Child<IdeologyTrigger>(root, i++)->category, -1) << "a quoted word is no keyword";
  EXPECT_EQ(Child<ContinentTrigger>(root, i++)->continent, 3);
  EXPECT_EQ(Child<ValueTrigger>(root, i++)->value, 20);
  EXPECT_EQ(root.GetCount(), i);
  // Reading needs neither a game nor a country, but evaluating does.
  EXPECT_FALSE(root.Evaluate(nullptr)) << "without a game and a country the tree does not hold";
}

TEST_F(TriggerTest, GarrisonIsItsOwnConditionAndNestedBlocksNest) {
  AndTrigger root;
  // The last brace closes the root itself. GetCount counts direct children only, so the root has 2
  // although five nodes hang below it.
  ReadRoot(root, "garrison = { size = 2 } not = { or = { } and = { year = 1 } } }");
  ASSERT_EQ(root.GetCount(), 2u);
  EXPECT_NE(dynamic_cast<GarrisonTrigger*>(root.GetAt(0)), nullptr) << "garrison never counts divisions";
  Trigger* notNode = dynamic_cast<NotTrigger*>(root.GetAt(1));
  ASSERT_NE(notNode, nullptr);
  ASSERT_EQ(notNode->GetCount(), 2u);
  EXPECT_NE(dynamic_cast<OrTrigger*>(notNode->GetAt(0)), nullptr);
  EXPECT_EQ(notNode->GetAt(1)->GetCount(), 1u);
}

TEST_F(TriggerTest, ReadingAddsToWhatIsThere) {
  AndTrigger root;
  ReadRoot(root, "year = 1940 }");
  ReadRoot(root, "flag = b month = 3 }");
  EXPECT_EQ(root.GetCount(), 3u);
}

TEST_F(TriggerTest, LeavesDescribeWithTheirTextsAndCheckedFormats) {
  AndTrigger root;
  // No country is passed when describing, so none of the conditions holds and each marker is red.
  ReadRoot(root, "year = 1940 flag = f100 range = { min = 3 max = 9 } major = no oil = 7 ai = yes }");
  std::string text;
  root.Describe(nullptr, text, false, 0);
  EXPECT_EQ(text,
            "(\xA7R-\xA7\xA7) Year 1940 or later|(\xA7R-\xA7\xA7) Flag f100 set|(\xA7R-\xA7\xA7) 3 to 9 VP|"
            "(\xA7R-\xA7\xA7) A minor power|(\xA7R-\xA7\xA7) Oil %s|")
      << "a text whose conversion does not fit stands as it is; ai writes nothing";

  NotTrigger negated;
  // Two negations meet here: major = no inside a not takes the text of the plain major power. The
  // markers turn green because neither condition holds.
  ReadRoot(negated, "year = 1940 major = no }");
  text.clear();
  negated.Describe(nullptr, text, false, 0);
  EXPECT_EQ(text, "(\xA7G*\xA7\xA7) Before 1940|(\xA7G*\xA7\xA7) A major power|");
}

TEST_F(TriggerTest, BrokenBlocksStop) {
  // The line number is that of the offending condition, the second line here, so the newline in
  // the input matters.
  EXPECT_EQ(ErrorOf("year = 1940\n bogus_condition = 3 }"),
            "ERROR : (Unknown Trigger Type) 'bogus_condition = 3' Line = 2 file = in.txt");

  // The loop runs one time fewer than the limit because the root takes up a level itself. The text
  // closes its own blocks only; the root's brace is added by the caller.
  std::string deep;
  for (int i = 1; i < kMaxTriggerDepth; ++i) deep += "and = { ";
  deep += "year = 1 ";
  for (int i = 1; i < kMaxTriggerDepth; ++i) deep += "} ";
  EXPECT_EQ(ErrorOf(deep + "}"), "") << "the root and 63 nested blocks";
  // One more and around the same text goes a single level past the limit. Its two extra braces
  // close that and and the root.
  EXPECT_NE(ErrorOf("and = { " + deep + "} }").find("(Triggers nested too deep)"), std::string::npos);

  AndTrigger cut;
  // Both the or and the root are still open at the end. What was read stays in the tree: the year
  // and the unfinished or.
  EXPECT_EQ(cut.Read(Reader("year = 1940 or = { flag = x")), -1) << "the end of input ends every block";
  EXPECT_EQ(cut.GetCount(), 2u);
}

}  // namespace

// The province lists of a country block: who owns and controls what once a scenario is read.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "scenario/ScenarioReader.h"
#include "engine/Palette.h"
#include "scenario/ScenarioTestSupport.h"
#include "support/ScopedSeams.h"
#include "world/Province.h"

namespace {

class CountryProvinceLists : public qortest::ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    CreateProvinceArray();
  }
  // Each slot is nulled as its country is deleted, so the table holds no dangling pointer when it
  // is cleared. The base class is torn down last, the reverse of SetUp.
  void TearDown() override {
    for (Country*& c : CountryTable) {
      delete c;
      c = nullptr;
    }
    ClearCountryTable();
    DeleteAllPalettes();
    DestroyProvinceArray();
    ScenarioTest::TearDown();
  }
  static Country* Tagged(const char* tag) { return CountryTable[FindCountryByTag(tag)]; }

  // As a member this is constructed before SetUp and destroyed after TearDown, so it spans both.
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
};

TEST_F(CountryProvinceLists, OwnersAndControllersOfTheListsTheLastClaimantWinning) {
  ASSERT_EQ(ReadAll("country = { tag = GER ai = { } ownedprovinces = { 3 4 5 } controlledprovinces = { 3 4 5 } "
                    "nationalprovinces = { 3 } }\n"
                    "country = { tag = FRA ai = { } ownedprovinces = { 5 } controlledprovinces = { 4 } }"),
            "");
  Country* ger = Tagged("GER");
  Country* fra = Tagged("FRA");
  ASSERT_TRUE(ger && fra);
  const struct {
    uint32_t id;
    Country* owner;
    Country* controller;
  } cases[] = {{3, ger, ger}, {4, ger, fra}, {5, fra, fra}, {6, nullptr, nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetProvince(c.id)->owner, c.owner) << c.id;
    EXPECT_EQ(GetProvince(c.id)->controller, c.controller) << c.id;
  }
  EXPECT_FALSE(ger->owned_provinces.Contains(5));
  EXPECT_TRUE(ger->national_provinces.Contains(3));
  // Each conflict is shown once, naming the province's id (the other prompts are the
  // palettes this folder lacks).
  std::vector<std::string> conflicts;
  for (const std::string& p : prompts)
    if (p.find("is already") != std::string::npos) conflicts.push_back(p);
  // Two and not three: the control of 5 that passes along with its ownership raises no prompt of
  // its own.
  ASSERT_EQ(conflicts.size(), 2u);
  EXPECT_NE(conflicts[0].find("(5) is already owned by"), std::string::npos) << conflicts[0];
  EXPECT_NE(conflicts[1].find("(4) is already controlled by"), std::string::npos) << conflicts[1];
  // The lists are written back as they stand.
  ScriptBlockNode* block = ger->ToScriptNode();
  // Holds a reference while the children are walked; the Release at the end gives it up.
  block->AddRef();
  int lists = 0;
  for (ListNode<ScriptNode*>* n = block->children.GetHead(); n; n = n->next) {
    const uint32_t key = n->value->GetKeyword();
    if (key != KW_ownedprovinces && key != KW_controlledprovinces && key != KW_nationalprovinces) continue;
    ++lists;
    // 5 went to France with its control; France took control of 4.
    const int32_t expected = key == KW_ownedprovinces ? 2 : 1;
    const auto* numbers = dynamic_cast<const ScriptIntListNode*>(n->value->GetValue());
    ASSERT_NE(numbers, nullptr) << key;
    EXPECT_EQ(numbers->values.size(), static_cast<size_t>(expected)) << key;
  }
  EXPECT_EQ(lists, 3);
  block->Release();
}

// Valid ids run from 1 to 2607. The cases take the value just outside each end and a negative one,
// spread over the three list kinds, and then both valid ends together.
TEST_F(CountryProvinceLists, AnIdNoProvinceHasEndsTheRead) {
  const struct {
    const char* list;
    const char* error;
  } cases[] = {{"ownedprovinces = { 0 }", "Illegal province ID  0"},
               {"controlledprovinces = { 2608 }", "Illegal province ID  2608"},
               {"nationalprovinces = { -1 }", "Illegal province ID  -1"},
               {"ownedprovinces = { 1 2607 }", ""}};
  for (const auto& c : cases) {
    const std::string message = ReadAll(std::string("country = { tag = GER ai = { } ") + c.list + " }");
    EXPECT_NE(message.find(c.error), std::string::npos) << c.list << ": " << message;
    // An empty search text is found in every message, so the check above proves nothing for the
    // valid case; here the message itself must be empty.
    if (!*c.error) {
      EXPECT_EQ(message, "") << c.list;
    }
  }
}

}  // namespace

#pragma once
// Scenario folders for the scenario model's tests: the small fixtures beside the tests and
// the sample's 1936 scenario, each copied into a fresh data folder; and model comparison.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EditorTestUtil.h"
#include "SampleFolder.h"
#include "Scenario.h"
#include "TxtComponent.h"

namespace edtest {

// The fixture data folder (scenarios\merge.kqg with its includes, a saved game) in a fresh folder.
inline std::filesystem::path CopyScenarioFixture(const std::string& tag = "") {
  const auto dir = qortest::FreshDir(tag);
  std::filesystem::copy(std::filesystem::path(QOR_TEST_SOURCE_DIR) / "fixtures" / "scenario", dir,
                        std::filesystem::copy_options::recursive);
  return dir;
}

// scenarios\1936.kqg and scenarios\1936\ of the sample in a fresh folder.
inline std::filesystem::path CopySample1936(const std::string& tag = "") {
  const auto dir = qortest::FreshDir(tag);
  std::filesystem::create_directories(dir / "scenarios");
  std::filesystem::copy_file(kSample / "scenarios" / "1936.kqg", dir / "scenarios" / "1936.kqg");
  std::filesystem::copy(kSample / "scenarios" / "1936", dir / "scenarios" / "1936",
                        std::filesystem::copy_options::recursive);
  return dir;
}

// The same items, keys, values (with their quoting) and lists in the same order; comments aside.
inline void ExpectSameObject(const TTxtObject* a, const TTxtObject* b, const std::string& where) {
  ASSERT_NE(a, nullptr) << where;
  ASSERT_NE(b, nullptr) << where;
  ASSERT_EQ(a->GetInt(0), b->GetInt(0)) << where;
  for (int i = 0; i < a->GetInt(0); ++i) {
    const std::string at = where + "/" + a->GetItemKey(i);
    ASSERT_EQ(a->GetItemKey(i), b->GetItemKey(i)) << at;
    ASSERT_EQ(a->GetItemType(i), b->GetItemType(i)) << at;
    if (const TTxtValue* v = a->GetItemValue(i)) {
      EXPECT_EQ(v->Value, b->GetItemValue(i)->Value) << at;
      EXPECT_EQ(v->WasQuoted, b->GetItemValue(i)->WasQuoted) << at;
    } else if (const TTxtList* l = a->GetItemList(i)) {
      vcl::TStringList x, y;
      l->Get(&x);
      b->GetItemList(i)->Get(&y);
      EXPECT_EQ(x.GetText(), y.GetText()) << at;
    } else if (const TTxtObject* o = a->GetItemObject(i)) {
      ExpectSameObject(o, b->GetItemObject(i), at);
    }
  }
}

// Equal models: tags, include names (or none in b), the main document, every country and province.
inline void ExpectSameModel(const TScenario& a, const TScenario& b, bool includeNames) {
  ASSERT_EQ(a.GetInt(0), b.GetInt(0));
  ASSERT_EQ(a.GetInt(1), b.GetInt(1));
  EXPECT_EQ(a.Includes->Count(), b.Includes->Count());
  for (int i = 0; i < a.GetInt(0); ++i) {
    ASSERT_EQ(a.GetTag(i), b.GetTag(i)) << i;
    EXPECT_EQ(includeNames ? a.GetInclude(i) : std::string(), b.GetInclude(i)) << a.GetTag(i);
    if (a.GetCountryComponent(i) != a.MainDoc) ExpectSameObject(a.GetCountry(i), b.GetCountry(i), a.GetTag(i));
  }
  ExpectSameObject(a.GetRoot(), b.GetRoot(), "main");
  for (int i = 0; i < a.GetInt(1); ++i) {
    ASSERT_EQ(a.ProvinceIndex->Get(i), b.ProvinceIndex->Get(i));
    ExpectSameObject(a.GetProvince(i), b.GetProvince(i), "province " + a.ProvinceIndex->Get(i));
  }
}

}  // namespace edtest

// The diplomacy panel's rules as plain functions on seven countries: which country a showing
// picks, the filters and the order of the country list, the relation sentences and their
// wrapping into display lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "ui/diplomacy/DiplomacyChoices.h"
#include "ui/diplomacy/RelationLines.h"
#include "world/Province.h"

namespace {

// Names chosen for the order: two differ only in case, one starts with a byte above 0x7F.
constexpr const char* kNames[8] = {"", "Borduria", "borduria", "\xC9lan", "Zembla", "Arcadia", "Carpania", "Osterlich"};
// The capitals' continents: Europe, Europe, Africa, Asia, North America, Oceania, South America.
constexpr int32_t kContinents[8] = {0, 3, 3, 6, 4, 1, 5, 2};

class DiplomacyListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray(40);
    // No guarantee is given: the relations' dates lie far before the game's.
    timer.date = GameDate(0, 0, 0, 1936);
    timerScope.emplace(TheGameTimer, &timer);
    globalsScope.emplace(TheGlobals, &globals);
    globals.CreateFactions();
    for (uint32_t i = 1; i <= 7; ++i) {
      Text(GetCountryTagRecord(i).tag, kNames[i]);
      countries[i] = std::make_unique<Country>(i);
      countries[i]->SetName(kNames[i]);
      slots[i].emplace(CountryTable[i], countries[i].get());
      // Province 10 + i is the capital, on its continent.
      countries[i]->capital = 10 + i;
      GetProvince(10 + i)->continent = kContinents[i];
      GetProvince(10 + i)->owner = GetProvince(10 + i)->controller = countries[i].get();
    }
    for (const auto& [key, text] : {std::pair{"DIAND", " and "}, {"DIMIL", "Allied with "},
                                   {"DIMIL_LONE", "alone in the"}, {"EYR_AXIS", "Axis"}, {"EYR_COM", "Comintern"},
                                   {"DIWAR", "At war with "}, {"DIWARALONE", "At war alone"},
                                   {"DIAGAINST", " against "}, {"DIGUAR", "Guarantees "},
                                   {"WECLAIMSON", "Claims "}, {"CONTROLSBY", "Controlled by "},
                                   {"WECONTROLS", "Controls "}, {"DIACCESS", "Grants access to "},
                                   {"DIACCESS2", "Has access in "}})
      Text(key, text);
    // The Axis: Borduria and Zembla; an alliance of Arcadia and Carpania; the Allies empty.
    Join(*globals.axis, {1, 4});
    plain = std::make_unique<CountryGroup>(kNullId, CountryGroup::kAlliance);
    Join(*plain, {5, 6});
    // Osterlich is Borduria's puppet; Zembla claims Carpania's land.
    countries[7]->relations.master = 1;
    countries[4]->claims[6] = 1;
    // Two wars: Borduria and Zembla against Arcadia; borduria against Arcadia and Carpania.
    AddWar({1, 4}, {5});
    AddWar({2}, {5, 6});
  }
  void TearDown() override {
    for (uint32_t i = 1; i <= 7; ++i) {
      slots[i].reset();
      countries[i].reset();
    }
    plain.reset();
    globalsScope.reset();
    globals.ClearDiplomacy();
    DestroyProvinceArray();
    timerScope.reset();
    TheTextDatabase.ClearAll();
  }
  static void Text(const char* key, const char* text) {
    TheTextDatabase.Insert(key, std::strcpy(new char[std::strlen(text) + 1], text));
  }
  void Join(CountryGroup& group, std::initializer_list<uint32_t> members) {
    for (uint32_t m : members) {
      group.GetMembers().AddTail(m);
      countries[m]->alliance = &group;
    }
  }
  // The Globals own the war and free it with their diplomacy.
  void AddWar(std::initializer_list<uint32_t> a, std::initializer_list<uint32_t> d) {
    auto* war = new War(kNullId);
    auto* attackers = new CountryGroup(kNullId, CountryGroup::kWarSide);
    auto* defenders = new CountryGroup(kNullId, CountryGroup::kWarSide);
    for (uint32_t m : a) attackers->GetMembers().AddTail(m);
    for (uint32_t m : d) defenders->GetMembers().AddTail(m);
    war->SetAttackers(attackers);
    war->SetDefenders(defenders);
    globals.wars.AddTail(war);
  }
  std::vector<std::string> Sentences(uint32_t c) {
    std::vector<std::string> texts;
    for (const auto& s : RelationIconSentences(*countries[c])) texts.push_back(s.text);
    for (const auto& s : RelationGuaranteeSentences(*countries[c])) texts.push_back(s.text);
    return texts;
  }

  qortest::ScopedIdRegistries ids;
  GameTimer timer;
  std::optional<ScopedService<GameTimer>> timerScope;
  Globals globals;
  std::optional<ScopedService<Globals>> globalsScope;
  std::unique_ptr<Country> countries[8];
  std::optional<ScopedService<Country>> slots[8];
  std::unique_ptr<CountryGroup> plain;
};

TEST_F(DiplomacyListsTest, NamesSortWithOnlyAToZFoldedAndTiesInIndexOrder) {
  const struct {
    const char *a, *b;
    int sign;
  } pairs[] = {{"Borduria", "borduria", 0}, {"abc", "ABD", -1}, {"zembla", "\xC9lan", -1},
               {"[", "A", -1} /* A folds to a, which lies after [ */, {"ab", "abc", -1}};
  for (const auto& p : pairs) {
    const int r = CompareCountryNames(p.a, p.b);
    EXPECT_EQ((r > 0) - (r < 0), p.sign) << p.a << " / " << p.b;
  }
  EXPECT_EQ(ListCountries(0), (std::vector<uint32_t>{5, 1, 2, 6, 7, 4, 3}));
}

TEST_F(DiplomacyListsTest, TheEightTabsFilterByAllianceAndCapitalContinent) {
  const struct {
    int32_t tab;
    std::vector<uint32_t> shown;
  } tabs[] = {{1, {1, 4}}, {2, {}}, {3, {}}, {4, {3}}, {5, {5, 7}}, {6, {6, 4}}, {7, {1, 2}}};
  for (const auto& t : tabs) EXPECT_EQ(ListCountries(t.tab), t.shown) << GetCountryFilterKey(t.tab);
}

TEST_F(DiplomacyListsTest, ASelectedProvinceChoosesItsControllerOrTheSupplyCapitalsOwner) {
  // Borduria's capital is held by Zembla: its supply capital moved to province 30, which
  // Zembla holds as well.
  Province& capital = *GetProvince(11);
  capital.controller = countries[4].get();
  countries[1]->current_capital = 30;
  GetProvince(30)->owner = countries[1].get();
  GetProvince(30)->controller = countries[4].get();
  GetProvince(31)->owner = countries[1].get();
  const struct {
    int32_t province;
    const Country* chosen;
  } cases[] = {{0, nullptr},  {30, countries[1].get()}, {11, countries[4].get()}, {12, countries[2].get()},
               {31, nullptr} /* no controller */, {9999, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(ChooseDiplomacySubject(c.province), c.chosen) << c.province;
}

TEST_F(DiplomacyListsTest, NamesAreJoinedWithoutTheCountryItself) {
  const struct {
    std::vector<uint32_t> list;
    uint32_t excluded;
    const char* text;
  } cases[] = {
      {{5}, 0, "Arcadia"},
      {{5, 6}, 0, "Arcadia and Carpania"},
      {{5, 6, 7}, 0, "Arcadia, \xA7YCarpania and Osterlich"},
      {{1, 5, 6}, 1, "Arcadia and Carpania"},
      {{5, 1}, 1, "Arcadia"},
  };
  for (const auto& c : cases) {
    std::string text;
    AppendCountryNames(text, c.list, c.excluded);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(DiplomacyListsTest, SentencesNameAlliesEnemiesMastersAndClaims) {
  EXPECT_EQ(Sentences(1), (std::vector<std::string>{"Allied with Zembla", "At war with Zembla against Arcadia",
                                                    "Controls Osterlich"}));
  EXPECT_EQ(Sentences(5), (std::vector<std::string>{"Allied with Carpania", "At war alone against Borduria and Zembla",
                                                    "At war with Carpania against borduria"}));
  EXPECT_EQ(Sentences(7), (std::vector<std::string>{"Controlled by Borduria"}));
  EXPECT_EQ(Sentences(4), (std::vector<std::string>{"Allied with Borduria", "At war with Borduria against Arcadia",
                                                    "Claims Carpania"}));
  // Alone in the Axis.
  globals.axis->GetMembers().Remove(4);
  EXPECT_EQ(Sentences(1).front(), "Borduria alone in the Axis.");
}

TEST_F(DiplomacyListsTest, TextsWrapIntoDisplayLines) {
  // Ten pixels a character; the colour code's two bytes take no room.
  const auto width = [](const std::string& s) {
    int32_t w = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (static_cast<unsigned char>(s[i]) == 0xA7) ++i;
      else w += 10;
    return w;
  };
  const std::string thirty(30, 'x');
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one line", {"one line"}},
      {thirty + " " + thirty + " " + thirty, {thirty + " ", thirty + " ", thirty}},
      {"ab\r\ncd", {"ab", "", "cd"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapRelationText(c.text, width), c.lines) << c.text;

  // A word wider than a line, longer than any fixed buffer: cut, never past the width.
  const std::string word(400, 'w');
  const auto lines = WrapRelationText(word + " end", width);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LT(width(line), kRelationLineWidth) << line;
    joined += line;
  }
  EXPECT_EQ(joined, word + " end");
  EXPECT_TRUE(lines.front().empty()) << "the empty line before a first word that does not fit";
}

}  // namespace

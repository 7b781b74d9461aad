// The relation-flag rebuild against the flags worked out afresh from the alliances, wars and
// peace offers, over a run of changes: alliances made and dissolved, wars begun, peace made on
// one side only, offers, countries gone and back, a country moved to another index or replaced by
// a new one, and at-war flags set by hand.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/RelationFlags.h"
#include "rules/War.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"

namespace {

constexpr uint32_t kFirst = 2, kLast = 9;
constexpr uint32_t kSpare = 40;  // a free index a country moves to

// The four bytes of a relation that the rebuild is checked on. Three are worked out anew each
// time; war is also an input, since a byte already set stays set.
struct Flags {
  uint8_t allied = 0, coBelligerent = 0, peaceOfferPending = 0, war = 0;
  bool operator==(const Flags&) const = default;
};

Flags Read(const Relation& r) { return {r.allied, r.coBelligerent, r.peaceOfferPending, r.war}; }

// True for a member paired with itself, so a caller who wants two different countries must test
// for that.
bool SameGroup(const std::vector<uint32_t>& members, uint32_t a, uint32_t b) {
  bool hasA = false, hasB = false;
  for (uint32_t m : members) {
    hasA = hasA || m == a;
    hasB = hasB || m == b;
  }
  return hasA && hasB;
}

class RelationFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timer.date = GameDate(0, 1, 0, 1937);
    for (uint32_t i = kFirst; i <= kLast; ++i) Make(i);
  }
  // Alliances are let go and the table emptied while the countries still exist; only then does
  // clearing owned free them, along with those that had been replaced in the table.
  void TearDown() override {
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) {
      if (Country* c = CountryTable[i]) {
        c->SetAlliance(nullptr);
        CountryTable[i] = nullptr;
      }
    }
    owned.clear();
  }

  // Puts a new country at the index. One already there stays alive in owned, so pointers to it
  // hold until TearDown.
  Country& Make(uint32_t index) {
    owned.push_back(std::make_unique<Country>(index));
    CountryTable[index] = owned.back().get();
    return *owned.back();
  }
  Country& C(uint32_t index) { return *CountryTable[index]; }

  // Membership is kept in two places, the group's member list and the country's own pointer, and
  // both are set here. Expect judges allied by the pointer. The members must be in the table, as C
  // dereferences them.
  CountryGroup* NewAlliance(std::initializer_list<uint32_t> members) {
    auto* group = new CountryGroup(kNullId, CountryGroup::kAlliance);
    globals.alliances.AddTail(group);
    for (uint32_t m : members) {
      group->GetMembers().AddTail(m);
      C(m).SetAlliance(group);
    }
    return group;
  }
  // The sides are lists of index numbers and no country is looked up, so a side may name one that
  // is not in the table, as the later steps do with 50 and 51.
  War* NewWar(std::initializer_list<uint32_t> attackers, std::initializer_list<uint32_t> defenders) {
    auto* war = new War(NewTypedId());
    auto* a = new CountryGroup(kNullId, CountryGroup::kWarSide);
    auto* d = new CountryGroup(kNullId, CountryGroup::kWarSide);
    for (uint32_t m : attackers) a->GetMembers().AddTail(m);
    for (uint32_t m : defenders) d->GetMembers().AddTail(m);
    war->SetAttackers(a);
    war->SetDefenders(d);
    globals.wars.AddTail(war);
    return war;
  }
  Peace* NewOffer(uint32_t from, uint32_t to) {
    auto* offer = new Peace(kNullId);
    offer->from = from;
    offer->to = to;
    globals.peaceOffers.AddTail(offer);
    return offer;
  }

  // What the rebuild must leave: every existing country's records worked out from scratch, the
  // war bytes as they were plus those of the wars' sides, and the records of a country that is
  // not in the table untouched.
  struct Expected {
    std::vector<std::array<Flags, RelationTable::kCount>> records;
    std::vector<uint8_t> atWar;
  };
  // Works the answer out the slow way, pair by pair, from the lists and the present war bytes. It
  // must run before the rebuild, which changes those bytes and also drops emptied wars and absent
  // members.
  Expected Expect() {
    std::vector<std::vector<uint32_t>> alliances, attackers, defenders;
    for (const ListNode<CountryGroup*>* n = globals.alliances.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && !n->value->dissolved) alliances.push_back(MembersOf(n->value));
    // The sides are copied out so that attackers[w] and defenders[w] belong to the same war.
    for (const ListNode<War*>* n = globals.wars.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) {
        attackers.push_back(MembersOf(n->value->GetAttackers()));
        defenders.push_back(MembersOf(n->value->GetDefenders()));
      }
    Expected e;
    e.records.resize(kCountryCount);
    e.atWar.assign(kCountryCount, 0);
    for (uint32_t a = 0; a < static_cast<uint32_t>(kCountryCount); ++a) {
      Country* ca = CountryTable[a];
      if (!ca) continue;
      for (uint32_t k = 0; k < RelationTable::kCount; ++k) {
        // Starting from the present flags carries the war byte over. Ending a war therefore does
        // not clear it; a step that wants peace must set it to 0 by hand.
        Flags f = Read(ca->relations.records[k]);
        const Country* ck = CountryTable[k];
        f.allied = f.coBelligerent = f.peaceOfferPending = 0;
        if (ck) {
          // There is no test for a and k being different, so a country in a living alliance counts
          // as allied to itself. Co-belligerence below leaves that pair out.
          f.allied = ca->alliance && !ca->alliance->dissolved && ck->alliance == ca->alliance;
          for (size_t w = 0; w < attackers.size(); ++w) {
            if (a != k && (SameGroup(attackers[w], a, k) || SameGroup(defenders[w], a, k)))
              f.coBelligerent = 1;
            // Both directions are tried, so the war byte is set in the attacker's record and in
            // the defender's.
            for (const auto& [x, y] :
                 {std::pair{&attackers[w], &defenders[w]}, std::pair{&defenders[w], &attackers[w]}}) {
              bool inX = false, inY = false;
              for (uint32_t m : *x) inX = inX || m == a;
              for (uint32_t m : *y) inY = inY || m == k;
              if (inX && inY) f.war = 1;
            }
          }
          for (const ListNode<Peace*>* n = globals.peaceOffers.GetHead(); n; n = n->next)
            if (!n->deleted && n->value &&
                ((n->value->from == a && n->value->to == k) || (n->value->from == k && n->value->to == a)))
              f.peaceOfferPending = 1;
          // This stands inside the test for ck, so a war byte towards an absent country is kept
          // but does not put its owner at war.
          if (f.war) e.atWar[a] = 1;
        }
        e.records[a][k] = f;
      }
    }
    return e;
  }

  // The order matters: copy the records of countries set aside, work out the expectation, rebuild,
  // then compare. The whole table is compared, so a change that spills over into an unrelated pair
  // is found too.
  void Check(const std::string& step) {
    // A country away from the table keeps what it had.
    std::vector<std::array<Flags, RelationTable::kCount>> away;
    for (Country* c : aside) {
      away.emplace_back();
      for (uint32_t k = 0; k < RelationTable::kCount; ++k) away.back()[k] = Read(c->relations.records[k]);
    }
    const Expected e = Expect();
    RecomputeRelationFlags();
    for (uint32_t a = 0; a < static_cast<uint32_t>(kCountryCount); ++a) {
      const Country* ca = CountryTable[a];
      if (!ca) continue;
      for (uint32_t k = 0; k < RelationTable::kCount; ++k)
        ASSERT_EQ(Read(ca->relations.records[k]), e.records[a][k]) << step << ": " << a << " towards " << k;
      EXPECT_EQ(ca->relations.atWar, e.atWar[a]) << step << ": " << a;
    }
    for (size_t i = 0; i < aside.size(); ++i)
      for (uint32_t k = 0; k < RelationTable::kCount; ++k)
        ASSERT_EQ(Read(aside[i]->relations.records[k]), away[i][k]) << step << ": away towards " << k;
  }

  // Declared first and so destroyed last, after the globals and countries whose ids were taken
  // while it was in force.
  qortest::ScopedIdRegistries registries;
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  std::vector<std::unique_ptr<Country>> owned;
  // Countries taken out of the table for a while; Check requires the rebuild to leave their
  // records alone.
  std::vector<Country*> aside;
};

TEST_F(RelationFlagsTest, TheRebuildMatchesTheFlagsWorkedOutAfreshAcrossChanges) {
  CountryGroup* axis = nullptr;
  War* war = nullptr;
  Peace* offer = nullptr;
  Country* gone = nullptr;
  // The steps build on one another: each starts from the state the former ones and their rebuilds
  // left, so moving or removing one changes what the later ones test. They hold axis, war, offer
  // and gone by reference and set them as they run.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"nothing", [] {}},
      {"an alliance of 2, 3 and 4",
       [&] {
         axis = NewAlliance({2, 3, 4});
       }},
      {"a second alliance",
       [&] {
         NewAlliance({6, 7});
       }},
      {"4 leaves",
       [&] {
         axis->GetMembers().Remove(4u);
         C(4).SetAlliance(nullptr);
       }},
      {"a war of 2 and 3 on 5 and 6",
       [&] {
         war = NewWar({2, 3}, {5, 6});
       }},
      {"a peace offer from 5 to 2", [&] { offer = NewOffer(5, 2); }},
      // The rebuild's answer replaces one set by hand, when no war byte has changed too.
      {"the at-war flags overwritten",
       [&] {
         // Country 5 is at war and 8 is not, so both values are wrong and the rebuild must put
         // back 1 and 0.
         C(5).relations.atWar = 0;
         C(8).relations.atWar = 1;
       }},
      {"the offer withdrawn",
       [&] {
         // Taken off the list before it is deleted, or the next rebuild would read a freed offer.
         globals.peaceOffers.Remove(offer);
         delete offer;
       }},
      {"2 makes peace on its side alone", [&] { C(2).relations.Get(5).war = 0; }},
      {"3 moves to another index",
       [&] {
         // The table, the owner in the relations and the alliance's list must all name the new
         // index. The war still lists 3, so the moved country keeps its war bytes only because
         // they travel in its own records.
         Country& moved = C(3);
         CountryTable[kSpare] = &moved;
         CountryTable[3] = nullptr;
         moved.relations.owner = kSpare;
         axis->GetMembers().Remove(3u);
         axis->GetMembers().AddTail(kSpare);
       }},
      {"the war ends",
       [&] {
         globals.wars.Remove(war);
         delete war;
         // Only 2 and 6 are cleared. The bytes between 2 and 5, which the rebuild had set again,
         // remain, so those two stay at war without a war on the list.
         C(2).relations.Get(6).war = C(6).relations.Get(2).war = 0;
       }},
      {"a war byte towards a country that goes",
       [&] {
         // The byte is set and its target removed in one step, so 8 must come out as not at war.
         // It counts again when 6 returns in the next step.
         C(8).relations.Get(6).war = 1;
         gone = CountryTable[6];
         CountryTable[6] = nullptr;
         aside.push_back(gone);
       }},
      {"the country back",
       [&] {
         CountryTable[6] = gone;
         aside.clear();
       }},
      {"the first alliance dissolved", [&] { axis->dissolved = 1; }},
      {"a dated war of 7 on 8, 9 and a country that is gone, with an offer",
       [&] {
         // No country stands at 50, and the rebuild must strike it from the defenders; the last
         // check of the test looks for 8 and 9 alone.
         NewWar({7}, {8, 9, 50})->startDate = GameDate(0, 1, 0, 1937);
         NewOffer(8, 7);
       }},
      {"a dated war whose side is gone", [&] { NewWar({51}, {9})->startDate = GameDate(0, 1, 0, 1937); }},
      {"the second alliance dissolved",
       [&] {
         for (ListNode<CountryGroup*>* n = globals.alliances.GetHead(); n; n = n->next)
           if (n->value != axis) n->value->dissolved = 1;
       }},
      // More countries than the war bytes are read at a time, and not a multiple of it.
      {"eleven more countries",
       [&] {
         // These make nineteen in the table: seven of the first eight, the one moved to kSpare and
         // eleven here.
         for (uint32_t i = 10; i <= 20; ++i) Make(i);
       }},
      {"a war byte towards the last country alone", [&] { C(2).relations.Get(kSpare).war = 1; }},
      {"one towards a country further down instead",
       [&] {
         C(2).relations.Get(kSpare).war = 0;
         C(4).relations.Get(15).war = 1;
       }},
      // A new table at the index, with no war byte, while the same countries exist.
      {"4 replaced by a new country", [&] { Make(4); }},
      {"its war byte set again", [&] { C(4).relations.Get(15).war = 1; }},
      {"an alliance spread over the table",
       [&] {
         NewAlliance({19, 4, 11});
       }},
      {"a second alliance beside it",
       [&] {
         NewAlliance({12, 20});
       }},
  };
  for (const auto& [name, change] : steps) {
    change();
    Check(name);
    // A failed ASSERT leaves only Check, so the loop must stop itself; later steps would otherwise
    // report faults that follow from this one.
    if (HasFatalFailure()) return;
  }
  // The emptied war went, the gone member left the other.
  EXPECT_EQ(globals.wars.GetCount(), 1u);
  EXPECT_EQ(MembersOf(globals.wars.GetHead()->value->GetDefenders()), (std::vector<uint32_t>{8, 9}));
}

}  // namespace

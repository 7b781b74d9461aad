#pragma once
// A small game for the war and diplomacy handlers: a handful of countries with names,
// capitals and listed action costs, the game date, the global lists of wars and treaties,
// and the game messages the local player is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "rules/CountryGroup.h"
#include "rules/Relation.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "world/Province.h"

namespace wartest {

// One notice to the local player, with its fields in the order in which the callback set in SetUp
// fills them.
struct Message {
  int32_t type;
  uint32_t country;
  std::vector<std::string> texts;
  uint32_t province;
};

class WarWorld : public ::testing::Test {
 protected:
  // Not major powers (those are 1, 2, 3, 6, 7, 11 and 49).
  static constexpr uint32_t kA = 4, kD = 5, kC = 8, kE = 9, kF = 10;
  // SetUp pairs this list with its names by position: 4 is Austria, 5 Denmark, 8 Chile, 9 Egypt
  // and 10 Finland. A country added here needs a name there and a larger loop bound.
  static constexpr uint32_t kAll[] = {kA, kD, kC, kE, kF};
  static constexpr float kListedCost = -40.0f;

  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(16);
    timer.date = GameDate(0, 9, 4, 1938);
    for (uint32_t i = 0; i < 28; ++i) DiplomaticActionCosts.AddTail(kListedCost);
    const char* names[] = {"Austria", "Denmark", "Chile", "Egypt", "Finland"};
    for (size_t n = 0; n < 5; ++n) {
      const uint32_t i = kAll[n];
      // Each keeps the type of every event it is given, then handles it as any country.
      countries[i] = std::make_unique<Country>(i);
      watchers[i] = &qortest::Lead<qortest::EventRecorder>(*countries[i]);
      countries[i]->SetName(names[n]);
      InsertText(GetCountryTagRecord(i).tag, names[n]);
      countries[i]->capital = i;  // province i, on continent 1
      GetProvince(i)->continent = 1;
      slots[i].emplace(CountryTable[i], countries[i].get());
      controllers[i].emplace(CountryControllerTable[i], 0u);
    }
    side.notifyTexts = [this](int32_t type, uint32_t country, const std::vector<std::string>& texts, const char*,
                              uint32_t province) { messages.push_back({type, country, texts, province}); };
    for (auto [key, text] : {std::pair{"INVAND", " and "}, {"PEACEPROV", "[%s]"}, {"MESS_BADWORDS1", "Word one"},
                             {"MESS_BADWORDS2", "Word two"}, {"MESS_BADWORDS3", "Word three"},
                             {"MESS_BADWORDS4", "Word four"}})
      InsertText(key, text);
  }

  void TearDown() override {
    TheScheduler->Clear();
    TheScheduler->SendOutgoing();
    DeleteAllTreaties();
    globals.ClearDiplomacy();
    for (uint32_t i : kAll) {
      slots[i].reset();
      controllers[i].reset();
      countries[i].reset();
      watchers[i] = nullptr;
    }
    DiplomaticActionCosts.RemoveAll();
    for (size_t column = 0; column < savedMatrix.size(); ++column)
      SetIdeologyMatrixValue(9, static_cast<int32_t>(column), savedMatrix[column]);
    TheTextDatabase.ClearAll();
    DestroyProvinceArray();
    DestroyIdRegistries();
  }

  // The database is given a fresh heap copy, with room for the closing zero, rather than the
  // caller's literal. Nothing here deletes it afterwards.
  static void InsertText(const char* key, const char* text) {
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TheTextDatabase.Insert(key, copy);
  }

  Country& C(uint32_t index) { return *countries[index]; }
  // What the country was given.
  const qortest::EventRecorder& Heard(uint32_t index) const { return *watchers[index]; }
  // The country's watcher becomes one of the kind (a stand-in for one of its handlers).
  template <class Watcher>
  Watcher& Watch(uint32_t index) {
    Watcher& watcher = qortest::Lead<Watcher>(C(index));
    watchers[index] = &watcher;
    return watcher;
  }
  void MakeLocalPlayer(uint32_t index) { CountryControllerTable[index] = 1; }

  // Policy sliders that give the ideology category: row 9 of the matrix, column = category.
  void SetCategory(Country& country, int32_t category) {
    // Only the first call saves the row; a second save would keep the changed values and TearDown
    // would restore the wrong ones. Afterwards each column holds its own number, so category 3
    // sets the sliders to 9 and 3 and the matrix answers 3.
    if (savedMatrix.empty())
      for (int32_t column = 0; column < 10; ++column) {
        savedMatrix.push_back(GetIdeologyMatrixValue(9, column));
        SetIdeologyMatrixValue(9, column, column);
      }
    country.policy->sliders[kSliderDemocratic] = 9;
    country.policy->sliders[kSliderPoliticalLeft] = category;
  }

  // A war as the war setup builds it: the sides registered, started today.
  War* MakeWar(std::initializer_list<uint32_t> attackers, std::initializer_list<uint32_t> defenders) {
    // No event is sent here: the war is listed, but its members have not been told. Declare or
    // Join does that.
    auto* war = new War(NewTypedId());
    war->SetAttackers(new CountryGroup(NewTypedId(), CountryGroup::kWarSide));
    war->SetDefenders(new CountryGroup(NewTypedId(), CountryGroup::kWarSide));
    for (uint32_t a : attackers) war->GetAttackers()->GetMembers().AddTail(a);
    for (uint32_t d : defenders) war->GetDefenders()->GetMembers().AddTail(d);
    war->startDate = war->endDate = timer.date;
    globals.wars.AddTail(war);
    return war;
  }
  bool IsWarListed(const War* war) const { return globals.wars.Contains(const_cast<War*>(war)); }

  // The declaration as the war setup sends it: 189 to the attacker, 190 to the defender.
  void Declare(const War& war, uint32_t attacker, uint32_t defender, bool newWar = true) {
    // With newWar false the event carries the null id in place of the attackers' group; the
    // defenders' group is named either way. The attacker's event is executed before the
    // defender's.
    const TypedId attacking = newWar ? *war.GetAttackers()->GetTypedId() : kNullId;
    const TypedId defending = *war.GetDefenders()->GetTypedId();
    for (uint16_t type : {CKQEVT_WE_DECLARE_WAR, CKQEVT_THEY_DECLARE_WAR})
      ExecEvent(new EventSetupWar(type, TypedId(3, type == CKQEVT_WE_DECLARE_WAR ? attacker : defender),
                                  *war.GetTypedId(), attacking, defending, attacker, defender, 0));
  }
  void Join(const War& war, const CountryGroup& side, uint32_t joiner, uint32_t enemy) {
    // The joiner is the receiver and the side it enters takes the attackers' place in the event,
    // even when that side is the defenders'. The other group id stays null.
    ExecEvent(new EventSetupWar(CKQEVT_JOIN_WAR, TypedId(3, joiner), *war.GetTypedId(), *side.GetTypedId(), kNullId,
                                joiner, enemy, 0));
  }

  // An event 137 as the diplomacy server forwards it to R.
  static std::unique_ptr<EventDiplomatic> Diplomatic(uint32_t action, uint32_t reply, uint32_t actor, uint32_t r,
                                                     const TypedId& treaty = kNullId) {
    // The country r is both the receiver and the one the action is addressed to. The event is
    // returned unsent, so a test can look at it or change it before Run.
    return std::make_unique<EventDiplomatic>(CKQEVT_DIPLOMATIC_EVENT, TypedId(3, r), action, reply, actor, r, 3,
                                             treaty);
  }
  // Ownership passes on with release, so the caller's pointer is empty afterwards.
  static void Run(std::unique_ptr<EventDiplomatic> event) { ExecEvent(event.release()); }

  float CostOf(uint32_t payer, uint32_t action, uint32_t other) {
    return static_cast<float>(C(payer).relations.GetDiplomaticActionCost(action, 0, &C(other)));
  }

  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  qortest::ScopedLocalPlayerSide side;
  std::vector<Message> messages;
  std::vector<int32_t> savedMatrix;
  std::unique_ptr<Country> countries[kCountryCount];
  qortest::EventRecorder* watchers[kCountryCount] = {};
  std::optional<ScopedService<Country>> slots[kCountryCount];
  std::optional<ScopedValue<uint32_t>> controllers[kCountryCount];
};

}  // namespace wartest

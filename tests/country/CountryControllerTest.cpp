// The model calls the controller of its country at the points CountryController.h documents:
// the answers before or after their handlers, the notices, the weighing of air missions, and
// every event the country receives through Receive.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WarWorld.h"
#include "country/CountryController.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Peace.h"
#include "support/TestControllers.h"

namespace {

using wartest::WarWorld;

// One call up into the controller: what the case's probe read at that moment, and for an
// answer after its handler, the handler's result it was handed.
struct Call {
  std::string hook;
  uint16_t type = 0;  // the event's; 0 for a call without one
  int result = -1;
  int probe = 0;
};

// Notes every call with the case's probe, and puts its own result in place of the handler's
// where it may.
class Witness : public qortest::EventRecorder {
 public:
  using EventRecorder::EventRecorder;

  void BeforeDay(CKQEvent* e) override { Note("BeforeDay", e); }
  void BeforeMonth(CKQEvent* e) override { Note("BeforeMonth", e); }
  void OnLeaderKilled(CKQEvent* e) override { Note("OnLeaderKilled", e); }
  void OnLeaderActivated(CKQEvent* e) override { Note("OnLeaderActivated", e); }
  void AnswerAnnexation(CKQEvent* e) override { Note("AnswerAnnexation", e); }
  void AnswerAllianceInvitation(CKQEvent* e) override { Note("AnswerAllianceInvitation", e); }
  void AnswerJoinRequest(CKQEvent* e) override { Note("AnswerJoinRequest", e); }
  void AnswerMilitaryAccess(CKQEvent* e) override { Note("AnswerMilitaryAccess", e); }
  void OnDivisionAdded() override { calls.push_back({"OnDivisionAdded", 0, -1, probe()}); }
  int AfterControlChange(CKQEvent* e, int r) override { return Answer("AfterControlChange", e, r); }
  int AnswerDiplomaticMessage(CKQEvent* e, int r) override { return Answer("AnswerDiplomaticMessage", e, r); }
  int AnswerPeace(CKQEvent* e, int r) override { return Answer("AnswerPeace", e, r); }

  void OnManpowerAdded(float added) override {
    gains.push_back(added);
    manpowerAtGain.push_back(GetCountry().manpower);
  }
  void OnTrackedObjectAdded(const void* object) override {
    calls.push_back({"OnTrackedObjectAdded", 0, -1, GetCountry().tracked_objects.Contains(object) ? 1 : 0});
  }
  void OnTrackedObjectRemoved(const void* object) override {
    calls.push_back({"OnTrackedObjectRemoved", 0, -1, GetCountry().tracked_objects.Contains(object) ? 1 : 0});
  }
  void OnUnitDeleted(const TypedId& unit) override {
    deleted.push_back(unit);
    calls.push_back({"OnUnitDeleted", 0, -1, probe()});
  }
  void OnDealDeclined(uint32_t partner) override { calls.push_back({"OnDealDeclined", 0, -1, static_cast<int>(partner)}); }
  void OnSeriesFinished() override { calls.push_back({"OnSeriesFinished", 0, -1, probe()}); }

  float WeighAirMission(WeighedMission mission, float value, uint32_t province) const override {
    weighed.push_back({mission, value, province});
    return value * 2.0f + 1.0f;
  }

  struct Weighed {
    WeighedMission mission;
    float value;
    uint32_t province;
  };
  std::function<int()> probe = [] { return 0; };
  int replacement = -1;  // an answer's result in place of the handler's, when set
  std::vector<Call> calls;
  std::vector<float> gains, manpowerAtGain;
  std::vector<TypedId> deleted;
  mutable std::vector<Weighed> weighed;

 private:
  void Note(const char* hook, CKQEvent* e) { calls.push_back({hook, e->GetType(), -1, probe()}); }
  int Answer(const char* hook, CKQEvent* e, int result) {
    calls.push_back({hook, e->GetType(), result, probe()});
    return replacement >= 0 ? replacement : result;
  }
};

class CountryControllerTest : public WarWorld {
 protected:
  void SetUp() override {
    WarWorld::SetUp();
    witness = &Watch<Witness>(kA);
  }
  Witness* witness = nullptr;
};

// The world one case needs: its event to A, what the handler changes, and what to tidy after.
struct Setting {
  std::unique_ptr<CKQEvent> event;
  std::function<int()> probe = [] { return 0; };
  std::function<void()> tidy = [] {};
};

TEST_F(CountryControllerTest, AnswersRunBeforeOrAfterTheirHandlerAndThoseAfterGiveTheResult) {
  const TypedId a = *C(kA).GetTypedId();
  struct Case {
    const char* hook;
    bool after;    // sees the handler's change and result, and gives the country's result
    int result;    // the handler's
    int change;    // the handler's change of the probe
    std::function<Setting()> set;
  };
  const Case cases[] = {
      {"BeforeDay", false, 0, 1,
       [&] {
         auto day = std::make_unique<TimerDayEvent>(CKQEVT_TIMER_DAY, a);
         day->Record().date = timer.date;
         // The day reaches the relation table (its drift).
         return Setting{std::move(day), [this] { return static_cast<int>(C(kA).relations.eventsOffered); }};
       }},
      {"BeforeMonth", false, 0, 1,
       [&] {
         return Setting{std::make_unique<TimerDayEvent>(CKQEVT_TIMER_MONTH, a),
                        [this] { return static_cast<int>(C(kA).relations.eventsOffered); }};
       }},
      {"OnLeaderKilled", false, 0, -1,
       [&] {
         auto* leader = new Leader(NewTypedId());
         leader->SetCountry(&C(kA));
         C(kA).leaders.AddTail(leader);
         auto kill = std::make_unique<KillLeaderEvent>(CKQEVT_KILL_LEADER, a);
         kill->Record().leader = *leader->GetTypedId();
         return Setting{std::move(kill), [this] { return static_cast<int>(C(kA).leaders.GetCount()); }};
       }},
      {"OnLeaderActivated", false, 3, 1,
       [&] {
         auto* leader = new Leader(NewTypedId());
         leader->SetCountry(&C(kA));
         leader->dormant = 1;
         auto activate = std::make_unique<EventSize26>(CKQEVT_ACTIVATE_LEADER, a);
         activate->Record().leader = *leader->GetTypedId();
         return Setting{std::move(activate), [this] { return static_cast<int>(C(kA).leaders.GetCount()); },
                        [this, leader] {
                          C(kA).leaders.Remove(leader);
                          delete leader;
                        }};
       }},
      {"AnswerAnnexation", false, 3, 0,
       [&] { return Setting{std::make_unique<EventDiplomaticRequest>(CKQEVT_EXEC_OFFER_ANNEXATION, a)}; }},
      {"AnswerAllianceInvitation", false, 3, -1,
       [&] {
         // The inviting country pays once it is answered: its invitation is pending no more.
         C(kD).relations.Get(kA).invitationPending = 1;
         auto invite = std::make_unique<AllianceMemberEvent>(CKQEVT_EXEC_INVITE_ALLIANCE, a);
         invite->Record().requester = kD;
         return Setting{std::move(invite), [this] { return static_cast<int>(C(kD).relations.Get(kA).invitationPending); }};
       }},
      {"AnswerJoinRequest", false, 3, -1,
       [&] {
         C(kD).relations.Get(kA).invitationPending = 1;
         auto ask = std::make_unique<AllianceMemberEvent>(CKQEVT_EXEC_ASKJOIN_ALLIANCE, a);
         ask->Record().requester = kD;
         return Setting{std::move(ask), [this] { return static_cast<int>(C(kD).relations.Get(kA).invitationPending); }};
       }},
      {"AnswerMilitaryAccess", false, 3, 0,
       [&] {
         auto ask = std::make_unique<EventDiplomaticRequest>(CKQEVT_EXEC_OFFER_MILITARY_ACCESS, a);
         ask->Record().requester = kD;
         return Setting{std::move(ask)};
       }},
      {"OnDivisionAdded", true, 3, 1,
       [&] {
         auto* unit = new LandUnit(NewTypedId(), &C(kA));
         auto* division = new ArmyDivision(NewTypedId(), &C(kA));
         C(kA).division_pool.AddTail(division);
         auto join = std::make_unique<AddDivisionEvent>(CKQEVT_ADD_DIVISION, a);
         join->Record().holder = *unit->GetTypedId();
         join->Record().division = *division->GetTypedId();
         return Setting{std::move(join), [unit] { return static_cast<int>(unit->divisions.GetCount()); },
                        [this, unit, division] {
                          C(kA).division_pool.Remove(division);
                          delete unit;  // and its divisions
                        }};
       }},
      {"AfterControlChange", true, 3, 1,
       [&] {
         auto change = std::make_unique<ProvinceEvent>(CKQEVT_PROVCHANGECONTROL, a);
         change->Record().provinceId = 2;
         change->Record().peaceful = 1;
         return Setting{std::move(change), [this] { return GetProvince(2)->controller == &C(kA) ? 1 : 0; },
                        [] { GetProvince(2)->controller = nullptr; }};
       }},
      {"AnswerDiplomaticMessage", true, 3, -1,
       [&] {
         // D ends its military control of A.
         C(kA).military_control[kD] = 1;
         auto cancel = Diplomatic(12, 0, kD, kA);
         return Setting{std::unique_ptr<CKQEvent>(cancel.release()),
                        [this] { return static_cast<int>(C(kA).military_control[kD]); }};
       }},
      {"AnswerPeace", true, 3, 1,
       [&] {
         auto* offer = new Peace(NewTypedId());
         offer->from = kD;
         offer->to = kA;
         globals.peaceOffers.AddTail(offer);
         return Setting{std::make_unique<OfferPeaceEvent>(CKQEVT_OFFER_PEACE, a, *offer->GetTypedId(), kD),
                        [offer] { return static_cast<int>(offer->recipients); },
                        [this, offer] {
                          globals.peaceOffers.Remove(offer);
                          delete offer;
                        }};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    Setting s = c.set();
    witness->Clear();
    witness->calls.clear();
    witness->probe = s.probe;
    witness->replacement = c.after ? 41 : -1;
    const uint16_t type = s.event->GetType();
    const int before = s.probe();
    const int result = C(kA).HandleEvent(s.event.get());
    EXPECT_EQ(s.probe() - before, c.change) << "the handler ran";
    ASSERT_EQ(witness->calls.size(), 1u);
    const Call& call = witness->calls[0];
    EXPECT_EQ(call.hook, c.hook);
    EXPECT_EQ(call.type, call.hook == "OnDivisionAdded" ? 0 : type);
    // Before its handler the controller sees the country as it was; after it, the change.
    EXPECT_EQ(call.probe - before, c.after ? c.change : 0);
    // An answer after its handler is handed the handler's result and gives the country's.
    const bool answers = c.after && call.hook != "OnDivisionAdded";
    EXPECT_EQ(call.result, answers ? c.result : -1);
    EXPECT_EQ(result, answers ? 41 : c.result);
    EXPECT_EQ(witness->seen, std::vector<uint16_t>{type}) << "Receive saw it once";
    witness->probe = [] { return 0; };
    s.tidy();
  }
}

// A controller that answers nothing leaves every event to the country's own dispatch: the
// same results and the same delivery as without one, and it sees each event once.
TEST(CountryControllerReceive, EveryEventPassesThroughReceiveAndTheDefaultChangesNothing) {
  Country plain(3), led(3);
  qortest::EventRecorder& heard = qortest::Lead<qortest::EventRecorder>(led);
  for (int type = 0; type < 459; ++type) {
    SimpleEvent first(static_cast<uint16_t>(type), TypedId(3, 3)), second(static_cast<uint16_t>(type), TypedId(3, 3));
    const int model = plain.HandleEvent(&first);
    EXPECT_EQ(led.HandleEvent(&second), model) << type;
    ASSERT_EQ(heard.seen.size(), static_cast<size_t>(type + 1));
    EXPECT_EQ(heard.seen.back(), type);
    EXPECT_EQ(led.relations.eventsOffered, plain.relations.eventsOffered) << type;
  }
}

TEST_F(CountryControllerTest, ManpowerIsNoticedOnlyForAGainWithTheGain) {
  struct Case {
    float start, amount;
    std::vector<float> gains;
  } const cases[] = {
      {10.0f, 5.0f, {5.0f}}, {0.0f, 2.5f, {2.5f}}, {10.0f, -3.0f, {}}, {2.0f, -5.0f, {}}, {4.0f, 0.0f, {}},
  };
  for (const Case& c : cases) {
    witness->gains.clear();
    witness->manpowerAtGain.clear();
    C(kA).manpower = c.start;
    C(kA).AddManpower(c.amount);
    EXPECT_EQ(witness->gains, c.gains) << c.start << " " << c.amount;
    // Told once the manpower has risen.
    for (float at : witness->manpowerAtGain) EXPECT_FLOAT_EQ(at, c.start + c.amount);
  }
}

TEST_F(CountryControllerTest, NoticesComeAfterTheirChange) {
  int area = 0;
  auto* unit = new LandUnit(NewTypedId(), &C(kA));
  const TypedId unitId = *unit->GetTypedId();
  C(kA).units.AddTail(unit);
  witness->probe = [this, unit] { return C(kA).units.Contains(unit) ? 1 : 0; };
  struct Case {
    const char* hook;
    std::function<void()> act;
    int probe;  // what the notice saw
  } const cases[] = {
      {"OnTrackedObjectAdded", [&] { C(kA).AddTrackedObject(&area); }, 1},
      {"OnTrackedObjectRemoved", [&] { C(kA).RemoveTrackedObject(&area); }, 0},
      {"OnUnitDeleted", [&] { C(kA).DeleteUnit(unitId); }, 0},  // the unit has left the list
      {"OnDealDeclined", [&] { C(kA).NoteDeclinedDeal(kE); }, static_cast<int>(kE)},
      {"OnSeriesFinished", [&] { C(kA).OnSeriesFinished(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    witness->calls.clear();
    c.act();
    ASSERT_EQ(witness->calls.size(), 1u);
    EXPECT_EQ(witness->calls[0].hook, c.hook);
    EXPECT_EQ(witness->calls[0].probe, c.probe);
  }
  EXPECT_EQ(witness->deleted, std::vector<TypedId>{unitId});
  witness->probe = [] { return 0; };
  TheScheduler->RunAll();  // the unit's kill
  EXPECT_EQ(FindObject(unitId), nullptr);
}

TEST_F(CountryControllerTest, TheControllerWeighsTheAirMissionsItIsAskedAbout) {
  using Value = float (Country::*)(CombatValue&, CombatValue&, uint32_t);
  struct Case {
    const char* what;
    Value value;
    bool weighed;
    WeighedMission mission;
  } const cases[] = {
      {"interdiction", &Country::GetInterdictionValue, true, WeighedMission::Interdiction},
      {"logistical strike", &Country::GetLogisticalStrikeValue, true, WeighedMission::LogisticalStrike},
      {"naval strike", &Country::GetNavalStrikeValue, true, WeighedMission::NavalStrike},
      {"ground attack", &Country::GetGroundAttackValue, false, WeighedMission::Interdiction},
      {"runway cratering", &Country::GetRunwayCrateringValue, false, WeighedMission::Interdiction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CombatValue own, enemy;
    own.country = kA;
    C(kA).SetCountryController(nullptr);
    const float model = (C(kA).*c.value)(own, enemy, 3);
    witness = &Watch<Witness>(kA);
    const float led = (C(kA).*c.value)(own, enemy, 3);
    EXPECT_FLOAT_EQ(led, c.weighed ? model * 2.0f + 1.0f : model);
    ASSERT_EQ(witness->weighed.size(), c.weighed ? 1u : 0u);
    if (c.weighed) {
      EXPECT_EQ(witness->weighed[0].mission, c.mission);
      EXPECT_FLOAT_EQ(witness->weighed[0].value, model);
      EXPECT_EQ(witness->weighed[0].province, 3u);
    }
  }
}

}  // namespace

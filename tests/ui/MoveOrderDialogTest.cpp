// The move and attack order dialog on the sample world: what it offers, where it opens, its
// date steppers, the orders and events OK gives and the sound that confirms them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/DirectSoundDevice.h"
#include "engine/GenericButton.h"
#include "engine/RadioGroup.h"
#include "events/EventPayloads.h"
#include "events/Scheduler.h"
#include "military/Mission.h"
#include "military/UnitList.h"
#include "platform/RecordingAudioBackend.h"
#include "support/RecordingSink.h"
#include "ui/MoveOrderDialog.h"
#include "ui/LocalPlayer.h"

namespace {

using dialogtest::Mouse;
using playertest::PlayerWorldFixture;

class MoveOrderDialogTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    own = Find([](const Province& p) {
      return p.IsLand() && Neighbour(p.GetId(), [](const Province& n) { return n.IsLand(); });
    });
    ASSERT_GT(own, 0u);
    beside = Neighbour(own, [](const Province& n) { return n.IsLand(); });
    ocean = Find([](const Province& p) { return IsOcean(p); });
    for (uint32_t id : {own, beside}) {
      GetProvince(id)->owner = player->GetCountry();
      GetProvince(id)->controller = player->GetCountry();
    }
    for (auto& task : player->GetCountry()->enabled_tasks) task = 1;
    timer->date = GameDate(22, 4, 2, 1936);
    SyncArrivalDate = GameDate();
    scheduler.emplace();
    schedulerService.emplace(TheScheduler, &*scheduler);
    sound = std::make_unique<DirectSoundDevice>(&backend);
    const std::pair<int32_t, const char*> waves[] = {
        {26, "sfx\\wave\\CGFT1.wav"}, {28, "sfx\\wave\\CGFT2.wav"}, {30, "sfx\\wave\\GMWO.wav"}};
    for (const auto& [id, file] : waves) ASSERT_TRUE(sound->Load(id, file, false)) << file;
    soundService.emplace(TheSoundInterface, sound.get());
    SetPointer(500, 60);
  }
  void TearDown() override {
    dialog.reset();
    soundService.reset();
    sound.reset();
    schedulerService.reset();
    scheduler.reset();
    SyncArrivalDate = GameDate();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }

  // A dialog the test owns, out of the game screen's list.
  MoveOrderDialog& Open(uint32_t target) {
    // The new dialog is constructed before reset destroys the old one, so two exist for a moment.
    // A reference from an earlier Open dangles afterwards.
    dialog.reset(new MoveOrderDialog(target));
    screen->windows.Remove(dialog.get());
    ResetScreenSpans();
    dialog->Draw(0);
    return *dialog;
  }
  // The ids are in the order the dialog added them, which tests rely on for the first and last
  // mission.
  std::vector<int32_t> Offered() const {
    std::vector<int32_t> ids;
    for (auto* n = dialog->missions->buttons->GetHead(); n; n = n->next)
      ids.push_back(static_cast<RadioButton*>(n->value)->value);
    return ids;
  }
  // A press and release on the widget where the dialog last put it; the dialog's answer.
  int Click(Drawable& widget) {
    // The position is read anew for each click, from the last draw. The answer to the release is
    // the one returned; after kCloseMe the dialog is not drawn again, though the fixture still
    // owns it.
    const Point at = widget.GetPosition();
    const int32_t px = at.x + widget.GetWidth() / 2, py = at.y + widget.GetHeight() / 2;
    SetPointer(px, py);
    dialog->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, px, py).get());
    const int answer = dialog->HandleEvent(Mouse(CKQEVT_MOUSELBUP, px, py).get());
    if (answer != kCloseMe) dialog->Draw(0);
    return answer;
  }
  // Copies the payloads and leaves the events in the queue.
  std::vector<UnitmovedatePayload> ArrivalEvents() {
    std::vector<UnitmovedatePayload> found;
    scheduler->ForEach([&](CKQEvent* e) {
      if (e->GetType() == CKQEVT_UNITMOVEDATE)
        if (const auto* p = RecordOf<UnitmovedatePayload>(e)) found.push_back(*p);
    });
    return found;
  }
  std::vector<int32_t> Played() {
    std::vector<int32_t> ids;
    // A play is matched by its buffer, so one from a buffer not loaded under these three ids is
    // left out.
    for (const auto& play : backend.TakePlays())
      for (int32_t id : {26, 28, 30})
        if (sound->buffers[0][sound->slotOfId[id]] == play.buffer) ids.push_back(id);
    return ids;
  }
  Unit* Army(uint32_t where, int32_t type = kInfantry) {
    Unit* unit = Add(kPlayer, kArmy, where, type);
    player->selectedUnits->AddTail(unit);
    return unit;
  }

  // Zero means no such province was found. SetUp insists on own, and beside follows from it, but
  // ocean may stay zero, so a test that needs it checks first.
  uint32_t own = 0, beside = 0, ocean = 0;
  std::unique_ptr<MoveOrderDialog> dialog;
  std::optional<Scheduler> scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
  // Declared before the sound device, which holds its address and must not outlive it.
  platform::RecordingAudioBackend backend;
  std::unique_ptr<DirectSoundDevice> sound;
  std::optional<ScopedService<SoundInterface>> soundService;
};

TEST_F(MoveOrderDialogTest, OpensCentredOnThePointerNeverAbove68) {
  Army(own);
  MoveOrderDialog& d = Open(beside);
  EXPECT_EQ(d.x, 500 - MoveOrderDialog::kWidth / 2);
  EXPECT_EQ(d.y, 68);
  EXPECT_EQ(d.target, beside);
  EXPECT_EQ(player->orderDialog, nullptr) << "the move order keeps the pointer, not the dialog";
  SetPointer(400, 500);
  MoveOrderDialog& lower = Open(beside);
  EXPECT_EQ(lower.y, 500 - MoveOrderDialog::kHeight / 2);
}

// The mission check on the unit alone passes, yet the dialog leaves redeployment out, so it must
// apply a further condition of its own.
TEST_F(MoveOrderDialogTest, NoRedeploymentWhenAUnitCannotBeRedeployed) {
  Unit* army = Army(own);
  ASSERT_TRUE(army->IsMissionPossible(MISSION_STRAT_REDEPLOY, beside)) << "the first unit may take it";
  Open(beside);
  const std::vector<int32_t> ids = Offered();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), MISSION_ATTACK);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), MISSION_STRAT_REDEPLOY), 0) << "no supply path: not redeployable";
  EXPECT_EQ(dialog->GetMission(), MISSION_ATTACK) << "the first mission added is chosen";
}

TEST_F(MoveOrderDialogTest, NoRebaseWhileTheSelectionHoldsRockets) {
  Build(beside, kAirBase);
  // The pass without rockets shows that the air base does make a rebase available; without it, the
  // zero in the second pass would prove nothing.
  for (bool rockets : {false, true}) {
    SCOPED_TRACE(rockets);
    player->selectedUnits->RemoveAll();
    player->selectedUnits->AddTail(Add(kPlayer, kAirGroup, own, kMultiRole));
    if (rockets) player->selectedUnits->AddTail(Add(kPlayer, kAirGroup, own, kFlyingBomb));
    Open(beside);
    const std::vector<int32_t> ids = Offered();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), MISSION_REBASE), rockets ? 0 : 1);
  }
}

TEST_F(MoveOrderDialogTest, AUnitOnAMissionInTheTargetIsOfferedTheStop) {
  // The target is the province the army already stands in, and the stop comes last in the list.
  Unit* army = Army(own);
  army->mission.type = MISSION_ATTACK;
  Open(own);
  const std::vector<int32_t> ids = Offered();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.back(), MISSION_NONE);
}

TEST_F(MoveOrderDialogTest, TheHourStepsThroughMidnightAndNeverBelowTheEarliestDate) {
  Army(own);
  MoveOrderDialog& d = Open(beside);
  EXPECT_EQ(SyncArrivalDate, GameDate(22, 4, 2, 1936)) << "a zero date takes the game's";
  Click(*d.plus[0]);
  EXPECT_EQ(SyncArrivalDate, GameDate(23, 4, 2, 1936));
  Click(*d.plus[0]);
  EXPECT_EQ(SyncArrivalDate, GameDate(0, 5, 2, 1936)) << "23:00 and an hour is midnight of the next day";
  Click(*d.plus[1]);
  Click(*d.plus[2]);
  EXPECT_EQ(SyncArrivalDate, GameDate(0, 6, 3, 1936));
  // From 0:00 on day 6 of month 3, the first step gives month 2, still later than the earliest
  // date. The second would give month 1 and snaps to 22:00 on day 4 of month 2; the third snaps
  // back there again.
  for (int i = 0; i < 3; ++i) Click(*d.minus[2]);
  EXPECT_EQ(SyncArrivalDate, d.earliest) << "below the earliest date it snaps back";
  SyncArrivalDate = GameDate(5, 1, 1, 1936);
  // A mere pointer move is enough to apply the limit, even to a date changed from outside the
  // dialog.
  d.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 0, 0).get());
  EXPECT_EQ(SyncArrivalDate, d.earliest);
}

TEST_F(MoveOrderDialogTest, ALaterRememberedDateStays) {
  Army(own);
  SyncArrivalDate = GameDate(3, 10, 5, 1937);
  MoveOrderDialog& d = Open(beside);
  EXPECT_EQ(SyncArrivalDate, GameDate(3, 10, 5, 1937));
  EXPECT_EQ(d.earliest, GameDate(22, 4, 2, 1936));
}

TEST_F(MoveOrderDialogTest, TheSkyPictureFollowsTheOrderHour) {
  Army(own);
  const Province& target = *GetProvince(beside);
  for (int hour : {0, 12}) {
    SCOPED_TRACE(hour);
    SyncArrivalDate = GameDate(hour, 4, 5, 1936);
    MoveOrderDialog& d = Open(beside);
    // The expected colour comes from the target province's own daylight at that date, not from the
    // hour alone.
    const bool night = !target.IsDaylight(SyncArrivalDate);
    const uint16_t pixel = ScreenPixel(d.x + 148 + 10, d.y + 142 + 10);
    EXPECT_EQ(pixel, night ? RgbTo16(28, 36, 110) : RgbTo16(250, 214, 60));
  }
}

TEST_F(MoveOrderDialogTest, SynchronisedArrivalIsPostedForSeveralUnitsOnly) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    player->selectedUnits->RemoveAll();
    for (int i = 0; i < count; ++i) Army(own);
    // A fresh scheduler for each pass, so that arrival events are not carried over into the next
    // count.
    scheduler.emplace();
    schedulerService.emplace(TheScheduler, &*scheduler);
    RecordingSink sink;
    MoveOrderDialog& d = Open(beside);
    ASSERT_TRUE(d.AllAdjacent());
    Click(*d.syncBox);
    ASSERT_TRUE(d.syncBox->IsDown());
    const GameDate departure = SyncArrivalDate;
    GameDate arrival = departure;
    // All units share one arrival: the departure plus the hours of the slowest. With two units,
    // two events carry this same pair of dates; with one, none is posted even though the box is
    // down.
    arrival.AddHours(d.GetLongestTravelTime());
    // Discards earlier plays, so that Played reports only what the OK click caused. One sound is
    // expected however many units get the order.
    backend.TakePlays();
    EXPECT_EQ(Click(*d.ok), kCloseMe);
    const auto events = ArrivalEvents();
    ASSERT_EQ(events.size(), count == 1 ? 0u : 2u);
    for (const auto& e : events) {
      EXPECT_EQ(e.departure, departure);
      EXPECT_EQ(e.arrival, arrival);
    }
    int orders = 0;
    for (const RecordedEvent& e : sink.events) orders += e.type == CKQEVT_SET_MISSION;
    EXPECT_EQ(orders, count);
    EXPECT_EQ(Played(), std::vector<int32_t>{28}) << "a land unit's order sound";
  }
}

// With nothing offered the choice stands at mission 0: OK stops every selected unit where it
// stands, as the stop order does.
TEST_F(MoveOrderDialogTest, OkWithNoMissionOfferedStopsTheSelection) {
  ASSERT_GT(ocean, 0u);
  Unit* first = Army(own, kGarrison);
  Unit* second = Army(beside, kGarrison);
  for (Unit* u : {first, second}) {
    u->mission.type = MISSION_RESERVES;
    u->mission.target = u->location;
  }
  RecordingSink sink;
  MoveOrderDialog& d = Open(ocean);
  ASSERT_TRUE(Offered().empty());
  EXPECT_EQ(d.GetMission(), MISSION_NONE);
  backend.TakePlays();
  EXPECT_EQ(Click(*d.ok), kCloseMe);
  std::vector<std::pair<TypedId, uint32_t>> stops;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_SET_MISSION) {
      EXPECT_EQ(e.At<uint16_t>(offsetof(SetMissionPayload, mission)), MISSION_ATTACK) << "the stop order";
      stops.emplace_back(e.receiver, e.At<uint16_t>(offsetof(SetMissionPayload, target)));
    }
  const std::vector<std::pair<TypedId, uint32_t>> expected{{*first->GetTypedId(), own},
                                                           {*second->GetTypedId(), beside}};
  EXPECT_EQ(stops, expected) << "each on the province where it stands";
  for (Unit* u : {first, second}) EXPECT_EQ(u->mission.type, MISSION_NONE);
  EXPECT_EQ(Played(), std::vector<int32_t>{28}) << "a land unit's order sound";
}

TEST_F(MoveOrderDialogTest, AnEmptySelectionClosesTheDialog) {
  Army(own);
  MoveOrderDialog& d = Open(beside);
  player->selectedUnits->RemoveAll();
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 0, 0).get()), kCloseMe);
}

TEST_F(MoveOrderDialogTest, TheDialogClearsThePlayersPointerWhenItGoes) {
  Army(own);
  Open(beside);
  // Set by hand, because constructing the dialog does not fill this pointer.
  player->orderDialog = dialog.get();
  dialog.reset();
  EXPECT_EQ(player->orderDialog, nullptr);
}

}  // namespace

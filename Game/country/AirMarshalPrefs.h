#pragma once
// The air_marshal block of the preferences: what each air mission is worth and what losses
// it may cost, how the computer opponent prices its divisions, and the kinds of air task
// force its air marshal forms.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameDate.h"
#include "country/AirTaskForceType.h"
#include "country/PrefsBlock.h"

class AirMarshalPrefs : public PrefsBlock {
 public:
  // Holds the six built-in task-force types.
  AirMarshalPrefs();
  // After the block's opening brace, up to and including its closing one. The first
  // taskforcetype of a block replaces the types there were. 0.
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  void ClearTaskForceTypes() { taskForceTypes.clear(); }

  float icxdayscostfactor = 10.0f;
  float manpowercostfactor = 100.0f;
  float destructionriskthreashold = 0.2f;
  float airsuperioritydesirability = 3.0f;
  float airsuperioritylosstolerance = 0.8f;
  float groundattacklosstolerance = 1.0f;
  float groundattackdesirability = 2.0f;
  float interdictionlosstolerance = 1.5f;
  float inderdictiondesirability = 1.0f;
  float logisticalstrikelosstolerance = 1.5f;
  float logisticalstrikeefficency = 0.01f;
  float logisticalstrikedesirability = 4.0f;
  float runwaycrateringlosstolerance = 1.0f;
  float runwaycrateringefficency = 0.01f;
  float runwaycrateringdesirability = 1.0f;
  float strategicstriketolerance = 1.0f;
  float strategicstrikeefficency = 0.01f;
  float strategicstrikedesirability = 5.0f;
  float nukestrikedesirability = 5.0f;
  float nukestriketolerance = 1.0f;
  float installationstriketolerance = 1.0f;
  float installationstrikeefficency = 0.01f;
  float installationstrikedesirability = 1.0f;
  float navalstriketolerance = 1.0f;
  float navalstrikedesirability = 10.0f;
  float portstriketolerance = 1.0f;
  float portstrikedesirability = 9.0f;
  float convoyraidtolerance = 1.0f;
  float convoyraiddesirability = 0.0f;
  float min_mission_strength_org = 50.0f;  // percent; the file holds the fraction
  std::vector<ClonedPtr<AirTaskForceType>> taskForceTypes;

  // When the types were last read; all zero before.
  const GameDate& GetTaskForceTypesDate() const { return taskForceTypesDate; }
  void SetTaskForceTypesDate(const GameDate& date) {
    taskForceTypesDate = date;
    NoteTypesDateChange();
  }
  // Moves on whenever any country's types date may have changed (a date set, a block made or
  // destroyed): a reader that saw its date under one count need not read it again under it.
  static uint64_t GetTypesDateChanges() { return typesDateChanges.load(std::memory_order_relaxed); }
  ~AirMarshalPrefs() override { NoteTypesDateChange(); }

 private:
  static void NoteTypesDateChange() { typesDateChanges.fetch_add(1, std::memory_order_relaxed); }
  static inline std::atomic<uint64_t> typesDateChanges{1};
  GameDate taskForceTypesDate;

  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};

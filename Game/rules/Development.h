#pragma once
// A production order: a division, a brigade, a building or convoy ships being built. The
// four kinds of order are the classes below; the country keeps them in its production list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/NamedObject.h"

class Country;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

class Development : public NamedObject, public RegisteredObject {
 public:
  // Registers under the given id; the null id stays until the order is given one (a
  // loaded block without an id takes a new one at its end).
  explicit Development(const TypedId& id);
  // Leaves its owner's production pass index (Country::ForgetOrder).
  ~Development() override;

  using NamedObject::HandleEvent;

  virtual bool IsProvinceDevelopment() const { return false; }
  virtual bool IsDivisionDevelopment() const { return false; }
  virtual bool IsBrigadeDevelopment() const { return false; }
  virtual bool IsConvoyDevelopment() const { return false; }

  // The order's block after its opening brace, up to and including the closing one (or the
  // end of input): 0. A key the order does not know ends the program. The owner is set
  // before.
  int Load(ScriptReader& reader) override;
  // The common keys, then the class's own.
  ScriptBlockNode* Save() const;
  // The children of Save's block.
  void WriteRecord(ScriptChildSink& block) const;

  // One day of funding at the share of the cost paid (0..1): true when the buffer gave a
  // day of work; a day it cannot cover loses the gearing bonus.
  bool AddDailyProgress(float ratio);
  bool IsPartComplete() const { return total_progress >= 1.0f; }
  bool IsPartDue() const { return done < static_cast<int32_t>(size) && total_progress >= 1.0f; }
  bool IsSeriesFinished() const { return done == static_cast<int32_t>(size); }
  // A finished part waits to be placed (buildings ordered without a province).
  bool HasPartWaiting() const { return state > 0; }
  // Closes the current part: the next part's manpower is due and the gearing grows.
  void FinishPart();
  // The series' due date from today, the part under way and the parts still to come.
  void UpdateDueDate();
  // The production screens' lines: the due date, or the next part's date, the series' date
  // and the gearing bonus.
  std::string GetStatusText();
  // The highest gearing bonus the owner's policy allows, and the step a part adds.
  float GetGearingCap() const;
  static float GetGearingStep();
  // How dates are written in the status text; the shell installs the game's date text.
  using DateText = void (*)(char* buffer, size_t size, const GameDate& date);
  static void InstallDateText(DateText text);

  int8_t extras[4] = {};  // extra 1 to 4
  uint16_t province = 0;  // the location; for a building, the province built in
  int8_t brigadeModels[4] = {};  // brigade models 1 to 4
  // What the country's hourly pass reads of every order, in one aligned 16-byte block: one
  // cache line an order.
  alignas(16) int8_t type = 0;
  int8_t extra = 0;
  int8_t model = 0;
  int8_t brigadeModel = 0;
  int32_t days = 0;
  float cost = 0.0f;
  float progress = 0.0f;  // funding buffer, 0..3 days
  char name[40] = {};
  uint8_t size = 0;
  float manpower = 0.0f;
  GameDate date;             // due date of the whole series
  int32_t days_for_first = 1;  // days of full funding one part takes before gearing
  int32_t done = 0;          // parts delivered
  int32_t state = 0;         // finished buildings without a province, waiting to be placed
  uint8_t halted = 0;        // waits for the current part's manpower
  float lastRatio = 1.0f;
  float total_progress = 0.0f;  // share of the current part done
  float gearing_bonus = 0.0f;
  Country* owner = nullptr;  // not owned, never saved

 protected:
  // The class's own key; false when it is not one.
  virtual bool LoadOwnKey(ScriptReader& reader) { (void)reader; return false; }
  virtual void WriteOwnKeys(ScriptChildSink& block) const { (void)block; }
  virtual const char* UnknownKeyText() const { return "Unknown variable in Development "; }
  // The owner's build days for one part of the order, as the database gives them today.
  virtual int32_t GetPartBuildDays() const { return days_for_first; }
  // Only an industry building gears nothing.
  virtual bool Gears() const { return true; }

 private:
  // After a scenario's block: the part under way measured against today's build days.
  void RebaseOnDatabase();
};

// A building in a province (kind 1..10, the improvement keywords).
class ProvinceDevelopment : public Development {
 public:
  ProvinceDevelopment() : Development(kNullId) {}
  // Leaves the province's list of orders.
  ~ProvinceDevelopment() override;
  bool IsProvinceDevelopment() const override { return true; }
  uint32_t kind = 1;

 protected:
  bool LoadOwnKey(ScriptReader& reader) override;
  void WriteOwnKeys(ScriptChildSink& block) const override;
  int32_t GetPartBuildDays() const override;
  bool Gears() const override { return kind != 1; }
};

// Transports (kind 0) or escorts (1).
class ConvoyDevelopment : public Development {
 public:
  ConvoyDevelopment() : Development(kNullId) {}
  bool IsConvoyDevelopment() const override { return true; }
  uint32_t kind = 0;

 protected:
  bool LoadOwnKey(ScriptReader& reader) override;
  void WriteOwnKeys(ScriptChildSink& block) const override;
  const char* UnknownKeyText() const override { return "Unknown variable in Convoy Development "; }
  int32_t GetPartBuildDays() const override;
};

// A division with its brigades: type, extra, extras, model and brigade models.
class DivisionDevelopment : public Development {
 public:
  DivisionDevelopment() : Development(kNullId) {}
  bool IsDivisionDevelopment() const override { return true; }

 protected:
  bool LoadOwnKey(ScriptReader& reader) override;
  void WriteOwnKeys(ScriptChildSink& block) const override;
  int32_t GetPartBuildDays() const override;
};

// A brigade: type and model.
class BrigadeDevelopment : public Development {
 public:
  BrigadeDevelopment() : Development(kNullId) {}
  bool IsBrigadeDevelopment() const override { return true; }

 protected:
  bool LoadOwnKey(ScriptReader& reader) override;
  void WriteOwnKeys(ScriptChildSink& block) const override;
  int32_t GetPartBuildDays() const override;
};

// Improvement kinds 1..10 by keyword; 0 for any other.
int32_t GetImprovementKindFromKeyword(uint32_t keyword);
// The kind's keyword id; ic for any other kind.
uint32_t GetImprovementKeyword(int32_t kind);
// transports 0, escorts 1, anything else 2.
int32_t GetConvoyKindFromKeyword(uint32_t keyword);
// escorts for 1, transports for any other kind.
uint32_t GetConvoyKindKeyword(int32_t kind);
// The language texts of an improvement kind (HPROV_...) and of a convoy kind (CIW_...);
// empty for any other kind.
const char* GetImprovementText(int32_t kind);
const char* GetConvoyCargoText(int32_t kind);

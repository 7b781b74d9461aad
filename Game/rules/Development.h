#pragma once
// A production order: a division, a brigade, a building or convoy ships being built. The
// four kinds of order are the classes below; the country keeps them in its production list.
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/NamedObject.h"

class Country;
class ScriptBlockNode;
class ScriptReader;

class Development : public NamedObject, public RegisteredObject {
 public:
  // Registers under the given id; the null id takes a new one.
  explicit Development(const TypedId& id);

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
  virtual ScriptBlockNode* Save() const;

  int8_t type = 0;
  int8_t extra = 0;
  int8_t extras[4] = {};  // extra 1 to 4
  uint16_t province = 0;  // the location; for a building, the province built in
  char name[40] = {};
  int8_t model = 0;
  int8_t brigadeModel = 0;
  int8_t brigadeModels[4] = {};  // brigade models 1 to 4
  uint8_t size = 0;
  int32_t days = 0;
  float cost = 0.0f;
  float manpower = 0.0f;
  GameDate date;             // due date of the whole series
  int32_t days_for_first = 1;  // days of full funding one part takes before gearing
  int32_t done = 0;          // parts delivered
  int32_t state = 0;         // finished buildings without a province, waiting to be placed
  uint8_t halted = 0;        // waits for the current part's manpower
  float progress = 0.0f;     // funding buffer, 0..3 days
  float lastRatio = 1.0f;
  float total_progress = 0.0f;  // share of the current part done
  float gearing_bonus = 0.0f;
  Country* owner = nullptr;  // not owned, never saved

 protected:
  // The class's own key; false when it is not one.
  virtual bool LoadOwnKey(ScriptReader& reader) { (void)reader; return false; }
  virtual void SaveOwnKeys(ScriptBlockNode* block) const { (void)block; }
  virtual const char* UnknownKeyText() const { return "Unknown variable in Development "; }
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
  void SaveOwnKeys(ScriptBlockNode* block) const override;
};

// Transports (kind 0) or escorts (1).
class ConvoyDevelopment : public Development {
 public:
  ConvoyDevelopment() : Development(kNullId) {}
  bool IsConvoyDevelopment() const override { return true; }
  uint32_t kind = 0;

 protected:
  bool LoadOwnKey(ScriptReader& reader) override;
  void SaveOwnKeys(ScriptBlockNode* block) const override;
  const char* UnknownKeyText() const override { return "Unknown variable in Convoy Development "; }
};

// A division with its brigades: type, extra, extras, model and brigade models.
class DivisionDevelopment : public Development {
 public:
  DivisionDevelopment() : Development(kNullId) {}
  bool IsDivisionDevelopment() const override { return true; }

 protected:
  bool LoadOwnKey(ScriptReader& reader) override;
  void SaveOwnKeys(ScriptBlockNode* block) const override;
};

// A brigade: type and model.
class BrigadeDevelopment : public Development {
 public:
  BrigadeDevelopment() : Development(kNullId) {}
  bool IsBrigadeDevelopment() const override { return true; }

 protected:
  bool LoadOwnKey(ScriptReader& reader) override;
  void SaveOwnKeys(ScriptBlockNode* block) const override;
};

// Improvement kinds 1..10 by keyword; 0 for any other.
int32_t GetImprovementKindFromKeyword(uint32_t keyword);
// The kind's keyword id; ic for any other kind.
uint32_t GetImprovementKeyword(int32_t kind);
// transports 0, escorts 1, anything else 2.
int32_t GetConvoyKindFromKeyword(uint32_t keyword);

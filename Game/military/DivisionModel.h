#pragma once
// One model of a division or brigade type, read from the unit model files; the same record
// is a country's upgrade template of a type, whose fields are added to the model's.
#include <cstdint>

class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

class DivisionModel {
 public:
  DivisionModel() = default;
  virtual ~DivisionModel() = default;
  DivisionModel(const DivisionModel&) = default;
  DivisionModel& operator=(const DivisionModel&) = default;

  // The record's block: every key the class reads whose value is not 0. Owned by the caller.
  virtual ScriptBlockNode* Save() const = 0;
  // The keys Save writes, added to a block.
  void WriteKeys(ScriptChildSink& block) const;
  // Those keys in their order as put(keyword, value): the build time an int32_t, the others
  // floats; a key whose value is 0 is left out.
  template <class Put>
  void ForEachWrittenKey(Put&& put) const {
    int32_t count = 0;
    const Key* keys = Keys(count);
    for (int32_t i = 0; i < count; ++i) {
      if (!keys[i].field) {
        if (buildtime != 0) put(keys[i].keyword, buildtime);
        continue;
      }
      const float v = this->*(keys[i].field);
      if (v != 0.0f) put(keys[i].keyword, v);
    }
  }
  virtual void Notify(int32_t) {}
  // Reads key = value up to the closing brace (consumed) or the end of input; a key the
  // class does not know is a parse error. Returns 0.
  virtual int32_t Load(ScriptReader& reader);
  virtual bool IsLand() const { return false; }
  virtual bool IsNaval() const { return false; }
  virtual bool IsAir() const { return false; }

  int32_t type = 0;
  float cost = 0.0f;
  int32_t buildtime = 0;
  float manpower = 0.0f;
  float maxspeed = 0.0f;
  float supplyconsumption = 0.0f;
  float fuelconsumption = 0.0f;
  float defaultorganisation = 0.0f;
  float morale = 0.0f;
  float airattack = 0.0f;
  float airdefence = 0.0f;
  float upgrade_time_factor = 0.0f;
  float upgrade_cost_factor = 0.0f;
  int32_t model = 0;  // position in its type's list
  int32_t year = 1936;
  float defensiveness = 0.0f;
  float toughness = 0.0f;
  float softness = 0.0f;
  float suppression = 0.0f;
  float softattack = 0.0f;
  float hardattack = 0.0f;
  float transportweight = 0.0f;
  float speed_cap_art = 0.0f;
  float speed_cap_eng = 0.0f;
  float speed_cap_aa = 0.0f;
  float speed_cap_at = 0.0f;
  float surfacedetectioncapability = 0.0f;
  float airdetectioncapability = 0.0f;
  float subdetectioncapability = 0.0f;
  float visibility = 0.0f;
  float seadefence = 0.0f;
  float seaattack = 0.0f;
  float subattack = 0.0f;
  float convoyattack = 0.0f;
  float shorebombardment = 0.0f;
  float transportcapability = 0.0f;
  float range = 0.0f;
  float distance = 0.0f;
  float surfacedefence = 0.0f;
  float strategicattack = 0.0f;
  float navalattack = 0.0f;
  float airRangeLimit = 0.0f;  // the air reader's second copy of range

  // One key a class reads and writes: its keyword and the field.
  struct Key {
    uint32_t keyword;
    float DivisionModel::*field;  // null for buildtime, the one whole number
  };

 protected:
  // The class's keys in writing order; the reader knows the same keys.
  virtual const Key* Keys(int32_t& count) const = 0;
  virtual const char* UnknownKeyMessage() const = 0;
  ScriptBlockNode* SaveKeys() const;
};

class LandDivision : public DivisionModel {
 public:
  ScriptBlockNode* Save() const override { return SaveKeys(); }
  bool IsLand() const override { return true; }

 protected:
  const Key* Keys(int32_t& count) const override;
  const char* UnknownKeyMessage() const override { return "Unknown Type in LandDivision"; }
};

class AirDivision : public DivisionModel {
 public:
  ScriptBlockNode* Save() const override { return SaveKeys(); }
  int32_t Load(ScriptReader& reader) override;
  bool IsAir() const override { return true; }

 protected:
  const Key* Keys(int32_t& count) const override;
  const char* UnknownKeyMessage() const override { return "Unknown Type in AirDivision"; }
};

class NavalDivision : public DivisionModel {
 public:
  ScriptBlockNode* Save() const override { return SaveKeys(); }
  bool IsNaval() const override { return true; }

 protected:
  const Key* Keys(int32_t& count) const override;
  const char* UnknownKeyMessage() const override { return "Unknown Type in NavalDivision"; }
};

// A zeroed record of the model class of a division type (land below 12, air below 21, else
// naval) or of a brigade type (land below 14, air for 15, else naval).
DivisionModel* NewDivisionModelForType(int32_t divisionType);
DivisionModel* NewBrigadeModelForType(int32_t brigadeType);

// The allowed-brigades table the model files fill: one row of 27 flags per division type.
void ClearAllowedBrigades(int32_t divisionType);
void SetBrigadeAllowed(int32_t brigadeType, int32_t divisionType);
// The class rule first (land divisions only brigade types below 14, air divisions only 15,
// naval divisions only 14 and above), then the table. False for numbers outside the tables.
bool IsBrigadeAllowedForDivision(int32_t brigadeType, int32_t divisionType);

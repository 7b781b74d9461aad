#pragma once
// A kind of air task force the air marshal groups its wings into: what each property of a
// wing is worth to it and which air plans a task force of the kind may carry out.
#include <cstdint>

#include "core/List.h"
#include "country/PrefsBlock.h"

class AirWing;
class Unit;

class AirTaskForceType : public PrefsBlock {
 public:
  // The air plan types 68..83, one allowed-plan flag each.
  static constexpr int32_t kFirstPlanType = 68;
  static constexpr int32_t kPlanTypes = 16;
  static constexpr int32_t kNameSize = 80;

  AirTaskForceType();
  // After the block's opening brace, up to and including its closing one. 0.
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  const char* GetName() const { return name; }
  float GetDesiredRatio() const { return desiredratio; }
  void DivideDesiredRatio(float divisor) { desiredratio /= divisor; }
  // Whether a task force of this type may carry out the plan type; false outside 68..83.
  bool Allows(int32_t planType) const;
  // Removes from the list, and deletes, every plan a task force of this type may not carry
  // out. A template, as the plans belong to the computer opponent above this layer.
  template <class Plan>
  void AllowsPlan(List<Plan*>& plans) const {
    plans.Lock();
    for (ListNode<Plan*>* n = plans.GetHead(); n; n = n->next) {
      if (n->deleted || Allows(n->value ? n->value->GetPlanType() : -1)) continue;
      delete n->value;
      n->value = nullptr;
      plans.RemoveNode(n);
    }
    plans.Unlock();
  }
  // The wing's worth to this type within a task force of the range given (the speed takes
  // no part).
  float GetWingValue(const AirWing& wing, float range, float speed) const;
  // All the unit's wings as one task force of this type; -999999 without wings.
  float GetUnitValue(const Unit* unit) const;

  float desiredratio = 0.0f;
  float rangeweight = 0.0f;
  float airkillpowerweight = 0.0f;
  float hardkillpowerweight = 0.0f;
  float softkillpowerweight = 0.0f;
  float navalkillpowerweight = 0.0f;
  float strategickillpowerweight = 0.0f;
  float transportcapacityweight = 0.0f;
  float airvulnurabilityweight = 0.0f;
  float surfacevulnurabilityweight = 0.0f;
  char name[kNameSize];
  uint8_t allowed[kPlanTypes] = {};  // by plan type - 68

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};

#pragma once
// Conditions on a country's forces. garrison, division_exists, division_in_province and the
// division-type words are the classes of their own forms (TriggerConditions.h).
#include <string>

#include "scripting/TriggerConditions.h"

// army: the evaluated country's land divisions are at least the value.
class ArmyTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// land_percentage: the evaluated country's land divisions are at least the ratio of the
// named country's (0 when that one is not in play); naval and air alike.
class LandPercentageTrigger : public PercentageTrigger {
 public:
  using PercentageTrigger::PercentageTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// naval_percentage
class NavalPercentageTrigger : public PercentageTrigger {
 public:
  using PercentageTrigger::PercentageTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// air_percentage
class AirPercentageTrigger : public PercentageTrigger {
 public:
  using PercentageTrigger::PercentageTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

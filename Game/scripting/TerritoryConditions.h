#pragma once
// Conditions on victory points, provinces, the capital and countries in play. range,
// continent and province_revoltrisk are the classes of their own forms (TriggerConditions.h).
#include <string>

#include "scripting/TriggerConditions.h"

// vp: the evaluated country's victory points are at least the value.
class VpTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// axis: the victory points of the axis alliance's members; allies and comintern alike.
class AxisTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// allies
class AlliesTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// comintern
class CominternTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// owned: the province's owner is the tested country (data, or the evaluated one).
class OwnedTrigger : public ProvinceTrigger {
 public:
  using ProvinceTrigger::ProvinceTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// control: the same with the province's controller.
class ControlTrigger : public ProvinceTrigger {
 public:
  using ProvinceTrigger::ProvinceTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// exists: the country is in play.
class ExistsTrigger : public TagTrigger {
 public:
  using TagTrigger::TagTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// country: the evaluated country is the named one.
class CountryTrigger : public TagTrigger {
 public:
  using TagTrigger::TagTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

#pragma once
// Conditions on the date and on a country's stocks.
#include <string>

#include "scripting/TriggerConditions.h"

// year: the game year is at least the value.
class YearTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// month: the month, counted 1 to 12, is at least the value, whatever the year.
class MonthTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// day: the day of the month, counted from 1, is at least the value.
class DayTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// manpower: strictly more than the value.
class ManpowerTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// nuke: at least that many nuclear bombs.
class NukeTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// oil: the stock is at least the value; energy, metal, rare_materials, supplies alike.
class OilTrigger : public AmountTrigger {
 public:
  using AmountTrigger::AmountTrigger;
  bool Evaluate(Country* country) override;
};

// energy
class EnergyTrigger : public AmountTrigger {
 public:
  using AmountTrigger::AmountTrigger;
  bool Evaluate(Country* country) override;
};

// metal
class MetalTrigger : public AmountTrigger {
 public:
  using AmountTrigger::AmountTrigger;
  bool Evaluate(Country* country) override;
};

// rare_materials
class RareMaterialsTrigger : public AmountTrigger {
 public:
  using AmountTrigger::AmountTrigger;
  bool Evaluate(Country* country) override;
};

// supplies
class SuppliesTrigger : public AmountTrigger {
 public:
  using AmountTrigger::AmountTrigger;
  bool Evaluate(Country* country) override;
};

// convoypool: the transport pool, cut toward zero, is at least the value.
class ConvoyPoolTrigger : public AmountTrigger {
 public:
  using AmountTrigger::AmountTrigger;
  bool Evaluate(Country* country) override;
};

// difficulty: the user's level (0 to 4, as the settings keep it) equals the value; the line
// names the level, not the value.
class DifficultyTrigger : public AmountTrigger {
 public:
  using AmountTrigger::AmountTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

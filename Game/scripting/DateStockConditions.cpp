/*
 * Answers script conditions on the date, a country's stocks and the difficulty by comparing one
 * current figure with the trigger's value. The date and difficulty tests ignore the country passed
 * in, while the stock tests are false without one. Nothing is remembered between calls.
 */
#include "scripting/DateStockConditions.h"

#include <string>

#include "core/GameDate.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "scripting/ConditionSupport.h"

using namespace conditions;

// The date counts months and days from 0; scripts count them from 1.
bool YearTrigger::Evaluate(Country*) { return CurrentDate().year >= value; }
// A stored month of 11 counts as 12, so a value of 12 holds in the last month only.
bool MonthTrigger::Evaluate(Country*) { return CurrentDate().month + 1 >= value; }
bool DayTrigger::Evaluate(Country*) { return CurrentDate().day + 1 >= value; }

bool ManpowerTrigger::Evaluate(Country* c) { return c && c->manpower > static_cast<float>(value); }
bool NukeTrigger::Evaluate(Country* c) { return c && c->nuke >= value; }

bool OilTrigger::Evaluate(Country* c) { return c && c->oil >= static_cast<float>(value); }
bool EnergyTrigger::Evaluate(Country* c) { return c && c->energy >= static_cast<float>(value); }
bool MetalTrigger::Evaluate(Country* c) { return c && c->metal >= static_cast<float>(value); }
bool RareMaterialsTrigger::Evaluate(Country* c) {
  return c && c->rare_materials >= static_cast<float>(value);
}
bool SuppliesTrigger::Evaluate(Country* c) { return c && c->supplies >= static_cast<float>(value); }
// Cut before comparing: 4.9 transports count as 4 and fail a value of 5.
bool ConvoyPoolTrigger::Evaluate(Country* c) { return c && static_cast<int32_t>(c->transports) >= value; }

namespace {

// Without user settings the level counts as 0, so a value of 0 still holds.
int32_t DifficultyLevel() { return TheUserSettings ? TheUserSettings->difficulty : 0; }

}  // namespace

bool DifficultyTrigger::Evaluate(Country*) { return DifficultyLevel() == value; }

TriggerLine DifficultyTrigger::GetLine(Country*) const {
  const int32_t level = DifficultyLevel();
  if (level < 0 || level > 4) return NoLine();
  // Text keys count from 1: level 0 takes FE_DIFFI1, level 4 takes FE_DIFFI5.
  const std::string key = "FE_DIFFI" + std::to_string(level + 1);
  return Line(GetText(key.c_str()));
}

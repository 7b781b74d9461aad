#pragma once
// The land front's plain judgements, shared by its battle and attack phases: the odds of an
// attack, which attackers give up, which provinces are left to themselves, and whether an
// enemy is left alone for now. Reads the country's front preferences only.
#include <cstdint>

#include "core/GameDate.h"

class Country;
class FrontPrefs;
class Province;
class Unit;

class FrontRules {
 public:
  FrontRules(const Country& country, const FrontPrefs& prefs) : country(country), prefs(prefs) {}

  // attack / defence with the province's pocket, terrain and weather weights; 0 for no attack,
  // 1000000 against no defence.
  float GetAttackRatio(float attack, float defence, const Province& province) const;
  // Attacks from several provinces thin the defence by a tenth per extra origin (none known
  // adds a tenth); never below nothing, however many origins there are.
  static float GetOriginFactor(int32_t origins);
  // Odds this low stop an attacker, but only one a computer commands.
  bool HaltsAttacker(float odds, const Unit& unit) const;
  // The supply capital and provinces with a land fort above 3 get no support or retreat orders.
  bool IsLeftToItself(const Province& province) const;
  // Whether the front leaves that enemy alone this pass; draws from the authority's generator.
  bool IsPassiveAgainst(uint32_t enemy) const;
  // Days between two dates with 30-day months and 12-month years.
  static int32_t CountDays(const GameDate& from, const GameDate& to);

 private:
  const Country& country;
  const FrontPrefs& prefs;
};

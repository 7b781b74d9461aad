#pragma once
// Conditions on people, flags, events, chance, losses, knowledge and politics. technology,
// government and ideology are the classes of their own forms (TriggerConditions.h).
#include <string>

#include "scripting/TriggerConditions.h"

// leader: a leader with the id exists, whatever its country.
class LeaderTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// minister: the minister exists, has started and was not killed by the evaluated country.
class MinisterTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// HeadOfState: the minister in cabinet position 0 has the id.
class HeadOfStateTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// HeadOfGovernment: position 1.
class HeadOfGovernmentTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// InCabinet: one of the positions 0 to 9.
class InCabinetTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// flag: the game-wide flag is set. A missing flag is added with 0.
class GlobalFlagTrigger : public FlagTrigger {
 public:
  using FlagTrigger::FlagTrigger;
  bool Evaluate(Country* country) override;
};

// local_flag: the evaluated country's own flag is set. A missing flag is added with 0.
class LocalFlagTrigger : public FlagTrigger {
 public:
  using FlagTrigger::FlagTrigger;
  bool Evaluate(Country* country) override;
};

// event: the event happened and is not asleep; else the console hears of it.
class EventTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// random: a draw 0..99 of a generator of its own, seeded with the timer's tick count, is
// at most the chance. The game's generator is never touched, so describing a trigger
// shifts no game sequence; two draws of one tick agree.
class RandomTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// lost_VP: the share of the owned provinces' victory points that others control is at
// least value per cent; with nothing to lose it holds.
class LostVpTrigger : public CountryValueTrigger {
 public:
  using CountryValueTrigger::CountryValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// lost_national: the same over the owned national provinces, by number.
class LostNationalTrigger : public CountryValueTrigger {
 public:
  using CountryValueTrigger::CountryValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// lost_IC: the same over their base industry.
class LostIcTrigger : public CountryValueTrigger {
 public:
  using CountryValueTrigger::CountryValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// is_tech_active: the evaluated country has not deactivated the technology.
class IsTechActiveTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// intel_diff: the intelligence lead over the enemy's, cut, is at least the value.
class IntelDiffTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// dissent: the dissent is at least the value.
class DissentTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
  bool Evaluate(Country* country) override;
};

// ispuppet: the named country has a master.
class IsPuppetTrigger : public TagTrigger {
 public:
  using TagTrigger::TagTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

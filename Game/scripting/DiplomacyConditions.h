#pragma once
// Conditions on how countries stand to each other and on their politics. major and
// relation are the classes of their own forms (TriggerConditions.h).
#include <string>

#include "scripting/TriggerConditions.h"

// alliance: A's relation with B (the evaluated country for none) is allied.
class AllianceTrigger : public CountryPairTrigger {
 public:
  using CountryPairTrigger::CountryPairTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// war: A's relation with B (the evaluated country for none) is at war.
class WarTrigger : public CountryPairTrigger {
 public:
  using CountryPairTrigger::CountryPairTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// access: B grants A military access.
class AccessTrigger : public CountryPairTrigger {
 public:
  using CountryPairTrigger::CountryPairTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// non_aggression: B's relation with A has the non-aggression flag.
class NonAggressionTrigger : public CountryPairTrigger {
 public:
  using CountryPairTrigger::CountryPairTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// guarantee: A guaranteed B less than 60 months ago.
class GuaranteeTrigger : public CountryPairTrigger {
 public:
  using CountryPairTrigger::CountryPairTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// trade: a trade treaty joins A and B.
class TradeTrigger : public CountryPairTrigger {
 public:
  using CountryPairTrigger::CountryPairTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// puppet: A's master is B.
class PuppetTrigger : public CountryPairTrigger {
 public:
  using CountryPairTrigger::CountryPairTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// atwar: the evaluated country's war state equals yes/no, or the named country is at war.
class AtWarTrigger : public YesNoTagTrigger {
 public:
  using YesNoTagTrigger::YesNoTagTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
  std::string GetKey(bool negated) const override;
};

// ai: the country is run by the computer; it is never described.
class AiTrigger : public YesNoTagTrigger {
 public:
  using YesNoTagTrigger::YesNoTagTrigger;
  bool Evaluate(Country* country) override;
};

// under_attack: X defends in a war that the evaluated country does not fight against it.
class UnderAttackTrigger : public TagTrigger {
 public:
  using TagTrigger::TagTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// attack: X attacks in a war where the evaluated country defends against it.
class AttackTrigger : public TagTrigger {
 public:
  using TagTrigger::TagTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// domestic: the slider, counted 1 to 10, is at least the value.
class DomesticTrigger : public PolicyTrigger {
 public:
  using PolicyTrigger::PolicyTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// can_change_policy: the slider may move by the value now.
class CanChangePolicyTrigger : public PolicyTrigger {
 public:
  using PolicyTrigger::PolicyTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// belligerence: the tested country's belligerence is at least the value.
class BelligerenceTrigger : public CountryValueTrigger {
 public:
  using CountryValueTrigger::CountryValueTrigger;
  bool Evaluate(Country* country) override;

 protected:
  TriggerLine GetLine(Country* country) const override;
  std::string GetKey(bool negated) const override;
};

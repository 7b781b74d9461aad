#pragma once
// The base of the agents the King creates for one field of government.
#include "ai/agents/CAIAgent.h"

class General;

class CAIMinister : public CAIAgent {
 public:
  explicit CAIMinister(CAIAgent* creator) : CAIAgent(creator ? creator->GetCountry() : nullptr), owner(creator) {}
  CAIAgent* GetOwner() override { return owner; }
  CAIMinister* AsMinister() override { return this; }
  bool IsMinister() const override { return true; }

  virtual General* AsGeneral() { return nullptr; }
  virtual bool IsGeneral() const { return false; }
  virtual CAIMinister* AsReservedMinister() { return nullptr; }
  virtual bool IsReservedMinister() const { return false; }

 private:
  CAIAgent* const owner;
};

#pragma once
// The plain concrete agent: a CAIAgent that knows the agent which created it.
#include "ai/agents/CAIAgent.h"

class Agent : public CAIAgent {
 public:
  explicit Agent(CAIAgent* creator) : CAIAgent(creator ? creator->GetCountry() : nullptr), owner(creator) {}
  CAIAgent* GetOwner() override { return owner; }

 private:
  CAIAgent* const owner;
};

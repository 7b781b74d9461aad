#pragma once
// The minister who runs a computer-run country's research: whenever a slot is free it picks
// the technologies the preferences weigh highest and the best idle teams for them, and starts
// the projects through the ordinary requests.
#include <vector>

#include "ai/agents/CAIMinister.h"
#include "core/GameDate.h"
#include "core/TypedId.h"

class TechApplication;

class Researcher : public CAIMinister {
 public:
  explicit Researcher(CAIAgent* creator) : CAIMinister(creator) {}

  const char* GetName() const override { return "Researcher"; }
  void Activate() override;
  void NotifyTick(int param) override;

  // Fills the free slots; also run when a project of the country is completed.
  void ChooseResearch();
  // The score a candidate gets with the area's size and known count; not above 0 never wins.
  float Score(const TechApplication& technology, float size, float known) const;

  const std::vector<TypedId>& GetGoals() const { return goals; }

 private:
  void AddGoal(const TypedId& technology);

  std::vector<TypedId> goals;
};

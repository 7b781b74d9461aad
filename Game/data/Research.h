#pragma once
// Research teams and the projects they work on: a team's skill and specialities, the
// daily advance of an application's components, and both records in scenario files.
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/NamedObject.h"
#include "data/Technology.h"

class Country;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

inline constexpr uint16_t kTechTeamIdType = 10;
inline constexpr int32_t kTechTeamPictureSize = 64;
inline constexpr int32_t kResearchSlotCount = 5;

class ResearchProject;

class TechTeam : public NamedObject, public RegisteredObject {
 public:
  TechTeam() = default;
  ~TechTeam() override;
  using NamedObject::HandleEvent;

  // A team block after its opening brace, for the country whose section is read. 0 at
  // the closing brace, -1 when the input ends first; an unknown key ends the program.
  int Load(ScriptReader& reader) override;
  int Load(ScriptReader& reader, uint32_t loadingCountry);
  ScriptBlockNode* Save() const;
  // The children of Save's block.
  void WriteRecord(ScriptChildSink& block) const;

  // Kept only when shorter than 64 characters.
  void SetPicture(const char* text);
  // Clamped to 1..10.
  void SetSkill(float value);
  // Active from its start year up to, not including, its end year.
  bool IsAvailable() const;
  // In one of its country's five research slots.
  bool IsAssigned() const;
  // Skill x research value 2 x the country's research team factor.
  float GetDailyCost() const;
  // The specialities' keywords, in type order.
  void AddResearchTypes(ScriptChildSink& types) const;
  // Keywords up to the closing brace (consumed); 0, or -1 when the input ends first.
  int32_t ReadResearchTypes(ScriptReader& reader);
  int32_t SpecialityCount() const;

  float skill = 0.0f;
  uint8_t specialities[kResearchTypeCount] = {};
  char picture[kTechTeamPictureSize] = {};
  uint32_t country = 0;
  uint32_t origin = 0;
  uint32_t endYear = 1999;
  uint32_t startYear = 1900;
  ResearchProject* project = nullptr;  // not owned
};

class ResearchProject : public NamedObject, public RegisteredObject {
 public:
  explicit ResearchProject(Country* owner = nullptr);
  ~ResearchProject() override;
  using NamedObject::HandleEvent;

  int Load(ScriptReader& reader) override;
  ScriptBlockNode* Save() const;
  // The children of Save's block.
  void WriteRecord(ScriptChildSink& block) const;

  TechApplication* GetApplication() const { return application; }
  void SetApplication(TechApplication* a) { application = a; }
  void SetTeam(TechTeam* t);
  TechTeam* GetTeam() const { return team; }
  // The team the file named, once the teams exist: a scenario names teams that are read
  // only after it.
  void ResolveTeam();
  // The whole-number part; the index is clamped to 0..4.
  int32_t GetProgress(int32_t i) const;
  void SetProgress(int32_t i, float value);
  // Each component keeps nine tenths of its whole-number progress (an interruption).
  void ReduceProgress();
  bool IsComplete() const;
  // The research of the given day; n varies the result a little from project to project.
  // The day is passed, not read from the clock: the step may run hours after the day began.
  void DailyProgress(int32_t n, const GameDate& today);
  // 200 for a double-time component, else 100 (also for an empty slot).
  float GetTarget(int32_t i) const;

  uint8_t funded = 1;
  TechApplication* application = nullptr;
  TechTeam* team = nullptr;
  Country* country = nullptr;
  float progress[kTechComponentSlots] = {};
  uint8_t ongoing = 0;
  TypedId teamRead;  // the tech_team the file named
};

// The mean of whole-number progress over target across the components; 0 without any.
float TechAverageProgress(const ResearchProject* project);

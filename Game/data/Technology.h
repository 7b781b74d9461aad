#pragma once
// The technology database: nine areas read from db\tech\ at every game start, each with
// its applications (what a country researches) and their components (what a research
// project advances), and the 34 research types teams specialise in.
#include <cstdint>
#include <string>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "data/EventAction.h"

class Country;
class ScriptBlockNode;
class ScriptReader;

inline constexpr uint16_t kTechIdType = 17;
inline constexpr int32_t kResearchTypeCount = 34;
inline constexpr int32_t kGeneralEquipment = 5;
inline constexpr int32_t kTechAreaCount = 9;
inline constexpr int32_t kTechComponentSlots = 5;

// Categories of the areas; the doctrines are 5, 7 and 8.
enum TechCategory : uint32_t {
  kTechInfantry = 0,
  kTechArmor = 1,
  kTechNaval = 2,
  kTechAircraft = 3,
  kTechIndustry = 4,
  kTechLandDoctrines = 5,
  kTechSecretWeapons = 6,
  kTechNavalDoctrines = 7,
  kTechAirDoctrines = 8,
};

// What CheckResearchable answers.
enum ResearchState : uint32_t {
  kResearchable = 0,
  kTechKnown = 1,
  kTechDeactivated = 2,
  kTechRequirementsMissing = 5,
  kTechBeingResearched = 6,
};

struct TechLabel {
  int32_t Load(ScriptReader& reader);
  std::string text;
  int32_t x = 0, y = 0;
};

struct TechEventMarker {
  int32_t Load(ScriptReader& reader);
  int32_t id = 0;
  int32_t technology = 0;
  int32_t x = 0, y = 0;
};

struct TechPosition {
  int32_t x = 0, y = 0;
  bool operator==(const TechPosition&) const = default;
};

class TechComponent : public NamedObject, public IdentifiedObject {
 public:
  using NamedObject::HandleEvent;
  // 0 at the closing brace, -1 when the input ends first, -2 after an unknown key (the
  // parse-error report ends the program first).
  int Load(ScriptReader& reader) override;
  // A block holding only the id; the caller holds it.
  ScriptBlockNode* Save() const;
  // 200 for a double-time component, else 100.
  float GetTarget() const { return doubleTime ? 200.0f : 100.0f; }

  uint32_t researchType = kGeneralEquipment;
  uint32_t difficulty = 1;
  uint8_t doubleTime = 0;
  TypedId owner;
};

class TechApplication : public NamedObject, public IdentifiedObject {
 public:
  TechApplication() = default;
  ~TechApplication() override;
  using NamedObject::HandleEvent;

  int Load(ScriptReader& reader) override;
  ScriptBlockNode* Save() const;

  // 1 known, 2 deactivated, 5 requirements missing, 6 being researched, 0 researchable.
  uint32_t CheckResearchable(Country* country) const;
  // The applications that name this one as a requirement; built on the first call.
  List<TypedId>& GetSuccessors();
  // A known doctrine that the country may give up: no project of its category runs and no
  // technology the country knows requires it.
  bool CanAbandon(Country* country);
  // The country loses the technology, here and on the other machines.
  int PostRemoveTech(Country* country) const;
  // Each effect's text followed by a line break; valid until the next call.
  const char* DescribeEffects() const;

  List<TechPosition> positions;
  uint32_t year = 0;
  List<TypedId> required;
  List<TypedId> orRequired;
  EventAction effects;
  uint32_t category = 0;
  List<TypedId> successors;
  uint8_t successorsBuilt = 0;
  std::string description;
  std::string shortName;
  TechComponent* components[kTechComponentSlots] = {};
  uint32_t componentCount = 0;
};

class Technology : public NamedObject, public IdentifiedObject {
 public:
  Technology() = default;
  ~Technology() override;
  using NamedObject::HandleEvent;

  int Load(ScriptReader& reader) override;
  ScriptBlockNode* Save() const;
  // A new list the caller owns of the applications the country may start now.
  List<TechApplication*>* GetResearchableApplications(Country* country) const;
  // Deletes the applications; labels and markers stay.
  void ClearApplications();

  List<TechLabel*> labels;
  List<TechEventMarker*> events;
  uint32_t category = 0;
  std::string description;
  List<TechApplication*> applications;  // owned
};

// The nine areas in file order; null outside 0..8.
Technology* GetTechnologyArea(int32_t index);
// Reads the nine files of db\tech\ into the areas. An unknown key ends the program.
void ReadTechnologyFiles();
// Deletes every application of every area (the end of a game).
void ClearTechnologyDatabase();
// The application with this id in any area; null when none.
TechApplication* FindTechApplication(const TypedId& id);
// The component in the slot, clamped to 0..4; null for an empty slot.
TechComponent* TechComponentAt(const TechApplication* application, int32_t index);

// The language text of the type's key; null outside 0..33.
const char* GetResearchTypeName(int32_t type);
// Unknown words are general_equipment.
int32_t ResearchTypeFromKeyword(uint32_t keywordId);
int32_t ResearchTypeFromText(const char* text);
const char* ResearchTypeToKeyword(int32_t type);

#pragma once
// A country's standing towards every other country: one Relation record per country index,
// with the table-wide flags that the diplomacy code keeps up to date.
#include <cstdint>
#include <vector>

#include "core/GameDate.h"
#include "core/List.h"
#include "rules/WarFlag.h"

class CKQEvent;
class Country;
class CountryGroup;
class Drawable;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;
class War;
struct TypedId;

inline constexpr float kMinRelationValue = -200.0f;
inline constexpr float kMaxRelationValue = 200.0f;

class Relation {
 public:
  // Both clamp to -200..200: a stored value outside the range never leaks out.
  float GetValue() const;
  void SetValue(float newValue);
  float GetFrustration() const;
  void SetFrustration(float newValue);
  void SetAccess(uint8_t on) { access = on; }
  uint8_t HasAccess() const { return access; }
  // Value and frustration back to 0.
  void Reset() { value = frustration = 0.0f; }
  // Within 60 months before the game date.
  bool IsGuaranteeing() const;
  bool IsWarnedRecently() const;
  void ClearDerivedFlags() { allied = coBelligerent = peaceOfferPending = 0; }
  // The stored arrangements of another record: refusetrade, frustration, value, trade,
  // non-aggression, access, both dates and the country.
  void CopyFrom(const Relation& other);

  // The relation block; the owner keeps the per-country expeditionary-force flag.
  ScriptBlockNode* Save(const Country* owner) const;
  // Its children.
  void WriteRecord(const Country* owner, ScriptChildSink& block) const;
  // After the block's opening brace, up to and including its closing one; 0, -1 when the
  // input ends first. A bad key ends the program through the parse-error report.
  int32_t Load(ScriptReader& reader, Country* owner);

  uint32_t country = 0;  // the country this record is about
  float value = 0.0f;
  float frustration = 0.0f;
  uint8_t access = 0;  // military access granted
  GameDate date;       // guarantee date; a war moves it ten years back
  GameDate warned;     // the last warning; year 0 is never
  WarFlag war;         // at war with the country
  uint8_t warDeclared = 0;  // the declaration was accepted and the war is being set up
  uint8_t refuseTrade = 0;
  uint8_t invitationPending = 0;
  uint8_t allied = 0;         // rebuilt: the same alliance
  uint8_t coBelligerent = 0;  // rebuilt: the same side of a war; the units may pass
  uint8_t peaceOfferPending = 0;  // rebuilt
  uint8_t trade = 0;   // a trade agreement runs
  uint8_t nonAggression = 0;  // a non-aggression pact runs
  uint8_t warOverride = 0;  // a non-aggression pact suspends the war
};

class RelationTable {
 public:
  static constexpr uint32_t kCount = 284;

  explicit RelationTable(uint32_t ownerIndex = 0);

  Relation& Get(uint32_t country) { return records[country % kCount]; }
  const Relation& Get(uint32_t country) const { return records[country % kCount]; }

  // The owner's alliance when the other country is a member of it; none otherwise.
  CountryGroup* GetCommonAlliance(uint32_t country) const;
  // Set when any existing country's record has its war byte set.
  void UpdateAtWarFlag();
  void RecomputeAtWarAny() { UpdateAtWarFlag(); }
  bool IsAtWar() const { return atWar != 0; }
  // Every record back to its position with value and frustration 0; no overlord.
  void Init(uint32_t ownerIndex);
  // The events a country passes on. Game start recomputes the at-war flag; game start and
  // the day let values and frustrations drift on days 0, 6, 12, 18 and 24. Answers 0.
  int HandleEvent(CKQEvent* event);
  // One drift step over every regular country.
  void DriftStep();

  bool HasAccess(uint32_t c) const { return Get(c).access != 0; }
  bool IsGuaranteeing(uint32_t c) const { return Get(c).IsGuaranteeing(); }
  bool HasNonAggressionPact(uint32_t c) const { return Get(c).nonAggression != 0; }
  bool IsInvitationPending(uint32_t c) const { return Get(c).invitationPending != 0; }
  bool IsAllied(uint32_t c) const { return Get(c).allied != 0; }
  bool IsWarDeclared(uint32_t c) const { return Get(c).warDeclared != 0; }
  bool IsAtWarWith(uint32_t c) const { return Get(c).war != 0; }
  // The first war of the game's list with the owner on one side and the country on the other.
  War* FindWarWith(uint32_t c) const;
  TypedId GetWarIdWith(uint32_t c) const;
  TypedId GetAllianceId() const;
  bool IsInAlliance() const;
  bool AcceptsGroup(const CountryGroup*) const { return true; }

  // The diplomacy block: one relation for each existing country with an arrangement, a
  // value or a frustration.
  ScriptBlockNode* Save() const;
  // Its children.
  void WriteRecord(ScriptChildSink& block) const;
  // After the block's opening brace, up to and including its closing one; keys other than
  // relation are passed over. 0, -1 when the input ends first.
  int32_t Load(ScriptReader& reader);

  // The owner's cost of a diplomatic action (0..27) against the target, truncated: positive
  // is a charge. None without a target; halved for a computer-run owner, and nothing for
  // its variants 17 and 21.
  int32_t GetDiplomaticActionCost(uint32_t action, uint32_t variant, const Country* target) const;
  // The listed cost of an espionage action (0..14) times the owner's interventionism
  // factor; the variant is not used.
  float GetSpyActionCost(uint32_t action, uint32_t variant, const Country* target) const;

  uint32_t owner;
  Relation records[kCount];
  // The records whose rebuilt flags the last rebuild set, each once: the next rebuild clears
  // these instead of walking every record of every country.
  std::vector<uint16_t> rebuiltRecords;
  uint8_t atWar = 0;
  // The rebuild's at-war answer, good while the war-byte epoch is atWarEpoch (0: never).
  uint8_t atWarKept = 0;
  uint32_t master = 0;  // the country whose puppet the owner is; a war with it clears it
  uint32_t eventsOffered = 0;
  uint32_t atWarEpoch = 0;
};

// The text naming a diplomatic action (codes 0..27); empty for any other code.
const char* GetDiplomaticActionText(uint32_t action);
// The text naming an espionage action (codes 0..14); code 13 by its flag, the rest as 14.
const char* GetSpyActionText(uint32_t action, uint32_t flag);

// The listed costs, read at every game load: element i of the first is diplomatic action
// i's cost; elements 0..14 of the second the espionage costs, 15 + i action i's chance.
extern List<float> DiplomaticActionCosts;
extern List<float> SpyActionCosts;
// Read db\diplo_costs.txt and db\spy_costs.txt (a "diplomacy" block of numbers) afresh.
// False when the file cannot be opened; a wrong key or list ends the program through the
// reader's parse error.
bool LoadDiplomaticActionCosts();
bool LoadSpyActionCosts();
// Both lists emptied: a game's end leaves no costs of its own behind.
void ClearActionCosts();
// The listed value; 0 past the end of the list.
float GetDiplomaticActionBaseCost(uint32_t action);
float GetSpyActionBaseCost(uint32_t index);
// The listed chance plus 5 for each match of the intelligence minister's personality.
float GetSpyActionChance(uint32_t action, const Country* country);

// Shows the country's shield on its sprite: four frames, frame 0, the shield palette.
void SetShieldBitmap(Drawable* sprite, const Country* country);

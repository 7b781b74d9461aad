#pragma once
// A treaty between two countries: a trade agreement, a non-aggression pact or a peace.
// Every treaty lives in the treaty list of the Globals.
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "rules/ResourceBundle.h"

class Country;
class ScriptBlockNode;
class ScriptReader;

class Treaty : public NamedObject, public RegisteredObject {
 public:
  static constexpr uint32_t kTrade = 0;
  static constexpr uint32_t kNonAggression = 1;
  static constexpr uint32_t kPeace = 2;

  explicit Treaty(const TypedId& id);

  // Answers 0, so every treaty sees every event. On the timer loop a trade agreement
  // between two countries takes their trade factors as its efficiency; once past its
  // expiry date the treaty tells the player and marks itself expired: its list removes it.
  int HandleEvent(CKQEvent* event) override;

  // Starts today; a trade agreement runs 100 years, a pact 2 years, a peace 18 months.
  // No countries, no amounts, efficiency 1, active and cancel set.
  void Init(uint32_t treatyType);
  // Between the two countries, in either order.
  bool Joins(uint32_t a, uint32_t b) const { return (first == a && second == b) || (first == b && second == a); }
  // A trade agreement of the country's with another country, both in play: the production
  // screen lists it, and its menu may cancel it.
  bool IsTradeAgreementOf(uint32_t country) const;
  const char* GetTypeText() const;
  ResourceBundle GetResources() const;
  // Takes in the other treaty's amounts: added when both run from the same first party,
  // subtracted when the other runs the opposite way.
  void Merge(const Treaty& other);

  ScriptBlockNode* Save() const;
  // After the opening brace, up to and including the closing one: 0; -2 after a bad key
  // (reported); -1 when the input ends first.
  int32_t Load(ScriptReader& reader);

  uint32_t type = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  GameDate startDate;
  GameDate expiryDate;
  float oil = 0, energy = 0, metal = 0, rareMaterials = 0, money = 0, supplies = 0;
  float efficiency = 1.0f;
  uint8_t active = 1;
  uint8_t cancel = 1;
  uint8_t expired = 0;  // past its date: taken out after the walk over the list

 private:
  // The ended treaty's message to the local player, when it is one of the two.
  void NotifyLocalPlayerOfEnd(const Country* a, const Country* b) const;
};

// The treaties of the Globals; none without them.
List<Treaty*>* GetTreatyList();
// The list takes the treaty; without a list it is deleted.
void AddTreaty(Treaty* treaty);
// The first treaty between the two countries (either order), of any type or of one type.
Treaty* FindTreatyBetween(uint32_t a, uint32_t b);
Treaty* FindTreatyBetween(uint32_t a, uint32_t b, uint32_t type);
// Takes the treaty out of the list and deletes it.
void RemoveTreaty(Treaty* treaty);
// Deletes every treaty (end of a game).
void DeleteAllTreaties();

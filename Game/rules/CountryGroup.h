#pragma once
// A group of countries: an alliance (kind 0) or one side of a war (kind 1). The first
// member leads the group.
#include <cstdint>
#include <vector>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class ScriptBlockNode;
class ScriptReader;

class CountryGroup : public NamedObject, public RegisteredObject {
 public:
  static constexpr uint8_t kAlliance = 0;
  static constexpr uint8_t kWarSide = 1;

  // Registers under the given id; the null id takes a new one.
  CountryGroup(const TypedId& id, uint8_t kind);

  // Offered the events Globals handles: members whose country is gone leave; an ordinary
  // alliance of fewer than two then dissolves and answers 1 (its owner deletes it).
  int HandleEvent(CKQEvent* event) override;
  // Empty member lists, flags cleared.
  virtual void Init();
  virtual bool IsAxis() const { return false; }
  virtual bool IsAllies() const { return false; }
  virtual bool IsComintern() const { return false; }
  bool IsFaction() const { return IsAxis() || IsAllies() || IsComintern(); }

  // A war side, a group with alliance offers awaiting an answer, a faction or one of at
  // least two members.
  bool IsActive() const;
  // The first member's index; 0 when the group is empty.
  uint32_t GetLeader() const;
  // False for every country while the group is not established.
  bool IsMember(uint32_t country) const { return IsActive() && members.Contains(country); }
  bool IsListed(uint32_t country) const { return listedCountries.Contains(country); }
  // Moves the first member that still exists to the front.
  void ElectLeader();
  // The wars of the game in which a member fights on either side: an alliance at war keeps
  // its leader.
  int32_t CountRunningWars() const;
  List<uint32_t>& GetMembers() { return members; }
  const List<uint32_t>& GetMembers() const { return members; }

  ScriptBlockNode* Save() const;
  // After the opening brace, up to and including the closing one: 0; -2 after a bad key or
  // tag (reported); -1 when the input ends first.
  int32_t Load(ScriptReader& reader);
  // The participant block: tags, commas and the closing brace; a repeated tag counts once.
  int32_t LoadMembers(ScriptReader& reader);

  uint8_t kind;
  uint8_t defensive = 0;
  uint8_t dissolved = 0;
  uint32_t exception = 0;  // a country index, 0 for none
  int32_t pendingOffers = 0;  // alliance offers of the group awaiting an answer, never below 0
  List<uint32_t> listedCountries;  // nothing adds to it; not empty: never dissolved by itself

 private:
  List<uint32_t> members;
};

// The members in order, copied so that the list may change while they are visited; none
// without a group.
std::vector<uint32_t> MembersOf(const CountryGroup* group);

// The three standing alliances.
class AxisAlliance : public CountryGroup {
 public:
  AxisAlliance() : CountryGroup(kNullId, kAlliance) {}
  bool IsAxis() const override { return true; }
};
class AlliesAlliance : public CountryGroup {
 public:
  AlliesAlliance() : CountryGroup(kNullId, kAlliance) {}
  bool IsAllies() const override { return true; }
};
class CominternAlliance : public CountryGroup {
 public:
  CominternAlliance() : CountryGroup(kNullId, kAlliance) {}
  bool IsComintern() const override { return true; }
};

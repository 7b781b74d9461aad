#pragma once
// The ids of a scenario's units, divisions, developments, alliances, wars and treaties: an
// "id" object of "type" and "id". Types come in blocks of 50, one block per country (its
// first seven types by kind of object), block 99 for the global data, new countries from
// block 100 up; ids per type start at 1 and fill gaps first.
#include <cstdint>
#include <string>

#include "TxtComponent.h"
#include "vcl/Classes.h"

// The id slot of a unit, division or development object: 0 land, 1 naval, 2 air unit;
// 3 land, 4 naval, 5 air division; 6 anything else and no object.
uint8_t DetermineObjectType(const TTxtObject* object);

// The global slot of a "treaty" object: 2 non-aggression, 3 trade; -1 for other types.
int TreatySlot(const TTxtObject* treaty);

class SScenIdRange : public vcl::TObject {
 public:
  static constexpr int kSlots = 7;
  static constexpr int kBlockSize = 50;
  static constexpr int kGlobalBlock = 99;
  static constexpr int kFirstCountryBlock = 100;

  // The global form, over the scenario's main document (not owned).
  explicit SScenIdRange(TTxtComponent* document);
  // The country forms: the object moves into the range's own document.
  explicit SScenIdRange(TTxtObject* country);
  SScenIdRange(TTxtObject* country, const std::string& includeName);
  ~SScenIdRange() override;
  SScenIdRange(const SScenIdRange&) = delete;
  SScenIdRange& operator=(const SScenIdRange&) = delete;

  void Build();
  void AddId(TTxtObject* object);
  // The new id of the slot's type, written into object's "id" when given; -1 without a block.
  int NewId(int slot, TTxtObject* object);
  int NewIdFor(TTxtObject* object);
  void RemoveId(const TTxtObject* object);
  void Regenerate();
  // ranges: the scenario's country list, whose objects are id ranges.
  void AssignBlock(const vcl::TStrings* ranges, bool checkOverlap);
  void ClearSlots();
  // The "globaldata" or "country" object whose ids the range holds; null when none.
  TTxtObject* Container() const;
  bool CoversBlock(int block) const { return FirstBlock != 0 && FirstBlock <= block && block <= LastBlock; }

  bool IsGlobal = false;
  TTxtComponent* Document = nullptr;
  std::string IncludeName;
  vcl::TStringList* Ids = nullptr;
  int FirstBlock = 0;
  int LastBlock = 0;
  int MinId[kSlots] = {};
  int MaxId[kSlots] = {};

 private:
  void Record(TTxtObject* object, int type, int id);
  bool ownsDocument_ = false;
};

// The first range of the list whose document holds the object; null when none.
SScenIdRange* FindIdRange(const vcl::TStrings* ranges, const TTxtObject* object);

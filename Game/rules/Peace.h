#pragma once
// A peace offer: the war it ends, who offers it to whom, the provinces that change hands
// and the further terms.
#include <cstdint>
#include <span>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class CountryGroup;
class ScriptReader;
class War;

class Peace : public NamedObject, public RegisteredObject {
 public:
  static constexpr uint32_t kMaxProvinces = 2608;

  // Registers under the given id; the null id takes a new one.
  explicit Peace(const TypedId& id);

  using NamedObject::HandleEvent;

  // Appends one province and its new owner; false when the offer is full.
  bool AddProvince(uint32_t province, uint32_t newOwner);
  // The provinces' worth (to their owner when demanding, else to the new owner), each
  // truncated, plus 20 for access, 70 for a puppet, 50 for annexation and 50 for
  // disarmament; kept in worth.
  int32_t CalculateValue();
  bool IsWorthless() const { return worth == 0; }
  // A new list (the caller's) of the country's provinces that are no capital and in no
  // offer, this one or a pending one.
  List<uint32_t>* ListAvailableProvinces(uint32_t country) const;
  bool HasProvince(uint32_t province) const;

  // After the opening brace, up to and including the closing one: 0; -2 after a bad key,
  // province or tag (reported); -1 when the input ends first. At most kMaxProvinces
  // provinces are kept whatever the block holds.
  int32_t Load(ScriptReader& reader);

  uint32_t type = 0;
  TypedId war;
  uint32_t from = 0;  // the offering country
  uint32_t to = 0;    // the country the offer is put to
  uint32_t furtherWord = 0;
  uint32_t provinceCount = 0;
  uint32_t provinces[kMaxProvinces] = {};
  uint32_t newOwners[kMaxProvinces] = {};
  uint8_t seperateFrom = 0;  // the offering country makes peace alone
  uint8_t seperateTo = 0;    // the receiving country makes peace alone
  int32_t recipients = 0;
  int32_t accepted = 0;
  int32_t declined = 0;
  uint8_t annexation = 0;
  uint8_t demanding = 0;
  float value = 0.0f;
  int32_t worth = 0;
  uint8_t puppet = 0;
  uint8_t access = 0;
  uint8_t disarm = 0;
  uint32_t continent = 0;
};

// The pending offers of the Globals; none without them.
List<Peace*>* GetPeaceOfferList();
// The pending offer of the id that `from` made to `to`; none when no such offer stands.
Peace* FindPendingOffer(const TypedId& id, uint32_t from, uint32_t to);
// What a peace may hold: the war holds the offering and the receiving country on its two
// sides, and every province listed belongs to a member of a side and goes to one (0: to the
// side that takes it). A peace ends the war of those who fight it and hands on nothing of a
// country outside it.
bool IsPeaceWithinWar(const War& war, uint32_t from, uint32_t to, std::span<const uint32_t> provinces,
                      std::span<const uint32_t> newOwners);
// An offer of this war with neither separate flag between the two leaders, either way round.
bool HasSidePeaceOffer(const CountryGroup* a, const CountryGroup* b, const TypedId& war);
// A separate offer of a member of a to b's leader, or from b's leader to a member of a.
bool HasSeparatePeaceOffer(const CountryGroup* a, const CountryGroup* b, const TypedId& war);
// An offer with both separate flags between one member of a and one of b.
bool HasMutualSeparatePeaceOffer(const CountryGroup* a, const CountryGroup* b, const TypedId& war);

// The peace panels' owner choice: in mode 0 a province whose controller is in the group
// goes to the controller (the context's country for index 0); else to the context's country.
struct ProvinceOwnerContext {
  const CountryGroup* group = nullptr;
  uint32_t mode = 0;
  uint32_t country = 0;
};
uint32_t SelectProvinceOwner(const ProvinceOwnerContext& context, uint32_t province);

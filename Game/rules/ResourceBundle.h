#pragma once
// Amounts of the six resources with transports, escorts, industrial capacity and manpower.
// Provinces and countries embed one; it starts at zero.
#include <cstddef>
#include <cstdint>
#include <string>

class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

struct ResourceBundle {
  float supplies = 0.0f;
  float oil = 0.0f;
  float rareMaterials = 0.0f;
  float metal = 0.0f;
  float energy = 0.0f;
  float money = 0.0f;
  float transports = 0.0f;
  float escorts = 0.0f;
  float industrialCapacity = 0.0f;
  float manpower = 0.0f;

  // A deal's side: a standing trade agreement rather than a one-time offer, and the ids of
  // what changes hands (-1 empty): the proposer's provinces; then the other side's
  // provinces, the proposer's and the other side's technologies, and the forces of each side
  // as the id part and the type part of their ids.
  static constexpr int kItemSlots = 5;
  static constexpr int kItemRows = 7;
  static constexpr size_t kOfferRecordSize = 226;
  uint8_t isTradeAgreement = 0;
  int32_t itemIds[kItemSlots] = {-1, -1, -1, -1, -1};
  int32_t itemTable[kItemRows][kItemSlots] = {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1},
                                              {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1},
                                              {-1, -1, -1, -1, -1}};

  // By resource kind: 0 oil, 1 energy, 2 metal, 3 rare materials, 4 money, 5 supplies; 0 and
  // no change for any other kind.
  float GetAmount(int32_t kind) const {
    const float* held = Amount(const_cast<ResourceBundle&>(*this), kind);
    return held ? *held : 0.0f;
  }
  void SetAmount(int32_t kind, float amount) {
    if (float* held = Amount(*this, kind)) *held = amount;
  }
  // The offer text: what is given (the amounts above 0), "NEG_FOR", what is asked (below 0),
  // each "NEG_NOTHING" when empty, under "NEG_TA" for a trade agreement, else "NEG_ONE".
  void Describe(std::string& out) const;
  std::string Describe(bool tradeAgreement) const;
  // From a diplomatic offer record: the ids, the six resources and the agreement flag (either
  // of its two). Only a whole record is taken: false, and nothing changed, for a shorter one.
  bool CopyFromOffer(const void* record, size_t size);

  // The saved block: the ten amounts (the agreement flag and the ids are not kept).
  ScriptBlockNode* Save() const;
  // The saved block's children.
  void WriteRecord(ScriptChildSink& block) const;
  // After the opening brace, through the closing one: 0; -1 when the input ends first.
  // Unknown keys are passed over, a block value whole.
  int32_t Load(ScriptReader& reader);

 private:
  static float* Amount(ResourceBundle& b, int32_t kind) {
    switch (kind) {
      case 0: return &b.oil;
      case 1: return &b.energy;
      case 2: return &b.metal;
      case 3: return &b.rareMaterials;
      case 4: return &b.money;
      case 5: return &b.supplies;
      default: return nullptr;
    }
  }
};

inline int32_t ReadResourceBundle(ScriptReader& reader, ResourceBundle& bundle) { return bundle.Load(reader); }
inline ScriptBlockNode* WriteResourceBundle(const ResourceBundle& bundle) { return bundle.Save(); }

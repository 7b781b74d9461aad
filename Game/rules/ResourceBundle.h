#pragma once
// Amounts of the six resources with transports, escorts, industrial capacity and manpower.
// Provinces and countries embed one; it starts at zero.
#include <cstdint>
#include <string>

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
  std::string Describe(bool tradeAgreement) const;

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

class ScriptBlockNode;
class ScriptReader;

// A bundle block after its opening brace, up to and including the closing one (or the end
// of input): amounts by their resource keys; other keys are passed over. 0.
int32_t ReadResourceBundle(ScriptReader& reader, ResourceBundle& bundle);
// Every amount under its key, in the order above.
ScriptBlockNode* WriteResourceBundle(const ResourceBundle& bundle);

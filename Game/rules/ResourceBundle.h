#pragma once
// Amounts of the six resources with transports, escorts, industrial capacity and manpower.
// Provinces and countries embed one; it starts at zero.
#include <cstdint>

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
};

class ScriptBlockNode;
class ScriptReader;

// A bundle block after its opening brace, up to and including the closing one (or the end
// of input): amounts by their resource keys; other keys are passed over. 0.
int32_t ReadResourceBundle(ScriptReader& reader, ResourceBundle& bundle);
// Every amount under its key, in the order above.
ScriptBlockNode* WriteResourceBundle(const ResourceBundle& bundle);

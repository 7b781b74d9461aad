#pragma once
// Amounts of the six resources with transports, escorts, industrial capacity and manpower.
// Provinces and countries embed one; it starts at zero.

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

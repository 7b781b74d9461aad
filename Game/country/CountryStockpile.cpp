// The six stockpiles by resource kind.
#include <algorithm>

#include "country/Country.h"

namespace {

// The constness of the country carries over to the result, so GetStockpile gets a const pointer
// and AddToStockpile a writable one; an unknown kind gives null.
template <typename C>
auto Stockpile(C& c, int32_t kind) -> decltype(&c.oil) {
  switch (kind) {
    case 0: return &c.oil;
    case 1: return &c.energy;
    case 2: return &c.metal;
    case 3: return &c.rare_materials;
    case 4: return &c.money;
    case 5: return &c.supplies;
    default: return nullptr;
  }
}

}  // namespace

float Country::GetStockpile(int32_t kind) const {
  const float* held = Stockpile(*this, kind);
  return held ? *held : 0.0f;
}

// An unknown kind is ignored. Taking 8 from 5 leaves goods at 0 but money at -3.
void Country::AddToStockpile(int32_t kind, float amount) {
  float* held = Stockpile(*this, kind);
  if (!held) return;
  *held += amount;
  // Money may run into debt; goods cannot.
  if (kind != 4) *held = std::max(*held, 0.0f);
}

void Country::AddBelligerence(float amount) { belligerence = std::max(belligerence + amount, 0.0f); }

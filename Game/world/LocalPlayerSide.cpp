#include "world/LocalPlayerSide.h"

namespace {
LocalPlayerSide* g_side = nullptr;
}  // namespace

void InstallLocalPlayerSide(LocalPlayerSide* side) { g_side = side; }

LocalPlayerSide* GetLocalPlayerSide() { return g_side; }

void LocalPlayerSide::NotifyTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts,
                                  const char* provinceName, uint32_t province) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += '\n';
    joined += text;
  }
  Notify(type, country, joined.c_str(), provinceName ? provinceName : "", province);
}

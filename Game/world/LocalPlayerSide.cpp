/*
 * Holds the one installed local player side and turns structured messages into the plain text
 * form. A message passes from NotifyMessage through NotifyTexts to Notify, and an override at
 * either step can take it over whole.
 */
#include "world/LocalPlayerSide.h"

#include "world/PlayerMessage.h"
#include "world/Province.h"

namespace {
// Not owned: replacing it deletes nothing.
LocalPlayerSide* g_side = nullptr;
}  // namespace

void InstallLocalPlayerSide(LocalPlayerSide* side) { g_side = side; }

LocalPlayerSide* GetLocalPlayerSide() { return g_side; }

bool ComputerOpponentsHalted() { return g_side && g_side->HaltsComputerOpponents(); }

void LocalPlayerSide::NotifyTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts,
                                  const char* provinceName, uint32_t province) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += '\n';
    joined += text;
  }
  Notify(type, country, joined.c_str(), provinceName ? provinceName : "", province);
}

void LocalPlayerSide::NotifyMessage(const PlayerMessage& message) {
  std::vector<std::string> texts;
  for (const MessageArg& arg : message.args) texts.push_back(arg.isNumber ? std::to_string(arg.number) : arg.text);
  // Zero or a negative id means no province, which passes on as id 0 with an empty name.
  const uint32_t province = message.province > 0 ? static_cast<uint32_t>(message.province) : 0;
  const Province* placed = province ? GetProvince(province) : nullptr;
  NotifyTexts(message.type, message.country, texts, placed ? placed->GetName() : "", province);
}

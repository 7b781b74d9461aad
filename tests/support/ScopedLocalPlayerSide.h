/*
 * Routes the calls made on the installed local player side to callbacks, counters and a flag that
 * a test sets on the object. Construction remembers the side installed before and takes its place,
 * and destruction puts it back, so nested scopes must end in reverse order. Callbacks are looked
 * up at each call, so a test may change them while the object is installed.
 */
#pragma once
// A stand-in for the interface's side of the local player, installed for a scope: a test sets
// only what it needs; the rest answers none, nothing marked, nothing shown.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "world/LocalPlayerSide.h"
#include "world/PlayerMessage.h"

namespace qortest {

class ScopedLocalPlayerSide : public LocalPlayerSide {
 public:
  ScopedLocalPlayerSide() : previous(GetLocalPlayerSide()) { InstallLocalPlayerSide(this); }
  ~ScopedLocalPlayerSide() override { InstallLocalPlayerSide(previous); }
  // A copy's destructor would reinstall the previous side while the original is still in scope.
  ScopedLocalPlayerSide(const ScopedLocalPlayerSide&) = delete;
  ScopedLocalPlayerSide& operator=(const ScopedLocalPlayerSide&) = delete;

  MapPlayer* GetMapPlayer() override { return player ? player() : nullptr; }
  // The test before the call matters: calling an empty std::function throws.
  bool IsGeographyMarked(bool region, int32_t index) override { return marked && marked(region, index); }
  void Notify(int32_t type, uint32_t country, const char* text, const char* provinceName,
              uint32_t province) override {
    if (notify) notify(type, country, text, provinceName, province);
  }
  void NotifyTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts, const char* provinceName,
                   uint32_t province) override {
    // Without a callback the base class handles the texts, whereas Notify drops its call.
    if (notifyTexts)
      notifyTexts(type, country, texts, provinceName, province);
    else
      LocalPlayerSide::NotifyTexts(type, country, texts, provinceName, province);
  }
  void NotifyMessage(const PlayerMessage& message) override {
    if (notifyMessage)
      notifyMessage(message);
    else
      LocalPlayerSide::NotifyMessage(message);
  }
  void ShowRequestMessage(const char* textKey) override {
    if (requestMessage) requestMessage(textKey);
  }
  void RefreshDiplomacyPanel() override { ++diplomacyRefreshes; }
  void LeaveRefusedGame() override { ++gamesLeft; }
  bool HaltsComputerOpponents() const override { return haltsComputerOpponents; }

  std::function<MapPlayer*()> player;
  std::function<bool(bool, int32_t)> marked;
  std::function<void(int32_t, uint32_t, const char*, const char*, uint32_t)> notify;
  std::function<void(const char*)> requestMessage;
  std::function<void(const PlayerMessage&)> notifyMessage;
  std::function<void(int32_t, uint32_t, const std::vector<std::string>&, const char*, uint32_t)> notifyTexts;
  int diplomacyRefreshes = 0;
  int gamesLeft = 0;
  bool haltsComputerOpponents = false;

 private:
  // Read before the constructor body installs this object; read afterwards it would point at the
  // object itself.
  LocalPlayerSide* previous;
};

}  // namespace qortest

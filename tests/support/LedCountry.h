#pragma once
// A country led by the local player as CreateCountry makes one of controller kind 1: the plain
// country, made first, and its LocalPlayer (or TutorialPlayer) beside it. The country owns its
// player; whoever holds the country deletes both.
#include <cstdint>
#include <memory>
#include <utility>

#include "country/Country.h"
#include "ui/LocalPlayer.h"

namespace qortest {

// A new country of the index with its player; the player is returned, its country is
// player->GetCountry() and is the caller's to delete.
template <class Player = LocalPlayer>
Player* NewLocalPlayer(uint32_t index) {
  auto* country = new Country(index);
  auto player = std::make_unique<Player>(*country);
  Player* made = player.get();
  country->SetCountryController(std::move(player));
  return made;
}

// Owns such a country for a scope; reads as a pointer to its player.
template <class Player = LocalPlayer>
class LedCountry {
 public:
  LedCountry() = default;
  explicit LedCountry(uint32_t index) : player_(NewLocalPlayer<Player>(index)), country_(player_->GetCountry()) {}
  LedCountry(LedCountry&& other) noexcept
      : player_(std::exchange(other.player_, nullptr)), country_(std::move(other.country_)) {}
  LedCountry& operator=(LedCountry&& other) noexcept {
    if (this != &other) {
      reset();
      player_ = std::exchange(other.player_, nullptr);
      country_ = std::move(other.country_);
    }
    return *this;
  }
  ~LedCountry() { reset(); }

  Player* get() const { return player_; }
  Player* operator->() const { return player_; }
  Player& operator*() const { return *player_; }
  explicit operator bool() const { return player_ != nullptr; }
  Country* country() const { return country_.get(); }
  // The country goes, and its player with it (first, as in ~Country).
  void reset() {
    player_ = nullptr;
    country_.reset();
  }

 private:
  Player* player_ = nullptr;
  std::unique_ptr<Country> country_;
};

}  // namespace qortest

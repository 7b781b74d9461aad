// A province's anti-aircraft guns firing at attacking divisions. Only the machine with
// authority fires (the arrivals and the strikes are its to judge), so the picks draw from its
// own generator and leave the shared sequence as the other machines have it.
#include <cstddef>

#include "country/Country.h"
#include "military/Division.h"
#include "platform/GameRandom.h"
#include "world/Province.h"

namespace {

// Divisions beyond these are not fired at.
constexpr size_t kMaxTargets = 1024;
// Picks that may land on a division with nothing left to lose.
constexpr int kChoosyPicks = 2;
constexpr int kMissChance = 75;

bool HasSomethingToLose(const Division* d) {
  return d->strength - d->pendingStrengthLoss > 0.0f || d->organisation - d->pendingOrganisationLoss > 0.0f;
}

}  // namespace

void Province::FireAntiAir(const List<Division*>& divisions, bool noStrengthLoss) {
  Division* targets[kMaxTargets];
  size_t count = 0;
  for (const auto* n = divisions.GetHead(); n && count < kMaxTargets; n = n->next)
    if (!n->deleted && n->value) targets[count++] = n->value;
  if (count == 0) return;
  const float shots = controller ? GetAntiAirLevel() * controller->GetAntiAirFactor() : 0.0f;
  if (!(shots > 0.0f)) return;
  for (int fired = 0; static_cast<float>(fired) < shots; ++fired) {
    Division* target = nullptr;
    for (int pick = 0; pick <= kChoosyPicks; ++pick) {
      target = targets[static_cast<size_t>(platform::AuthorityRand()) % count];
      if (pick == kChoosyPicks || HasSomethingToLose(target)) break;
    }
    ApplyAntiAircraftHit(target, noStrengthLoss);
  }
}

void Province::ApplyAntiAircraftHit(Division* division, bool noStrengthLoss) {
  if (!division) return;
  float evasion = 0.0f;
  if (division->IsAirWing())
    evasion = static_cast<const AirWing*>(division)->GetSurfaceDefence() - static_cast<float>(division->antiAirShotsTaken);
  else if (division->IsShip())
    evasion = division->GetAirDefence() - static_cast<float>(division->antiAirShotsTaken);
  if (static_cast<int>(evasion) > 0) {
    ++division->antiAirShotsTaken;
    if (platform::AuthorityRand() % 100 < kMissChance) return;
  }
  float strengthLoss = static_cast<float>(platform::AuthorityRand() % 3 + 1);
  float organisationLoss = 0.0f;
  if (division->IsShip()) {
    organisationLoss = static_cast<float>(2 + platform::AuthorityRand() % 2) * 0.15f;
    if (division->strength < 50.0f) strengthLoss = 0.0f;
  }
  if (noStrengthLoss) strengthLoss = 0.0f;
  // The battle applies them later.
  division->pendingStrengthLoss += strengthLoss;
  division->pendingOrganisationLoss += organisationLoss;
}

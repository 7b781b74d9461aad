#pragma once
// The 220 x 48 row of one division: its plate, model picture, brigade icons, strength and
// organisation meters, fuel state, name, the attack and defence values of its kind, the
// offensive, locked and nuclear markers and experience stars. Everything is read from the
// division at each draw and tooltip; a click opens the division panel on it.
#include <array>
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Button;
class Country;
class Division;
class Drawable;

// The meter frame of a value 0..100: value times 0.26, truncated, within 0..25.
int32_t MeterFrame(float value);
// Whole stars of an experience 0..100: 100 gives 5, 19 gives none.
int32_t ExperienceStars(float experience);
// A picture of gfx\interface, with its frame count and palette when given.
std::unique_ptr<Drawable> InterfacePicture(const char* name, int32_t frames = 1, const char* palette = nullptr);
// The model picture a country has for a type and model; null when there is none.
const Drawable* ModelPictureOf(const Country* country, int32_t type, int32_t model);

class DivisionPlate : public Widget {
 public:
  static constexpr int32_t kWidth = 220;
  static constexpr int32_t kHeight = 48;
  static constexpr int32_t kBrigadeIcons = 5;

  // owner is kept for the plate's owner and never read by the plate.
  DivisionPlate(Division* division, void* owner);
  ~DivisionPlate() override;
  DivisionPlate(const DivisionPlate&) = delete;
  DivisionPlate& operator=(const DivisionPlate&) = delete;

  // The division, or null once it is gone.
  Division* GetDivision() const;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  // The plate button goes with the row, so that a row scrolled away takes no click.
  void SetPosition(int32_t newX, int32_t newY) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  std::unique_ptr<Drawable> modelPicture;
  std::array<std::unique_ptr<Drawable>, kBrigadeIcons> brigadeIcons;
  std::unique_ptr<Drawable> offensiveSymbol;
  std::unique_ptr<Button> plate;
  TypedId division;
  std::unique_ptr<Drawable> organisationMeter;
  std::unique_ptr<Drawable> unusedStrengthMeter;
  std::unique_ptr<Drawable> strengthMeter;
  std::unique_ptr<Drawable> meterCap;
  std::unique_ptr<Drawable> lockedIcon;
  std::unique_ptr<Drawable> flag;
  std::unique_ptr<Drawable> fuelIcon;
  std::unique_ptr<Drawable> nukeIcon;
  std::unique_ptr<Drawable> experienceStar;
  void* owner = nullptr;

 private:
  // The tooltip of the value line by the division's kind; null when none applies. left is
  // set when the point lies left of the first band (no later test runs then).
  const char* ValueLineKey(const Division& d, int32_t dx, bool detail, bool& left) const;
  bool InValueLine(int32_t py) const { return py >= y + 31 && py <= y + 44; }
  // The star positions of Draw, hit from the last towards the first.
  bool HitsStar(const Division& d, int32_t px, int32_t py);
};

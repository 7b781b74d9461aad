#pragma once
// The mission window's third step: by day, by night or both, how often and between which
// dates the chosen mission runs (land units only choose the start). OK sends the order.
#include <array>
#include <cstdint>
#include <memory>

#include "core/GameDate.h"
#include "core/TypedId.h"
#include "engine/Drawable.h"

class Button;
class GenericButton;
class RadioGroup;
class Slider;
class Unit;

class MissionDetailsDialog : public Drawable {
 public:
  enum TimeOfDay : int32_t { kDay = 1, kNight = 2, kBoth = 3 };
  static constexpr int32_t kDefaultFrequency = 50;

  MissionDetailsDialog();
  ~MissionDetailsDialog() override;

  // 1 finished (the window closes), 3 consumed, 0 otherwise.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  virtual const char* GetTooltip(int32_t px, int32_t py);
  virtual const char* GetTooltipDetail(int32_t px, int32_t py);

  // A fresh start for the unit's order of the kind at the target: the remembered frequency of
  // fleets or of the other units, today and a month from today.
  void Setup(const Unit* unit, uint32_t kind, int32_t target);
  Unit* GetUnit() const;

  // The frequencies last shown, for fleets and for every other unit; kept for the whole run.
  static int32_t rememberedNavalFrequency;
  static int32_t rememberedFrequency;

  TypedId unit;
  uint32_t kind = 0;
  int32_t target = 0;
  std::unique_ptr<RadioGroup> timeOfDay;
  std::unique_ptr<GenericButton> ok;
  std::unique_ptr<GenericButton> cancel;
  std::unique_ptr<Slider> frequency;
  GameDate startDate;
  GameDate endDate;
  // Per date column, per row (hour, day, month).
  std::array<std::array<std::unique_ptr<Button>, 3>, 2> plus;
  std::array<std::array<std::unique_ptr<Button>, 3>, 2> minus;

 private:
  // The column's steppers clicked by the event change its date; a date never stays in the past.
  void StepDate(int32_t column);
};
